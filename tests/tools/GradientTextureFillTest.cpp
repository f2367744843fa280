/*
 * Checks gradient and texture fills from their sources down to the painted cells. Gradients,
 * textures and the holder of the current ones are tried alone first, including their saved form
 * and how they refuse bad input. The fill itself gets its settings through SetSettings, turns a
 * press and a release into a line and paints the target, whose cells are then compared with
 * colours worked out by GreyAt or Checker4. LayerFill has no canvas and fills the whole layer,
 * while CanvasFill adds a canvas and its selection. The settings point to the gradient and texture
 * without owning them, so both must outlive the fill.
 */
#include "RenderTestSurface.h"
#include "StrokeFixture.h"
#include "support/ThreadingSwitches.h"
#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/NewPainting.h"
#include "raster/CImNav.h"
#include "base/gRound.h"
#include "tools/CFillGradient.h"
#include "tools/CFillSources.h"
#include "tools/CFillTexture.h"
#include "tools/CGradientTextureFill.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include <memory>

namespace {

CTabletPoint At(float x, float y)
{
    CTabletPoint pt;
    pt.x = x;
    pt.y = y;
    return pt;
}

// The grey the default gradient (opaque black to opaque white) gives at t.
uint32_t GreyAt(double t)
{
    // Positions beyond either end take the end colour. The factor 0x010101 copies one byte into
    // red, green and blue: t = 0.25 gives 63.75, rounded to 64, and so 0xFF404040.
    const float f = std::clamp(float(t), 0.0f, 1.0f);
    return 0xFF000000u | uint32_t(RoundToInt(f * 255)) * 0x010101u;
}

std::shared_ptr<CFillTexture> MakeTexture(int32_t w, int32_t h, uint32_t (*colour)(int32_t x, int32_t y))
{
    auto pImage = std::make_unique<CImage>(w, h);
    CImNav nav(pImage.get());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            nav.Row(y)[x] = CPixel(colour(x, y));
    // The navigator works on the image's pixels, so it lets go before the image is moved into the
    // texture.
    nav.Unlock();
    auto pTexture = std::make_shared<CFillTexture>();
    EXPECT_EQ(pTexture->SetImage(std::move(pImage)), kErrNone);
    return pTexture;
}

// Each pixel of a small texture gets its own colour, with x in red and y in green, so a shifted,
// swapped or mirrored read shows up. Pixel (3, 3) is 0xFFB4B407.
uint32_t Checker4(int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x * 60) << 16 | uint32_t(y * 60) << 8 | 7u; }

// A fill over a layer alone, with no canvas: the target is the whole layer.
class LayerFill : public ::testing::Test {
protected:
    LayerFill() : m_Surface(64, 48), m_Fill(nullptr, m_Mutex)
    {
        m_Settings.m_nFillMode = SGradientFillSettings::kGradient;
        m_Settings.m_pGradient = &m_Gradient;
    }
    // Passes the settings again on each call, so a test may change m_Settings between fills. The
    // result is kErrHandled when the fill ran and kErrNone when there was nothing to fill with.
    int Fill(float x0, float y0, float x1, float y1)
    {
        m_Fill.SetSettings(m_Settings);
        return m_Fill.GradientTextureFillCanvas(&m_Surface.m_Navs, At(x0, y0), At(x1, y1), m_rcArea);
    }
    uint32_t Colour(int32_t x, int32_t y) const { return m_Surface.Cell(x, y).m_nColour; }

    SRenderSurface m_Surface;
    // Declared before m_Fill, which receives it in its constructor, and therefore also destroyed
    // after it.
    CMutex m_Mutex;
    CFillGradient m_Gradient;
    SGradientFillSettings m_Settings;
    CGradientTextureFill m_Fill;
    gCRect m_rcArea;
};

} // namespace

