// The canvas navigator's ring redrawn at interface scale 2 (a 320 x 320
// image: the grey, 72 antialiased ticks, the zero spot and three turned
// labels), as each highlight step and each step of a rotation drag redraws
// it; and the canvas size pane's picture of an 8000 x 8000 painting (the
// canvas image stretched smoothly into 400 x 400), next to one memcpy of
// the canvas's bytes and pixman's box-filtered downscale of the same image.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <memory>

#include "MemcpyBench.h"
#include "VariedImage.h"
#include "framework/CAppMac.h"
#include "panels/CPV2ResizePane.h"
#include "panels/CPV3CanvasMoverPane.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CCircle.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"

namespace {

constexpr int32_t kRingPixels = 2 * int32_t(CPV3CanvasMoverPane::kRingSide);
constexpr int32_t kCanvas = 8000;

struct Desktop {
    Desktop()
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        app = std::make_unique<CApp>();
    }
    std::unique_ptr<CApp> app;
};

// An opaque canvas with varied colours.
CImage& CanvasImage()
{
    static CImage& image = benchimage::VariedImage(kCanvas);
    return image;
}

void BM_RingRedrawScale2(benchmark::State& state)
{
    static Desktop desktop;
    CPV3CanvasMoverPane pane;
    CImage ring(kRingPixels, kRingPixels);
    const float n = float(kRingPixels - 1);
    (void)CCircle::AlphaCircle(&ring, gCRPoint{n / 2, n / 2}, n * 0.5f - 1,
                               n * CPV3CanvasMoverPane::kInnerFraction * 0.5f - 1);
    float rotation = 0;
    for (auto _ : state) {
        CPixel grey = CPV3CanvasMoverPane::kLightGrey;
        benchmark::DoNotOptimize(pane.DoGradeLines(&ring, CPV3CanvasMoverPane::kInnerFraction, rotation, grey));
        rotation += 0.01f;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RingRedrawScale2)->Unit(benchmark::kMicrosecond);

void BM_ResizePicture8000(benchmark::State& state)
{
    const gCPoint size = CPV2ResizePane::PictureSize(gCPoint{kCanvas, kCanvas});
    CImage picture(size.x, size.y);
    CImage& canvas = CanvasImage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CStretcher::StretchBlit(&picture, &canvas, 1));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kCanvas) * kCanvas * 4);
}
BENCHMARK(BM_ResizePicture8000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResizePicture8000Memcpy(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, int64_t(kCanvas) * kCanvas * 4);
}
BENCHMARK(BM_ResizePicture8000Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// pixman's downscale of the canvas into the picture with a box filter as
// wide as the scale, the same averaging as ours.
void BM_ResizePicture8000Pixman(benchmark::State& state)
{
    const gCPoint size = CPV2ResizePane::PictureSize(gCPoint{kCanvas, kCanvas});
    CImage picture(size.x, size.y);
    CImNav source(&CanvasImage()), dest(&picture);
    pixman_image_t* pSource = pixman_image_create_bits(PIXMAN_a8r8g8b8, kCanvas, kCanvas,
                                                       static_cast<uint32_t*>(source.m_pData), source.m_nRowBytes);
    pixman_image_t* pDest = pixman_image_create_bits(PIXMAN_a8r8g8b8, size.x, size.y,
                                                     static_cast<uint32_t*>(dest.m_pData), dest.m_nRowBytes);
    const double scale = double(kCanvas) / size.x;
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(scale), pixman_double_to_fixed(scale));
    pixman_image_set_transform(pSource, &transform);
    int nParams = 0;
    pixman_fixed_t* p = pixman_filter_create_separable_convolution(
        &nParams, pixman_double_to_fixed(scale), pixman_double_to_fixed(scale), PIXMAN_KERNEL_IMPULSE,
        PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 1, 1);
    pixman_image_set_filter(pSource, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, p, nParams);
    free(p);
    pixman_image_set_repeat(pSource, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, pSource, nullptr, pDest, 0, 0, 0, 0, 0, 0, size.x, size.y);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kCanvas) * kCanvas * 4);
    pixman_image_unref(pSource);
    pixman_image_unref(pDest);
}
BENCHMARK(BM_ResizePicture8000Pixman)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
