/*
 * Tests the Photoshop engine data written for a rich text while a text measurer is installed. Make
 * builds a uniformly styled text, EngineData installs the measurer just for the write and returns
 * the bytes, and NumberAfter picks single values out of them. One test checks the rendered line
 * layout in those bytes, the other parses them back into a text.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "formats/CRichText.h"
#include "formats/gCPsdIOTextParser.h"
#include "support/TestStrings.h"
#include "text/CRichTextPsdMeasure.h"

namespace {

CRichText Make(const char16_t* s)
{
    CRichText rt;
    rt.Insert(reinterpret_cast<const uint16_t*>(s), 0);
    rt.GetCharacterProperty(0)->m_nStart = 0;
    // The range includes its last character, hence the length minus one.
    rt.ApplyFontProperty(CRichTextFont{S(u"DejaVu Sans")}, 0, rt.Length() - 1);
    rt.ApplyFontSizeProperty(20.0f, 0, rt.Length() - 1);
    return rt;
}

// The engine data of the text, written with the measurer installed.
std::string EngineData(const CRichText& text)
{
    CRichTextPsdMeasure measure;
    gCPsdTextMeasure::Install(&measure);
    gCMemFile f;
    const int rc = gCPsdIOTextParser::WriteTextToPhotoshopEngineDataBlock(f, text);
    // The measurer is a local object, so its pointer has to be withdrawn before the function
    // returns.
    gCPsdTextMeasure::Install(nullptr);
    EXPECT_EQ(rc, kErrNone);
    return std::string(reinterpret_cast<const char*>(f.Data()), size_t(f.Length()));
}

// The number after the first occurrence of key from at.
double NumberAfter(const std::string& s, const std::string& key, size_t at = 0)
{
    const size_t k = s.find(key, at);
    // std::stod stops at the first character that cannot belong to the number, so the piece may
    // run on into the next key.
    return k == std::string::npos ? -1 : std::stod(s.substr(k + key.size(), 20));
}

} // namespace

TEST(RichTextPsdMeasure, RenderedLinesCarryTheMeasuredLayout)
{
    const std::string bytes = EngineData(Make(u"ab cd\ref"));
    const size_t rendered = bytes.find("/Rendered");
    ASSERT_NE(rendered, std::string::npos);
    const std::string lines = bytes.substr(rendered);
    // "ab " starts at 0, "cd\r" at 3, and the "e" of the next line is character 6; the closing 7
    // equals the count.
    EXPECT_NE(lines.find("/WordStarts [ 0 3 6 7 ]  /CharacterCount 7"), std::string::npos)
        << "two words of line 0 and the first character after it";
    EXPECT_NE(lines.find("/WordStarts [ 0 2 ]  /CharacterCount 3"), std::string::npos) << "one word of line 1";
    const double top = NumberAfter(lines, "/LineTop ");
    EXPECT_LT(top, 0) << "line 0 starts at minus its ascent";
    EXPECT_GT(NumberAfter(lines, "/Leading "), 15);
    EXPECT_GT(NumberAfter(lines, "/Advance "), 5) << "the first word has a width";
    EXPECT_GT(NumberAfter(lines, "/GlyphMaps [ "), 0) << "glyphs of the font, not 0";
    // Searching from the first baseline entry passes over the LineTop already held in top.
    EXPECT_GT(NumberAfter(lines, "/LineTop ", lines.find("/RomanBaseline")), top) << "line 1 lies below line 0";
}

TEST(RichTextPsdMeasure, MeasuredEngineDataReadsBack)
{
    CRichText text = Make(u"Gr\u00FC\u00DFe\rzwei");
    CRichText back;
    gCMemFile f;
    const std::string bytes = EngineData(text);
    ASSERT_EQ(f.WriteBlock(bytes.data(), (long long)bytes.size()), kErrNone);
    // Writing leaves the position behind the last byte, and the parser reads from the current one.
    ASSERT_EQ(f.Rewind(), kErrNone);
    gCPsdIOTextParser parser;
    ASSERT_EQ(parser.ParseTextBlock(f, back, 0), kErrNone);
    EXPECT_EQ(back.Text().Utf8(), text.Text().Utf8());
    ASSERT_EQ(back.CharPropCount(), text.CharPropCount());
    EXPECT_FLOAT_EQ(back.CharPropAt(0).m_rSize, 20.0f);
}