TEST(FillGradientTest, DefaultRunsBlackToWhiteAndReverses)
{
    const CFillGradient g;
    EXPECT_EQ(g.PointAt(0, 0).m_rRed, 0.0f);
    EXPECT_EQ(g.PointAt(1, 0).m_rRed, 1.0f);
    EXPECT_EQ(g.PointAt(0.25f, 0).m_rGreen, 0.25f);
    // The second argument reverses the direction: 0.25 is read at 0.75. Positions -3 and 7 below
    // are held to 0 and 1.
    EXPECT_EQ(g.PointAt(0.25f, 1).m_rGreen, 0.75f);
    EXPECT_EQ(g.PointAt(-3, 0).m_rBlue, 0.0f);
    EXPECT_EQ(g.PointAt(7, 0).m_rAlpha, 1.0f);
}

TEST(FillGradientTest, StopsAreClampedSortedAndBounded)
{
    CFillGradient g;
    // A stop is a position, then red, green, blue and alpha. Positions 1.5, -1 and 0.5 become 1, 0
    // and 0.5 and are then sorted. Green 2 becomes 1, and an alpha that is not a number becomes 0.
    const CFillGradient::SStop stops[] = {{1.5f, 0, 0, 1, 1}, {-1, 1, 0, 0, 0.5f}, {0.5f, 0, 2, 0, NAN}};
    ASSERT_EQ(g.SetStops(stops, 3), kErrNone);
    ASSERT_EQ(g.Stops().size(), 3u);
    EXPECT_EQ(g.Stops()[0].m_rPosition, 0.0f);
    EXPECT_EQ(g.Stops()[1].m_rGreen, 1.0f);
    EXPECT_EQ(g.Stops()[1].m_rAlpha, 0.0f);
    EXPECT_EQ(g.Stops()[2].m_rPosition, 1.0f);
    // Halfway between the stops at 0 and 0.5, where green goes from 0 to 1.
    EXPECT_EQ(g.PointAt(0.25f, 0).m_rGreen, 0.5f);
    const CFillGradient before = g;
    EXPECT_EQ(g.SetStops(stops, 0), kErrBadParam);
    std::vector<CFillGradient::SStop> tooMany(CFillGradient::kMaxStops + 1);
    EXPECT_EQ(g.SetStops(tooMany.data(), int32_t(tooMany.size())), kErrBadParam);
    // Neither an empty list nor one stop too many may leave the gradient partly changed.
    EXPECT_TRUE(g == before);
}

TEST(FillGradientTest, SmoothingEasesBetweenStops)
{
    CFillGradient g;
    g.SetSmoothing(1);
    // Full smoothing follows 3t² - 2t³: for t = 0.25 that is 0.1875 - 0.03125 = 0.15625. The curve
    // leaves the middle at 0.5.
    EXPECT_FLOAT_EQ(g.PointAt(0.25f, 0).m_rRed, 0.15625f);
    EXPECT_FLOAT_EQ(g.PointAt(0.5f, 0).m_rRed, 0.5f);
    g.SetSmoothing(4);
    EXPECT_EQ(g.Smoothing(), 1.0f);
}

TEST(FillSourcesTest, DefaultServesUntilOneIsInstalled)
{
    CFillSources mine;
    IFillSources::Install(&mine);
    EXPECT_EQ(&IFillSources::Current(), &mine);
    EXPECT_EQ(IFillSources::Current().CurrentTexture(), nullptr);
    mine.SetGradientSmoothing(0.5f);
    EXPECT_EQ(IFillSources::Current().CurrentGradient().Smoothing(), 0.5f);
    // Install keeps a plain pointer and mine is a local, so it has to be taken out before the test
    // returns. A null pointer brings the default back.
    IFillSources::Install(nullptr);
    EXPECT_NE(&IFillSources::Current(), &mine);
}

TEST(FillTextureTest, RefusesEmptyImagesAndKeepsTheOldOne)
{
    auto pTexture = MakeTexture(4, 4, Checker4);
    EXPECT_EQ(pTexture->SetImage(nullptr), kErrBadParam);
    EXPECT_EQ(pTexture->SetImage(std::make_unique<CImage>()), kErrBadParam);
    // The height of 4 shows that the refused images did not displace the one already held.
    EXPECT_EQ(pTexture->Height(), 4);
    EXPECT_GT(MakeTexture(64, 64, Checker4)->Pyramid().LevelCount(), 0);
}

