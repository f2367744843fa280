// The binary lines a unit at a time and line by line; the units of a line
// go through the vector code of ScriptBinaryLinesRow.cpp.
#include "script/ScriptBinaryLines.h"

namespace ScriptBinaryLines {

void Encode(const uint8_t* bytes, size_t count, std::u16string& out)
{
    out.reserve(out.size() + count + (count / kBytesPerLine + 1) * 4);
    for (size_t at = 0; at < count; at += kBytesPerLine) {
        const size_t n = count - at < kBytesPerLine ? count - at : kBytesPerLine;
        out += u"\t\t";
        for (size_t i = 0; i < n; ++i)
            out += char16_t(kByteBase + bytes[at + i]);
        out += u"\r\n";
    }
}

bool DecodeUnitsReference(const char16_t* units, size_t count, uint8_t* out)
{
    bool valid = true;
    for (size_t i = 0; i < count; ++i) {
        const uint16_t value = uint16_t(units[i] - kByteBase);
        valid &= value <= 0xFF;
        out[i] = uint8_t(value);
    }
    return valid;
}

bool DecodeLines(std::u16string_view text, std::vector<uint8_t>& out)
{
    while (!text.empty()) {
        if (text.substr(0, 2) != u"\t\t")
            return false;
        text.remove_prefix(2);
        size_t end = text.find_first_of(u"\r\n");
        if (end == std::u16string_view::npos)
            end = text.size();
        const size_t at = out.size();
        out.resize(at + end);
        if (!DecodeUnits(text.data(), end, out.data() + at)) {
            out.resize(at);
            return false;
        }
        text.remove_prefix(end);
        if (text.substr(0, 2) == u"\r\n")
            text.remove_prefix(2);
        else if (!text.empty())
            text.remove_prefix(1);
    }
    return true;
}

} // namespace ScriptBinaryLines
