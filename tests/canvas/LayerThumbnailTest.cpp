// The layer thumbnail: its checkerboard, and box or bilinear sampling of the cells.
#include "base/gBlerp.h"
#include "canvas/CLayerThumbnail.h"
#include "canvas/CLayerThumbnailSampling.h"
#include "canvas/CPreviewUpdate.h"
#include "raster/CImNav.h"
#include "raster/CImage16.h"
#include "widgets/CImWidget.h"
#include "canvas/CThumbnailRow.h"
#include "canvas/LayerFixture.h"
#include "widgets/WidgetRects.h"
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;

// Rows are stepped by RowPixels, which may be larger than the width. The pixel is copied out
// before Unlock, because the pointer is only good while the image is locked.
CPixel PixelAt(CLayerThumbnail& thumbnail, int32_t x, int32_t y)
{
    void* p = nullptr;
    EXPECT_EQ(thumbnail.Image().Lock(p), kErrNone);
    const CPixel px = static_cast<CPixel*>(p)[int64_t(y) * thumbnail.Image().RowPixels() + x];
    thumbnail.Image().Unlock();
    return px;
}

// A 100 x 100 paint layer and a thumbnail of the given size.
class LayerThumbnailTest : public layertest::LayerTest {
protected:
    // A failed ASSERT here leaves only this helper; the test that called it goes on.
    void Size(int32_t side) { ASSERT_EQ(m_Thumbnail.SetSize(side, side), kErrNone); }
    // The rectangle is far larger than any thumbnail used here, so it stands for the whole picture
    // and relies on Update to clip it.
    int Draw() { return m_Thumbnail.Update(gCRect{0, 0, 1000, 1000}, m_Layer.m_Cells, gCRPoint{100, 100}); }
    // The board depends on the picture's size, so this has to be called after Size for the size
    // being checked.
    CPixel Checker(int32_t x, int32_t y)
    {
        return CLayerThumbnail::CheckerAt(x, y, m_Thumbnail.Image().Width(), m_Thumbnail.Image().Height());
    }

    CLayer m_Layer{100, 100};
    CLayerThumbnail m_Thumbnail;
};

// A phase runs from 0 to 7, and the board changes colour every 4 pixels. A pixel is the darker
// 0xFFE0E0E0 when its column and row phases lie in the same half of that range, and the lighter
// 0xFFF0F0F0 when they do not.
TEST(LayerThumbnailChecker, TheBoardIsAnchoredAtTheCentre)
{
    // 40 wide: column 0 has phase 20 mod 8 = 4, column 4 phase 0; row 0 has phase 4.
    EXPECT_EQ(CLayerThumbnail::CheckerAt(0, 0, 40, 40).m_nValue, 0xFFE0E0E0u);
    EXPECT_EQ(CLayerThumbnail::CheckerAt(4, 0, 40, 40).m_nValue, 0xFFF0F0F0u);
    EXPECT_EQ(CLayerThumbnail::CheckerAt(4, 4, 40, 40).m_nValue, 0xFFE0E0E0u);
    // Column 3 has phase (3 + 20) mod 8 = 7, in the same half as the row's 4, so it is the last
    // column of the square that column 0 is in.
    EXPECT_EQ(CLayerThumbnail::CheckerAt(3, 0, 40, 40).m_nValue, 0xFFE0E0E0u);
    // 50 wide: column 0 has phase 25 mod 8 = 1.
    EXPECT_EQ(CLayerThumbnail::CheckerAt(0, 0, 50, 50).m_nValue, 0xFFE0E0E0u);
    // Column 3 has phase (3 + 25) mod 8 = 4 against the row's 1: different halves, so the lighter
    // colour.
    EXPECT_EQ(CLayerThumbnail::CheckerAt(3, 0, 50, 50).m_nValue, 0xFFF0F0F0u);
}

