#include <gtest/gtest.h>

#include <cmath>

#include "CanvasViewKit.h"

namespace {

struct UpdaterScene {
    FakeCanvas m_Canvas;
    CCanvasDirtyRectUpdater m_Updater;

    explicit UpdaterScene(float rRotation = 0)
    {
        m_Canvas.m_View.m_rcCanvas = gCRect{100, 80, 300, 230};
        m_Canvas.m_View.m_rRotation = rRotation;
        m_Canvas.m_View.m_ptWidgetSize = gCPoint{640, 480};
        m_Updater.SetCanvas(&m_Canvas);
    }
};

bool Inside(const gCRect& rc, float x, float y) { return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom; }

} // namespace

TEST(DirtyRectUpdater, DefaultShadowGeometry)
{
    UpdaterScene scene;
    scene.m_Updater.CalcCanvasEffectArea();
    const gCRect& rc = scene.m_Updater.m_rcShadow;
    EXPECT_EQ(rc.left, 100 + 2 - 9);
    EXPECT_EQ(rc.top, 80 + 2 - 9);
    EXPECT_EQ(rc.right, 300 + 2 + 9);
    EXPECT_EQ(rc.bottom, 230 + 2 + 9);
    EXPECT_EQ(scene.m_Updater.m_rcEffectArea.left, 93);
    EXPECT_EQ(scene.m_Updater.m_rcEffectArea.bottom, 241);
    // A quarter turn: the offset becomes (2, -2) before rotation.
    UpdaterScene turned(0.25f);
    turned.m_Updater.CalcCanvasEffectArea();
    EXPECT_EQ(turned.m_Updater.m_rcShadow.left, 100 + 2 - 9);
    EXPECT_EQ(turned.m_Updater.m_rcShadow.top, 80 - 2 - 9);
}

// The profiles: a Gaussian ramp of 14 entries at each end, full between.
TEST(DirtyRectUpdater, ShadowProfiles)
{
    UpdaterScene scene;
    scene.m_Updater.CalcCanvasEffectArea();
    scene.m_Updater.RebuildShadowLUT();
    const auto& x = scene.m_Updater.m_mbShadowX;
    const auto& y = scene.m_Updater.m_mbShadowY;
    ASSERT_EQ(x.m_nCount, 218u);
    ASSERT_EQ(y.m_nCount, 168u);
    EXPECT_EQ(x.m_pData[13], 65536u);
    EXPECT_EQ(x.m_pData[14], 65536u);
    EXPECT_EQ(x.m_pData[0], uint32_t(std::lround(std::exp(-0.5 * 13 * 13 * (3.5 / 14) * (3.5 / 14)) * 65536)));
    EXPECT_EQ(x.m_pData[217], x.m_pData[0]);
    EXPECT_EQ(y.m_pData[80], 96u * 257);
    EXPECT_EQ(scene.m_Updater.m_fShadowTablesStale, 0);
}

// 79 x 500 is painted on the calling thread; 80 x 80 with 8 processors in
// four bands of 20 rows; the bands always tile the rectangle.
TEST(DirtyRectUpdater, PaintBands)
{
    EXPECT_EQ(CCanvasDirtyRectUpdater::PaintBands(gCRect{0, 0, 79, 500}, 8, true).size(), 1u);
    EXPECT_EQ(CCanvasDirtyRectUpdater::PaintBands(gCRect{0, 0, 500, 500}, 8, false).size(), 1u);
    EXPECT_EQ(CCanvasDirtyRectUpdater::PaintBands(gCRect{0, 0, 500, 500}, 1, true).size(), 1u);
    const auto bands = CCanvasDirtyRectUpdater::PaintBands(gCRect{5, 10, 85, 90}, 8, true);
    ASSERT_EQ(bands.size(), 4u);
    for (size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].top, 10 + 20 * int32_t(i));
        EXPECT_EQ(bands[i].bottom - bands[i].top, 20);
        EXPECT_EQ(bands[i].left, 5);
        EXPECT_EQ(bands[i].right, 85);
    }
    for (const int32_t h : {80, 81, 299, 1600}) {
        const auto tall = CCanvasDirtyRectUpdater::PaintBands(gCRect{0, 0, 100, h}, 8, true);
        EXPECT_LE(tall.size(), 16u);
        int32_t y = 0;
        for (const gCRect& band : tall) {
            EXPECT_EQ(band.top, y);
            y = band.bottom;
        }
        EXPECT_EQ(y, h);
    }
}

