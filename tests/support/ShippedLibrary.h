#pragma once
// The library the build ships in its resources, which a first start copies
// into the user's data folder.
#include "support/BuildRoot.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace shippedlibrary {

inline std::filesystem::path Folder()
{
    return std::filesystem::path(PICTOVA_BUILD_ROOT) / "Resources" / "Library";
}

// Each file with the suffix anywhere under the folder, in order of path;
// the walk stops at the first error, which `error` (when given) holds.
inline std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder, const std::string& suffix,
                                                     std::error_code* error = nullptr)
{
    std::vector<std::filesystem::path> found;
    std::error_code walk;
    for (std::filesystem::recursive_directory_iterator it(folder, walk), end; !walk && it != end; it.increment(walk))
        if (it->is_regular_file() && it->path().extension() == suffix)
            found.push_back(it->path());
    if (error)
        *error = walk;
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace shippedlibrary
