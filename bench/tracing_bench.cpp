// The tracing image's veil over a 4K canvas view, unturned and turned, in
// fit mode 1 (the image fitted inside) and 4 (tiled at its scale), beside
// a copy of the same bytes and pixman's bilinear composite of the image
// onto the view.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <memory>

#include "MemcpyBench.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "cells/CCanvasViewHost.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "stencils/CTracingManager.h"

namespace {

// Times the tracing manager drawing straight into a view-sized image, with pixman and a plain copy
// as yardsticks. The veil runs build a canvas, hand it a manager and set that manager up through
// ProcessData before the timed loop calls one of its two render methods. The views are filled
// once, ahead of timing, so each pass draws over what the last one left. Every run counts the
// view's bytes, 3840 x 2160 x 4, as its work.
constexpr int32_t kViewW = 3840, kViewH = 2160, kImageW = 1600, kImageH = 1200;

// Varied opaque colours, as a photograph traced over has.
void FillVaried(CImage& image)
{
    // The unsigned products wrap, and the shift by 8 leaves 24 bits for the colour, so the alpha
    // byte comes from the OR alone and is 0xFF at every pixel.
    CImNav nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x] = CPixel(0xFF000000 | (uint32_t(x * 2654435761u + y * 40503u) * 2246822519u >> 8));
}

// A canvas of the view's size with a shown tracing image in the fit mode.
struct STracedCanvas {
    CCanvas canvas;
    // Owned by the canvas once the constructor has handed it over, so it is usable only while the
    // canvas keeps it.
    CTracingManager* manager = nullptr;

    explicit STracedCanvas(int32_t mode)
    {
        CProjectInfo project;
        project.m_nWidth = kViewW;
        project.m_nHeight = kViewH;
        (void)canvas.CreateProject(&project);
        auto owned = std::make_unique<CTracingManager>(canvas);
        // The plain pointer is taken before the move, which leaves owned empty.
        manager = owned.get();
        canvas.SetTracingManager(std::move(owned));
        // The image is passed as the CImage object itself, so the size given with it is that of
        // the object and not of its pixels. It lives only until the constructor ends.
        CImage image(kImageW, kImageH);
        FillVaried(image);
        const int32_t shown = 1;
        const float scale = 0.75f;
        (void)manager->ProcessData(CTracingManager::kDataImage, &image, sizeof image, 1);
        (void)manager->ProcessData(CTracingManager::kDataVisible, &shown, sizeof shown, 1);
        (void)manager->ProcessData(CTracingManager::kDataFitMode, &mode, sizeof mode, 1);
        (void)manager->ProcessData(CTracingManager::kDataScale, &scale, sizeof scale, 1);
    }
};

void BM_Veil(benchmark::State& state)
{
    STracedCanvas traced(int32_t(state.range(0)));
    const bool turned = state.range(1) != 0;
    CImage view(kViewW, kViewH);
    FillVaried(view);
    SCanvasView shown;
    shown.m_rcCanvas = gCRect{0, 0, kViewW, kViewH};
    shown.m_rRotation = turned ? 0.08f : 0.0f;
    const gCRect all{0, 0, kViewW, kViewH};
    for (auto _ : state) {
        CImNav nav(&view);
        if (turned)
            (void)traced.manager->RenderWithRotation(shown, all, nav);
        else
            (void)traced.manager->RenderNoRotation(shown, all, nav);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kViewW) * kViewH * 4);
}
// The product gives four runs, each mode unturned and turned; range(0) is the mode and range(1)
// the turn.
BENCHMARK(BM_Veil)->ArgsProduct({{1, 4}, {0, 1}})->ArgNames({"mode", "turned"})->Unit(benchmark::kMillisecond);

// pixman: the image scaled bilinearly over the view (OVER), and turned.
void BM_PixmanBilinear(benchmark::State& state)
{
    CImage image(kImageW, kImageH), view(kViewW, kViewH);
    FillVaried(image);
    FillVaried(view);
    CImNav from(&image), to(&view);
    // pixman uses these pixels in place and does not own them, so both images must outlive the
    // pixman handles, and the unrefs below leave the pixels alone.
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kImageW, kImageH,
                                                      static_cast<uint32_t*>(from.m_pData), from.m_nRowBytes);
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, kViewW, kViewH,
                                                    static_cast<uint32_t*>(to.m_pData), to.m_nRowBytes);
    pixman_transform_t transform;
    // A pixman transform maps view positions to image positions, so the scale is the inverse of
    // the enlargement: 1200 / 2160 = 0.556 image pixels per view pixel. Unturned, the 1600-pixel
    // width covers 2880 of the 3840 columns; beyond it the source reads as transparent and OVER
    // leaves the view as it was.
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(double(kImageH) / kViewH),
                                pixman_double_to_fixed(double(kImageH) / kViewH));
    // The two numbers are the cosine and sine of about 28.7 degrees. The turn is applied after the
    // scale and about the origin, and the null argument skips the reverse matrix.
    if (state.range(0))
        pixman_transform_rotate(&transform, nullptr, pixman_double_to_fixed(0.877), pixman_double_to_fixed(0.481));
    pixman_image_set_transform(source, &transform);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, dest, 0, 0, 0, 0, 0, 0, kViewW, kViewH);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(source);
    pixman_image_unref(dest);
    state.SetBytesProcessed(state.iterations() * int64_t(kViewW) * kViewH * 4);
}
BENCHMARK(BM_PixmanBilinear)->Arg(0)->Arg(1)->ArgName("turned")->Unit(benchmark::kMillisecond);

void BM_MemcpyView(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, int64_t(kViewW) * kViewH * 4);
}
BENCHMARK(BM_MemcpyView)->Unit(benchmark::kMillisecond);

} // namespace
