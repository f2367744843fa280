// The paint layer's own thumbnail: sizing marks the layer pending, a rebuild
// draws the paint at once, and the layer list's request through the layer
// manager redraws only what is pending and copies it into its widget.
#include <gtest/gtest.h>

#include "LayerFixture.h"
#include "canvas/CLayerManager.h"
#include "canvas/CPreviewUpdate.h"
#include "canvas/CThumbnailRow.h"
#include "canvas/LayerMessageIDs.h"
#include "raster/CImNav.h"
#include "widgets/CImWidget.h"
#include "widgets/WidgetRects.h"

namespace {

using layertest::CellAt;

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

// The index takes the row step from m_nRowPixels, not from the image's width, and is widened to 64
// bits before the multiplication. Nothing checks x and y here, so callers pass points inside the
// image.
CPixel PixelOf(CImage* image, int32_t x, int32_t y)
{
    CImNav nav(image, nullptr);
    return static_cast<const CPixel*>(nav.m_pData)[int64_t(y) * nav.m_nRowPixels + x];
}

// The expected value wherever the layer has no paint: the checkerboard computed for a 50 x 50
// thumbnail. It fits only tests that use that size.
CPixel Checker(int32_t x, int32_t y)
{
    return CLayerThumbnail::CheckerAt(x, y, 50, 50);
}

// Cells x0..x1 - 1 of rows y0..y1 - 1 set to the colour.
void Paint(CLayer& layer, const gCRect& rc, uint32_t colour)
{
    for (int32_t y = rc.top; y < rc.bottom; ++y)
        for (int32_t x = rc.left; x < rc.right; ++x)
            CellAt(layer, x, y).m_nColour = colour;
}

class LayerThumbnailWiring : public layertest::LayerTest {
protected:
    CPixel Thumb(int32_t x, int32_t y) { return PixelOf(&m_Layer.Thumbnail().Image(), x, y); }

