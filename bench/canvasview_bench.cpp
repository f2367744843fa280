// The canvas view's repaint: a 4096 x 4096 canvas image drawn into a
// 2560 x 1600 window at zoom 0.5 (box filter) and 0.73 (bilinear), on one
// thread and in bands on the thread pool, next to pixman's affine composite
// of the same canvas area (box convolution at 0.5, bilinear at 0.73) and a
// memcpy of the output bytes, the limit of any repaint.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "VariedImage.h"
#include "cells/CCanvasDirtyRectUpdater.h"
#include "cells/CCanvasViewHost.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CRegion.h"

namespace {

constexpr int32_t kCanvas = 4096;
constexpr int32_t kViewW = 2560;
constexpr int32_t kViewH = 1600;

// An opaque canvas with varied colours.
CImage& CanvasImage()
{
    static CImage& image = benchimage::VariedImage(kCanvas);
    return image;
}

CImage& Window()
{
    static CImage s(kViewW, kViewH);
    return s;
}

// The canvas as the updater sees it, centred in the window.
struct BenchCanvas : CCanvasViewHost {
    SCanvasView m_View;
    explicit BenchCanvas(double z)
    {
        m_View.m_pCanvasImage = &CanvasImage();
        m_View.m_rScale = z;
        const int32_t nSide = int32_t(std::lround(kCanvas * z));
        m_View.m_rcCanvas = gCRect{(kViewW - nSide) / 2, (kViewH - nSide) / 2, (kViewW - nSide) / 2 + nSide,
                                   (kViewH - nSide) / 2 + nSide};
        m_View.m_pxBackdrop = CPixel(0xFF404040);
        m_View.m_ptWidgetSize = gCPoint{kViewW, kViewH};
    }
    const SCanvasView& View() const override { return m_View; }
    void SetCanvasRect(const gCRect& rc) override { m_View.m_rcCanvas = rc; }
    gCPoint ParentSize() const override { return gCPoint{kViewW, kViewH}; }
    void InvalidateArea(const gCRect&) override {}
    void PassRedraw(int) override {}
    void DirectBlit(const CRegion&, gCPoint) override {}
};

// The whole window repainted; state.range(0) processors (1: on this thread).
void ViewRepaint(benchmark::State& state, double z, float rRotation)
{
    static CThreadPool pool(8);
    BenchCanvas canvas(z);
    canvas.m_View.m_rRotation = rRotation;
    CCanvasDirtyRectUpdater updater;
    updater.SetCanvas(&canvas);
    updater.m_pPool = &pool;
    updater.CalcCanvasEffectArea();
    CAppBase::m_nProcessorCount = int32_t(state.range(0));
    CAppBase::m_fMultiThreadEnabled = 1;
    for (auto _ : state) {
        updater.CanvasRenderProc(gCRect{0, 0, kViewW, kViewH}, &Window());
        benchmark::ClobberMemory();
    }
}

void BM_ViewBox(benchmark::State& state) { ViewRepaint(state, 0.5, 0); }
BENCHMARK(BM_ViewBox)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewBilinear(benchmark::State& state) { ViewRepaint(state, 0.73, 0); }
BENCHMARK(BM_ViewBilinear)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewRotated(benchmark::State& state) { ViewRepaint(state, 0.73, 0.083f); }
BENCHMARK(BM_ViewRotated)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// pixman's scaled composite of the canvas into the canvas's part of the
// window, on this thread.
void PixmanView(benchmark::State& state, double z, bool fBox)
{
    CImNav source(&CanvasImage()), window(&Window());
    BenchCanvas canvas(z);
    const gCRect& rc = canvas.m_View.m_rcCanvas;
    const int32_t x0 = std::max(rc.left, 0), y0 = std::max(rc.top, 0);
    const int32_t w = std::min(rc.right, kViewW) - x0, h = std::min(rc.bottom, kViewH) - y0;
    pixman_image_t* pSource = pixman_image_create_bits(PIXMAN_a8r8g8b8, kCanvas, kCanvas,
                                                       static_cast<uint32_t*>(source.m_pData), source.m_nRowBytes);
    pixman_image_t* pDest = pixman_image_create_bits(PIXMAN_a8r8g8b8, kViewW, kViewH,
                                                     static_cast<uint32_t*>(window.m_pData), window.m_nRowBytes);
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(1 / z), pixman_double_to_fixed(1 / z));
    pixman_image_set_transform(pSource, &transform);
    std::vector<pixman_fixed_t> aParams;
    if (fBox) {
        int nParams = 0;
        pixman_fixed_t* p = pixman_filter_create_separable_convolution(
            &nParams, pixman_double_to_fixed(1 / z), pixman_double_to_fixed(1 / z), PIXMAN_KERNEL_IMPULSE,
            PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 1, 1);
        pixman_image_set_filter(pSource, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, p, nParams);
        free(p);
    } else {
        pixman_image_set_filter(pSource, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    pixman_image_set_repeat(pSource, PIXMAN_REPEAT_PAD);
    const int32_t sx = x0 - rc.left, sy = y0 - rc.top;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, pSource, nullptr, pDest, sx, sy, 0, 0, x0, y0, w, h);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(pSource);
    pixman_image_unref(pDest);
}

void BM_PixmanViewBox(benchmark::State& state) { PixmanView(state, 0.5, true); }
BENCHMARK(BM_PixmanViewBox)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PixmanViewBilinear(benchmark::State& state) { PixmanView(state, 0.73, false); }
BENCHMARK(BM_PixmanViewBilinear)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit: a memcpy of the window's bytes.
void BM_MemcpyWindow(benchmark::State& state)
{
    std::vector<uint8_t> source(size_t(kViewW) * kViewH * 4, 1), dest(source.size(), 2);
    for (auto _ : state) {
        std::memcpy(dest.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
