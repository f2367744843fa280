/*
 * Tests line breaking, character positions, text area, drawing and glyph lookup of the rich text
 * renderer. The helpers reduce its calls to one number each: XOf gives the x of a character
 * boundary, LineLast the last character of a line, and At one pixel. Widths for the break tests
 * come from XOf, so they follow the font in use and need no fixed pixel values. The last test
 * holds the line measuring against a layout of the whole run.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/ErrorCodes.h"
#include "formats/CRichText.h"
#include "platform/PlatformText.h"
#include "raster/CImage.h"
#include "support/TestStrings.h"
#include "text/CRichTextRenderer.h"

namespace {

CRichText Make(const char16_t* s, float size = 16.0f)
{
    CRichText rt;
    rt.Insert(reinterpret_cast<const uint16_t*>(s), 0);
    rt.GetCharacterProperty(0)->m_nStart = 0;
    rt.ApplyFontProperty(CRichTextFont{S(u"DejaVu Sans")}, 0, rt.Length() - 1);
    rt.ApplyFontSizeProperty(size, 0, rt.Length() - 1);
    return rt;
}

// The x where character i begins on a single line.
int XOf(CRichText& rt, int i)
{
    CRichTextRenderer r;
    gCArray<int32_t> pos;
    // There is one boundary more than there are characters; the last entry is the right edge of
    // the text.
    pos.SetSize(rt.Length() + 1);
    r.GetCharacterPositions(rt, 0, pos, 0, 0, {});
    return pos[i];
}

int LineLast(CRichText& rt, float width, int start = 0)
{
    CRichTextRenderer r;
    CRichTextRenderer::CCursor cursor;
    // Goes in as the last character the line may take and comes back as the last one it did take.
    int last = rt.Length() - 1;
    r.MeasureLineSize(width, rt, start, last, cursor);
    return last;
}

uint32_t At(CImage& image, int x, int y)
{
    void* p = nullptr;
    image.Lock(p);
    // RowBytes counts bytes, so the row is found on a byte pointer before x steps in 32-bit
    // pixels.
    const uint32_t v = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(p) + size_t(y) * image.RowBytes())[x];
    image.Unlock();
    return v;
}

} // namespace

TEST(RichTextLayout, LinesBreakAtSpacesHyphensOrInsideOverlongWords)
{
    CRichText words = Make(u"aaa bbb");
    // The width ends where character 6 begins, so "aaa bb" fits but the second word does not, and
    // the line falls back to the space at 3.
    EXPECT_EQ(LineLast(words, float(XOf(words, 6))), 3) << "the space stays on the line";
    CRichText hyphen = Make(u"well-known");
    // There is room for "well-kno", and the break goes back to just after the hyphen at 4.
    EXPECT_EQ(LineLast(hyphen, float(XOf(hyphen, 8))), 4);
    CRichText word = Make(u"abcdefghij");
    // With no space or hyphen to go back to, the five characters that fit, 0 to 4, make the line.
    EXPECT_EQ(LineLast(word, float(XOf(word, 5))), 4);
    EXPECT_EQ(LineLast(word, 1.0f), 0) << "a line takes at least one character";
    CRichText fits = Make(u"abc");
    EXPECT_EQ(LineLast(fits, 1000.0f), 2);
}

TEST(RichTextLayout, LineEndsAndStyleRangesSplitLines)
{
    CRichText rt = Make(u"ab\ncd");
    // The line feed at 2 counts as part of the line it ends, so the next line starts at 3.
    EXPECT_EQ(LineLast(rt, 1000.0f), 2);
    EXPECT_EQ(LineLast(rt, 1000.0f, 3), 4);
    rt.ApplyCharacterProperty(CRichText::eBold, 1, 1, 1);
    CRichTextRenderer r;
    CRichTextRenderer::CCursor c;
    EXPECT_EQ(r.GetNextStyleRun(rt, 0, 4, c), 0);
    EXPECT_EQ(r.GetNextStyleRun(rt, 1, 4, c), 1);
    // The style is the same from 2 to 4, yet the run stops at 2 because that character is the line
    // feed.
    EXPECT_EQ(r.GetNextStyleRun(rt, 2, 4, c), 2);
}

TEST(RichTextLayout, TrailingLineFeedAddsALine)
{
    CRichTextRenderer r;
    CRichText one = Make(u"ab"), two = Make(u"ab\n"), three = Make(u"ab\ncd");
    const gCPoint a = r.CalcTextArea(one, 1000), b = r.CalcTextArea(two, 1000), c = r.CalcTextArea(three, 1000);
    EXPECT_GT(a.y, 0);
    EXPECT_EQ(b.y, 2 * a.y);
    EXPECT_EQ(c.y, 2 * a.y);
    EXPECT_EQ(b.x, a.x);
    CRichText empty;
    EXPECT_EQ(r.CalcTextArea(empty, 100).y, 0);
}

TEST(RichTextLayout, PositionsFollowTheAlignment)
{
    CRichText rt = Make(u"abc");
    CRichTextRenderer r;
    gCArray<int32_t> pos;
    pos.SetSize(4);
    rt.ApplyAlignmentParagraphProperty(CRichText::eRight, 0, 2);
    r.GetCharacterPositions(rt, 0, pos, 10, 200, {});
    // Entry 3 is the boundary after "c", which right alignment puts on the right limit.
    EXPECT_EQ(pos[3], 200);
    EXPECT_LT(pos[0], pos[1]);
    rt.ApplyAlignmentParagraphProperty(CRichText::eLeft, 0, 2);
    r.GetCharacterPositions(rt, 0, pos, 10, 200, {});
    EXPECT_EQ(pos[0], 10);
}

TEST(RichTextRendering, DrawsRunsInTheirColourAndCustomBytesIntoTheMask)
{
    CRichText rt = Make(u"\u2588\u2588 x", 30.0f);
    rt.ApplyColourProperty(0xFF0000FFu, 0, 1);
    rt.ApplyCustomCharacterProperty(0, 0x11, 0, 1);
    rt.ApplyCustomCharacterProperty(3, 0x44, 0, 1);
    CImage target, mask;
    ASSERT_EQ(target.Create(120, 50), kErrNone);
    ASSERT_EQ(mask.Create(120, 50), kErrNone);
    CRichTextRenderer r;
    ASSERT_EQ(r.RenderText(rt, target, &mask), kErrNone);
    // The middle of the full block is fully covered.
    EXPECT_EQ(At(target, 8, 20), 0xFF0000FFu);
    // Custom byte 0 lands in the lowest byte of the mask pixel and byte 3 in the highest: 0x11 +
    // (0x44 << 24) = 0x44000011.
    EXPECT_EQ(At(mask, 8, 20), 0x44000011u);
    EXPECT_EQ(At(mask, 119, 49), 0u);
}

TEST(RichTextRendering, TinyRunsAreSkippedOnASingleLine)
{
    CRichText rt = Make(u"\u2588\u2588", 0.5f);
    CImage target;
    ASSERT_EQ(target.Create(40, 30), kErrNone);
    CRichTextRenderer r;
    CRichTextRenderer::CCursor c;
    // Skipping text this small still counts as success; only the untouched pixels show it.
    ASSERT_EQ(r.RenderTextSingleLine(rt, target, 0, 1, c, 20, nullptr), kErrNone);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(At(target, x, y), 0u);
}

TEST(RichTextGlyphs, OnePerCharacter)
{
    CRichText rt = Make(u"ab");
    CRichTextRenderer r;
    gCArray<uint16_t> glyphs;
    ASSERT_EQ(r.GetGlyphs(&rt.CharPropAt(0), rt, rt.Text().Units(), 2, glyphs), kErrNone);
    ASSERT_EQ(glyphs.GetSize(), 2);
    EXPECT_NE(glyphs[0], 0);
    EXPECT_NE(glyphs[0], glyphs[1]);
}

TEST(RichTextLayout, LongRunBreaksWhereTheWholeRunLaidOutWouldBreakIt)
{
    std::u16string words;
    // Letter pairs that may kern or join make a width depend on its neighbours, which is where
    // measuring in pieces could drift from the whole run. Words 3 and 10 are the ligature ones, 0
    // and 5 the "AVAWAY" ones.
    for (int i = 0; i < 120; ++i)
        words += i % 7 == 3 ? u"fi-ligatures, " : (i % 5 == 0 ? u"AVAWAY " : u"word ");
    words += u"nowhitespacerunthatgoesonandonwithoutanybreakopportunityatallxxxxxxxxxxxxxxxxxxxx";
    CRichText rt = Make(words.c_str());
    CRichTextRenderer r;
    const auto font = r.CreateFont(&rt.CharPropAt(0), rt);
    ASSERT_NE(font, nullptr);
    for (const float width : {1.0f, 23.0f, 97.5f, 240.0f, 511.0f, 1500.0f}) {
        for (const int start : {0, 3, 200, rt.Length() - 90}) {
            int count = rt.Length() - start, breakIndex = -1, lineEnd = 0;
            // The reference: the rest of the text is laid out as one run and then broken at the
            // width.
            const gCRPoint whole = r.MeasureSingleRunExt(font.get(), rt, start, count, width, breakIndex, lineEnd);
            CRichTextRenderer::CCursor cursor;
            int last = rt.Length() - 1;
            const CRichTextRenderer::CLineMeasure line = r.MeasureLineSize(width, rt, start, last, cursor);
            // When lineEnd stays 0 everything fitted, so the line must reach the last character.
            EXPECT_EQ(last, lineEnd ? breakIndex : rt.Length() - 1) << "width " << width << " start " << start;
            EXPECT_EQ(line.m_rWidth, whole.x) << "width " << width << " start " << start;
        }
    }
}