    CLayer m_Layer{100, 100};
};

TEST_F(LayerThumbnailWiring, ANewSizeMarksTheWholeLayerWithoutDrawing)
{
    // Emptied first, so that the full rectangle seen below can only come from the sizing.
    m_Layer.m_rcThumbnailChange = gCRect{};
    ASSERT_EQ(m_Layer.SetThumbnailSize(50, 50), kErrNone);
    EXPECT_TRUE(SameRect(m_Layer.m_rcThumbnailChange, gCRect{0, 0, 100, 100}));
    EXPECT_EQ(Thumb(0, 0).m_nValue, 0u) << "not drawn";
    m_Layer.m_rcThumbnailChange = gCRect{};
    ASSERT_EQ(m_Layer.SetThumbnailSize(50, 50), kErrNone);
    EXPECT_TRUE(IsEmptyArea(m_Layer.m_rcThumbnailChange)) << "the same size changes nothing";
    ASSERT_EQ(m_Layer.SetThumbnailSize(40, 30), kErrNone);
    EXPECT_EQ(m_Layer.Thumbnail().Image().Width(), 40);
    EXPECT_EQ(m_Layer.Thumbnail().Image().Height(), 30);
    EXPECT_TRUE(SameRect(m_Layer.m_rcThumbnailChange, gCRect{0, 0, 100, 100}));
}

TEST_F(LayerThumbnailWiring, ARebuildDrawsThePaintedRectangleAndKeepsThePendingPart)
{
    ASSERT_EQ(m_Layer.SetThumbnailSize(50, 50), kErrNone);
    // At scale 2 the cells 20..39 of rows 10..29 fill thumbnail pixels 10..19 of rows 5..14
    // exactly, so no pixel mixes paint with background.
    Paint(m_Layer, gCRect{20, 10, 40, 30}, kRed);
    // A pending rectangle well away from the paint. The rebuild must draw the paint all the same
    // and leave this rectangle as it is for a later request.
    m_Layer.m_rcThumbnailChange = gCRect{1, 2, 3, 4};
    m_Layer.m_fFreshLayer = 1;
    ASSERT_EQ(m_Layer.RebuildThumbnail(), kErrNone);
    EXPECT_EQ(m_Layer.m_fFreshLayer, 0);
    EXPECT_TRUE(SameRect(m_Layer.m_rcThumbnailChange, gCRect{1, 2, 3, 4}));
    // Scale 2: thumbnail pixel (x, y) averages cells 2x..2x + 1 of rows 2y..2y + 1.
    struct {
        int32_t x, y;
        // The points sit on both sides of each edge: (19, 14) averages cells 38..39 of rows
        // 28..29, the last red ones, while (20, 5) starts at column 40 and (10, 15) at row 30, the
        // first ones without paint.
        bool painted;
    } const cases[] = {{10, 5, true}, {19, 14, true}, {15, 10, true}, {9, 5, false},
                       {20, 5, false}, {10, 4, false}, {10, 15, false}, {0, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Thumb(c.x, c.y).m_nValue, c.painted ? kRed : Checker(c.x, c.y).m_nValue) << c.x << "," << c.y;
}

TEST_F(LayerThumbnailWiring, NoThumbnailSizeDrawsNothingAndKeepsTheLayerFresh)
{
    m_Layer.m_fFreshLayer = 1;
    // With no size set the rebuild still answers kErrNone, so the flag that stays 1 is what tells
    // that nothing was drawn.
    ASSERT_EQ(m_Layer.RebuildThumbnail(), kErrNone);
    EXPECT_EQ(m_Layer.m_fFreshLayer, 1);
    EXPECT_EQ(m_Layer.Thumbnail().Image().Width(), 0);
}

// A manager with one 100 x 100 paint layer, its thumbnail 50 x 50, and the
// layer list's 50 x 50 image widget.
class LayerThumbnailRequest : public layertest::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        gCCmdTarget::SetBackboneModule(&m_Backbone);
        gCCmdTarget::SetUIModule(&m_UI);
        ASSERT_EQ(m_Layers.Create(100, 100), kErrNone);
        ASSERT_EQ(m_Layers.AddLayerNoUndo(0, CLayerBase::kPaint), kErrNone);
        m_Layers.SetActiveLayer(0);
        // Sizing leaves all 100 x 100 cells pending, so the first accepted request in each test
        // draws the complete layer.
        ASSERT_EQ(Layer().SetThumbnailSize(50, 50), kErrNone);
        // The same size as the thumbnail, placed at 0, 0, so a widget pixel can be compared with
        // the thumbnail pixel at the same place.
        ASSERT_EQ(m_Widget.SetImage(new CImage(50, 50), 0, 0), kErrNone);
        m_Request.m_pWidget = &m_Widget;
    }
    CLayer& Layer() { return *dynamic_cast<CLayer*>(m_Layers.Layer(0)); }
    // The size is passed apart from the record, so a test can announce a shorter record than the
    // one it hands over.
    int Send(int64_t size = int64_t(sizeof(CPreviewUpdate)))
    {
        return m_Layers.ProcessData(int(kLayerMsgThumbnailUpdate), &m_Request, size, 1);
    }
    CPixel Shown(int32_t x, int32_t y) { return PixelOf(m_Widget.Image(), x, y); }

    CLayerManager m_Layers;
    layertest::CRecordingModule m_Backbone, m_UI;
    CImWidget m_Widget;
    CPreviewUpdate m_Request;
};

TEST_F(LayerThumbnailRequest, ThePendingLayerIsDrawnIntoTheWidget)
{
    Paint(Layer(), gCRect{20, 10, 40, 30}, kRed);
    Layer().m_fFreshLayer = 1;
    ASSERT_EQ(Send(), kErrNone);
    EXPECT_TRUE(IsEmptyArea(Layer().m_rcThumbnailChange));
    // Pixel (15, 10) averages cells 30..31 of rows 20..21, inside the paint; (5, 30) below reads
    // rows 60..61, which have none.
    EXPECT_EQ(Shown(15, 10).m_nValue, kRed);
    EXPECT_EQ(Shown(5, 30).m_nValue, Checker(5, 30).m_nValue);
    EXPECT_EQ(Layer().m_fFreshLayer, 1) << "the request keeps the flag";
}

