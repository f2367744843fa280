/*
 * Runs CRTFParser in both directions, from RTF bytes to a CRichText and from a range of a
 * CRichText back to bytes. ReadBytes and WriteBytes carry the data through a memory file, so a
 * case can be given as a literal and judged by its error code, its text and its runs. The
 * round-trip tests chain the two helpers and compare the texts character by character, while
 * InsertRTF is tested on a text that already has content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "formats/CRTFParser.h"
#include "formats/CRichText.h"

namespace {

int ReadBytes(const std::string& rtf, CRichText& rt)
{
    gCMemFile f;
    if (!rtf.empty())
        f.WriteBlock(rtf.data(), (long long)rtf.size());
    // Reading goes on from the file's current position, which the write has moved past the data.
    f.Rewind();
    f.SetReadWriteTextAsAscii(1);
    CRTFParser parser;
    return parser.ReadRTF(f, rt, 0);
}

std::string WriteBytes(CRichText& rt, int first, int last)
{
    gCMemFile f;
    CRTFParser parser;
    EXPECT_EQ(parser.WriteRTF(f, rt, first, last), kErrNone);
    // The length takes in the NUL that the writer puts after the closing brace, so that byte is
    // also fed back to the reader in the round trips.
    std::string s(size_t(f.Length()), '\0');
    f.Rewind();
    if (!s.empty())
        f.ReadBlock(s.data(), (long long)s.size());
    return s;
}

std::u16string Text(const CRichText& rt)
{
    return std::u16string(reinterpret_cast<const char16_t*>(rt.Text().Units()), size_t(rt.Length()));
}

CRichText FromText(const std::u16string& s)
{
    CRichText rt;
    rt.Insert(reinterpret_cast<const uint16_t*>(s.c_str()), 0);
    rt.GetCharacterProperty(0)->m_nStart = 0;
    return rt;
}

} // namespace

TEST(Rtf, GroupsMakeRuns)
{
    CRichText rt;
    // The closing brace brings back the style from before the group, so "c" starts a third, plain
    // run although no keyword switches bold off.
    ASSERT_EQ(ReadBytes("{\\rtf1 a{\\b b}c}", rt), kErrNone);
    EXPECT_EQ(Text(rt), u"abc");
    ASSERT_EQ(rt.CharPropCount(), 3);
    EXPECT_EQ(rt.CharPropAt(0).m_nStart, 0);
    EXPECT_EQ(rt.CharPropAt(1).m_nStart, 1);
    EXPECT_EQ(rt.CharPropAt(1).m_fBold, 1);
    EXPECT_EQ(rt.CharPropAt(2).m_fBold, 0);
}

TEST(Rtf, KeywordValues)
{
    CRichText rt;
    ASSERT_EQ(ReadBytes("{\\rtf1\\fi-360 x\\u-4?\\fs25 y\\b;}", rt), kErrNone);
    EXPECT_EQ(Text(rt), std::u16string(u"x\uFFFCy;"));
    EXPECT_EQ(rt.ParaPropAt(rt.ParaPropCount() - 1).m_nFirstIndent, -360);
    // The group's end restores the plain style in a run at the text's end.
    const CRichText::CCharProp& last = rt.CharPropAt(rt.GetCharPropIndexForChar(3));
    EXPECT_FLOAT_EQ(last.m_rSize, 12.5f);
    EXPECT_EQ(last.m_fBold, 1);
}

TEST(Rtf, StarredUnknownGroupsAreSkippedButStarredFontTablesRead)
{
    CRichText rt;
    // \* marks a group that a reader may skip if it doesn't know the keyword, so "hidden" must not
    // reach the text. The font table below carries the same mark but is known, so it has to be
    // read.
    ASSERT_EQ(ReadBytes("{\\rtf1{\\*\\unknownthing hidden}shown}", rt), kErrNone);
    EXPECT_EQ(Text(rt), u"shown");
    CRichText rt2;
    ASSERT_EQ(ReadBytes("{\\rtf1{\\*\\fonttbl{\\f0\\fswiss Futura;}}\\f0 x}", rt2), kErrNone);
    ASSERT_EQ(rt2.FontCount(), 1);
    EXPECT_EQ(rt2.GetFont(0)->m_sName.Utf8(), "Futura");
    EXPECT_EQ(rt2.GetFont(0)->m_nFamily, 1);
}

TEST(Rtf, EscapedBytesAndBinaryData)
{
    CRichText rt;
    // \bin3 announces three raw bytes, here two braces and a backslash. Taken as RTF, that
    // backslash would escape the next brace and the picture group would stay open.
    ASSERT_EQ(ReadBytes("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80{\\*\\pict\\bin3 {}\\}x}", rt), kErrNone);
    EXPECT_EQ(Text(rt), u"caf\u00e9 \u20acx");
    CRichText sj;
    // In code page 932 these two escaped bytes form one character, so they must be decoded
    // together and not one at a time.
    ASSERT_EQ(ReadBytes("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}", sj), kErrNone);
    EXPECT_EQ(Text(sj), u"\u3042");
    // Word's form: a Unicode character with a code-page fallback byte.
    CRichText w;
    ASSERT_EQ(ReadBytes("{\\rtf1\\uc1 \\u8364\\'80z}", w), kErrNone);
    EXPECT_EQ(Text(w), u"\u20acz");
}

TEST(Rtf, MalformedInputsGiveErrorsNotLoops)
{
    struct SCase {
        const char* rtf;
        int code;
    } cases[] = {
        {"{\\rtf1 abc", kErrBufferOverrun},
        {"{\\rtf1 {\\b abc}", kErrBufferOverrun},
        {"{\\rtf1 abc\\", kErrInvalidFile},
        {"{\\rtf1 abc\\bold", kErrInvalidFile},
        {"{\\rtf1 \\'zz}", kErrInvalidFile},
        {"}", kErrInvalidFile},
        {"{\\rtf1 \\bin99999999999999999999999999999 abc}", kErrBufferOverrun},
        {"{\\rtf1 \\fs99999999999999999999999999999999999999 a}", kErrNone},
        {"{\\rtf1 \\u99999999999999999999999 a}", kErrNone},
        {"", kErrNone},
    };
    for (const SCase& c : cases) {
        CRichText rt;
        EXPECT_EQ(ReadBytes(c.rtf, rt), c.code) << c.rtf;
    }
    // Nesting this deep must come back as an error code and not exhaust the stack.
    std::string deep(100000, '{');
    CRichText rt;
    EXPECT_EQ(ReadBytes(deep, rt), kErrInvalidFile);
}

TEST(Rtf, WriterLayout)
{
    CRichText rt = FromText(u"a{b}\\c");
    // The last index is cut to the text's end. Braces and backslashes in the text are escaped, and
    // no colour table is written since no colour was set.
    const std::string s = WriteBytes(rt, 0, 100);
    EXPECT_EQ(s.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0", 0), 0u);
    EXPECT_NE(s.find("\\viewkind0\\uc1\\pard\\nowidctlpar a\\{b\\}\\\\c}\r\n"), std::string::npos) << s;
    EXPECT_EQ(s.find("colortbl"), std::string::npos);
    EXPECT_EQ(s.back(), '\0');
    // A range whose ends are reversed writes nothing, and still reports success inside WriteBytes;
    // the same goes for an empty text.
    EXPECT_EQ(WriteBytes(rt, 2, 1), "");
    CRichText empty;
    EXPECT_EQ(WriteBytes(empty, 0, 5), "");
}

// One round-trip case. The style, colour and size cover first to last inclusive, while the
// alignment is applied to the whole text.
struct SStyled {
    const char16_t* text;
    int first, last;
    CRichText::EStyle style;
    uint32_t colour;
    float size;
    CRichText::EAlignment align;
};

class RtfRoundTrip : public ::testing::TestWithParam<SStyled> {};

TEST_P(RtfRoundTrip, ReadsBackWhatItWrote)
{
    const SStyled& c = GetParam();
    CRichText rt = FromText(c.text);
    rt.ApplyCharacterProperty(c.style, 1, c.first, c.last);
    rt.ApplyColourProperty(c.colour, c.first, c.last);
    rt.ApplyFontSizeProperty(c.size, c.first, c.last);
    rt.ApplyCustomCharacterProperty(2, 77, c.first, c.last);
    // The font starts at 0 and not at first, so where first is above 0 the style begins in the
    // middle of a run of that font.
    rt.ApplyFontProperty(CRichTextFont{[] { gCString n; n.CopyString("DejaVu Sans"); return n; }()}, 0, c.last);
    rt.ApplyAlignmentParagraphProperty(c.align, 0, rt.Length());
    CRichText back;
    // The last index is inclusive, hence the length less one.
    ASSERT_EQ(ReadBytes(WriteBytes(rt, 0, rt.Length() - 1), back), kErrNone);
    EXPECT_EQ(Text(back), Text(rt));
    for (int i = 0; i < rt.Length(); ++i) {
        const CRichText::CCharProp& a = rt.CharPropAt(rt.GetCharPropIndexForChar(i));
        const CRichText::CCharProp& b = back.CharPropAt(back.GetCharPropIndexForChar(i));
        EXPECT_TRUE(a == b) << "character " << i;
        // A font number is a position in its own text's table, so the fonts are compared by name
        // through each table.
        EXPECT_EQ(rt.GetFont(a.m_nFont)->m_sName.Utf8(), back.GetFont(b.m_nFont)->m_sName.Utf8());
    }
    const int pa = back.GetParaPropIndexForChar(0);
    ASSERT_GE(pa, 0);
    EXPECT_EQ(back.ParaPropAt(pa).m_nAlignment, c.align);
}

// The rows mix characters inside and outside code page 1252, a surrogate pair, and colours that
// are not opaque. In the last row the range 3 to 12 starts on the tab and ends inside the braces,
// so style changes meet characters that need escaping.
INSTANTIATE_TEST_SUITE_P(
    StyledTexts, RtfRoundTrip,
    ::testing::Values(SStyled{u"plain text", 0, 4, CRichText::eBold, 0xFF000000u, 16.0f, CRichText::eLeft},
                      SStyled{u"caf\u00e9 cr\u00e8me br\u00fbl\u00e9e", 2, 7, CRichText::eItalic, 0xFF123456u,
                              12.5f, CRichText::eCentre},
                      SStyled{u"\u65e5\u672c\u8a9e \u0436\u0443\u043a \U0001F600!", 1, 3, CRichText::eUnderline,
                              0xFFFF0000u, 30.0f, CRichText::eRight},
                      SStyled{u"alpha only differs", 6, 9, CRichText::eBold, 0x80000000u, 16.0f, CRichText::eJustified},
                      SStyled{u"tab\there {brace} back\\slash\nnext line", 3, 12, CRichText::eBold, 0x7FFF0000u,
                              9.0f, CRichText::eLeft}));

TEST(Rtf, ColoursDifferingOnlyInAlphaKeepTheirOwnEntries)
{
    CRichText rt = FromText(u"abcd");
    // An RTF colour table entry holds red, green and blue but no alpha. Both colours have the same
    // three, so matching entries by those alone would give the two ranges one alpha.
    rt.ApplyColourProperty(0xFFFF0000u, 0, 1);
    rt.ApplyColourProperty(0x40FF0000u, 2, 3);
    CRichText back;
    ASSERT_EQ(ReadBytes(WriteBytes(rt, 0, 3), back), kErrNone);
    EXPECT_EQ(back.CharPropAt(back.GetCharPropIndexForChar(0)).m_nColour, 0xFFFF0000u);
    EXPECT_EQ(back.CharPropAt(back.GetCharPropIndexForChar(3)).m_nColour, 0x40FF0000u);
}

TEST(Rtf, InsertMergesAtThePositionAndLeavesTheModelOnFailure)
{
    CRichText rt = FromText(u"abc");
    gCString src;
    src.CopyString("{\\rtf1 {\\b XY}}");
    CRTFParser p;
    ASSERT_EQ(p.InsertRTF(src, rt, 1), kErrNone);
    EXPECT_EQ(Text(rt), u"aXYbc");
    EXPECT_EQ(rt.CharPropAt(rt.GetCharPropIndexForChar(1)).m_fBold, 1);
    EXPECT_EQ(rt.CharPropAt(rt.GetCharPropIndexForChar(3)).m_fBold, 0);
    gCString broken;
    broken.CopyString("{\\rtf1 {\\b XY}");
    CRTFParser p2;
    // The final brace is missing, so the error shows up after "XY" has already been read. None of
    // it may reach rt, which keeps the result of the first insertion.
    EXPECT_EQ(p2.InsertRTF(broken, rt, 0), kErrBufferOverrun);
    EXPECT_EQ(Text(rt), u"aXYbc");
}
