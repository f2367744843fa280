#pragma once
#include <cstddef>

namespace scriptio {

// Writes every byte to the open descriptor, again after an interrupted
// write: 0, or the file error code once the system writes nothing.
int WriteAll(int fd, const void* bytes, size_t count);

} // namespace scriptio