TEST_F(LayerThumbnailRequest, PendingChangesUniteAndOnlyTheyAreRedrawn)
{
    // Uses up the pending area left by the sizing. Without this request the next one would redraw
    // everything, the unreported paint included.
    ASSERT_EQ(Send(), kErrNone);
    Paint(Layer(), gCRect{10, 10, 12, 12}, kRed);
    Paint(Layer(), gCRect{30, 20, 32, 22}, kBlue);
    Paint(Layer(), gCRect{80, 80, 82, 82}, kRed);  // changed but never reported
    Layer().MarkThumbnailChanged(gCRect{10, 10, 12, 12});
    Layer().MarkThumbnailChanged(gCRect{30, 20, 32, 22});
    // The union is the one rectangle around both changes, from 10, 10 to 32, 22, so it also takes
    // in unchanged cells between them.
    EXPECT_TRUE(SameRect(Layer().m_rcThumbnailChange, gCRect{10, 10, 32, 22}));
    ASSERT_EQ(Send(), kErrNone);
    EXPECT_EQ(Shown(5, 5).m_nValue, kRed);
    EXPECT_EQ(Shown(15, 10).m_nValue, kBlue);
    // This pixel averages cells 80..81 of rows 80..81, which are red by now; the checkerboard
    // shows that the request did not read them.
    EXPECT_EQ(Shown(40, 40).m_nValue, Checker(40, 40).m_nValue) << "outside the pending part";
}

TEST_F(LayerThumbnailRequest, NothingPendingCopiesTheThumbnailWithoutRedrawing)
{
    ASSERT_EQ(Send(), kErrNone);
    // Painted without MarkThumbnailChanged, so the pending area stays empty and the second request
    // only copies the old thumbnail.
    Paint(Layer(), gCRect{10, 10, 12, 12}, kRed);
    ASSERT_EQ(Send(), kErrNone);
    EXPECT_EQ(Shown(5, 5).m_nValue, Checker(5, 5).m_nValue) << "nothing rebuilt";
    // The force flag redraws although nothing is pending, and the same unreported paint now
    // appears.
    m_Request.m_fRedraw = 1;
    ASSERT_EQ(Send(), kErrNone);
    EXPECT_EQ(Shown(5, 5).m_nValue, kRed);
}

TEST_F(LayerThumbnailRequest, BadRequestsDrawNothing)
{
    Paint(Layer(), gCRect{10, 10, 12, 12}, kRed);
    EXPECT_EQ(m_Layers.ProcessData(int(kLayerMsgThumbnailUpdate), nullptr, sizeof(CPreviewUpdate), 1), kErrBadParam);
    EXPECT_EQ(Send(12), kErrBadParam) << "shorter than the widget, index and force flag";
    // The manager holds a single layer, so index 5 names none. That request answers kErrNone,
    // unlike the malformed ones above, but leaves the widget's pixels at 0.
    m_Request.m_nLayerIndex = 5;
    EXPECT_EQ(Send(), kErrNone);
    EXPECT_EQ(Shown(5, 5).m_nValue, 0u);
    // Mask fields from outside are not read: the manager supplies its own.
    m_Request.m_nLayerIndex = 0;
    // Addresses that cannot be read: following either pointer would crash the test instead of
    // failing a check.
    m_Request.m_pMaskLayer = reinterpret_cast<CLayer*>(uintptr_t(0x10));
    m_Request.m_pMask = reinterpret_cast<CImage16*>(uintptr_t(0x10));
    EXPECT_EQ(Send(), kErrNone);
    // The paint was never reported, so red here also shows that the refused requests left the
    // sizing's pending area in place.
    EXPECT_EQ(Shown(5, 5).m_nValue, kRed);
}

} // namespace
