// Layer effects on one core: a 4096 x 4096 layer of round blots composited
// row by row with its six effects, with its drop shadow alone and without
// effects (the plain path), beside a memcpy of the destination's bytes and
// pixman drawing the same drop shadow as a solid through an a8 mask under
// the layer. Then the maps of a 2000 x 2000 layer at radius 5, 50 and 300:
// the blurred glow and the distance-banded stroke, beside OpenCV's 16-bit
// Gaussian blur (sigma = radius / 1.8) and its exact distance transform when
// OpenCV is installed (libopencv-dev).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "MemcpyBench.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "richlayers/CLayerEffectManager.h"

#ifdef PICTOVA_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using Manager = CLayerEffectManager;

// Measures effect drawing on two paintings that are built on first use and then kept for the life
// of the process: Big for compositing and for pixman's input, Small for the maps. Which effects
// are visible, and at what radius, stays in a painting from one benchmark to the next, so the code
// that uses a painting calls Show before its timed loop. CompositeLayer and Map hold the shared
// loops, and thin BM_ functions choose the kinds. The OpenCV peers touch neither painting and draw
// their blots through Coverage.
constexpr int32_t kSide = 4096;
constexpr int32_t kMapSide = 2000;

// Blots of radius 150 every 400 pixels (about 44 % of the layer painted),
// with a soft edge of two pixels.
void PaintBlots(CLayer& layer, int32_t side)
{
    CPaintCellNav nav(&layer.m_Cells, nullptr);
    for (int32_t y = 0; y < side; ++y) {
        nav.StartAt(0, y);
        for (int32_t x = 0; x < side; ++x) {
            // Blot centres lie at 200, 600, 1000 and so on; dx and dy run from -200 to 199 within
            // a 400-pixel square.
            const double dx = x % 400 - 200.0, dy = y % 400 - 200.0;
            const double d = 150.0 - std::sqrt(dx * dx + dy * dy);
            // d is the depth inside the rim. A pixel exactly on the rim has d = 0 and gets alpha
            // 127; one pixel further in gives 255, one further out 0.
            const uint32_t a = d >= 1 ? 255 : d <= -1 ? 0 : uint32_t((d + 1) * 127.5);
            // The mask keeps the growing red part out of the alpha byte: from x = 3200 on, 0x20 +
            // 8 * 0x1F already exceeds 255 and wraps.
            const CPaintCell cell{a << 24 | uint32_t((x / 400 * 0x1F0000 + y / 400 * 0x3F00 + 0x2080C0) & 0xFFFFFF),
                                  0, 0, 0};
            nav.SetNext(&cell);
        }
    }
}

struct SPainting {
    CCanvas canvas;
    CPixel::CGammaTable gamma;

    explicit SPainting(int32_t side)
    {
        // One core is wanted here, so the program's own threading is off before the canvas exists.
        CAppBase::m_fMultiThreadEnabled = 0;
        CLayerEffectManager::InstallLayer();
        CProjectInfo info;
        info.m_nWidth = side;
        info.m_nHeight = side;
        canvas.CreateProject(&info);
        gamma.SetGamma(1.7);
        PaintBlots(Layer(), side);
    }
    CLayer& Layer() { return dynamic_cast<CLayer&>(*canvas.LayerManager().Layer(0)); }
    // Both accessors cast to references, so a layer or effects object of another type throws
    // std::bad_cast instead of yielding null.
    Manager& Effects() { return dynamic_cast<Manager&>(*Layer().Effects()); }
    // Exactly the kinds asked for shown (maps made for those switched on).
    void Show(std::initializer_list<int32_t> kinds)
    {
        // Kinds missing from the list are switched off explicitly, because the painting still
        // holds what the previous benchmark showed.
        for (int32_t k = 0; k < Manager::kKinds; ++k)
            Effects().SetEffectVisible(k, std::find(kinds.begin(), kinds.end(), k) != kinds.end(), 0);
    }
};

SPainting& Big()
{
    // Google Benchmark may call a function several times while it settles the iteration count; the
    // static keeps the costly painting from being repeated.
    static SPainting painting(kSide);
    return painting;
}

