#pragma once
#include <cstdint>

// A four-character code such as a file type or a hub key: the first
// character in the highest byte, as the codes are written in the source.
constexpr uint32_t gFourCC(const char (&code)[5]) {
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
           (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}
