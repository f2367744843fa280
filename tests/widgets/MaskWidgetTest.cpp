/*
 * Checks the widget that paints its client colour through an 8-bit mask: how mask, client alpha
 * and opacity combine, how the mask sets the size at a scale, how frames from a list are stepped
 * through, and what happens where the mask is smaller than the widget. Masks come from a helper
 * that fills them with one value, so every expected number follows from that value. Drawing is
 * judged by rendering into a separate image, without a backdrop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WidgetTestKit.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "raster/gCImageList.h"
#include "widgets/CMaskWidget.h"

namespace {

class MaskWidgetTest : public WidgetFixture {
protected:
    // The mask comes from new and no test deletes it; it is passed straight on to a widget or an
    // image list.
    static CImage8* Mask(int w, int h, uint8_t value)
    {
        auto* mask = new CImage8(w, h);
        CImNav8(mask).Fill(value);
        return mask;
    }
    // The alpha drawn on a transparent pixel through the compositing blend.
    static int DrawnAlpha(CMaskWidget& w, uint32_t opacity)
    {
        CImage image(w.Width(), w.Height());
        // This has to be a named object: a temporary would be gone at the end of its own
        // statement, before RenderArea runs.
        CPixel::CTmpBlendAlpha compositing;
        EXPECT_EQ(w.RenderArea(gCRect{0, 0, w.Width(), w.Height()}, &image, opacity), 0);
        return int(CImNav(&image).Row(0)[0].Alpha());
    }
};

} // namespace

TEST_F(MaskWidgetTest, BlankMaskAppliesTheClientAlphaTwice)
{
    CMaskWidget w;
    EXPECT_EQ(w.TypeID(), gFourCC("mkwg"));
    w.SetClientColour(CPixel(0x80FFFFFF), 0);
    w.SetSize(20, 10, 0);
    ASSERT_NE(w.Image(), nullptr);
    EXPECT_EQ(w.Image()->Width(), 20);
    EXPECT_EQ(int(CImNav8(w.Image()).Row(9)[19]), 128);
    // The blank mask already holds the client alpha 128, and drawing applies that alpha once more:
    // about 128 * 128 / 255, expected as 65. Opacity 128 halves it again to 32.
    EXPECT_EQ(DrawnAlpha(w, 255), 65);
    EXPECT_EQ(DrawnAlpha(w, 128), 32);
}

TEST_F(MaskWidgetTest, FullMaskReplacesAndEmptyMaskLeaves)
{
    CMaskWidget w;
    w.SetClientColour(CPixel(0xFF336699), 0);
    w.SetSize(2, 1, 0);
    ASSERT_EQ(w.SetImage(Mask(2, 1, 255), 0, 0), 0);
    CImage image(2, 1);
    CImNav(&image).Fill(CPixel(0xFF000000));
    ASSERT_EQ(w.RenderArea(gCRect{0, 0, 2, 1}, &image, 255), 0);
    EXPECT_EQ(CImNav(&image).Row(0)[1].m_nValue, 0xFF336699u);
    // With mask value 0 the black background has to survive untouched, even though client colour
    // and opacity are both full.
    ASSERT_EQ(w.SetImage(Mask(2, 1, 0), 0, 0), 0);
    CImNav(&image).Fill(CPixel(0xFF000000));
    ASSERT_EQ(w.RenderArea(gCRect{0, 0, 2, 1}, &image, 255), 0);
    EXPECT_EQ(CImNav(&image).Row(0)[1].m_nValue, 0xFF000000u);
}

TEST_F(MaskWidgetTest, ThresholdAndSizeAtScale)
{
    CMaskWidget w;
    w.SetUIScale(2.0f);
    // With 1 as second argument the widget takes its size from the mask, divided by the scale: 33
    // / 2 = 16.5 becomes 17 and 20 / 2 gives 10.
    ASSERT_EQ(w.SetImage(Mask(33, 20, 128), 1, 0), 0);
    EXPECT_EQ(w.Positioner().m_rWidth, 17.0f);
    EXPECT_EQ(w.Positioner().m_rHeight, 10.0f);
    ASSERT_EQ(w.SetImage(Mask(33, 20, 128), 0, 0), 0);
    gCPoint p{3, 3};
    // The threshold is inclusive: mask value 128 counts as opaque at 128 and no longer at 129.
    w.SetOpaqueThreshold(128);
    EXPECT_EQ(w.OpaquePixel(p), 1);
    w.SetOpaqueThreshold(129);
    EXPECT_EQ(w.OpaquePixel(p), 0);
}

TEST_F(MaskWidgetTest, FramesWrapAndUnknownIdsShowTheFirst)
{
    CMaskWidget w;
    auto* list = new gCImageList8(1);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(list->Add(Mask(2, 2, uint8_t(i))), 0);
    ASSERT_EQ(w.SetImageList(list), 0);
    ASSERT_EQ(w.SetImage(3, 0, 0), 0);
    // Index 3 is the last of four frames, so one step wraps to frame 0. Setting index 4 directly
    // is refused instead of wrapped.
    ASSERT_EQ(w.AdvanceFrame(0, 0), 0);
    EXPECT_EQ(w.Image(), list->GetImage(0));
    EXPECT_EQ(w.SetImage(4, 0, 0), kErrBadParam);
    // An unknown id is no error. The first frame is shown, while the index of -1 records that no
    // frame was chosen.
    ASSERT_EQ(w.SetImageByID(12345, 0, 0), 0);
    EXPECT_EQ(w.Image(), list->GetImage(0));
    EXPECT_EQ(w.ImageIndex(), -1);
    // Frames are the list's: cycling through them deletes none.
    for (int i = 0; i < 6; ++i)
        w.AdvanceFrame(0, 0);
}

// A mask smaller than its widget: drawing, hit tests and the alpha export
// read only where the mask has pixels, in either form.
TEST_F(MaskWidgetTest, SmallMaskInALargeWidget)
{
    // The second round repeats the checks with the mask in its compressed form, which must give
    // the same answers.
    for (int compress : {0, 1}) {
        CMaskWidget w;
        w.SetSize(50, 40, 0);
        ASSERT_EQ(w.SetImage(Mask(3, 2, 200), 0, 0), 0);
        if (compress)
            w.CompressImage();
        CImage image(50, 40);
        ASSERT_EQ(w.RenderArea(gCRect{0, 0, 50, 40}, &image, 255), 0);
        // At threshold 1 the faintest mask value would count as opaque, so a 0 at the far point
        // means that no mask pixel was found there.
        w.SetOpaqueThreshold(1);
        gCPoint far{45, 35};
        EXPECT_EQ(w.OpaquePixel(far), 0);
        CImage8 alpha(50, 40);
        ASSERT_EQ(w.GetAlpha(&alpha), 0);
        // Row 1, column 2 is the last pixel of the 3 x 2 mask, so its value shows that the export
        // covers the mask right up to its corner.
        EXPECT_EQ(int(CImNav8(&alpha).Row(1)[2]), 200);
    }
}