// Three ways to have nothing to fill with: flood mode, which is not handled here, texture mode
// without a texture and gradient mode without a gradient. Each ends without an error and leaves
// the layer blank.
TEST_F(LayerFill, FloodModeAndMissingSourcesDoNothing)
{
    m_Settings.m_nFillMode = SGradientFillSettings::kFlood;
    EXPECT_EQ(Fill(0, 0, 10, 10), kErrNone);
    m_Settings.m_nFillMode = SGradientFillSettings::kTexture;
    EXPECT_EQ(Fill(0, 0, 10, 10), kErrNone);
    m_Settings.m_nFillMode = SGradientFillSettings::kGradient;
    m_Settings.m_pGradient = nullptr;
    EXPECT_EQ(Fill(0, 0, 10, 10), kErrNone);
    EXPECT_TRUE(m_Surface.m_Cells.IsBlank());
}

TEST_F(LayerFill, LinearClickRunsTopToBottom)
{
    // The two points are 0.4 of a cell apart, which counts as a click. The gradient then ignores
    // where the click was and runs over the full height of 48, so row 24 has t = 24 / 48 = 0.5.
    ASSERT_EQ(Fill(10, 10, 10.4f, 10), kErrHandled);
    EXPECT_EQ(m_rcArea.right, 64);
    EXPECT_EQ(m_rcArea.bottom, 48);
    for (int32_t y : {0, 1, 24, 47})
        for (int32_t x : {0, 31, 63})
            EXPECT_EQ(Colour(x, y), GreyAt(y / 48.0)) << x << "," << y;
}

// (type, press, release, cell, t at the cell)
struct SGradientCase {
    int32_t nType;
    float x0, y0, x1, y1;
    int32_t x, y;
    double t;
};

class GradientTypes : public LayerFill, public ::testing::WithParamInterface<SGradientCase> {};

TEST_P(GradientTypes, CellTakesTheColourAtItsPosition)
{
    const SGradientCase& c = GetParam();
    m_Settings.m_nGradientType = c.nType;
    ASSERT_EQ(Fill(c.x0, c.y0, c.x1, c.y1), kErrHandled);
    EXPECT_EQ(Colour(c.x, c.y), GreyAt(c.t));
}

// Linear: column 20 on a drag from 10 to 30 gives 10 / 20 = 0.5, whatever the row. Radial: column
// 32 is 28 cells from the centre, 28 / 56 = 0.5, and the far corner is about 73 away, past the
// radius, so t stays at 1. Reflected: five rows off the start of a ten-cell drag give 0.5 on
// either side.
INSTANTIATE_TEST_SUITE_P(
    Cells, GradientTypes,
    ::testing::Values(
        // Linear drag: halfway along, and beyond either end.
        SGradientCase{0, 10, 5, 30, 5, 20, 40, 0.5}, SGradientCase{0, 10, 5, 30, 5, 2, 0, 0},
        SGradientCase{0, 10, 5, 30, 5, 50, 0, 1},
        // Radial click: radius (64 + 48) / 2 = 56.
        SGradientCase{1, 4, 4, 4, 4, 32, 4, 0.5}, SGradientCase{1, 4, 4, 4, 4, 4, 46, 42 / 56.0},
        SGradientCase{1, 4, 4, 4, 4, 63, 47, 1},
        // Angular: 0 along the drag, growing clockwise (y downwards).
        SGradientCase{2, 32, 24, 42, 24, 40, 24, 0}, SGradientCase{2, 32, 24, 42, 24, 32, 30, 0.25},
        SGradientCase{2, 32, 24, 42, 24, 20, 24, 0.5}, SGradientCase{2, 32, 24, 42, 24, 32, 10, 0.75},
        // Reflected: the same on both sides of the start.
        SGradientCase{3, 5, 20, 5, 30, 9, 25, 0.5}, SGradientCase{3, 5, 20, 5, 30, 9, 15, 0.5},
        SGradientCase{3, 5, 20, 5, 30, 9, 20, 0},
        // Diamond: (|cross| + |dot|) / D^2 = (40 + 30) / 100.
        SGradientCase{4, 32, 24, 42, 24, 35, 28, 0.7}));