void CompositeLayer(benchmark::State& state, std::initializer_list<int32_t> kinds)
{
    SPainting& p = Big();
    p.Show(kinds);
    std::vector<CPixel> row(kSide);
    for (auto _ : state)
        for (int32_t y = 0; y < kSide; ++y) {
            // Compositing blends into what the row holds, so it must be white again for each y.
            // This fill is part of the measured time. One row buffer serves the whole layer,
            // whereas pixman writes a full 64 MiB destination.
            std::fill(row.begin(), row.end(), CPixel(0xFFFFFFFF));
            p.Layer().CompositeColourPaintLayer(0, 0, kSide, y, row.data(), 1.0f, p.gamma, 2);
            benchmark::DoNotOptimize(row.data());
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

void BM_LayerWithSixEffects(benchmark::State& state)
{
    CompositeLayer(state, {0, 1, 2, 3, 4, 5});
}
void BM_LayerWithDropShadow(benchmark::State& state)
{
    CompositeLayer(state, {0});
}
void BM_LayerPlain(benchmark::State& state)
{
    // An empty list turns every kind off.
    CompositeLayer(state, {});
}
void BM_Memcpy(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, int64_t(kSide) * kSide * 4);
}

// pixman: black through the shadow's map as an a8 mask, then the layer's
// premultiplied colours, over white.
void BM_PixmanDropShadow(benchmark::State& state)
{
    SPainting& p = Big();
    // Must come before Map(0) is read below, since the shadow's map is made when the kind is
    // switched on.
    p.Show({0});
    std::vector<uint32_t> dest(size_t(kSide) * kSide, 0xFFFFFFFF), layer(size_t(kSide) * kSide);
    std::vector<uint8_t> mask(size_t(kSide) * kSide);
    std::vector<uint16_t> values(kSide);
    CPaintCellNav nav(&p.Layer().m_Cells, nullptr);
    for (int32_t y = 0; y < kSide; ++y) {
        p.Effects().Map(0)->ReadRow(y, 0, kSide - 1, values.data());
        nav.StartAt(0, y);
        for (int32_t x = 0; x < kSide; ++x) {
            mask[size_t(y) * kSide + size_t(x)] = uint8_t(values[size_t(x)]);
            // GetNext steps one cell per call, so it is called for every x; a null cell counts as
            // fully transparent.
            const CPaintCell* pCell = nav.GetNext();
            const uint32_t c = pCell ? pCell->m_nColour : 0, a = c >> 24;
            // Adding 127 rounds to nearest: v = 192 with a = 127 gives 24511 / 255 = 96, where
            // plain division would give 95. pixman's OVER expects colours premultiplied like this.
            const auto pre = [a](uint32_t v) { return (v * a + 127) / 255; };
            layer[size_t(y) * kSide + size_t(x)] =
                a << 24 | pre(c >> 16 & 0xFF) << 16 | pre(c >> 8 & 0xFF) << 8 | pre(c & 0xFF);
        }
    }
    nav.Unlock();
    pixman_image_t* pDest = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, dest.data(), kSide * 4);
    pixman_image_t* pLayer = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, layer.data(), kSide * 4);
    // The a8 mask has one byte per pixel, so its stride is kSide bytes. pixman wants strides that
    // are a multiple of four, which 4096 is.
    pixman_image_t* pMask = pixman_image_create_bits(PIXMAN_a8, kSide, kSide, reinterpret_cast<uint32_t*>(mask.data()),
                                                     kSide);
    const pixman_color_t black{0, 0, 0, 0xFFFF};
    pixman_image_t* pBlack = pixman_image_create_solid_fill(&black);
    for (auto _ : state) {
        // Shadow first, layer second: the other order would darken the blots with their own
        // shadow.
        pixman_image_composite32(PIXMAN_OP_OVER, pBlack, pMask, pDest, 0, 0, 0, 0, 0, 0, kSide, kSide);
        pixman_image_composite32(PIXMAN_OP_OVER, pLayer, nullptr, pDest, 0, 0, 0, 0, 0, 0, kSide, kSide);
        benchmark::ClobberMemory();
    }
    // The images only borrow the vectors' memory, so they are released while the vectors are still
    // alive.
    for (pixman_image_t* pImage : {pDest, pLayer, pMask, pBlack})
        pixman_image_unref(pImage);
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

