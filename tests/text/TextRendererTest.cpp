/*
 * Checks the text renderer's measuring, line breaking, drawing and gamma tables. The fixture sets
 * a face name, and the tests then measure or draw through the one renderer it holds. Expected
 * widths and break points come from the renderer's own CharPositions, not from fixed pixel
 * numbers, so they don't hang on exact font metrics. Drawing is checked by reading single pixels
 * or counting them between Lock and Unlock.
 */
#include "text/TextTestApp.h"

#include <vector>

#include "base/ErrorCodes.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "support/TestStrings.h"
#include "text/CTextRenderer.h"
#include "text/gCFont.h"

namespace {

// Rows are stepped in bytes by RowBytes, which may be more than width times four, and x is then
// counted in 32-bit pixels.
uint32_t PixelAt(CImage& image, int x, int y)
{
    void* p = nullptr;
    image.Lock(p);
    const uint32_t v = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(p) + size_t(y) * image.RowBytes())[x];
    image.Unlock();
    return v;
}

void Fill(CImage& image, uint32_t value)
{
    void* p = nullptr;
    image.Lock(p);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(p) + size_t(y) * image.RowBytes())[x] = value;
    image.Unlock();
}

class TextRendererTest : public TextTest {
protected:
    // The renderer belongs to the derived fixture, so it is destroyed before the application in
    // the base class.
    void SetUp() override { m_R.m_csFace = S(u"DejaVu Sans"); }
    CTextRenderer m_R;
};

} // namespace

TEST_F(TextRendererTest, EmptyTextZeroesTheImageWithoutResizing)
{
    CImage image;
    ASSERT_EQ(image.Create(20, 10), kErrNone);
    // Starts from all ones, so a zero read later must have been written by RenderText.
    Fill(image, 0xFFFFFFFF);
    ASSERT_EQ(m_R.RenderText(gCString(), &image, 1), kErrNone);
    EXPECT_EQ(image.Width(), 20);
    EXPECT_EQ(PixelAt(image, 5, 5), 0u);
    // A null image is accepted, and the font is there afterwards.
    EXPECT_EQ(m_R.RenderText(S(u"x"), nullptr, 0), kErrNone);
    EXPECT_NE(m_R.m_pFont, nullptr);
}

TEST_F(TextRendererTest, CharPositionsStartAtZeroAndGrow)
{
    // Two characters fill three entries: the start of each and the end of the text. The -1 in the
    // fourth shows that nothing is written beyond, so callers need room for length plus one.
    int pos[4] = {-1, -1, -1, -1};
    ASSERT_EQ(m_R.CharPositions(S(u"ab"), pos, 0), kErrNone);
    EXPECT_EQ(pos[0], 0);
    EXPECT_GT(pos[1], 0);
    EXPECT_GT(pos[2], pos[1]);
    EXPECT_EQ(pos[3], -1);
}

TEST_F(TextRendererTest, WidthsAreOfTheWidestLine)
{
    const int ab = m_R.CalcTextWidth(S(u"ab"));
    const int abc = m_R.CalcTextWidth(S(u"abc"));
    EXPECT_GT(abc, ab);
    EXPECT_EQ(m_R.CalcTextWidth(S(u"abc\nab")), abc);
    EXPECT_EQ(m_R.CalcTextWidth(gCString()), 0);
}

TEST_F(TextRendererTest, BreakPositions)
{
    int pos[12];
    ASSERT_EQ(m_R.CharPositions(S(u"hello world"), pos, 0), kErrNone);
    std::u16string two = u"hello world";
    // Room for the first eight characters: the space stays on the line.
    EXPECT_EQ(m_R.CalcBreakCharPos(reinterpret_cast<unsigned short*>(two.data()), pos[8] + 3), 6);
    std::u16string lf = u"ab\ncd";
    // A line feed ends the line at its own index, 2, however much room is left.
    EXPECT_EQ(m_R.CalcBreakCharPos(reinterpret_cast<unsigned short*>(lf.data()), 1000), 2);
    std::u16string word(100, u'm');
    std::vector<int> wpos(101);
    ASSERT_EQ(m_R.CharPositions(S(word.c_str()), wpos.data(), 0), kErrNone);
    // A word without spaces is broken between characters. Two pixels of the width are kept free
    // and a character must end before that limit: the 70th ends exactly at wpos[70], which is
    // width - 2, so 69 fit.
    const int width = wpos[70] + 2;
    int expected = 0;
    while (wpos[expected + 1] < width - 2)
        ++expected;
    EXPECT_EQ(m_R.CalcBreakCharPos(reinterpret_cast<unsigned short*>(word.data()), width), expected);
    EXPECT_EQ(expected, 69);
}

