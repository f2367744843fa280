// Script files in their encodings, and the reading of lines.
#include "base/ErrorCodes.h"
#include "script/CScriptSource.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Every 16-bit unit becomes two bytes, high byte first when bigEndian is set. Characters beyond
// U+FFFF are already two units in a u16string_view, so surrogates need no case of their own.
std::vector<uint8_t> Utf16(std::u16string_view text, bool bigEndian, bool mark)
{
    std::vector<uint8_t> bytes;
    auto put = [&](char16_t unit) {
        bytes.push_back(uint8_t(bigEndian ? unit >> 8 : unit & 0xFF));
        bytes.push_back(uint8_t(bigEndian ? unit & 0xFF : unit >> 8));
    };
    // The mark goes through put like the text, so it follows the byte order: FE FF for big endian,
    // FF FE for little endian.
    if (mark)
        put(0xFEFF);
    for (char16_t unit : text)
        put(unit);
    return bytes;
}

std::vector<std::u16string> Lines(const CScriptSource& source)
{
    std::vector<std::u16string> lines;
    std::u16string_view line;
    int64_t pos = 0, textPos = 0, next = 0;
    while (source.ReadLine(pos, line, textPos, next)) {
        // The view is copied into a string of its own, so the result does not depend on storage
        // that the next read or load may change.
        lines.emplace_back(line);
        // ReadLine reports where the following line starts; without this step the loop would read
        // the same line for ever.
        pos = next;
    }
    return lines;
}

TEST(ScriptSourceTest, EveryEncodingReadsTheSameLines)
{
    // The string holds characters of two, three and four UTF-8 bytes; the last, U+1F600, is a
    // surrogate pair in UTF-16.
    const std::u16string text = u"int a = 1;\r\nstring s = \"\u00e9\u4e2d\U0001F600\";\r\n";
    const std::vector<std::u16string> expected = {u"int a = 1;", u"string s = \"\u00e9\u4e2d\U0001F600\";"};
    const std::string utf8 = "int a = 1;\r\nstring s = \"\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\";\r\n";
    std::vector<std::vector<uint8_t>> encodings = {Utf16(text, false, true), Utf16(text, true, true), Utf16(text, false, false),
                                                   std::vector<uint8_t>(utf8.begin(), utf8.end())};
    std::vector<uint8_t> marked = {0xEF, 0xBB, 0xBF};
    marked.insert(marked.end(), utf8.begin(), utf8.end());
    encodings.push_back(marked);
    for (size_t i = 0; i < encodings.size(); ++i) {
        CScriptSource source;
        ASSERT_EQ(source.LoadBytes(encodings[i].data(), encodings[i].size()), kErrNone) << i;
        EXPECT_EQ(Lines(source), expected) << i;
    }
}

TEST(ScriptSourceTest, LineEnds)
{
    struct SCase {
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    // The text with a 0 unit is built with its length, 5, because a plain literal would be cut at
    // the 0 and leave only "ab".
    const SCase cases[] = {
        // In UTF-16 a LF alone does not end a line.
        {u"a\nb\nc", {u"a\nb\nc"}},
        {u"ab\r\ncd", {u"ab", u"cd"}},
        {std::u16string(u"ab\0cd", 5), {u"ab", u"cd"}},
        // A last line of a single unit without a line end is never read.
        {u"ab\rc", {u"ab"}},
        {u"", {}},
    };
    for (const SCase& c : cases) {
        // Even the empty text gives two bytes here, its mark, so that case loads a file with no
        // units after the mark.
        const std::vector<uint8_t> bytes = Utf16(c.text, false, true);
        CScriptSource source;
        ASSERT_EQ(source.LoadBytes(bytes.data(), bytes.size()), kErrNone);
        EXPECT_EQ(Lines(source), c.lines);
    }
    // In UTF-8 a LF alone does end a line, unlike in the UTF-16 cases above.
    const std::string utf8 = "one\ntwo\r\nthree\n";
    CScriptSource source;
    ASSERT_EQ(source.LoadBytes(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()), kErrNone);
    EXPECT_EQ(Lines(source), (std::vector<std::u16string>{u"one", u"two", u"three"}));
}

TEST(ScriptSourceTest, MalformedUtf8IsReadAsUtf16)
{
    // Bytes without a 0 byte that are not UTF-8 are taken as UTF-16 units.
    const uint8_t bytes[] = {0xC3, 0x28, 0x41, 0x0D};
    CScriptSource source;
    ASSERT_EQ(source.LoadBytes(bytes, sizeof bytes), kErrNone);
    // 0xC3 opens a two-byte sequence that 0x28 cannot continue, so the four bytes count as two
    // units.
    EXPECT_EQ(source.Length(), 2);
}

// What was kept of a file's lines belongs to its units: loading other bytes
// (a file edited and read again) drops it, and its lines read anew.
TEST(ScriptSourceTest, LoadingAgainDropsWhatWasKept)
{
    CScriptSource source;
    const std::string first = "int a = 1;\nint b = 2;\n";
    ASSERT_EQ(source.LoadBytes(reinterpret_cast<const uint8_t*>(first.data()), first.size()), 0);
    EXPECT_EQ(Lines(source), (std::vector<std::u16string>{u"int a = 1;", u"int b = 2;"}));
    EXPECT_EQ(source.WholeLine(12), u"int b = 2;");
    source.KeepStatement(0, CScriptSource::SStatement{2, -1, 4, 3, 10});
    // Position 8 is the digit 1 in "int a = 1;".
    source.KeepNumber(8, CScriptSource::SNumber{true, 1, 0, 1});
    // Shows that the statement was kept, without which the null checks after the second load would
    // prove nothing.
    EXPECT_NE(source.Statement(0), nullptr);
    EXPECT_GT(source.KeptCount(), 0u);
    const std::string edited = "real z = 2.5;\nint b = 2;\n";
    ASSERT_EQ(source.LoadBytes(reinterpret_cast<const uint8_t*>(edited.data()), edited.size()), 0);
    // Looked at before any line is read again, so nothing a new read might keep can blur the
    // count.
    EXPECT_EQ(source.KeptCount(), 0u);
    EXPECT_EQ(source.Statement(0), nullptr);
    EXPECT_EQ(source.Number(8), nullptr);
    EXPECT_EQ(Lines(source), (std::vector<std::u16string>{u"real z = 2.5;", u"int b = 2;"}));
    // The first line grew from 10 to 13 units, so the position asked for in the second line moves
    // by 3, from 12 to 15.
    EXPECT_EQ(source.WholeLine(15), u"int b = 2;");
}

} // namespace