TEST_F(LayerFill, ReverseReadsFromTheOtherEnd)
{
    m_Settings.m_fReverseGradient = 1;
    ASSERT_EQ(Fill(0, 0, 0, 40), kErrHandled);
    EXPECT_EQ(Colour(3, 0), GreyAt(1));
    // Row 10 of a 40-cell drag is at 0.25, which reads as 0.75 from the other end.
    EXPECT_EQ(Colour(3, 10), GreyAt(0.75));
}

TEST_F(LayerFill, OneCellApartIsAClickTwoIsADrag)
{
    gCRPoint s, e;
    const gCRect target{0, 0, 64, 48};
    m_Fill.SetSettings(m_Settings);
    // Both ends are rounded before they are compared: 10.4 and 11.4 become 10 and 11, one cell
    // apart and so a click. The line then runs down the middle column 32 of the target from top to
    // bottom.
    m_Fill.FillLine(At(10.4f, 7), At(11.4f, 7), target, s, e);
    EXPECT_EQ(s.x, 32.0f);
    EXPECT_EQ(s.y, 0.0f);
    EXPECT_EQ(e.y, 48.0f);
    // Here 9.6 and 11.5 become 10 and 12, two cells apart, so the drag is kept, with its rounded
    // ends.
    m_Fill.FillLine(At(9.6f, 7), At(11.5f, 7), target, s, e);
    EXPECT_EQ(s.x, 10.0f);
    EXPECT_EQ(e.x, 12.0f);
}

TEST_F(LayerFill, OpacityScalesTheGradientAlpha)
{
    m_Settings.m_rOpacity = 0.5f;
    ASSERT_EQ(Fill(0, 0, 0, 40), kErrHandled);
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(m_Surface.Cell(5, 0).Alpha(), 128u);
}

TEST_F(LayerFill, TextureScaleDefaultIsOne)
{
    m_Fill.SetSettings(m_Settings);
    EXPECT_EQ(m_Fill.TextureScale(123), 1.0f);
}

TEST_F(LayerFill, TextureAtScaleOneCopiesItsPixelsAndFlips)
{
    const auto pTexture = MakeTexture(4, 4, Checker4);
    m_Settings.m_nFillMode = SGradientFillSettings::kTexture;
    // The settings hold a plain pointer, so the shared pointer above has to stay alive until the
    // last Fill.
    m_Settings.m_pTexture = pTexture.get();
    ASSERT_EQ(Fill(0, 0, 0, 10), kErrHandled);
    for (int32_t y : {0, 1, 6, 47})
        for (int32_t x : {0, 3, 5, 62})
            EXPECT_EQ(Colour(x, y), Checker4(x % 4, y % 4)) << x << "," << y;
    m_Settings.m_fFlipTextureX = 1;
    m_Settings.m_fFlipTextureY = 1;
    ASSERT_EQ(Fill(0, 0, 0, 10), kErrHandled);
    EXPECT_EQ(Colour(0, 0), Checker4(3, 3));
    // Row 6 is row 2 of the repeated texture. Mirrored, column 1 reads 3 - 1 = 2 and row 2 reads 3
    // - 2 = 1.
    EXPECT_EQ(Colour(1, 6), Checker4(2, 1));
}

TEST_F(LayerFill, TextureClickSpansItsHeight)
{
    const auto pTexture = MakeTexture(4, 4, Checker4);
    m_Settings.m_nFillMode = SGradientFillSettings::kTexture;
    m_Settings.m_pTexture = pTexture.get();
    m_Fill.SetSettings(m_Settings);
    gCRPoint s, e;
    m_Fill.FillLine(At(5, 5), At(5, 5), gCRect{0, 0, 64, 48}, s, e);
    EXPECT_EQ(e.x, 5.0f);
    // A click with a texture gives a line from the point down to the texture's last row: 5 + 4 - 1
    // = 8.
    EXPECT_EQ(e.y, 8.0f);
}

TEST_F(LayerFill, MinifiedTextureReadsAPyramidLevel)
{
    // One colour throughout, so whatever level is read and however its pixels are averaged, the
    // result must be this same colour.
    const auto pTexture = MakeTexture(32, 32, [](int32_t, int32_t) { return 0xFF336699u; });
    m_Settings.m_nFillMode = SGradientFillSettings::kTexture;
    m_Settings.m_pTexture = pTexture.get();
    // The lowest value of the setting shrinks the texture, so that one cell covers several of its
    // pixels.
    m_Settings.m_rTextureScale = 0;
    ASSERT_EQ(Fill(0, 0, 0, 10), kErrHandled);
    EXPECT_EQ(Colour(17, 9), 0xFF336699u);
}

