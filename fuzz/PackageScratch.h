// The user's folders of the package targets: a data folder of their own in
// the scratch folder, emptied before every input, so that what a package
// installs never reaches the real home folder and one input's files never
// meet the next one's.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "platform/PlatformFileOps.h"

namespace fuzz {

inline void FreshPackageFolders()
{
    static const std::string data = [] {
        const std::string folder = ScratchFolder() + "/user-data";
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (ScratchFolder() + "/user-config").c_str(), 1);
        platform::ReloadUserFolders();
        return folder;
    }();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
}

} // namespace fuzz
