/*
 * Checks how styled text travels through a PSD layer, on two levels. The engine data tests write a
 * CRichText with gCPsdIOTextParser and parse it back, or feed the parser dictionaries put together
 * by Wrap, Sheet and StyleRun. The type tool tests do the same with whole layer blocks, the newer
 * 'TySh', which wraps engine data and a transform in descriptors, and the older 'tySh', which
 * lists faces, styles and lines. Styled supplies the common sample text, and ExpectSameRuns
 * compares its character runs after a round trip.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "base/ErrorCodes.h"
#include "formats/ImageTestSupport.h"
#include "formats/PsdTestSupport.h"
#include "formats/gCPsdIO.h"
#include "formats/gCPsdIOTextParser.h"

namespace {

// Begins with PlainRun, so the fields not set here hold that function's values. nStart is the
// index of the first character the run covers, and the colour has alpha in its top byte.
CRichText::CCharProp StyleOf(int nStart, float rSize, uint32_t nColour, int nFont = 0)
{
    CRichText::CCharProp run = CRichText::PlainRun(nStart);
    run.m_rSize = rSize;
    run.m_nColour = nColour;
    run.m_nFont = nFont;
    return run;
}

void SetText(CRichText& text, const std::u16string& units)
{
    text.Reset();
    // A failing ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with a shorter text.
    for (char16_t c : units)
        ASSERT_EQ(text.AddCharacter(uint16_t(c)), kErrNone);
}

std::u16string Units(const CRichText& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.Text().Units()), size_t(text.Length()));
}

// A text of three runs over two fonts, accents, U+5C0F and U+2900 among the
// characters, and a second line.
CRichText Styled()
{
    CRichText text;
    // U+5C0F and U+2900 have the high bytes 0x5C and 0x29, a backslash and a closing bracket.
    // Written as big-endian UTF-16 they need an escape as much as the plain characters do, which
    // an escape applied to whole characters would miss.
    SetText(text, u"Caf\u00E9 \u5C0F\u2900(x)\\y\rzw");
    CRichText::CCharProp bold = StyleOf(0, 24.5f, 0xFFFF0000u);
    bold.m_fBold = 1;
    // The runs start at 0, 5 and 12. Character 5 is U+5C0F and character 12 the carriage return,
    // so the last run also covers the line break.
    CRichText::CCharProp italic = StyleOf(5, 12.0f, 0x8000FF00u, 1);
    italic.m_fItalic = 1;
    italic.m_fUnderline = 1;
    EXPECT_EQ(text.AddCharacterProperty(bold, 0), kErrNone);
    EXPECT_EQ(text.AddCharacterProperty(italic, 0), kErrNone);
    EXPECT_EQ(text.AddCharacterProperty(StyleOf(12, 9.0f, 0xFF0000FFu), 0), kErrNone);
    // m_nNumber is what a run's m_nFont refers to: only the italic run uses font 1.
    CRichText::CFontTableItem a, b;
    a.m_nNumber = 0;
    a.m_sName = Text("DejaVu Sans");
    b.m_nNumber = 1;
    b.m_sName = Text("DejaVu Serif");
    EXPECT_EQ(text.AddFontTableEntry(a), kErrNone);
    EXPECT_EQ(text.AddFontTableEntry(b), kErrNone);
    CRichText::CParagraphProp centre;
    centre.m_nAlignment = CRichText::eCentre;
    EXPECT_EQ(text.AddParagraphProperty(centre, 0), kErrNone);
    return text;
}

std::string EngineData(const CRichText& text)
{
    gCMemFile f;
    EXPECT_EQ(gCPsdIOTextParser::WriteTextToPhotoshopEngineDataBlock(f, text), kErrNone);
    return BytesOf(f);
}

int Parse(const std::string& bytes, CRichText& text)
{
    gCMemFile f;
    Load(f, bytes);
    gCPsdIOTextParser parser;
    return parser.ParseTextBlock(f, text, 0);
}

// Font numbers are not compared, so a pass says nothing about them. The counts are asserted first,
// because the loop uses the same index in both texts.
void ExpectSameRuns(CRichText& a, CRichText& b)
{
    ASSERT_EQ(a.CharPropCount(), b.CharPropCount());
    for (int i = 0; i < a.CharPropCount(); ++i) {
        const CRichText::CCharProp& x = a.CharPropAt(i);
        const CRichText::CCharProp& y = b.CharPropAt(i);
        EXPECT_EQ(x.m_nStart, y.m_nStart) << i;
        EXPECT_FLOAT_EQ(x.m_rSize, y.m_rSize) << i;
        EXPECT_EQ(x.m_nColour, y.m_nColour) << i;
        EXPECT_EQ(x.m_fBold, y.m_fBold) << i;
        EXPECT_EQ(x.m_fItalic, y.m_fItalic) << i;
        EXPECT_EQ(x.m_fUnderline, y.m_fUnderline) << i;
    }
}

TEST(PsdEngineData, StyledTextsRoundTrip)
{
    CRichText text = Styled();
    CRichText back;
    ASSERT_EQ(Parse(EngineData(text), back), kErrNone);
    EXPECT_EQ(Units(back), Units(text)) << "no CR added, no character lost to an escape";
    ExpectSameRuns(back, text);
    ASSERT_EQ(back.ParaPropCount(), 1);
    // Styled centres its paragraph, but the alignment doesn't survive this path: the writer puts
    // down left, whatever the text holds.
    EXPECT_EQ(back.ParaPropAt(0).m_nAlignment, CRichText::eLeft) << "paragraph entries are written left";
    ASSERT_GE(back.FontCount(), 1);
    EXPECT_EQ(back.GetFont(0)->m_sName.Utf8(), "DejaVu Sans");
}

TEST(PsdEngineData, NumbersIgnoreTheProcessLocale)
{
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied before the locale is changed.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no comma-decimal locale installed";
    // Both writing and parsing run under the locale whose decimal sign is a comma, since either
    // could go wrong alone: a number printed as 24,5, or one read only up to its point.
    CRichText text = Styled();
    const std::string bytes = EngineData(text);
    CRichText back;
    const int rc = Parse(bytes, back);
    // Restored before the first ASSERT, which could otherwise leave the test and the comma locale
    // in force for later tests.
    std::setlocale(LC_ALL, before.c_str());
    ASSERT_EQ(rc, kErrNone);
    EXPECT_NE(bytes.find("/FontSize 24.5"), std::string::npos);
    ExpectSameRuns(back, text);
}

TEST(PsdEngineData, FauxStylesAreWrittenOnce)
{
    const std::string bytes = EngineData(Styled());
    EXPECT_EQ(bytes.find("/FauxBold false /FauxItalic false /AutoLeading false  /FauxBold"), std::string::npos);
    // The leading equals the run's font size, here the 24.5 of the bold run.
    EXPECT_NE(bytes.find(" /FauxBold true /FauxItalic false /AutoLeading false /Leading 24.5"), std::string::npos);
}

TEST(PsdEngineData, TwoCharactersGiveParagraphLengthTwoAndStyleLengthThree)
{
    CRichText text;
    SetText(text, u"ab");
    ASSERT_EQ(text.AddCharacterProperty(StyleOf(0, 16, 0xFF000000u), 0), kErrNone);
    const std::string bytes = EngineData(text);
    EXPECT_NE(bytes.find("/ParagraphSheet"), std::string::npos);
    // The paragraph run is written before the style run, so the first length array belongs to the
    // paragraphs and the search for the styles' array starts one character later.
    const size_t para = bytes.find("/RunLengthArray [ ");
    ASSERT_NE(para, std::string::npos);
    EXPECT_EQ(bytes.compare(para, 21, "/RunLengthArray [ 2 ]"), 0);
    const size_t style = bytes.find("/RunLengthArray [ ", para + 1);
    ASSERT_NE(style, std::string::npos);
    EXPECT_EQ(bytes.compare(style, 21, "/RunLengthArray [ 3 ]"), 0);
    // The block ends with a zero byte, which counts towards its length.
    EXPECT_EQ(bytes.back(), '\0');
}

TEST(PsdEngineData, TheNormalStyleNamesTheFallbackFont)
{
    const std::string bytes = EngineData(Styled());
    // Two table fonts and two synthetic ones (bold of font 0, italic of font 1).
    EXPECT_NE(bytes.find("/StyleSheetData  <<  /Font 4 /FontSize 18.0"), std::string::npos);
    // The table fonts have the numbers 0 and 1 and the synthetic ones 2 and 3, so the fallback
    // font comes next as 4.
    EXPECT_NE(bytes.find("/Synthetic 1 "), std::string::npos);
}

// Opens two dictionaries and closes two. A body may itself close EngineDict and open another one,
// as the font test does with ResourceDict, and the count still comes out even.
std::string Wrap(const std::string& body) { return "<<\n/EngineDict\n<<\n" + body + "\n>>\n>>\n"; }

std::string Utf16(const std::u16string& s)
{
    // The string starts with the byte order mark FE FF inside its bracket. The escape is decided
    // for each byte and not for each character: U+2900 becomes 5C 29 00.
    std::string out = "(\xFE\xFF";
    for (char16_t c : s) {
        for (uint8_t b : {uint8_t(c >> 8), uint8_t(c)}) {
            if (b == 0x28 || b == 0x29 || b == 0x5C)
                out += '\\';
            out += char(b);
        }
    }
    return out + ")";
}

std::string StyleRun(const std::string& sheets, const std::string& lengths)
{
    return "/StyleRun\n<<\n/RunArray [\n" + sheets + "\n]\n/RunLengthArray [ " + lengths + " ]\n>>";
}

std::string Sheet(const std::string& data) { return "<<\n/StyleSheet\n<<\n/StyleSheetData\n<<\n" + data + "\n>>\n>>\n>>"; }

TEST(PsdEngineData, ReaderCases)
{
    // A row with nRuns 0 has no run to look at, so its colour, font and size are placeholders that
    // are not compared.
    struct Case {
        const char* name;
        std::string bytes;
        int rc;
        int nRuns;
        uint32_t nColour;
        int nFont;
        float rSize;
    } cases[] = {
        {"FontSize is not Font", Wrap("/Text " + Utf16(u"ab") + "\n" + StyleRun(Sheet("/FontSize 30.0"), "3")),
         kErrNone, 1, 0xFF000000u, 0, 30.0f},
        {"four values", Wrap("/Text " + Utf16(u"ab") + "\n" +
                             StyleRun(Sheet("/FillColor\n<<\n/Type 1\n/Values [ 1.0 1.0 0.0 0.0 ]\n>>"), "3")),
         kErrNone, 1, 0xFFFF0000u, 0, 16.0f},
        {"three values", Wrap("/Text " + Utf16(u"ab") + "\n" +
                              StyleRun(Sheet("/FillColor\n<<\n/Values [ 0.0 1.0 0.0 ]\n>>"), "3")),
         kErrNone, 1, 0xFF00FF00u, 0, 16.0f},
        {"values past 1 are clamped", Wrap("/Text " + Utf16(u"ab") + "\n" +
                                           StyleRun(Sheet("/FillColor\n<<\n/Values [ 0.0 7.0 -3.0 ]\n>>"), "3")),
         kErrNone, 1, 0xFF00FF00u, 0, 16.0f},
        {"unbalanced", "<<\n>>\n>>\n", kErrNone, 0, 0, 0, 0},
        {"closing first", ">>\n", kErrBadParam, 0, 0, 0, 0},
        {"truncated skipped block", Wrap("/Text " + Utf16(u"ab")) .substr(0, 20) + "\n/GridInfo\n<<\n<<\n", kErrNone,
         0, 0, 0, 0},
    };
    // One closing mark too many after a complete dictionary is accepted, while one before any
    // opening is kErrBadParam. The cut row keeps 20 bytes, which end inside the key /Text, and its
    // skipped block is never closed, so the parser has to stop at the end of the input.
    for (const Case& c : cases) {
        CRichText text;
        ASSERT_EQ(Parse(c.bytes, text), c.rc) << c.name;
        ASSERT_EQ(text.CharPropCount(), c.nRuns) << c.name;
        if (c.nRuns) {
            EXPECT_EQ(text.CharPropAt(0).m_nColour, c.nColour) << c.name;
            EXPECT_EQ(text.CharPropAt(0).m_nFont, c.nFont) << c.name;
            EXPECT_FLOAT_EQ(text.CharPropAt(0).m_rSize, c.rSize) << c.name;
        }
    }
}

TEST(PsdEngineData, FontIdsAreTheOrderOfTheFontSet)
{
    // The first run asks for font 1, the second for font 0. The font set follows only after the
    // runs, so their numbers can't be checked against it while the runs are read.
    const std::string runs = StyleRun(Sheet("/Font 1") + "\n" + Sheet("/Font 0"), "1 2");
    const std::string fonts = "/FontSet [\n<<\n/Name " + Utf16(u"A") + "\n>>\n<<\n/Name " + Utf16(u"B") + "\n>>\n]";
    CRichText text;
    ASSERT_EQ(Parse(Wrap("/Text " + Utf16(u"ab") + "\n" + runs + "\n>>\n/ResourceDict\n<<\n" + fonts), text), kErrNone);
    ASSERT_EQ(text.CharPropCount(), 2);
    // Looked up through GetFont, because what counts is the name a run arrives at: the second
    // entry for font 1, the first for font 0.
    EXPECT_EQ(text.GetFont(text.CharPropAt(0).m_nFont)->m_sName.Utf8(), "B");
    EXPECT_EQ(text.GetFont(text.CharPropAt(1).m_nFont)->m_sName.Utf8(), "A");
}

TEST(PsdEngineData, RunLengthsPlaceRunsOnlyWhenTheirCountMatches)
{
    const std::string two = Sheet("/FontSize 10.0") + "\n" + Sheet("/FontSize 20.0");
    CRichText placed;
    // Two lengths for two sheets: the second run starts after the first length, at 1. The lengths
    // add up to 5, one more than the four characters, as in written blocks.
    ASSERT_EQ(Parse(Wrap("/Text " + Utf16(u"abcd") + "\n" + StyleRun(two, "1 4")), placed), kErrNone);
    ASSERT_EQ(placed.CharPropCount(), 2);
    EXPECT_EQ(placed.CharPropAt(1).m_nStart, 1);
    CRichText unplaced;
    ASSERT_EQ(Parse(Wrap("/Text " + Utf16(u"abcd") + "\n" + StyleRun(two, "1 2 2")), unplaced), kErrNone);
    // Three lengths for two sheets can't be paired up, so none is used and the runs stay at 0.
    for (int i = 0; i < unplaced.CharPropCount(); ++i)
        EXPECT_EQ(unplaced.CharPropAt(i).m_nStart, 0);
}

TEST(PsdEngineData, TheLastJustificationOfTheParagraphRunWins)
{
    const std::string para = "/ParagraphRun\n<<\n/RunArray [\n<<\n/Justification 1\n>>\n<<\n/Justification 2\n>>\n]\n>>";
    CRichText text;
    ASSERT_EQ(Parse(Wrap("/Text " + Utf16(u"a\rb") + "\n" + para), text), kErrNone);
    // The two entries are folded into one property, although the text has two lines.
    ASSERT_EQ(text.ParaPropCount(), 1);
    EXPECT_EQ(text.ParaPropAt(0).m_nAlignment, CRichText::eCentre);
    EXPECT_EQ(Units(text), u"a\rb") << "a CR inside a string stays in one line";
}

// --- Type tool blocks ---

// A 'TySh' block's data (after its 12-byte header) with the transform and
// the engine data of the text.
std::string TyShData(const double (&t)[6], const std::string& engine)
{
    // In a descriptor, an ID with length 0 is followed by a four-letter code; any other length is
    // that of a string. So "TxLr" comes after a 0, and "EngineData" after its length of 10. A
    // second, empty descriptor for the warp closes the data.
    PsdBytes p;
    p.u16(1);
    for (double v : t)
        p.dbl(v);
    p.u16(50).u32(16);
    p.unicode(std::u16string(1, u'\0')).u32(0).code("TxLr").u32(1);
    p.u32(10).raw("EngineData").code("tdta").section(engine);
    p.u16(1).u32(16).unicode(std::u16string(1, u'\0')).u32(0).code("warp").u32(0);
    return p.b;
}

int ReadBlock(const std::string& data, const char* key, gCPsdIO::CLayerRecord& record)
{
    gCMemFile f;
    Load(f, data);
    // Packs the four letters with the first one on top, as the file stores them: "TySh" becomes
    // 0x54795368. The casts keep a char from being sign-extended.
    return gCPsdIO::ReadTextLayerInfo(f, record, uint32_t(uint8_t(key[0])) << 24 | uint32_t(uint8_t(key[1])) << 16 |
                                                     uint32_t(uint8_t(key[2])) << 8 | uint8_t(key[3]));
}

TEST(PsdTextLayer, TransformsGivePositionRotationAndScale)
{
    CRichText text = Styled();
    const std::string engine = EngineData(text);
    // Rotations are counted in turns, so 0.375 stands for 135 degrees. Its sine is the same as
    // that of 45 degrees, so the reader must also use the cosine to tell them apart.
    const double c = std::cos(0.375 * 2 * M_PI), s = std::sin(0.375 * 2 * M_PI);
    struct Case {
        double t[6];
        float x, y, rotation, scale;
    } cases[] = {
        {{0, -1, 1, 0, 10, 20}, 10, 20, 0.25f, 1},
        {{2, 0, 0, 2, 0, 0}, 0, 0, 0, 2},
        {{2 * c, -2 * s, 2 * s, 2 * c, 5, 6}, 5, 6, 0.375f, 2}, // beyond a quarter turn at scale 2
        {{0, 1, -1, 0, 0, 0}, 0, 0, 0.75f, 1},
    };
    // The last two matrix values are the position, and the scale goes into the font size: 24.5 at
    // scale 2 reads as 49. The last case turns backwards by a quarter and has to come out as 0.75,
    // not as -0.25.
    for (const Case& k : cases) {
        gCPsdIO::CLayerRecord record;
        ASSERT_EQ(ReadBlock(TyShData(k.t, engine), "TySh", record), kErrNone);
        ASSERT_TRUE(record.m_pText);
        EXPECT_FLOAT_EQ(record.m_pText->m_rX, k.x);
        EXPECT_FLOAT_EQ(record.m_pText->m_rY, k.y);
        EXPECT_NEAR(record.m_pText->m_rRotation, k.rotation, 1e-5);
        ASSERT_EQ(record.m_pText->m_Text.CharPropCount(), 3);
        EXPECT_NEAR(record.m_pText->m_Text.CharPropAt(0).m_rSize, 24.5f * k.scale, 0.01);
    }
}

TEST(PsdTextLayer, TyShBlocksRoundTrip)
{
    gCPsdIO::CLayerRecord record;
    record.m_pText = std::make_unique<gCPsdIO::CTextLayerData>();
    record.m_pText->m_Text = Styled();
    record.m_pText->m_rX = 12.5f;
    record.m_pText->m_rY = -3;
    record.m_pText->m_rRotation = 0.125f;
    gCMemFile f;
    ASSERT_EQ(gCPsdIO::WriteTextLayerInfo(f, record), kErrNone);
    const std::string bytes = BytesOf(f);
    ASSERT_EQ(bytes.substr(0, 8), "8BIMTySh");
    gCPsdIO::CLayerRecord back;
    // WriteTextLayerInfo puts signature, key and length before the data, while ReadTextLayerInfo
    // starts after them, so 12 bytes are cut off.
    ASSERT_EQ(ReadBlock(bytes.substr(12), "TySh", back), kErrNone);
    ASSERT_TRUE(back.m_pText);
    EXPECT_EQ(Units(back.m_pText->m_Text), Units(record.m_pText->m_Text));
    ExpectSameRuns(back.m_pText->m_Text, record.m_pText->m_Text);
    EXPECT_FLOAT_EQ(back.m_pText->m_rX, 12.5f);
    EXPECT_FLOAT_EQ(back.m_pText->m_rY, -3);
    EXPECT_NEAR(back.m_pText->m_rRotation, 0.125f, 1e-6);
    gCPsdIO::CLayerRecord none;
    gCMemFile g;
    // A record without text is not an error: the writer succeeds and adds nothing to the file.
    EXPECT_EQ(gCPsdIO::WriteTextLayerInfo(g, none), kErrNone);
    EXPECT_EQ(g.Length(), 0);
}

// A text descriptor holding nDepth nested descriptors.
std::string Nested(int nDepth)
{
    // Each level holds one item, keyed "Objc" and of type "Objc", whose value is the next level.
    // The innermost holds a plain number, so nDepth 0 is a single complete descriptor.
    PsdBytes p;
    for (int i = 0; i < nDepth; ++i)
        p.unicode(std::u16string(1, u'\0')).u32(0).code("null").u32(1).u32(0).code("Objc").code("Objc");
    p.unicode(std::u16string(1, u'\0')).u32(0).code("null").u32(1).u32(0).code("long").code("long").u32(7);
    return p.b;
}

TEST(PsdTextLayer, DescriptorsNestAtMost32Deep)
{
    // 32 and 33 pin down the limit on both sides. At 5000 the file is still well formed, and only
    // the limit keeps the depth of the reading from following the input.
    for (int nDepth : {32, 33, 5000}) {
        gCMemFile f;
        Load(f, Nested(nDepth));
        gCPsdIO::CLayerRecord record;
        EXPECT_EQ(gCPsdIO::ReadDescriptor(f, record, 0x54784C72), nDepth <= 32 ? kErrNone : kErrInvalidFile) << nDepth;
    }
}

TEST(PsdTextLayer, RawDataInsideAWarpIsSkipped)
{
    PsdBytes p;
    p.unicode(std::u16string(1, u'\0')).u32(0).code("warp").u32(2);
    // 13 bytes, an odd number, with no padding after them. If the skip were off by a byte, the
    // next item would be misread and the position at the end would not match the length.
    p.u32(0).code("data").code("tdta").section("0123456789abc");
    p.u32(0).code("Objc").code("Objc").raw(Nested(0));
    gCMemFile f;
    Load(f, p.b);
    gCPsdIO::CLayerRecord record;
    ASSERT_EQ(gCPsdIO::ReadDescriptor(f, record, 0x77617270), kErrNone);
    EXPECT_EQ(f.GetFilePos(), f.Length());
}

std::string Face(uint16_t nMark, const std::string& family, const std::string& style)
{
    // nMark is the number by which a style refers to the face. The three names are stored with a
    // length byte each, and the family name fills the first two.
    PsdBytes p;
    p.u16(nMark).u32(0).u8(uint32_t(family.size())).raw(family).u8(uint32_t(family.size())).raw(family);
    p.u8(uint32_t(style.size())).raw(style).u16(0).u32(1).u32(0);
    return p.b;
}

// The old-style block's data: one face, one style, the lines and a colour.
std::string TyShOld(const std::string& faceStyle, uint16_t nFaces, uint16_t nAlign, uint16_t nSpace,
                    const uint16_t (&colour)[4])
{
    PsdBytes p;
    p.u16(1);
    for (double v : {1.0, 0.0, 0.0, 1.0, 3.0, 4.0})
        p.dbl(v);
    p.u16(6).u16(nFaces);
    if (nFaces)
        p.raw(Face(7, "Helvetica", faceStyle));
    // One style with the mark 2, which uses the face marked 7. Its size is 20 in the upper 16
    // bits, and the characters below carry the style's mark.
    p.u16(1).u16(2).u16(7).u32(20u << 16).raw(std::string(18, '\0'));
    p.u16(0).u32(0).u32(3).u32(0).u32(0).u32(0).u32(0).u16(1);
    p.u32(3).u16(0).u16(nAlign);
    // The literal's array includes its closing zero, which the test on ch leaves out. So three
    // characters are written, matching the count of 3 in the line before.
    for (char16_t ch : u"ab\r")
        if (ch)
            p.u16(ch).u16(2);
    p.u16(nSpace);
    for (uint16_t v : colour)
        p.u16(v);
    p.u8(1);
    return p.b;
}

TEST(PsdTextLayer, OldBlocksReadStylesAlignmentsAndColours)
{
    struct Case {
        const char* style;
        uint16_t nAlign, nSpace;
        uint16_t colour[4];
        bool fBold, fItalic, fUnderline;
        int32_t nAlignment;
        uint32_t nColour;
    } cases[] = {
        {"Black Oblique", 0xFFFF, 0, {0x1200, 0x3400, 0x5600, 0}, true, true, false, CRichText::eRight, 0x00123456},
        {"Underlined", 5, 4, {0x8000, 0, 0, 0}, false, false, true, CRichText::eLeft, 0xFF808080},
        {"Regular", 1, 2, {0x1000, 0x2000, 0x3000, 0x1000}, false, false, false, CRichText::eCentre, 0xFFDFCFBF},
    };
    for (const Case& c : cases) {
        gCPsdIO::CLayerRecord record;
        ASSERT_EQ(ReadBlock(TyShOld(c.style, 1, c.nAlign, c.nSpace, c.colour), "tySh", record), kErrNone) << c.style;
        ASSERT_TRUE(record.m_pText);
        CRichText& text = record.m_pText->m_Text;
        EXPECT_EQ(Units(text), u"ab\r");
        ASSERT_EQ(text.CharPropCount(), 1);
        EXPECT_EQ(bool(text.CharPropAt(0).m_fBold), c.fBold) << c.style;
        EXPECT_EQ(bool(text.CharPropAt(0).m_fItalic), c.fItalic) << c.style;
        EXPECT_EQ(bool(text.CharPropAt(0).m_fUnderline), c.fUnderline) << c.style;
        EXPECT_FLOAT_EQ(text.CharPropAt(0).m_rSize, 20);
        EXPECT_EQ(text.CharPropAt(0).m_nColour, c.nColour) << c.style;
        ASSERT_EQ(text.ParaPropCount(), 1);
        EXPECT_EQ(text.ParaPropAt(0).m_nAlignment, c.nAlignment);
        EXPECT_FLOAT_EQ(record.m_pText->m_rX, 3);
    }
}

TEST(PsdTextLayer, AnOldBlockWithoutFacesCostsOnlyItsLayerItsText)
{
    const uint16_t black[4] = {};
    gCPsdIO::CLayerRecord record;
    // Read alone, the block gives an error, since its style names face 7 and the face list is
    // empty.
    EXPECT_EQ(ReadBlock(TyShOld("", 0, 0, 0, black), "tySh", record), kErrInvalidFile);
    PsdBytes extra;
    extra.u32(0).u32(0).u8(3).raw("abc");
    extra.code("8BIM").code("tySh").section(TyShOld("", 0, 0, 0, black));
    PsdBytes layers;
    layers.u16(2);
    // Both layers carry the bad block. The second is read properly only if the reader goes on at
    // the end of the first one's extra data, wherever the text reading stopped.
    for (int i = 0; i < 2; ++i)
        layers.u32(0).u32(0).u32(1).u32(1).u16(0).code("8BIM").code("norm").u32(0xFF000800).section(extra.b);
    gCMemFile f;
    Load(f, layers.b);
    gCArray<gCPsdIO::CLayerRecord*> records;
    int fTransparency = 0;
    EXPECT_EQ(gCPsdIO::ReadLayerRecords(f, records, 3, fTransparency), kErrNone);
    ASSERT_EQ(records.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(records[i]->m_pText);
        EXPECT_EQ(records[i]->m_sName.Utf8(), "abc");
        // ReadLayerRecords leaves the records to the caller, and this array holds plain pointers.
        delete records[i];
    }
}

TEST(PsdTextLayer, OldBlocksRoundTripLineByLine)
{
    gCPsdIO::CLayerRecord record;
    record.m_pText = std::make_unique<gCPsdIO::CTextLayerData>();
    CRichText& text = record.m_pText->m_Text;
    SetText(text, u"ab\rc");
    CRichText::CCharProp bold = StyleOf(0, 14.0f, 0xFF336699u);
    bold.m_fBold = 1;
    ASSERT_EQ(text.AddCharacterProperty(bold, 0), kErrNone);
    // The second run differs in size but not in colour, because the old block stores one colour
    // for the whole text.
    ASSERT_EQ(text.AddCharacterProperty(StyleOf(3, 9.5f, 0xFF336699u), 0), kErrNone);
    CRichText::CParagraphProp right;
    right.m_nAlignment = CRichText::eRight;
    ASSERT_EQ(text.AddParagraphProperty(right, 0), kErrNone);
    // Half a turn has the sine 0, as no rotation has, so only the sign of the cosine tells the two
    // apart.
    record.m_pText->m_rRotation = 0.5f;
    gCMemFile f;
    ASSERT_EQ(gCPsdIO::WriteTextLayerInfoV5(f, record), kErrNone);
    const std::string bytes = BytesOf(f);
    ASSERT_EQ(bytes.substr(0, 8), "8BIMtySh");
    gCPsdIO::CLayerRecord back;
    ASSERT_EQ(ReadBlock(bytes.substr(12), "tySh", back), kErrNone);
    CRichText& read = back.m_pText->m_Text;
    EXPECT_EQ(Units(read), u"ab\rc");
    // The ten bytes are the line's character count, a zero field, the alignment -1 for right, and
    // the first character. The carriage return belongs to the line it ends, which makes "ab" a
    // line of 3.
    EXPECT_NE(bytes.find(std::string("\0\0\0\3\0\0\xFF\xFF\0a", 10)), std::string::npos) << "a line of 3";
    EXPECT_NE(bytes.find(std::string("\0\0\0\1\0\0\xFF\xFF\0c", 10)), std::string::npos) << "a line of 1";
    ASSERT_GE(read.ParaPropCount(), 1);
    EXPECT_EQ(read.ParaPropAt(0).m_nAlignment, CRichText::eRight);
    ASSERT_EQ(read.CharPropCount(), 2);
    EXPECT_TRUE(read.CharPropAt(0).m_fBold);
    EXPECT_EQ(read.CharPropAt(1).m_nStart, 3);
    EXPECT_FLOAT_EQ(read.CharPropAt(1).m_rSize, 9.5f);
    EXPECT_EQ(read.CharPropAt(0).m_nColour, 0x00336699u) << "RGB colours read with alpha 0";
    EXPECT_NEAR(back.m_pText->m_rRotation, 0.5f, 1e-6);
}

} // namespace
