// A stencil shown 1500 x 1500 pixels (a disc with a soft edge): rebuilding
// its resting shadow (full resolution) and its quick shadow (4 x 4 averages
// at a quarter of the radius), drawing shadow and stencil onto the view,
// and drawing the embossed image of a 1500 x 1500 image stencil; beside a
// memcpy of the view's bytes, pixman laying the same shadow and stencil
// down as a solid through an a8 mask and an image over it, and OpenCV's
// 8-bit Gaussian blur of the shadow's size when OpenCV is installed.
#include "MemcpyBench.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CStencilView.h"
#include "stencils/CWidgetEffectFrisketShadow.h"
#include "widgets/CImWidget.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <memory>
#include <vector>

#ifdef PICTOVA_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kSide = 1500;

uint8_t Disc(int32_t x, int32_t y)
{
    const double d = kSide * 0.45 - std::hypot(x - kSide / 2.0, y - kSide / 2.0);
    return d >= 1 ? 255 : d <= -1 ? 0 : uint8_t((d + 1) * 127.5);
}

// The stencil's widget with its shadow, as a stencil gets it.
struct SShown {
    CImWidget widget;
    CWidgetEffectFrisketShadow* shadow = new CWidgetEffectFrisketShadow;

    SShown()
    {
        widget.SetSize(kSide, kSide, 0);
        CImNav nav(widget.Image());
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                nav.Row(y)[x] = CPixel(uint32_t(Disc(x, y)) << 24 | 0xE06060u);
        nav.Unlock();
        shadow->SetShadowRadiusA(1.5f, 0);
        shadow->SetShadowOffsetA(gCPoint{1, 1}, 0);
        shadow->SetShadowRadiusB(4.0f, 0);
        shadow->SetShadowOffsetB(gCPoint{3, 3}, 0);
        shadow->SetOpacity(148, 0);
        (void)widget.AddEffectU(shadow, 0, 0);
    }
};

void Rebuild(benchmark::State& state, int useB)
{
    SShown shown;
    (void)shown.shadow->SetDoB(useB, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(shown.shadow->WidgetChanged(shown.widget.Image()));
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

void BM_ShadowRebuildResting(benchmark::State& state)
{
    Rebuild(state, 0);
}

void BM_ShadowRebuildDragged(benchmark::State& state)
{
    Rebuild(state, 1);
}

void BM_ShadowAndStencilDrawn(benchmark::State& state)
{
    SShown shown;
    (void)shown.shadow->SetDoB(int(state.range(0)), 0);
    const gCRect area = shown.shadow->Area();
    CImage view(area.right - area.left, area.bottom - area.top);
    view.SetOrigin(gCPoint{-area.left, -area.top});
    CImNav(&view).Fill(CPixel(0xFFF0F0F0u));
    for (auto _ : state) {
        benchmark::DoNotOptimize(shown.shadow->RenderEffect(area, &view, 104));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

void BM_EmbossedStencilImage(benchmark::State& state)
{
    auto mask = std::make_unique<CImage8>(kSide, kSide);
    CImNav8 nav(mask.get());
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            nav.Row(y)[x] = Disc(x, y);
    nav.Unlock();
    CFrisketWidget stencil;
    (void)stencil.SetImage(std::move(mask));
    CImage image(kSide, kSide);
    const CStencilView view(kSide, kSide);
    for (auto _ : state)
        benchmark::DoNotOptimize(stencil.MakeSourceImage(image, view, gCPoint{-kSide / 2, -kSide / 2}));
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

void BM_MemcpyView(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, int64_t(kSide) * kSide * 4);
}

// The peer: black through the shadow's alpha, then the stencil over it.
void BM_PixmanShadowAndStencil(benchmark::State& state)
{
    std::vector<uint32_t> view(size_t(kSide) * kSide, 0xFFF0F0F0u), stencil(view.size());
    std::vector<uint8_t> alpha(view.size());
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            const uint32_t a = Disc(x, y);
            alpha[size_t(y) * kSide + size_t(x)] = uint8_t(a * 148 / 255);
            stencil[size_t(y) * kSide + size_t(x)] = a << 24 | (0xE0 * a / 255) << 16 | (0x60 * a / 255) << 8 |
                                                     (0x60 * a / 255);
        }
    pixman_image_t* pView = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, view.data(), kSide * 4);
    pixman_image_t* pStencil = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, stencil.data(), kSide * 4);
    pixman_image_t* pAlpha =
        pixman_image_create_bits(PIXMAN_a8, kSide, kSide, reinterpret_cast<uint32_t*>(alpha.data()), kSide);
    const pixman_color_t black{0, 0, 0, 0xFFFF};
    pixman_image_t* pBlack = pixman_image_create_solid_fill(&black);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, pBlack, pAlpha, pView, 0, 0, 0, 0, 1, 1, kSide, kSide);
        pixman_image_composite32(PIXMAN_OP_OVER, pStencil, nullptr, pView, 0, 0, 0, 0, 0, 0, kSide, kSide);
        benchmark::ClobberMemory();
    }
    for (pixman_image_t* pImage : {pView, pStencil, pAlpha, pBlack})
        pixman_image_unref(pImage);
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

#ifdef PICTOVA_HAVE_OPENCV
// The peer of the resting shadow's blur: the same alpha, grown by the margin.
void BM_OpenCVBlur8(benchmark::State& state)
{
    cv::setNumThreads(1);
    cv::Mat source(kSide + 8, kSide + 8, CV_8U, cv::Scalar(0));
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            source.at<uint8_t>(y + 4, x + 4) = Disc(x, y);
    cv::Mat blurred;
    for (auto _ : state) {
        cv::GaussianBlur(source, blurred, cv::Size(0, 0), 1.5 / 1.8, 1.5 / 1.8, cv::BORDER_CONSTANT);
        benchmark::DoNotOptimize(blurred.data);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_OpenCVBlur8)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK(BM_ShadowRebuildResting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowRebuildDragged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowAndStencilDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbossedStencilImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanShadowAndStencil)->Unit(benchmark::kMillisecond);