TEST(DirtyRectUpdater, BoundsInBackdrop)
{
    UpdaterScene scene;
    const gCRect rc = scene.m_Updater.GetCanvasAreaBoundsInBackdrop(gCRect{10, 20, 30, 40});
    EXPECT_EQ(rc.left, 110);
    EXPECT_EQ(rc.top, 100);
    EXPECT_EQ(rc.right, 130);
    EXPECT_EQ(rc.bottom, 120);
    scene.m_Canvas.m_View.m_fFlipH = 1;
    EXPECT_EQ(scene.m_Updater.GetCanvasAreaBoundsInBackdrop(gCRect{10, 20, 30, 40}).left, 100 + 200 - 30);
    // Wholly outside: the empty rectangle, nothing invalidated, still redrawn.
    const gCRect none = scene.m_Updater.GetCanvasAreaBoundsInBackdrop(gCRect{500, 0, 600, 10});
    EXPECT_EQ(none.right, 0);
    scene.m_Updater.InvalidateVCanvasArea(gCRect{500, 0, 600, 10}, 1);
    EXPECT_TRUE(scene.m_Canvas.m_aInvalid.empty());
    EXPECT_EQ(scene.m_Canvas.m_nRedraws, 1);
}

// Rotated, the outer slices cover the rotated rectangle and the inner ones
// lie inside it; unrotated, the rectangle is its own slice.
TEST(DirtyRectUpdater, SlicesFollowTheRotation)
{
    for (const float rRotation : {0.0f, 0.05f, 0.125f, 0.3f, 0.5f, 0.9f}) {
        UpdaterScene scene(rRotation);
        const gCRect rc{120, 90, 280, 220};
        CRegion outer, inner;
        ASSERT_EQ(scene.m_Updater.GetSlices(rc, outer, 1), kErrNone);
        ASSERT_EQ(scene.m_Updater.GetSlices(rc, inner, 0), kErrNone);
        EXPECT_LE(outer.m_aRects.GetSize(), rRotation == 0 ? 1 : 10);
        const float rAngle = 6.2831855f * rRotation;
        const float cx = 200, cy = 155;
        for (float a = 0.02f; a < 0.98f; a += 0.07f)
            for (float b = 0.02f; b < 0.98f; b += 0.07f) {
                const float px = rc.left + a * (rc.right - rc.left) - cx, py = rc.top + b * (rc.bottom - rc.top) - cy;
                const float x = cx + px * std::cos(rAngle) - py * std::sin(rAngle);
                const float y = cy + py * std::cos(rAngle) + px * std::sin(rAngle);
                bool fCovered = false;
                for (int i = 0; i < outer.m_aRects.GetSize(); ++i)
                    fCovered = fCovered || Inside(outer.m_aRects[i], x, y);
                EXPECT_TRUE(fCovered) << rRotation << " " << x << "," << y;
            }
        // Inner slices: every slice's centre lies within the rotated rectangle.
        for (int i = 0; i < inner.m_aRects.GetSize(); ++i) {
            const gCRect& s = inner.m_aRects[i];
            const float x = (s.left + s.right) / 2.0f - cx, y = (s.top + s.bottom) / 2.0f - cy;
            const float u = x * std::cos(-rAngle) - y * std::sin(-rAngle) + cx;
            const float v = y * std::cos(-rAngle) + x * std::sin(-rAngle) + cy;
            EXPECT_TRUE(Inside(gCRect{rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom + 1}, u, v)) << rRotation;
        }
    }
}

// Moving the canvas by (10, 0): the rectangle moves and the shadow ring is
// invalidated at both places.
TEST(DirtyRectUpdater, DirectBlitMovesTheCanvas)
{
    UpdaterScene scene;
    scene.m_Updater.DirectBlitCanvasTo(gCPoint{110, 80});
    EXPECT_EQ(scene.m_Canvas.m_View.m_rcCanvas.left, 110);
    EXPECT_EQ(scene.m_Canvas.m_View.m_rcCanvas.right, 310);
    EXPECT_EQ(scene.m_Updater.m_rcShadow.left, 110 + 2 - 9);
    ASSERT_FALSE(scene.m_Canvas.m_aInvalid.empty());
    EXPECT_EQ(scene.m_Canvas.m_aInvalid.size() % 2, 0u);
    EXPECT_EQ(scene.m_Canvas.m_nRedraws, 1);
}

// Without a canvas the paint callback fails and the rest does nothing.
TEST(DirtyRectUpdater, NoCanvas)
{
    CCanvasDirtyRectUpdater updater;
    CImage target;
    target.Create(4, 4);
    EXPECT_EQ(updater.CanvasRenderProc(gCRect{0, 0, 4, 4}, &target), kErrCreateObject);
    updater.InvalidateVCanvasTotal(1);
    updater.DirectBlitCanvasTo(gCPoint{1, 1});
}

// While a display-scale render is active, dragging pans the canvas image
// with it, wrapping around.
TEST(DirtyRectUpdater, DirectBlitPansTheDisplayScaleImage)
{
    UpdaterScene scene;
    CImage image;
    FillImage(image, 5, 3, [](int32_t x, int32_t y) { return uint32_t(y * 10 + x); });
    scene.m_Canvas.m_View.m_pCanvasImage = &image;
    scene.m_Canvas.m_View.m_fDisplayScale = 1;
    scene.m_Updater.DirectBlitCanvasTo(gCPoint{102, 79});
    // Moved by (2, -1): pixel (x, y) now holds what was at (x - 2, y + 1).
    EXPECT_EQ(PixelOf(image, 2, 0), 10u);
    EXPECT_EQ(PixelOf(image, 0, 2), 3u);
}
