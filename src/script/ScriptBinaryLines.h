#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Binary payloads inside script files: each line is two tabs, one UTF-16
// unit per byte (U+2500 plus the byte) and the line end; 200 bytes a line,
// the last line holding the rest.
namespace ScriptBinaryLines {

inline constexpr size_t kBytesPerLine = 200;
inline constexpr char16_t kByteBase = 0x2500;

// Appends the lines of the bytes (CR LF ends each one).
void Encode(const uint8_t* bytes, size_t count, std::u16string& out);
// The bytes of one line's units (after the tabs, before the line end), into
// out (count bytes); false when a unit stands for no byte. The vector form
// and the unit-by-unit reference give the same bytes and answer.
bool DecodeUnits(const char16_t* units, size_t count, uint8_t* out);
bool DecodeUnitsReference(const char16_t* units, size_t count, uint8_t* out);
// The payload of whole lines, appended to out; false for a line that is no
// binary line (then out holds the lines before it).
bool DecodeLines(std::u16string_view text, std::vector<uint8_t>& out);

} // namespace ScriptBinaryLines