TEST_F(TextRendererTest, FitWithWrapKeepsTheWidthAndCountsWholeLines)
{
    CImage image;
    ASSERT_EQ(image.Create(60, 4), kErrNone);
    m_R.m_fWordWrap = 1;
    ASSERT_EQ(m_R.RenderText(S(u"one two three four five six"), &image, 1), kErrNone);
    EXPECT_EQ(image.Width(), 60);
    const int lines = image.Height() / int(m_R.m_rLineHeight);
    EXPECT_GE(lines, 2);
    // Measuring with the same width must agree with the height that rendering gave the image.
    EXPECT_EQ(m_R.CalcTextHeight(S(u"one two three four five six"), 60), image.Height());
    // Without wrapping the text is one line, so the same call gives less.
    m_R.m_fWordWrap = 0;
    EXPECT_LT(m_R.CalcTextHeight(S(u"one two three four five six"), 60), image.Height());
}

TEST_F(TextRendererTest, ColouringRewritesTheWholeImage)
{
    CImage image;
    ASSERT_EQ(image.Create(40, 20), kErrNone);
    Fill(image, 0xFFFFFFFF);
    m_R.m_pxColour = CPixel(0x80102030);
    // Drawing at 10, 4 clears from there on, so 0, 0 keeps its white while 39, 19 is cleared and
    // ends with zero alpha.
    ASSERT_EQ(m_R.DrawText(S(u"Hi"), &image, gCRPoint{10, 4}, 0), kErrNone);
    // Outside the cleared part the old white reads as full coverage.
    EXPECT_EQ(PixelAt(image, 0, 0), 0x80102030u);
    EXPECT_EQ(PixelAt(image, 39, 19) >> 24, 0u);
    // Inverted, the corner without ink takes the full colour and the letters lose it.
    m_R.m_fInvertCoverage = 1;
    ASSERT_EQ(m_R.DrawText(S(u"Hi"), &image, gCRPoint{0, 0}, 0), kErrNone);
    EXPECT_EQ(PixelAt(image, 39, 19), 0x80102030u);
}

TEST_F(TextRendererTest, EightBitTargetsTakeTheCoverage)
{
    CImage8 mask;
    ASSERT_EQ(mask.Create(40, 24), kErrNone);
    // The colour is black, yet full strokes must read 255: the mask stores coverage, not colour.
    m_R.m_pxColour = CPixel(0xFF000000);
    ASSERT_EQ(m_R.RenderText(S(u"MM"), &mask, 0), kErrNone);
    void* p = nullptr;
    mask.Lock(p);
    int inked = 0;
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            inked += static_cast<uint8_t*>(p)[size_t(y) * mask.RowBytes() + x] == 255;
    mask.Unlock();
    EXPECT_GT(inked, 10);
}

TEST_F(TextRendererTest, BoldAndItalicFacesAreAskedWithBothWords)
{
    // Both flags together extend the face name by " Bold Italic", which is the name the font is
    // looked up by.
    m_R.m_fBold = m_R.m_fItalic = 1;
    ASSERT_EQ(m_R.BuildFace(), kErrNone);
    EXPECT_EQ(m_R.m_pFont->ResourceName(), S(u"DejaVu Sans Bold Italic"));
}

TEST(TextRendererGamma, TablesFollowTheGamma)
{
    // The tables are static and so shared by all renderers. The ends stay fixed, while a gamma
    // above 1 pulls the middle down in one table and up in the inverse.
    CTextRenderer::BuildGammaLUT(1.3f);
    EXPECT_EQ(CTextRenderer::m_nGammaLUT[0], 0);
    EXPECT_EQ(CTextRenderer::m_nGammaLUT[255], 255);
    EXPECT_LT(CTextRenderer::m_nGammaLUT[128], 128);
    EXPECT_GT(CTextRenderer::m_nGammaLUTInv[128], 128);
}
