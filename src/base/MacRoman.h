#pragma once
#include <cstdint>

// The Mac OS Roman 8-bit encoding, in which the system reads and writes all
// 8-bit text. Bytes below 0x80 are ASCII; the upper half maps to the BMP
// characters of the standard table (0xDB is the euro sign, 0xBD the Greek
// capital omega, 0xF0 the private-use U+F8FF). Every character of the table
// is already in Normalization Form C.
namespace MacRoman {

// The UTF-16 unit of one byte.
uint16_t Decode(uint8_t byte);

// The byte of one UTF-16 unit; false when Mac OS Roman lacks the character.
bool Encode(uint16_t unit, uint8_t& byte);

} // namespace MacRoman