// The two ends are exact: alpha 0 leaves the board alone whatever colour the pixel carries, and
// alpha 255 gives the paint unchanged. In between it is CPixel::Blend. Paint of the board's own
// colour must not shift it by a rounding step.
TEST(LayerThumbnailChecker, PaintGoesOverTheBoardByItsAlpha)
{
    const CPixel k(0xFFE0E0E0u);
    EXPECT_EQ(ThumbnailOverChecker(CPixel(0x00123456u), k).m_nValue, k.m_nValue);
    EXPECT_EQ(ThumbnailOverChecker(CPixel(0xFF123456u), k).m_nValue, 0xFF123456u);
    EXPECT_EQ(ThumbnailOverChecker(CPixel(0x3FFF0000u), k).m_nValue, CPixel::Blend(k, CPixel(0x3FFF0000u)).m_nValue);
    EXPECT_EQ(ThumbnailOverChecker(CPixel(0x80E0E0E0u), k).m_nValue, k.m_nValue) << "same colour";
}

// The two row functions must agree bit for bit, since either may stand in for the other. The fixed
// seed makes a failure repeatable.
TEST(LayerThumbnailChecker, TheVectorRowEqualsThePixelByPixelRow)
{
    std::mt19937 random(7);
    const uint32_t alphas[] = {0, 1, 63, 128, 254, 255};
    // Lengths below, at and just above multiples of 8, so that the pixels left over after the full
    // vector steps are compared as well.
    for (int32_t n : {1, 3, 7, 8, 17, 33, 100}) {
        const size_t count = static_cast<size_t>(n);
        std::vector<CPixel> paint(count), board(count), vector(count), scalar(count);
        for (int32_t i = 0; i < n; ++i) {
            // Every third pixel gets an alpha from the whole range; the others draw from the
            // values at the ends and in the middle, where rounding or a special case would show
            // first.
            const uint32_t alpha = i % 3 ? alphas[random() % 6] : random() >> 24;
            paint[size_t(i)] = CPixel(alpha << 24 | (random() & 0xFFFFFFu));
            // The board is opaque, but the rule holds for any alpha.
            board[size_t(i)] = CPixel(i % 5 ? 0xFFE0E0E0u : uint32_t(random()));
        }
        ThumbnailOverCheckerRow(paint.data(), board.data(), vector.data(), n);
        ThumbnailOverCheckerRowScalar(paint.data(), board.data(), scalar.data(), n);
        for (int32_t i = 0; i < n; ++i)
            ASSERT_EQ(vector[size_t(i)].m_nValue, scalar[size_t(i)].m_nValue) << n << " " << i;
    }
}

TEST_F(LayerThumbnailTest, HalvingAveragesBoxesOfFourCells)
{
    // One red cell among three transparent ones: alpha 255 / 4 = 63, pure red.
    layertest::CellAt(m_Layer, 0, 0).m_nColour = kRed;
    Size(50);
    ASSERT_EQ(Draw(), kErrNone);
    EXPECT_EQ(PixelAt(m_Thumbnail, 0, 0).m_nValue, ThumbnailOverChecker(CPixel(0x3FFF0000u), Checker(0, 0)).m_nValue);
    // Pixel 1 covers cells 2 and 3, so the red of cell 0 must not reach it.
    EXPECT_EQ(PixelAt(m_Thumbnail, 1, 0).m_nValue, Checker(1, 0).m_nValue);
}

// A box cut by the edge has to average over the cells it really covers. Dividing by the full box
// would lower the alpha in the last row and column, and the board would show through there.
TEST_F(LayerThumbnailTest, AnOpaqueLayerShowsItsColourEverywhereWhenBoxed)
{
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x)
            layertest::CellAt(m_Layer, x, y).m_nColour = 0xFF204080u;
    Size(30);  // 3.33 cells a pixel, the last boxes cut by the map's edge
    ASSERT_EQ(Draw(), kErrNone);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 30; ++x)
            ASSERT_EQ(PixelAt(m_Thumbnail, x, y).m_nValue, 0xFF204080u) << x << " " << y;
}