SPainting& Small()
{
    // At 2000 pixels a side the layer holds exactly 5 x 5 whole blots.
    static SPainting painting(kMapSide);
    return painting;
}

// One map of the 2000 x 2000 layer recomputed whole.
void Map(benchmark::State& state, int32_t nKind)
{
    SPainting& p = Small();
    // The radius is changed while all kinds are off and the kind is shown afterwards, so this
    // setup, including the map made on showing, stays outside the timed loop.
    p.Show({});
    p.Effects().SetEffectRadius(nKind, int32_t(state.range(0)), 0);
    p.Show({nKind});
    for (auto _ : state) {
        // Built anew for each run, so that no run starts from a rectangle altered by the one
        // before.
        gCRect whole{-1, -1, -1, -1};
        benchmark::DoNotOptimize(p.Effects().UpdateLayerEffect(nKind, whole, nullptr));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMapSide * kMapSide);
}

void BM_MapGlow(benchmark::State& state)
{
    Map(state, Manager::kOuterGlow);
}
void BM_MapStroke(benchmark::State& state)
{
    Map(state, Manager::kStroke);
}

#ifdef PICTOVA_HAVE_OPENCV
cv::Mat Coverage(int type)
{
    // The type must be CV_16U or CV_8U, as at<> below has to match the element size. The blots are
    // the same discs with a hard edge: 149 pixels from the centre is inside, 150 is not.
    cv::Mat m(kMapSide, kMapSide, type);
    for (int y = 0; y < kMapSide; ++y)
        for (int x = 0; x < kMapSide; ++x) {
            const double dx = x % 400 - 200.0, dy = y % 400 - 200.0;
            const bool inside = dx * dx + dy * dy < 150.0 * 150.0;
            if (type == CV_16U)
                m.at<uint16_t>(y, x) = inside ? 65535 : 0;
            else
                m.at<uint8_t>(y, x) = inside ? 255 : 0;
        }
    return m;
}

void BM_OpenCVBlur16(benchmark::State& state)
{
    // Holds OpenCV to one thread, as the program's own maps are.
    cv::setNumThreads(1);
    const cv::Mat source = Coverage(CV_16U);
    cv::Mat blurred;
    const double sigma = double(state.range(0)) / 1.8;
    for (auto _ : state) {
        // A zero size lets OpenCV derive the kernel from sigma, about 2.8, 27.8 and 166.7 for
        // radii 5, 50 and 300. The constant border treats everything outside the layer as
        // unpainted.
        cv::GaussianBlur(source, blurred, cv::Size(0, 0), sigma, sigma, cv::BORDER_CONSTANT);
        benchmark::DoNotOptimize(blurred.data);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMapSide * kMapSide);
}

void BM_OpenCVDistance(benchmark::State& state)
{
    cv::setNumThreads(1);
    const cv::Mat source = Coverage(CV_8U);
    cv::Mat distance;
    for (auto _ : state) {
        // Gives each nonzero pixel its distance to the nearest zero one, so distances are measured
        // inside the blots. The input has to be 8-bit.
        cv::distanceTransform(source, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
        benchmark::DoNotOptimize(distance.data);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMapSide * kMapSide);
}
#endif

} // namespace

// At least two seconds per benchmark, as one pass over 16.7 million pixels is long and few would
// fit in the default time.
BENCHMARK(BM_LayerWithSixEffects)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LayerWithDropShadow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LayerPlain)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PixmanDropShadow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
// Arg is the radius that Map reads through state.range(0).
BENCHMARK(BM_MapGlow)->Arg(5)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapStroke)->Arg(5)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond);
#ifdef PICTOVA_HAVE_OPENCV
BENCHMARK(BM_OpenCVBlur16)->Arg(5)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond);
// Takes no radius, because the exact transform computes full distances whatever the stroke's
// width.
BENCHMARK(BM_OpenCVDistance)->Unit(benchmark::kMillisecond);
#endif