TEST_F(LayerFill, OnePixelHighTextureFromTheDragLength)
{
    // The drag's length spans the texture's one row: no division by none.
    const auto pTexture = MakeTexture(4, 1, [](int32_t x, int32_t) { return 0xFF000000u | uint32_t(x * 80); });
    m_Settings.m_nFillMode = SGradientFillSettings::kTexture;
    m_Settings.m_pTexture = pTexture.get();
    m_Settings.m_fScaleTexture = 0;
    // By the rule for a texture click, a height of 1 gives a line from 3 to 3 + 1 - 1 = 3, of no
    // length at all. The fill must still run.
    ASSERT_EQ(Fill(3, 3, 3, 3), kErrHandled);
    ASSERT_EQ(Fill(0, 0, 0, 10), kErrHandled);
    EXPECT_EQ(m_Surface.Cell(0, 20).Alpha(), 255u);
}

TEST(GradientTextureFillTest, PreservedTransparencyKeepsAlphaAndMakesNoTiles)
{
    // Three tiles across; only the first holds paint.
    SRenderSurface surface(3 * CPaintCellMap::kTileSide, 40);
    CLayer layer{surface.m_Cells.Width(), surface.m_Cells.Height()};
    // The fill learns of preserved transparency from the layer, which is why the navigators are
    // given one here.
    layer.m_fPreserveTransparency = 1;
    surface.m_Navs.m_pLayer = &layer;
    CPaintCellNav nav(&surface.m_Cells, nullptr);
    const CPaintCell half{0x80FF0000u, 100, 0, 0};
    nav.SetRandomCell(2, 2, &half);
    nav.Unlock();
    CMutex mutex;
    CFillGradient gradient;
    SGradientFillSettings settings;
    settings.m_nFillMode = SGradientFillSettings::kGradient;
    settings.m_pGradient = &gradient;
    CGradientTextureFill fill(nullptr, mutex);
    fill.SetSettings(settings);
    gCRect area;
    ASSERT_EQ(fill.GradientTextureFillCanvas(&surface.m_Navs, At(0, 0), At(0, 40), area), kErrHandled);
    // The cell keeps its alpha of 0x80 and takes on a new colour, while its empty neighbour in the
    // same tile stays empty.
    EXPECT_EQ(surface.Cell(2, 2).Alpha(), 0x80u);
    EXPECT_NE(surface.Cell(2, 2).m_nColour, half.m_nColour);
    EXPECT_EQ(surface.Cell(3, 2), kEmptyCell);
    // PeekTile gives null for a slot that has no tile. Making tiles for areas without paint would
    // cost memory and change nothing, as empty cells must stay empty here.
    EXPECT_EQ(surface.m_Cells.PeekTile(surface.m_Cells.SlotOf(200, 2)), nullptr);
    EXPECT_EQ(surface.m_Cells.PeekTile(surface.m_Cells.SlotOf(300, 2)), nullptr);
}

TEST_F(LayerFill, MaskLeavesClosedRowsAndSavesPartlyMaskedTiles)
{
    // Starts with an open mask, then closes rows 0 to 9 and half closes rows 10 and 11. The three
    // cells read below lie in a closed, a half-closed and an open row.
    m_Surface.AddMask(0x0000, 64, 48);
    m_Surface.SetMaskRows(0, 10, 0xFF00);
    m_Surface.SetMaskRows(10, 12, 0x8000);
    ASSERT_EQ(Fill(0, 0, 0, 40), kErrHandled);
    EXPECT_EQ(m_Surface.Cell(5, 9), kEmptyCell);
    EXPECT_NE(m_Surface.Cell(5, 11), kEmptyCell);
    EXPECT_NE(m_Surface.Cell(5, 20), kEmptyCell);
    // The tile with half-closed rows has been saved to the mask cells.
    EXPECT_NE(m_Surface.m_pMaskCells->PeekTile(m_Surface.m_Cells.SlotOf(5, 11)), nullptr);
}