TEST_F(LayerThumbnailTest, ASlightReductionSamplesBilinearly)
{
    // 100 -> 90 (1.11 cells a pixel): pixel 1 reads cells 1 and 2 with the
    // fraction of 1.11, where a box would have shown cell 1 whole.
    layertest::CellAt(m_Layer, 1, 0).m_nColour = kRed;
    Size(90);
    ASSERT_EQ(Draw(), kErrNone);
    // The step in 16.16 fixed point is 72818. Shifted right by 8 it is 284, whose low byte gives a
    // fraction of 28 in 256, so cell 1 keeps a weight of 228.
    const int64_t xpos = std::llround(100.0f / 90.0f * 65536.0f);
    const uint32_t fx = uint32_t(xpos >> 8) & 0xFF;
    const CPixel sampled(SafeBlerp(kRed, 0, 0, 0, fx, 0));
    // Without this the comparison below could pass for a box as well, which would give an alpha of
    // 255.
    ASSERT_LT(sampled.Alpha(), 255u);
    EXPECT_EQ(PixelAt(m_Thumbnail, 1, 0).m_nValue, ThumbnailOverChecker(sampled, Checker(1, 0)).m_nValue);
}

// The cell has a red colour but no alpha, and that red must not tint the board. Side 50 goes
// through the boxes, side 90 through the bilinear sampling.
TEST_F(LayerThumbnailTest, ATransparentLayerShowsTheBoardOnly)
{
    layertest::CellAt(m_Layer, 50, 50).m_nColour = 0x00FF0000u;  // a tile, no paint
    for (int32_t side : {50, 90}) {
        Size(side);
        ASSERT_EQ(Draw(), kErrNone);
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                ASSERT_EQ(PixelAt(m_Thumbnail, x, y).m_nValue, Checker(x, y).m_nValue) << side;
    }
}

TEST_F(LayerThumbnailTest, OnlyTheRectangleIsRedrawn)
{
    layertest::CellAt(m_Layer, 0, 0).m_nColour = kRed;
    Size(50);
    ASSERT_EQ(Draw(), kErrNone);
    // At two cells a pixel, cell 98 falls in pixel 49, the last one of the picture.
    layertest::CellAt(m_Layer, 98, 98).m_nColour = kRed;
    // The rectangle is in thumbnail pixels, not in cells, and reaches past the picture's 50; the
    // part outside is cut off.
    ASSERT_EQ(m_Thumbnail.Update(gCRect{40, 40, 60, 60}, m_Layer.m_Cells, gCRPoint{100, 100}), kErrNone);
    EXPECT_NE(PixelAt(m_Thumbnail, 49, 49).m_nValue, Checker(49, 49).m_nValue);
    // The layer no longer has paint here, but pixel 0 lies outside the next rectangle and so must
    // still show the old red.
    layertest::CellAt(m_Layer, 0, 0).m_nColour = 0;
    ASSERT_EQ(m_Thumbnail.Update(gCRect{10, 10, 20, 20}, m_Layer.m_Cells, gCRPoint{100, 100}), kErrNone);
    EXPECT_NE(PixelAt(m_Thumbnail, 0, 0).m_nValue, Checker(0, 0).m_nValue) << "outside the rectangle";
}

// Both cases count as success, so a caller needs no check of its own before drawing. Setting the
// same size a second time is accepted too.
TEST_F(LayerThumbnailTest, NothingIsDrawnForTinyLayersOrAnUnsizedThumbnail)
{
    EXPECT_EQ(Draw(), kErrNone) << "no picture yet";
    Size(10);
    EXPECT_EQ(m_Thumbnail.SetSize(10, 10), kErrNone);
    ASSERT_EQ(Draw(), kErrNone);
    const uint32_t before = PixelAt(m_Thumbnail, 0, 0).m_nValue;
    layertest::CellAt(m_Layer, 0, 0).m_nColour = kRed;
    // Only the size passed in says that the layer is one cell wide. The picture is left as it was,
    // although the cell under pixel 0 has just turned red.
    EXPECT_EQ(m_Thumbnail.Update(gCRect{0, 0, 10, 10}, m_Layer.m_Cells, gCRPoint{1, 100}), kErrNone);
    EXPECT_EQ(PixelAt(m_Thumbnail, 0, 0).m_nValue, before);
}

