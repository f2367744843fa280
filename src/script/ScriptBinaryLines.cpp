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

size_t DecodeRunReference(const char16_t* units, size_t count, uint8_t* out)
{
    for (size_t i = 0; i < count; ++i) {
        const uint16_t value = uint16_t(units[i] - kByteBase);
        if (value > 0xFF)
            return i;
        out[i] = uint8_t(value);
    }
    return count;
}

int64_t DecodeLines(std::u16string_view text, uint8_t* out)
{
    uint8_t* to = out;
    while (!text.empty()) {
        if (text.size() < 2 || text[0] != u'\t' || text[1] != u'\t')
            return -1;
        text.remove_prefix(2);
        const size_t run = DecodeRun(text.data(), text.size(), to);
        to += run;
        text.remove_prefix(run);
        // The line ends here: CR LF, a lone CR or LF, or the end of the text.
        if (text.size() >= 2 && text[0] == u'\r' && text[1] == u'\n')
            text.remove_prefix(2);
        else if (!text.empty() && (text[0] == u'\r' || text[0] == u'\n'))
            text.remove_prefix(1);
        else if (!text.empty())
            return -1;
    }
    return int64_t(to - out);
}

bool DecodeLines(std::u16string_view text, std::vector<uint8_t>& out)
{
    const size_t start = out.size();
    out.resize(start + text.size());
    const int64_t count = DecodeLines(text, out.data() + start);
    out.resize(start + (count < 0 ? 0 : size_t(count)));
    return count >= 0;
}

} // namespace ScriptBinaryLines
