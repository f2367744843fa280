#include "WindowTestKit.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"

namespace {

class BlitToWindowTest : public WindowFixture {
protected:
    // The back buffer's pixel (x, y) with the source pixel laid over it.
    uint32_t Expected(const CBackdropBase& backdrop, int x, int y, uint32_t source) const {
        const uint32_t under = backdrop.BackBuffer()[size_t(y) * backdrop.BufferWidth() + x];
        return CPixel::Blend(CPixel(under), CPixel(source)).m_nValue;
    }
    uint32_t ScreenAt(int x, int y) { return Shown()->Screen()[size_t(y) * Shown()->ScreenWidth() + x]; }
};

// A 4 x 3 image, drawn with its clipped 3 x 2 part at (10, 20) of a
// top-down port: opaque and half-transparent pixels blend over the buffer,
// and nothing else of the window changes.
TEST_F(BlitToWindowTest, ClippedImageBlendsOverTheBackBufferAtThePoint) {
    CMacWindow* window = MakeMain();
    CImage image(4, 3);
    {
        CImNav nav(&image);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x)
                nav.Row(y)[x] = CPixel(x == 2 ? 0x80FF0000u : 0xFF000000u | uint32_t(x * 40 + y));
    }
    const CBackdropBase& backdrop = *window->Backdrop();
    ASSERT_NE(backdrop.BackBuffer(), nullptr);
    const gCRect port{0, 0, backdrop.BufferWidth(), backdrop.BufferHeight()};
    EXPECT_EQ(image.BlitToWindow(window, gCRect{1, 1, 4, 3}, gCPoint{10, 20}, port), 0);
    ASSERT_FALSE(Shown()->Screen().empty());
    CImNav nav(&image);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(ScreenAt(10 + x, 20 + y), Expected(backdrop, 10 + x, 20 + y, nav.Row(1 + y)[1 + x].m_nValue))
                << x << "," << y;
    EXPECT_EQ(ScreenAt(9, 20), 0u) << "outside the drawn rectangle nothing is presented";
}

// Without a port the point is the lower left corner measured from the
// bottom; an 8-bit image draws as opaque grey.
TEST_F(BlitToWindowTest, GreyImageFromTheBottomWithoutAPort) {
    CMacWindow* window = MakeMain();
    CImage8 image(2, 2);
    {
        CImNav8 nav(&image);
        nav.Row(0)[0] = 10, nav.Row(0)[1] = 20, nav.Row(1)[0] = 30, nav.Row(1)[1] = 40;
    }
    const CBackdropBase& backdrop = *window->Backdrop();
    EXPECT_EQ(image.BlitToWindow(window, gCRect{0, 0, 2, 2}, gCPoint{5, 7}, gCRect{}), 0);
    const int top = backdrop.BufferHeight() - 7 - 2;
    EXPECT_EQ(ScreenAt(5, top), 0xFF0A0A0Au);
    EXPECT_EQ(ScreenAt(6, top + 1), 0xFF282828u);
}

TEST_F(BlitToWindowTest, NothingToDrawIsNotAnError) {
    CMacWindow* window = MakeMain();
    CImage image(4, 4);
    EXPECT_EQ(image.BlitToWindow(nullptr, gCRect{0, 0, 4, 4}, gCPoint{0, 0}, gCRect{}), 0);
    EXPECT_EQ(image.BlitToWindow(window, gCRect{4, 4, 9, 9}, gCPoint{0, 0}, gCRect{}), 0);
    EXPECT_EQ(image.BlitToWindow(window, gCRect{0, 0, 4, 4}, gCPoint{-50, 5000}, gCRect{}), 0);
    EXPECT_TRUE(Shown()->Screen().empty());
}

} // namespace