// A blue layer, a selection mask of one value and a mask layer painted red in
// the top-left 2 x 2 cells.
class LayerThumbnailMaskTest : public LayerThumbnailTest {
protected:
    // The red patch is 2 x 2 so that pixel 0 is fully red at both sizes used: at 50 its box is
    // exactly these four cells, and at 90 it samples cell 0 with a fraction of 0.
    void SetUp() override
    {
        LayerThumbnailTest::SetUp();
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x)
                layertest::CellAt(m_Layer, x, y).m_nColour = kBlue;
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                layertest::CellAt(m_MaskLayer, x, y).m_nColour = kRed;
    }
    // A mask row may be longer than the mask is wide, so the index goes by RowPixels.
    void FillMask(uint16_t value)
    {
        void* p = nullptr;
        ASSERT_EQ(m_Mask.Lock(p), kErrNone);
        for (int32_t y = 0; y < m_Mask.Height(); ++y)
            for (int32_t x = 0; x < m_Mask.Width(); ++x)
                static_cast<uint16_t*>(p)[int64_t(y) * m_Mask.RowPixels() + x] = value;
        m_Mask.Unlock();
    }
    // The same full redraw as Draw, with the selection mask and the mask layer's cells added.
    int DrawMasked()
    {
        return m_Thumbnail.Update(gCRect{0, 0, 1000, 1000}, m_Layer.m_Cells, gCRPoint{100, 100}, &m_Mask,
                                  &m_MaskLayer.m_Cells);
    }

    static constexpr uint32_t kBlue = 0xFF0000FFu;
    CLayer m_MaskLayer{100, 100};
    CImage16 m_Mask{100, 100};
};

TEST_F(LayerThumbnailMaskTest, AFullySelectedRegionShowsTheMaskLayer)
{
    FillMask(0xFFFF);
    for (int32_t side : {50, 90}) {  // boxed and bilinear
        Size(side);
        ASSERT_EQ(DrawMasked(), kErrNone);
        EXPECT_EQ(PixelAt(m_Thumbnail, 0, 0).m_nValue, kRed) << side;
        // The mask layer replaces the blue layer and is not painted over it: where it is empty the
        // board shows, not blue.
        EXPECT_EQ(PixelAt(m_Thumbnail, 20, 20).m_nValue, Checker(20, 20).m_nValue) << side << ": no mask paint there";
    }
}

TEST_F(LayerThumbnailMaskTest, AnUnselectedRegionOrAMaskOfAnotherSizeShowsTheLayer)
{
    Size(50);
    FillMask(0x0000);  // coverage 255 - 255 x 255 / 255 = 0
    ASSERT_EQ(DrawMasked(), kErrNone);
    EXPECT_EQ(PixelAt(m_Thumbnail, 0, 0).m_nValue, kBlue);
    // One column narrower than the layer. A mask whose size does not match is ignored as a whole,
    // and drawing still succeeds.
    CImage16 other(99, 100);
    ASSERT_EQ(m_Thumbnail.Update(gCRect{0, 0, 50, 50}, m_Layer.m_Cells, gCRPoint{100, 100}, &other,
                                 &m_MaskLayer.m_Cells),
              kErrNone);
    EXPECT_EQ(PixelAt(m_Thumbnail, 0, 0).m_nValue, kBlue);
}

TEST(LayerThumbnailMask, CoverageBlendsTowardTheMaskLayer)
{
    // Coverage 128 is the weight u = 128 x 0x810101 >> 23 = 129 of 256: the
    // layer's pixel moves that far toward the mask layer's, and over a
    // transparent mask layer keeps 255 x 127 >> 8 = 126 of its alpha.
    EXPECT_EQ(CThumbnailMask::Apply(CPixel(0xFF0000FFu), CPixel(kRed), 128).m_nValue,
              CPixel::LerpPixel256(CPixel(0xFF0000FFu), CPixel(kRed), 129).m_nValue);
    EXPECT_EQ(CThumbnailMask::Apply(CPixel(0xFF0000FFu), CPixel(0), 128).m_nValue, 0x7E0000FFu);
    // At full coverage the weight is 255 x 0x810101 >> 23 = 256 of 256, so the mask layer's pixel
    // comes out exactly, even over an empty layer pixel. Coverage 0 leaves the layer's pixel
    // exactly as it was.
    EXPECT_EQ(CThumbnailMask::Apply(CPixel(0), CPixel(kRed), 255).m_nValue, kRed);
    EXPECT_EQ(CThumbnailMask::Apply(CPixel(0xFF0000FFu), CPixel(kRed), 0).m_nValue, 0xFF0000FFu);
}