TEST_F(LayerFill, PaintMovesMaterialAndDriesCells)
{
    CPaintCellNav nav(&m_Surface.m_Cells, nullptr);
    // A cell with height and wetness of its own, so the result shows what remains of the old
    // material under an opaque fill.
    const CPaintCell wet{0xFF0000FFu, 1000, 0x01, 200};
    nav.SetRandomCell(6, 6, &wet);
    nav.Unlock();
    m_Settings.m_rMetallicity = 0;
    ASSERT_EQ(Fill(0, 0, 0, 40), kErrHandled);
    const CPaintCell cell = m_Surface.Cell(6, 6);
    // h = 255: height (1 x 1000) >> 8, the material 255 / 256 of the way.
    EXPECT_EQ(cell.m_nHeight, 3);
    // The fill leaves the cell dry, although nearly all its other values are only moved towards
    // the new ones.
    EXPECT_EQ(cell.Wet(), 0u);
    EXPECT_EQ(cell.m_nMetallic, 1);
    EXPECT_EQ(cell.Gloss(), 148u);
}

TEST_F(LayerFill, BandedEqualsSingleThreaded)
{
    const auto fillWith = [&](int32_t nProcessors, int32_t nType) {
        // Lives until the lambda returns, so each processor count holds for one fill only.
        ThreadingSwitches threads(nProcessors, 1);
        // The fill lies over what is already there, so each run has to start from an empty layer.
        m_Surface.m_Cells.Zero();
        m_Settings.m_nGradientType = nType;
        EXPECT_EQ(Fill(7, 9, 40, 33), kErrHandled);
        return m_Surface.AllCells();
    };
    for (int32_t nType = 0; nType <= 4; ++nType)
        EXPECT_EQ(fillWith(1, nType), fillWith(8, nType)) << nType;
}

// On a canvas: the target is the selection's extent, or the whole canvas.
class CanvasFill : public StrokeTest {
protected:
    CanvasFill() : m_Fill(&m_Canvas, m_Mutex)
    {
        m_Settings.m_nFillMode = SGradientFillSettings::kGradient;
        m_Settings.m_pGradient = &m_Gradient;
        // Passed on once here: the canvas tests do not change the settings afterwards, so they
        // call the fill directly.
        m_Fill.SetSettings(m_Settings);
    }
    // Selects columns x0..x1 - 1 of rows y0..y1 - 1 alone.
    void Select(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        // In the mask 0 is selected and 0xFF00 is not. Each pixel is written, so an earlier
        // selection leaves nothing behind, and then the canvas is told that a selection exists.
        CImNav16 mask(m_Canvas.MaskImage());
        ASSERT_NE(mask.m_pData, nullptr);
        for (int32_t y = 0; y < mask.m_nHeight; ++y)
            for (int32_t x = 0; x < mask.m_nWidth; ++x)
                mask.Row(y)[x] = x >= x0 && x < x1 && y >= y0 && y < y1 ? 0 : 0xFF00;
        m_Canvas.m_fHasSelectionMask = 1;
    }
    uint32_t Colour(int32_t x, int32_t y)
    {
        CPaintCellNav nav(&m_Layer.m_Cells, nullptr);
        const CPaintCell* p = nav.PeekCell(x, y);
        // A cell in a part of the layer without a tile has no address and reads as empty.
        return p ? p->m_nColour : 0;
    }

    CMutex m_Mutex;
    CFillGradient m_Gradient;
    SGradientFillSettings m_Settings;
    CGradientTextureFill m_Fill;
    gCRect m_rcArea;
};

TEST_F(CanvasFill, ClickWithoutSelectionCoversTheCanvas)
{
    ASSERT_EQ(m_Fill.GradientTextureFillCanvas(&m_Navs, At(3, 3), At(3, 3), m_rcArea), kErrHandled);
    EXPECT_EQ(m_rcArea.right, kSide);
    EXPECT_EQ(m_rcArea.bottom, kSide);
    EXPECT_EQ(Colour(9, kSide / 2), GreyAt(0.5));
}

