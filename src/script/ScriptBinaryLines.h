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
// Decodes the payload units at the front (U+2500 to U+25FF) into out,
// which has room for count bytes: how many there were, up to the first unit
// that stands for no byte (a line end) or count. The vector form and the
// unit-by-unit reference decode the same units into the same bytes.
size_t DecodeRun(const char16_t* units, size_t count, uint8_t* out);
size_t DecodeRunReference(const char16_t* units, size_t count, uint8_t* out);
// The payload of whole lines into out, which has room for text.size()
// bytes: the count decoded, or -1 for a line that is no binary line.
int64_t DecodeLines(std::u16string_view text, uint8_t* out);
// The same, appended to a vector (which keeps the lines before a bad one).
bool DecodeLines(std::u16string_view text, std::vector<uint8_t>& out);

} // namespace ScriptBinaryLines