// The layer list's image widget, 50 x 50, in front of a 50 x 50 thumbnail.
class LayerThumbnailWidgetTest : public LayerThumbnailTest {
protected:
    // Widget image and thumbnail are both 50 x 50, so a pixel of one can be compared with the same
    // pixel of the other.
    void SetUp() override
    {
        LayerThumbnailTest::SetUp();
        ASSERT_EQ(m_Widget.SetImage(new CImage(50, 50), 0, 0), kErrNone);
        m_Request.m_pWidget = &m_Widget;
        Size(50);
    }
    // The layer's own pending rectangle is handed in, and UpdateWidget empties it once that part
    // is drawn.
    int Update() { return m_Thumbnail.UpdateWidget(m_Request, m_Layer.m_rcThumbnailChange, m_Layer.m_Cells, {100, 100}); }
    // Reads what reached the widget, where PixelAt reads the thumbnail. Comparing the two tells a
    // missing copy from a missing redraw.
    CPixel Shown(int32_t x, int32_t y)
    {
        CImNav nav(m_Widget.Image(), nullptr);
        return static_cast<const CPixel*>(nav.m_pData)[int64_t(y) * nav.m_nRowPixels + x];
    }

    CImWidget m_Widget;
    CPreviewUpdate m_Request;
};

TEST_F(LayerThumbnailWidgetTest, ThePendingPartIsRedrawnAndCopiedIntoTheWidget)
{
    layertest::CellAt(m_Layer, 0, 0).m_nColour = kRed;
    m_Layer.m_rcThumbnailChange = gCRect{0, 0, 4, 4};
    ASSERT_EQ(Update(), kErrNone);
    // If the rectangle stayed, the next update would draw the same part again and later changes
    // would only make it grow.
    EXPECT_TRUE(IsEmptyArea(m_Layer.m_rcThumbnailChange));
    EXPECT_EQ(Shown(0, 0).m_nValue, PixelAt(m_Thumbnail, 0, 0).m_nValue);
    EXPECT_EQ(PixelAt(m_Thumbnail, 0, 0).m_nValue, ThumbnailOverChecker(CPixel(0x3FFF0000u), Checker(0, 0)).m_nValue);
    EXPECT_EQ(Shown(20, 20).m_nValue, 0u) << "outside the pending part and its margin";
}

TEST_F(LayerThumbnailWidgetTest, NothingPendingWithoutRedrawCopiesTheThumbnailAsItIs)
{
    m_Layer.m_rcThumbnailChange = gCRect{};
    layertest::CellAt(m_Layer, 0, 0).m_nColour = kRed;  // not read
    ASSERT_EQ(Update(), kErrNone);
    // The copy is made even with nothing pending, and an undrawn thumbnail holds zeros, not the
    // board.
    EXPECT_EQ(Shown(0, 0).m_nValue, 0u) << "the thumbnail was never drawn";
    // The flag redraws the whole picture although nothing is pending, so the paint skipped above
    // now appears.
    m_Request.m_fRedraw = 1;
    ASSERT_EQ(Update(), kErrNone);
    EXPECT_EQ(Shown(0, 0).m_nValue, ThumbnailOverChecker(CPixel(0x3FFF0000u), Checker(0, 0)).m_nValue);
    EXPECT_EQ(Shown(30, 30).m_nValue, Checker(30, 30).m_nValue) << "the whole layer";
}

// A request without a widget is no error, even with a change pending.
TEST_F(LayerThumbnailWidgetTest, NoWidgetImageDrawsNothing)
{
    m_Request.m_pWidget = nullptr;
    m_Layer.m_rcThumbnailChange = gCRect{0, 0, 10, 10};
    EXPECT_EQ(Update(), kErrNone);
}

// The union is the box around both: left 10, top 5 from the second, right 40, bottom 20 from the
// first. The empty rectangle at the start must not take part, or left and top would both be 0.
TEST_F(LayerThumbnailTest, PendingChangesUnite)
{
    m_Layer.m_rcThumbnailChange = gCRect{};
    m_Layer.MarkThumbnailChanged(gCRect{10, 10, 20, 20});
    m_Layer.MarkThumbnailChanged(gCRect{30, 5, 40, 15});
    EXPECT_TRUE(SameRect(m_Layer.m_rcThumbnailChange, gCRect{10, 5, 40, 20}));
}

} // namespace