TEST_F(CanvasFill, ClickWithSelectionCoversItsExtent)
{
    Select(5, 10, 15, 20);
    // The click at (40, 40) is outside the selection and that does not matter: the gradient runs
    // over the selected rows 10 to 20, so row 15 has t = 5 / 10 = 0.5.
    ASSERT_EQ(m_Fill.GradientTextureFillCanvas(&m_Navs, At(40, 40), At(40, 40), m_rcArea), kErrHandled);
    EXPECT_EQ(m_rcArea.left, 5);
    EXPECT_EQ(m_rcArea.top, 10);
    EXPECT_EQ(m_rcArea.right, 15);
    EXPECT_EQ(m_rcArea.bottom, 20);
    EXPECT_EQ(Colour(7, 15), GreyAt(0.5));
    EXPECT_EQ(Colour(7, 10), GreyAt(0));
    // Column 4 and row 20 are the first cells outside the selection on two of its sides, and they
    // must stay empty.
    EXPECT_EQ(Colour(4, 15), 0u);
    EXPECT_EQ(Colour(7, 20), 0u);
}

TEST(FillGradientTest, PayloadRoundTripsAndBadOnesChangeNothing)
{
    CFillGradient g;
    const CFillGradient::SStop stops[] = {{0, 1, 0, 0, 1}, {0.3f, 0, 1, 0, 0.5f}, {1, 0, 0, 1, 0}};
    ASSERT_EQ(g.SetStops(stops, 3), kErrNone);
    g.SetSmoothing(0.25f);
    gCMemFile file;
    ASSERT_EQ(g.Save(file), kErrNone);
    const int64_t nLength = file.Length();
    // Data of a following block, which Load must leave unread.
    ASSERT_EQ(file.WriteUint32(0xDEADBEEFu), kErrNone);  // the next block
    file.Rewind();
    CFillGradient loaded;
    ASSERT_EQ(loaded.Load(file, nLength), kErrNone);
    EXPECT_TRUE(loaded == g);
    EXPECT_EQ(file.GetFilePos(), nLength);

    // Truncated, of another version, with no stops or a count past the payload.
    const CFillGradient fresh;
    // Case 0 claims more bytes than the file has, case 1 has version 2, case 2 has no stops and
    // case 3 announces a million of them. A count must be checked against the payload before space
    // is made for it.
    for (int nCase = 0; nCase < 4; ++nCase) {
        gCMemFile bad;
        bad.WriteUint32(nCase == 1 ? 2 : 1);
        bad.WriteReal(0);
        bad.WriteUint32(nCase == 2 ? 0 : nCase == 3 ? 1000000 : 3);
        const int64_t nBadLength = nCase == 0 ? nLength + 4 : bad.Length();
        bad.Rewind();
        CFillGradient target;
        EXPECT_EQ(target.Load(bad, nBadLength), kErrInvalidFile) << nCase;
        // The target still equals a new gradient, so nothing read before the error was kept.
        EXPECT_TRUE(target == fresh) << nCase;
    }
}

TEST(FillTextureTest, PayloadRoundTripsThroughPng)
{
    const auto pTexture = MakeTexture(5, 3, Checker4);
    gCMemFile file;
    ASSERT_EQ(pTexture->Save(file), kErrNone);
    const int64_t nLength = file.Length();
    file.Rewind();
    CFillTexture loaded;
    ASSERT_EQ(loaded.Load(file, nLength), kErrNone);
    ASSERT_EQ(loaded.Width(), 5);
    ASSERT_EQ(loaded.Height(), 3);
    CImNav nav(const_cast<CImage*>(loaded.Image()));
    // PNG keeps pixels exactly, so the last one can be compared bit for bit: (4, 2) has red 240
    // and green 120.
    EXPECT_EQ(nav.Row(2)[4].m_nValue, Checker4(4, 2));
    EXPECT_EQ(file.GetFilePos(), nLength);
}

