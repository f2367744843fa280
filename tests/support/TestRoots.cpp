#include "support/TestRoots.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The cache file that CMake keeps at the top of every build folder.
constexpr const char* kCacheName = "CMakeCache.txt";
// The entry that names the folder the build was configured from.
constexpr const char* kSourceEntry = "CMAKE_HOME_DIRECTORY:INTERNAL=";

// The nearest folder above the running program that holds the cache file;
// empty when there is none, and every path the tests make then fails.
std::string FindBuildRoot()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    for (fs::path folder = program.parent_path(); !error && !folder.empty(); folder = folder.parent_path()) {
        if (fs::exists(folder / kCacheName, error))
            return folder.string();
        if (folder == folder.root_path())
            break;
    }
    return std::string();
}

std::string FindSourceRoot()
{
    std::ifstream cache(fs::path(TestBuildRoot()) / kCacheName);
    const std::string entry = kSourceEntry;
    for (std::string line; std::getline(cache, line);)
        if (line.compare(0, entry.size(), entry) == 0)
            return line.substr(entry.size());
    return std::string();
}

} // namespace

const char* TestBuildRoot()
{
    static const std::string root = FindBuildRoot();
    return root.c_str();
}

const char* TestSourceRoot()
{
    static const std::string root = FindSourceRoot();
    return root.c_str();
}
