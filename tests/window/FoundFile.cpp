/*
 * Walks the tree with error codes instead of exceptions, so a missing root or failed step gives
 * nullopt.
 */
#include "window/FoundFile.h"

std::optional<std::filesystem::path> FindFile(const std::filesystem::path& root, const std::string& name)
{
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->path().filename() == name)
            return it->path();
    return std::nullopt;
}