TEST(FillTextureTest, NotAnImageIsRefused)
{
    gCMemFile file;
    const char kText[] = "not an image at all";
    file.WriteBlock(kText, sizeof kText);
    file.Rewind();
    CFillTexture texture;
    // The same bytes give kErrBadParam when they are set as an image file and kErrInvalidFile when
    // they are loaded as a payload.
    EXPECT_EQ(texture.SetImageFile(file), kErrBadParam);
    EXPECT_EQ(texture.Image(), nullptr);
    file.Rewind();
    EXPECT_EQ(texture.Load(file, file.Length()), kErrInvalidFile);
    file.Rewind();
    EXPECT_EQ(texture.Load(file, file.Length() + 1), kErrInvalidFile);
    // A length of 0 is valid and stands for no texture.
    EXPECT_EQ(texture.Load(file, 0), kErrNone);
    EXPECT_EQ(texture.Image(), nullptr);
}

TEST(FillSourcesTest, CurrentPayloadsLoadOnlyWhenWhole)
{
    CFillSources sources;
    sources.SetCurrentTexture(MakeTexture(4, 4, Checker4));
    CFillGradient g;
    g.SetSmoothing(0.75f);
    sources.SetCurrentGradient(g);
    gCMemFile gradient, texture;
    ASSERT_EQ(sources.SaveCurrentGradient(gradient), kErrNone);
    ASSERT_EQ(sources.SaveCurrentTexture(texture), kErrNone);
    CFillSources other;
    gradient.Rewind();
    texture.Rewind();
    // One byte short is refused as a whole and leaves the other holder without a texture. The
    // position has moved by then, so the file is rewound before the next attempt.
    EXPECT_EQ(other.LoadCurrentTexture(texture, texture.Length() - 1), kErrInvalidFile);
    EXPECT_EQ(other.CurrentTexture(), nullptr);
    texture.Rewind();
    ASSERT_EQ(other.LoadCurrentTexture(texture, texture.Length()), kErrNone);
    ASSERT_NE(other.CurrentTexture(), nullptr);
    EXPECT_EQ(other.CurrentTexture()->Width(), 4);
    ASSERT_EQ(other.LoadCurrentGradient(gradient, gradient.Length()), kErrNone);
    EXPECT_TRUE(other.CurrentGradient() == g);
}

TEST(GradientPositionRowTest, VectorEqualsScalar)
{
    const gCRPoint starts[] = {{3, 7}, {-40.5f, 1000}, {0, 0}};
    const gCRPoint deltas[] = {{10, 0}, {-3, 77}, {0.5f, -1.25f}};
    for (int32_t nType = 0; nType <= 4; ++nType)
        for (const gCRPoint& s : starts)
            for (const gCRPoint& d : deltas)
                for (int32_t n : {1, 7, 33, 301}) {
                    std::vector<float> vec(static_cast<size_t>(n)), ref(static_cast<size_t>(n));
                    CGradientTextureFill::GradientPositionRow(nType, s, d, -13, 29, n, vec.data());
                    CGradientTextureFill::GradientPositionRowScalar(nType, s, d, -13, 29, n, ref.data());
                    // Compares the bits and not the values, which also tells 0 from -0. Both
                    // versions must agree exactly, or a cell's colour could depend on where a row
                    // was split.
                    for (size_t i = 0; i < vec.size(); ++i)
                        ASSERT_EQ(std::memcmp(&vec[i], &ref[i], sizeof(float)), 0)
                            << nType << " " << n << " " << i;
                }
}

TEST_F(LayerFill, SettingsOutOfRangeAreKeptInRange)
{
    m_Settings.m_rOpacity = -3;
    // Comparisons with NaN are false, so a plain clamp would let it through. It has to come out as
    // 0.
    m_Settings.m_rTextureScale = NAN;
    m_Settings.m_rMetallicity = 9;
    m_Fill.SetSettings(m_Settings);
    EXPECT_EQ(m_Fill.Settings().m_rOpacity, 0.0f);
    EXPECT_EQ(m_Fill.Settings().m_rTextureScale, 0.0f);
    EXPECT_EQ(m_Fill.Settings().m_rMetallicity, 1.0f);
    // With opacity 0 the fill still runs and reports the press as handled, but it leaves no paint.
    ASSERT_EQ(Fill(0, 0, 0, 40), kErrHandled);
    EXPECT_TRUE(m_Surface.m_Cells.IsBlank());
}
