// One step of the fluid-flow solver on a 1025 x 1025 grid (the grid of a
// 4096 x 4096 layer) while a stroke stirs it, on every core and on one,
// next to a memcpy of ten sweeps of the grid's 8-byte nodes: a step is a
// flow pass, six pressure half-sweeps and the projection with advection,
// about ten passes over the nodes. The goal is a step within the pane's
// 26 ms. No library solves this flow to set beside it.
//
// The warp pane beside it: a dab of 250 pixels on a 2048 x 2048 vector
// map, and the re-sampling of a 200 x 200 preview area of a painted layer
// through a swirled map, next to pixman's bilinear transform of a 200 x 200
// image and a memcpy of the preview's cells. The goal: the re-sampling at
// least as fast as pixman's, and a dab well within the 31 ms between dabs
// of a stylus held still.
#include <benchmark/benchmark.h>
#include "MemcpyBench.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <pixman.h>
#include <thread>
#include <vector>

#include "app/CHFMApp.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellNav.h"
#include "filters/CNavierStokesDlg.h"
#include "filters/CWarpDlg.h"
#include "framework/CAppBase.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

constexpr int32_t kNodes = 1025;
constexpr int64_t kSweepBytes = int64_t(kNodes) * kNodes * 8 * 10;

struct SApp {
    SApp()
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
    }
    std::unique_ptr<CHFMApp> m_pApp;
};

void FluidSteps(benchmark::State& state, int32_t nProcessors)
{
    static SApp s_App;
    CAppBase::m_nProcessorCount = nProcessors;
    CAppBase::m_fMultiThreadEnabled = nProcessors > 1;
    CNavierStokesDlg solver;
    if (solver.SetSize(gCPoint{kNodes, kNodes}, 0) != kErrNone) {
        state.SkipWithError("no memory for the grids");
        return;
    }
    float x = 400;
    for (auto _ : state) {
        x = x + 13 > 3600 ? 400 : x + 13;
        solver.AddDab(gCRPoint{x, 2048}, gCRPoint{13, 2}, 120);
        solver.ProcessIteration(0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kSweepBytes);
}

void BM_FluidStepAllCores(benchmark::State& state)
{
    FluidSteps(state, int32_t(std::max(1u, std::thread::hardware_concurrency())));
}
BENCHMARK(BM_FluidStepAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FluidStepOneCore(benchmark::State& state) { FluidSteps(state, 1); }
BENCHMARK(BM_FluidStepOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyTenGridSweeps(benchmark::State& state) { benchlimit::MemcpyBytes(state, kSweepBytes); }
BENCHMARK(BM_MemcpyTenGridSweeps)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int32_t kWarpSide = 2048, kPreviewSide = 200;
constexpr int64_t kPreviewCellBytes = int64_t(kPreviewSide) * kPreviewSide * 8;

void UseProcessors(int32_t nProcessors)
{
    CAppBase::m_nProcessorCount = nProcessors;
    CAppBase::m_fMultiThreadEnabled = nProcessors > 1;
}

int32_t AllCores()
{
    return int32_t(std::max(1u, std::thread::hardware_concurrency()));
}

void BM_WarpPaneDab250(benchmark::State& state)
{
    static SApp s_App;
    UseProcessors(AllCores());
    CWarpDlg pane;
    if (pane.SetSize(gCPoint{kWarpSide, kWarpSide}) != kErrNone) {
        state.SkipWithError("no memory for the map");
        return;
    }
    pane.HandleControlValueChange(CWarpDlg::kSwirlSlider, 0.8f);
    float x = 200;
    for (auto _ : state) {
        x = x + 7 > kWarpSide - 200 ? 200 : x + 7;
        benchmark::DoNotOptimize(pane.AddDab(gCRPoint{x, kWarpSide / 2}, gCRPoint{7, 1}, 125, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WarpPaneDab250)->Unit(benchmark::kMillisecond)->UseRealTime();

// A painted layer and a swirled map over a preview area in its middle.
struct SWarpPreview {
    CWarpDlg pane;
    CLayer source, destination;
    gCRect area{400, 400, 400 + kPreviewSide, 400 + kPreviewSide};
    bool ready = false;

    SWarpPreview()
    {
        if (source.SetSize(1024, 1024) != kErrNone || destination.SetSize(1024, 1024) != kErrNone ||
            pane.SetSize(gCPoint{1024, 1024}) != kErrNone)
            return;
        CPaintCellNav nav(&source.m_Cells, nullptr);
        for (int32_t y = 0; y < 1024; ++y)
            for (int32_t x = 0; x < 1024; ++x) {
                const CPaintCell cell{0xFF000000u | (uint32_t(x * 37 + y * 11) & 0xFFFFFFu), uint16_t(x ^ y), 0, 0};
                nav.SetRandomCell(x, y, &cell);
            }
        pane.HandleControlValueChange(CWarpDlg::kSwirlSlider, 1.0f);
        for (int i = 0; i < 10; ++i)
            (void)pane.AddDab(gCRPoint{500, 500}, gCRPoint{}, 125, 0);
        ready = true;
    }
};

void BM_WarpPanePreviewResample(benchmark::State& state)
{
    static SApp s_App;
    UseProcessors(AllCores());
    static SWarpPreview preview;
    if (!preview.ready) {
        state.SkipWithError("no memory for the layers");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(preview.pane.DoAdjustment(&preview.destination, &preview.source, preview.area, 1));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPreviewCellBytes);
}
BENCHMARK(BM_WarpPanePreviewResample)->Unit(benchmark::kMillisecond)->UseRealTime();

// pixman's bilinear transform of a 200 x 200 area turned a little, the peer
// of the preview's re-sampling.
void BM_PixmanBilinearPreview(benchmark::State& state)
{
    std::vector<uint32_t> from(size_t(1024) * 1024), to(size_t(kPreviewSide) * kPreviewSide);
    for (size_t i = 0; i < from.size(); ++i)
        from[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1024, 1024, from.data(), 1024 * 4);
    pixman_image_t* dest =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kPreviewSide, kPreviewSide, to.data(), kPreviewSide * 4);
    const double a = 0.05, c = std::cos(a), s = std::sin(a);
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(c);
    t.matrix[0][1] = pixman_double_to_fixed(-s);
    t.matrix[0][2] = pixman_double_to_fixed(400);
    t.matrix[1][0] = pixman_double_to_fixed(s);
    t.matrix[1][1] = pixman_double_to_fixed(c);
    t.matrix[1][2] = pixman_double_to_fixed(400);
    pixman_image_set_transform(source, &t);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, dest, 0, 0, 0, 0, 0, 0, kPreviewSide, kPreviewSide);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(source);
    pixman_image_unref(dest);
    state.SetBytesProcessed(state.iterations() * int64_t(kPreviewSide) * kPreviewSide * 4);
}
BENCHMARK(BM_PixmanBilinearPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyPreviewCells(benchmark::State& state) { benchlimit::MemcpyBytes(state, kPreviewCellBytes); }
BENCHMARK(BM_MemcpyPreviewCells)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
