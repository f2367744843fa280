// Warp dabs of radius 75 along a stroke over a painted 2048 x 2048 layer, on
// every core and on one, next to a memcpy of the cell bytes one dab covers
// (the memory bound of resampling them). The goal is under 4 ms a dab, so
// that the warp keeps up with continuous flow.
#include <benchmark/benchmark.h>
#include "MemcpyBench.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "app/CHFMApp.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/CWarpTool.h"

namespace {

constexpr int32_t kSide = 2048;
constexpr int32_t kDiameter = 150;
// 150 x 150 = 22,500 cells, the square around a dab. The warp and the memcpy both count these
// bytes, so their rates compare directly.
constexpr int64_t kDabBytes = int64_t(kDiameter) * kDiameter * int64_t(sizeof(CPaintCell));

struct SApp {
    SApp()
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
        CToolBase::CreateGaussLut();
    }
    std::unique_ptr<CHFMApp> m_pApp;
};

void WarpDabs(benchmark::State& state, int32_t nProcessors)
{
    // Built on the first call and kept, so later runs of either benchmark reuse the one app and
    // its Gauss table.
    static SApp s_App;
    // Static, so it outlasts the call: each run sets it anew, or the one-core benchmark would keep
    // the count of the other.
    CAppBase::m_nProcessorCount = nProcessors;
    CPaintCellMap cells(kSide, kSide);
    {
        // The block ends this nav before cellNav opens on the same map.
        CPaintCellNav nav(&cells, nullptr);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                // x = 1, y = 2 gives 37 + 22 = 59, colour 0xFF00003B, and 1 ^ 2 = 3 in the second
                // field.
                const CPaintCell cell{0xFF000000u | (uint32_t(x * 37 + y * 11) & 0xFFFFFFu), uint16_t(x ^ y), 4, 9};
                nav.SetRandomCell(x, y, &cell);
            }
    }
    CPaintCellNav cellNav(&cells, nullptr);
    CLayerNavs navs;
    navs.m_pCellNav = &cellNav;
    CWarpTool tool;
    tool.SetToolSize(1.0f);
    tool.m_rSwirl = 0.3f;
    tool.m_pSourceCells = std::make_unique<CPaintCellMap>();
    if (tool.m_pSourceCells->Copy(cells) != kErrNone || tool.m_tmVectorMap.SetSize(kSide, kSide) != kErrNone) {
        state.SkipWithError("no memory for the copy");
        return;
    }
    gCRect rect;
    (void)tool.StrokeStart(&navs, rect);
    float x = 200;
    for (auto _ : state) {
        tool.m_ptSegStart.x = x, tool.m_ptSegStart.y = kSide / 2;
        // Each segment starts where the last one ended and moves 3 pixels right. From 1847 the
        // next step would be 1850, past 1848, so x returns to 200; a radius of 75 thus stays 125
        // pixels or more from the sides.
        x = x + 3 > kSide - 200 ? 200 : x + 3;
        tool.m_ptSegEnd.x = x, tool.m_ptSegEnd.y = kSide / 2 + 1;
        benchmark::DoNotOptimize(tool.StrokeMain(&navs, rect));
    }
    state.SetBytesProcessed(state.iterations() * kDabBytes);
}

void BM_WarpDabAllCores(benchmark::State& state)
{
    // hardware_concurrency may return 0 when the count is unknown; max turns that into 1.
    WarpDabs(state, int32_t(std::max(1u, std::thread::hardware_concurrency())));
}
BENCHMARK(BM_WarpDabAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WarpDabOneCore(benchmark::State& state) { WarpDabs(state, 1); }
BENCHMARK(BM_WarpDabOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyDabCells(benchmark::State& state) { benchlimit::MemcpyBytes(state, kDabBytes); }
BENCHMARK(BM_MemcpyDabCells)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
