#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Converts bytes in a Windows code page (1252, 932, 10000 for Mac OS Roman,
// ...) into UTF-16 units appended to out. A code page the system cannot
// convert is read as 1252; a byte sequence that does not convert gives '?'.
void DecodeCodePage(int windowsCodePage, const uint8_t* bytes, size_t count, std::vector<uint16_t>& out);

// Whether bytes above 127 of the code page lead two-byte characters.
bool IsDoubleByteCodePage(int windowsCodePage);

} // namespace platform
