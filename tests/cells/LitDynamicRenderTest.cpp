/*
 * Checks how the lit renderer and the dynamic renderer it owns work together. Render composites a
 * whole canvas and must discard the dynamic background cache, while RenderDynamic draws the canvas
 * at its own resolution with one layer transformed. The tests copy the results out with Pixels and
 * compare them between the two renderers, before and after a move, or between one job and several.
 * Unlike the display render, RenderDynamic must leave the number of the dynamic layer alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "base/ErrorCodes.h"
#include "cells/CPV3Renderer.h"
#include "cells/CellsKit.h"
#include "cells/RenderCanvasKit.h"
#include "framework/CThreadPool.h"
#include "raster/CImage.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Packs the rows without padding: the image is read with its RowPixels stride, but the result has
// Width() entries per row.
std::vector<uint32_t> Pixels(CImage& image)
{
    void* p = nullptr;
    image.Lock(p);
    std::vector<uint32_t> v;
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            v.push_back(static_cast<CPixel*>(p)[int64_t(y) * image.RowPixels() + x].m_nValue);
    return v;
}

// A 20 by 14 canvas on white paper: red paint over the left half of layer 0,
// a half-transparent blue square on layer 1.
struct SDynamicScene {
    CKitCanvas canvas{20, 14};
    CPV3Renderer renderer;

    // Fill takes inclusive corners, so the red covers x 0 to 9 of 20 and the blue square is 4 by
    // 4, wholly over the red.
    SDynamicScene()
    {
        canvas.m_Paper.m_pxColour = CPixel(kWhite);
        canvas.m_Paper.m_rOpacity = 1.0f;
        canvas.Add().Fill(0, 0, 9, 13, Cell(kRed));
        canvas.Add().Fill(4, 3, 7, 6, Cell((kBlue & 0xFFFFFF) | 0x80000000));
    }
    // Holds only for an image as wide as the canvas, since the canvas width is the stride.
    uint32_t Pixel(const std::vector<uint32_t>& v, int32_t x, int32_t y) const
    {
        return v[size_t(y * canvas.Width() + x)];
    }
};

} // namespace

// Every lit render drops the dynamic renderer's background cache: the render
// may have changed what lies below the transformed layer.
TEST(LitDynamicRender, RenderDropsTheDynamicCache)
{
    SDynamicScene scene;
    // The state of a running dynamic display is set by hand, so the test needs no dynamic frame
    // first. Only the cache and its first missing layer are to be reset by the render.
    scene.renderer.m_DynamicRenderer.m_pBackgroundCache = std::make_unique<CImage>();
    scene.renderer.m_DynamicRenderer.m_nCacheFirstMissing = 2;
    scene.renderer.m_DynamicRenderer.m_nDynamicLayer = 1;
    CImage image;
    CPV3Renderer::SRenderArgs args;
    args.m_nSelector = CPV3Renderer::kAll;
    ASSERT_EQ(scene.renderer.Render(&image, scene.canvas, args), kErrNone);
    EXPECT_EQ(scene.renderer.m_DynamicRenderer.m_pBackgroundCache, nullptr);
    EXPECT_EQ(scene.renderer.m_DynamicRenderer.m_nCacheFirstMissing, -1);
    EXPECT_EQ(scene.renderer.m_DynamicRenderer.m_nDynamicLayer, 1) << "the dynamic display goes on";
}

// Without a transform the canvas-resolution dynamic render is the flat
// composite of the lit renderer; moving layer 1 three pixels right moves
// only its square.
TEST(LitDynamicRender, CanvasResolutionRenderFollowsTheTransform)
{
    SDynamicScene scene;
    CImage flat, dynamic;
    CPV3Renderer::SRenderArgs args;
    args.m_nSelector = CPV3Renderer::kAll;
    ASSERT_EQ(scene.renderer.Render(&flat, scene.canvas, args), kErrNone);
    CDynamicRenderer& dyn = scene.renderer.m_DynamicRenderer;
    const gCRect whole{0, 0, 20, 14};
    ASSERT_EQ(dyn.RenderDynamic(&dynamic, scene.canvas, whole, 1, 1), kErrNone);
    const std::vector<uint32_t> still = Pixels(dynamic);
    // With no transform set, both renderers have to agree on every pixel, so this also checks that
    // the dynamic path blends the half-transparent blue like the lit one.
    EXPECT_TRUE(still == Pixels(flat));
    EXPECT_EQ(dyn.m_nDynamicLayer, -2) << "the display render's state stays";

    dyn.m_Transform.m_rOffsetX = 3;
    ASSERT_EQ(dyn.RenderDynamic(&dynamic, scene.canvas, whole, 1, 1), kErrNone);
    const std::vector<uint32_t> moved = Pixels(dynamic);
    // The square moves from x 4 to 7 to x 7 to 10. Pixel 5 is uncovered and shows plain red, and
    // pixel 8 takes the blend that pixel 5 had, because the red below reaches x = 9.
    EXPECT_EQ(scene.Pixel(moved, 5, 4), kRed);
    EXPECT_EQ(scene.Pixel(moved, 8, 4), scene.Pixel(still, 5, 4));
    // The moved square's bottom right corner is the part that now lies over white paper.
    EXPECT_NE(scene.Pixel(moved, 10, 6), kWhite);
    for (int32_t y = 0; y < 14; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            // The old and new squares together span x 4 to 10 and y 3 to 6; everything outside
            // must be untouched.
            if (y < 3 || y > 6 || x < 4 || x > 10) {
                EXPECT_EQ(scene.Pixel(moved, x, y), scene.Pixel(still, x, y)) << x << "," << y;
            }
        }
    }
}

// Bad arguments: no image or an unusable transform, and an empty rectangle.
TEST(LitDynamicRender, CanvasResolutionRenderRefusesBadArguments)
{
    SDynamicScene scene;
    CDynamicRenderer& dyn = scene.renderer.m_DynamicRenderer;
    CImage image;
    EXPECT_EQ(dyn.RenderDynamic(nullptr, scene.canvas, gCRect{0, 0, 20, 14}, 1, 1), kErrBadParam);
    // The rectangle starts at x = 30, beyond the 20 columns, so nothing is left to draw. That is
    // no error, and the image still gets the canvas size.
    EXPECT_EQ(dyn.RenderDynamic(&image, scene.canvas, gCRect{30, 0, 40, 14}, 1, 1), kErrNone);
    EXPECT_EQ(image.Width(), 20);
    dyn.m_Transform.m_rScaleX = 0;
    EXPECT_EQ(dyn.RenderDynamic(&image, scene.canvas, gCRect{0, 0, 20, 14}, 1, 1), kErrBadParam);
    scene.canvas.m_aLayers[1]->m_nLoadError = kErrOutOfMemory;
    // The scale has to be usable again, or the call would be refused for its transform and the
    // layer's load error would never be seen.
    dyn.m_Transform.m_rScaleX = 1;
    EXPECT_EQ(dyn.RenderDynamic(&image, scene.canvas, gCRect{0, 0, 20, 14}, 1, 1), kErrOutOfMemory);
}

// The bands of the canvas-resolution render give the image one job gives,
// turned and scaled, over a part of the canvas.
TEST(LitDynamicRender, MultiThreadedEqualsSingleThreaded)
{
    CThreadPool pool(4);
    std::vector<uint32_t> aPixels[2];
    for (int fThreads = 0; fThreads < 2; ++fThreads) {
        // Declared ahead of the canvas and the renderer, so it outlives both in each pass.
        CKitThreads threads(fThreads ? 8 : 1, fThreads);
        CKitCanvas canvas(61, 47);
        canvas.m_Paper.m_pxColour = CPixel(0xFFF4EEE0);
        // Seeded anew in each pass, so both canvases get the same cells.
        std::mt19937 rng(5);
        for (int n = 0; n < 3; ++n) {
            CKitLayer& layer = canvas.Add();
            // Layer 1 brings in a partial opacity and layer 2 the dissolve blend. A dissolve whose
            // result hung on the order of drawing would differ between the passes.
            layer.m_rOpacity = n == 1 ? 0.6f : 1.0f;
            layer.m_nBlend = n == 2 ? CKitCanvas::kDissolve : 0;
            for (int32_t y = 0; y < 47; y += 2)
                for (int32_t x = n; x < 61; x += 3)
                    layer.Fill(x, y, x, y, RandomCell(rng));
        }
        CPV3Renderer renderer(&pool);
        renderer.m_DynamicRenderer.m_Transform.m_rRotation = 0.1f;
        renderer.m_DynamicRenderer.m_Transform.m_rScaleX = 1.3f;
        renderer.m_DynamicRenderer.m_Transform.m_rOffsetY = -2.5f;
        CImage image;
        // The rectangle starts at (3, 2) rather than the origin, so bands that lost its offset
        // would give another image.
        ASSERT_EQ(renderer.m_DynamicRenderer.RenderDynamic(&image, canvas, gCRect{3, 2, 58, 45}, 1, 0), kErrNone);
        aPixels[fThreads] = Pixels(image);
    }
    EXPECT_TRUE(aPixels[0] == aPixels[1]);
}
