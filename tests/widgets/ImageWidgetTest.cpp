/*
 * Checks how an image widget takes, sizes, steps through, compresses, draws and hit-tests its
 * image. Images come from Solid or are filled pixel by pixel, go in through SetImage or an image
 * list, and are read back with At, either from the widget's own image or from a target that
 * RenderArea has drawn on. Several tests run twice, with the image plain and compressed, and
 * expect the same results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetTestKit.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "raster/gCImageList.h"
#include "widgets/CImWidget.h"

namespace {

class ImageWidgetTest : public WidgetFixture {
protected:
    static CImage* Solid(int w, int h, uint32_t colour)
    {
        auto* image = new CImage(w, h);
        CImNav(image).Fill(CPixel(colour));
        return image;
    }
    static uint32_t At(CImage& image, int x, int y) { return CImNav(&image).Row(y)[x].m_nValue; }
    // An owning list of n frames of n x n pixels, frame i filled with colour base + i.
    static gCImageList* Frames(int n)
    {
        // Frame i is 1 + i pixels square, so the widget's width tells which frame it took: frame 2
        // is 3 wide.
        auto* list = new gCImageList(1);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(list->Add(Solid(1 + i, 1 + i, 0xFF000000u + uint32_t(i))), 0);
        return list;
    }
};

} // namespace

TEST_F(ImageWidgetTest, NewImageWidget)
{
    CImWidget w;
    EXPECT_EQ(w.TypeID(), gFourCC("imwg"));
    EXPECT_EQ(w.Image(), nullptr);
    EXPECT_EQ(w.ImageIndex(), 0);
    EXPECT_EQ(w.Compressed(), 0);
    gCPoint p{0, 0};
    // Threshold 0 accepts a point even without an image. From 1 upward a pixel is needed, and
    // there is none.
    EXPECT_EQ(w.OpaquePixel(p), 1);
    w.SetOpaqueThreshold(1);
    EXPECT_EQ(w.OpaquePixel(p), 0);
}

TEST_F(ImageWidgetTest, ResizeRefillsWithTheOpaqueClientColour)
{
    CImWidget w;
    w.SetClientColour(CPixel(0x40123456), 0);
    w.SetSize(10, 10, 0);
    ASSERT_NE(w.Image(), nullptr);
    EXPECT_EQ(At(*w.Image(), 9, 9), 0xFF123456u);
    ASSERT_EQ(w.SetImage(Solid(4, 4, 0xFF00FF00), 0, 0), 0);
    // A new size drops the green image and fills a fresh one with the client colour, its alpha
    // forced to 255.
    w.SetSize(12, 8, 0);
    EXPECT_EQ(w.Image()->Width(), 12);
    EXPECT_EQ(At(*w.Image(), 1, 1), 0xFF123456u);
}

TEST_F(ImageWidgetTest, StretchOnSetTakesTheWidgetsSize)
{
    CImWidget w;
    w.SetSize(40, 40, 0);
    w.SetStretchImageOnSet(1);
    // The resize flag is 1, yet the image is stretched to the widget's 40 x 40 and the widget does
    // not shrink to 7 x 3.
    ASSERT_EQ(w.SetImage(Solid(7, 3, 0xFF808080), 1, 0), 0);
    EXPECT_EQ(w.Image()->Width(), 40);
    EXPECT_EQ(w.Image()->Height(), 40);
}

TEST_F(ImageWidgetTest, FramesByIndexAndAdvancing)
{
    CImWidget w;
    // Without a list even index 0 is refused.
    EXPECT_EQ(w.SetImage(0, 0, 0), kErrBadParam);
    ASSERT_EQ(w.SetImageList(Frames(3)), 0);
    EXPECT_EQ(w.SetImage(3, 0, 0), kErrBadParam);
    // -1 is accepted: the widget shows frame 0 while ImageIndex still reports -1.
    ASSERT_EQ(w.SetImage(-1, 0, 0), 0);
    EXPECT_EQ(w.ImageIndex(), -1);
    EXPECT_EQ(w.Image(), w.ImageList()->GetImage(0));
    ASSERT_EQ(w.SetImage(2, 1, 0), 0);
    EXPECT_EQ(w.Width(), 3) << "the resize flag takes the frame's size";
    // Frames stay with their list: showing them in turn deletes none.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(w.AdvanceFrame(0, 0), 0);
    EXPECT_EQ(w.Image(), w.ImageList()->GetImage(0)) << "2, then 0, 1, 2, 0";
    CImWidget single;
    single.SetImageList(Frames(1));
    // A single frame has no next one, so advancing is an error.
    EXPECT_EQ(single.AdvanceFrame(0, 0), kErrBadParam);
}

TEST_F(ImageWidgetTest, OpacityCopiesBlendsOrSkips)
{
    struct Case {
        uint32_t source;
        uint32_t opacity;
        uint32_t result;
    };
    // An opaque source at full opacity is copied. A source alpha of 0 leaves the blue beneath even
    // at full opacity, and opacity 0 skips the drawing.
    const Case cases[] = {{0xFFFF0000, 255, 0xFFFF0000}, {0x00FF0000, 255, 0xFF0000FF}, {0xFFFF0000, 0, 0xFF0000FF}};
    for (const Case& c : cases) {
        CImWidget w;
        w.SetSize(2, 2, 0);
        ASSERT_EQ(w.SetImage(Solid(2, 2, c.source), 0, 0), 0);
        CImage target(2, 2);
        CImNav(&target).Fill(CPixel(0xFF0000FF));
        ASSERT_EQ(w.RenderArea(gCRect{0, 0, 2, 2}, &target, c.opacity), 0);
        EXPECT_EQ(At(target, 1, 1), c.result) << std::hex << c.source;
    }
    // At 254 the opaque pixel is blended with the extra alpha 254.
    CImWidget w;
    w.SetSize(1, 1, 0);
    w.SetImage(Solid(1, 1, 0xFFFF0000), 0, 0);
    CImage target(1, 1);
    CImNav(&target).Fill(CPixel(0xFF0000FF));
    w.RenderArea(gCRect{0, 0, 1, 1}, &target, 254);
    CPixel expected(0xFF0000FF);
    CPixel::Blend255Proc(&expected, 254, CPixel(0xFFFF0000));
    EXPECT_EQ(At(target, 0, 0), expected.m_nValue);
    // Guards the check above: if blending at 254 gave the plain source colour, the test could not
    // tell a blend from a copy.
    EXPECT_NE(expected.m_nValue, 0xFFFF0000u);
}

TEST_F(ImageWidgetTest, RingHoleIsOpaqueForTheAreaTestOnly)
{
    CImWidget w;
    w.SetSize(9, 9, 0);
    auto* ring = new CImage(9, 9);
    {
        CImNav nav(ring);
        // Draws a one-pixel outline from 1 to 7 with clear pixels inside and around it.
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                nav.Row(y)[x] = CPixel(x >= 1 && x <= 7 && y >= 1 && y <= 7 && (x == 1 || x == 7 || y == 1 || y == 7)
                                           ? 0xFF000000
                                           : 0);
    }
    ASSERT_EQ(w.SetImage(ring, 0, 0), 0);
    w.SetOpaqueThreshold(128);
    // Both points have alpha 0. The hole is enclosed by the ring, while (0, 4) lies in the margin
    // outside it, so OpaquePixelArea accepts the first and not the second.
    gCPoint hole{4, 4}, outside{0, 4};
    EXPECT_EQ(w.OpaquePixel(hole), 0);
    EXPECT_EQ(w.OpaquePixelArea(hole), 1);
    EXPECT_EQ(w.OpaquePixelArea(outside), 0);
}

TEST_F(ImageWidgetTest, AlphaComesFromTheSharedCornerInEitherForm)
{
    for (int compress : {0, 1}) {
        CImWidget w;
        w.SetSize(8, 8, 0);
        auto* image = new CImage(8, 8);
        {
            CImNav nav(image);
            // Alpha is x * 30 + y, at most 217, so it fits in a byte and differs for every pixel.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    nav.Row(y)[x] = CPixel(uint32_t(x * 30 + y) << 24);
        }
        ASSERT_EQ(w.SetImage(image, 0, 0), 0);
        if (compress) {
            ASSERT_EQ(w.CompressImage(), 0);
        }
        // The mask is narrower and taller than the image, so the two share 4 x 8 pixels from the
        // top left corner.
        CImage8 mask(4, 16);
        ASSERT_EQ(w.GetAlpha(&mask), 0);
        CImNav8 nav(&mask);
        // Column 3 of row 7 is 3 * 30 + 7 = 97. Row 8 lies below the image and gives 0.
        EXPECT_EQ(int(nav.Row(7)[3]), 97) << compress;
        EXPECT_EQ(int(nav.Row(8)[3]), 0) << compress;
    }
}

// An image smaller than its widget: drawing and hit tests never read past it.
TEST_F(ImageWidgetTest, SmallImageInALargeWidget)
{
    for (int compress : {0, 1}) {
        CImWidget w;
        w.SetSize(64, 48, 0);
        ASSERT_EQ(w.SetImage(Solid(3, 2, 0xFF00FF00), 0, 0), 0);
        if (compress)
            w.CompressImage();
        CImage target(64, 48);
        // Opacity 200 needs blending, while the second call can copy and starts away from the
        // origin, so both ways of drawing meet the image's edge.
        ASSERT_EQ(w.RenderArea(gCRect{0, 0, 64, 48}, &target, 200), 0);
        ASSERT_EQ(w.RenderArea(gCRect{1, 1, 64, 48}, &target, 255), 0);
        // (2, 1) is the image's last pixel. The second call covers it at full opacity, so no trace
        // of the blend at 200 remains.
        EXPECT_EQ(At(target, 2, 1), 0xFF00FF00u);
        EXPECT_EQ(At(target, 40, 40), 0u);
        w.SetOpaqueThreshold(1);
        gCPoint far{50, 40};
        EXPECT_EQ(w.OpaquePixelArea(far), 0);
        CImage8 mask(64, 48);
        EXPECT_EQ(w.GetAlpha(&mask), 0);
    }
}

TEST_F(ImageWidgetTest, LerpBlendsWhereAllThreeOverlap)
{
    CImWidget w;
    w.SetSize(6, 6, 0);
    w.SetClientColour(CPixel(0xFF0000FF), 0);
    // The second size is what fills the image with blue, since the colour was set after the first
    // one. Blue then marks pixels that LerpImage leaves alone.
    w.SetSize(5, 5, 0);
    // 4 x 4, 3 x 5 and the widget's 5 x 5 share 3 x 4 pixels, so (2, 2) is blended and (3, 3) is
    // not.
    std::unique_ptr<CImage> a(Solid(4, 4, 0xFF000000)), b(Solid(3, 5, 0xFFFFFFFF));
    // Weight 1 gives the second image alone. Both sources stay owned by the test, which uses them
    // again below.
    ASSERT_EQ(w.LerpImage(a.get(), b.get(), 1.0f, 0, 0), 0);
    EXPECT_EQ(At(*w.Image(), 2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(At(*w.Image(), 3, 3), 0xFF0000FFu) << "outside the smallest size stays";
    ASSERT_EQ(w.LerpImage(a.get(), b.get(), 0.5f, 0, 0), 0);
    CPixel half(0xFF000000);
    // A weight of 0.5 corresponds to a mask of 128.
    half.AlphaMasked(128, CPixel(0xFFFFFFFF));
    EXPECT_EQ(At(*w.Image(), 0, 0), half.m_nValue);
}
