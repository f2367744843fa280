#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The file-system calls below the path and file classes. Paths are UTF-8;
// a path holding a 0 byte names nothing (every call fails or answers no).
namespace platform {

// Something (a file, folder or link, even a broken one) is at the path.
bool PathExists(const std::string& path);
// A folder is at the path (links followed).
bool IsFolder(const std::string& path);
// Creates the folder and every missing folder above it; true when a folder
// stands at the path afterwards.
bool MakeFolders(const std::string& path);
// The folder exists and the user may create files in it.
bool CanWriteInFolder(const std::string& path);
// The size of the file in bytes; 0 when nothing is there.
uint64_t FileSize(const std::string& path);
// A regular file of at most maxBytes is at the path and opens for reading.
// Opening does not wait: a pipe or device at the path answers no at once.
bool IsReadableRegularFile(const std::string& path, uint64_t maxBytes);
// The mount folders of the mounted file systems, in the system's order.
std::vector<std::string> MountPoints();
// Whether a folder is one that others may change: anyone may write in it,
// or it belongs to another user than the one running the program.
bool OthersMayChangeFolder(const std::string& path);

} // namespace platform
