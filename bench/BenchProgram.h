#pragma once
// What the benchmarks that start the whole program share: the user's folders
// in a private temporary folder, so a run never touches the real ones.
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace benchprogram {

// The user's folders (home, configuration, data) in a new private folder
// whose name starts with the prefix.
inline void UseScratchHome(const char* pPrefix)
{
    std::string folder = std::string("/tmp/") + pPrefix + "-XXXXXX";
    if (!mkdtemp(folder.data()))
        return;
    setenv("HOME", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
}

} // namespace benchprogram
