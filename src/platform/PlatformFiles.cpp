/*
 * Answers questions about paths and mounts with direct system calls, and creates chains of
 * folders. Apart from OthersMayChangeFolder, the functions that take a path first reject unusable
 * strings through Usable. Failures come back as false, 0 or an empty list, so a caller cannot tell
 * the reason.
 */
#include "platform/PlatformFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <mntent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// c_str() ends at the first 0 byte, so "a\0b" would otherwise act on "a".
bool Usable(const std::string& path)
{
    return !path.empty() && path.find('\0') == std::string::npos;
}

} // namespace

bool PathExists(const std::string& path)
{
    struct stat st;
    return Usable(path) && lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return Usable(path) && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "/a/b" makes "/a", then "/a/b"; the search starts at 1 to skip the root's slash. EEXIST also
// covers a file in the way, so IsFolder has the last word.
bool MakeFolders(const std::string& path)
{
    if (!Usable(path))
        return false;
    // Each prefix that ends before a "/" is a folder above the target.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string above = path.substr(0, slash);
        if (mkdir(above.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        return false;
    return IsFolder(path);
}

bool CanWriteInFolder(const std::string& path)
{
    return IsFolder(path) && access(path.c_str(), W_OK | X_OK) == 0;
}

uint64_t FileSize(const std::string& path)
{
    struct stat st;
    if (!Usable(path) || stat(path.c_str(), &st) != 0)
        return 0;
    return uint64_t(st.st_size);
}

bool IsReadableRegularFile(const std::string& path, uint64_t maxBytes)
{
    if (!Usable(path))
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= maxBytes;
    close(fd);
    return regular;
}

std::vector<std::string> MountPoints()
{
    std::vector<std::string> mounts;
    FILE* table = setmntent("/proc/self/mounts", "r");
    if (!table)
        return mounts;
    struct mntent entry;
    char buffer[4096];
    // The strings of entry lie in buffer, which the next read overwrites, so the folder is copied
    // out at once.
    while (getmntent_r(table, &entry, buffer, sizeof buffer))
        mounts.emplace_back(entry.mnt_dir);
    endmntent(table);
    return mounts;
}

// A /tmp with mode 1777 counts, as the sticky bit is not looked at.
bool OthersMayChangeFolder(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return false;
    return (st.st_mode & S_IWOTH) != 0 || st.st_uid != getuid();
}

} // namespace platform
