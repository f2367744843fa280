// A 200-cell-wide segment rendered down a 4096 x 4096 layer on every core,
// with grain, through a tool whose paint procedure lays a colour by the
// coverage, next to a memcpy of the cell bytes the segment touches (the
// memory bound of the traversal). Also one core, for the scaling.
#include <benchmark/benchmark.h>
#include "MemcpyBench.h"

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
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "tools/CToolBase.h"

namespace {

// Times CToolBase::RenderSegment on one straight segment down the middle of a layer, with the
// processor count as the only difference between the two painting runs. The application object is
// made once and shared, while each call builds its own layer and tool and sets the global
// processor count before it renders. All three benchmarks report against the same byte count, so
// their rates compare directly.
constexpr int32_t kSide = 4096;
constexpr int32_t kWidth = 200;
constexpr int64_t kTouchedBytes = int64_t(kSide) * kWidth * int64_t(sizeof(CPaintCell));

class CBenchTool : public CToolBase {
public:
    // InitializeTool runs in this constructor's body, where any virtual call it makes already
    // reaches the overrides below.
    CBenchTool() : CToolBase(4911) { InitializeTool(); }
    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return kWidth; }
    float SizeHighLimit() override { return kWidth; }
    int SetLocalToolProperty(int, float) override { return kErrNone; }
    float GetLocalToolProperty(int) override { return 0; }
    float ToolAdvance(float) override { return 1.0f; }
    void PutToSurface(CPaintCell& cell, int paper, const gCRPoint&, float, uint32_t coverage) override
    {
        // A coverage of 256 scales to 255 and 128 to 127. The paper's low byte is ORed into the
        // colour's lowest byte, 0x80, so paper 0x13 gives 0x93 and that byte never drops below
        // 0x80.
        CPixel px = cell.Colour();
        px.AlphaBlend255(coverage * 255 >> 8, CPixel(0xFF204080u | uint32_t(paper & 0xFF)));
        cell.m_nColour = px.m_nValue;
    }
};

struct SLayer {
    SLayer() : m_Cells(kSide, kSide), m_Paper(256, 256)
    {
        m_pCellNav = std::make_unique<CPaintCellNav>(&m_Cells, nullptr);
        m_pPaperNav = std::make_unique<CImNav8>(&m_Paper);
        // The sum wraps to a byte, so x = 10, y = 0 stores 310 - 256 = 54.
        for (int32_t y = 0; y < 256; ++y)
            for (int32_t x = 0; x < 256; ++x)
                m_pPaperNav->Row(y)[x] = uint8_t(x * 31 + y * 17);
        m_Navs.m_pCellNav = m_pCellNav.get();
        m_Navs.m_pPaperNav = m_pPaperNav.get();
        m_Navs.m_nPaperDepth = 300;
        m_Navs.m_nPaperScaleStep = 50000;
    }
    // m_Navs holds plain pointers to the two navs, which are themselves built on the images, so
    // the images are declared first and destroyed last.
    CPaintCellMap m_Cells;
    CImage8 m_Paper;
    std::unique_ptr<CPaintCellNav> m_pCellNav;
    std::unique_ptr<CImNav8> m_pPaperNav;
    CLayerNavs m_Navs;
};

struct SApp {
    SApp()
    {
        // The backend is selected before the application object is constructed.
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
        CToolBase::CreateGaussLut();
    }
    std::unique_ptr<CHFMApp> m_pApp;
};

void RenderSegment(benchmark::State& state, int32_t nProcessors)
{
    static SApp s_App;
    // Set on every call, after the static application exists, so the value of an earlier run does
    // not carry over.
    CAppBase::m_nProcessorCount = nProcessors;
    SLayer layer;
    CBenchTool tool;
    const float x0 = kSide / 2 - kWidth / 2, x1 = kSide / 2 + kWidth / 2;
    const auto render = [&] {
        // The edges and end point are set afresh for each pass, so every pass starts from the same
        // segment: x from 1948 to 2148, y from 0 to 4096.
        tool.m_aStartEdge[0] = {x1, 0};
        tool.m_aStartEdge[1] = {x0, 0};
        tool.m_aEndEdge[0] = {x1, float(kSide)};
        tool.m_aEndEdge[1] = {x0, float(kSide)};
        tool.m_ptSegEnd.x = kSide / 2;
        tool.m_ptSegEnd.y = kSide;
        gCRect rect;
        return tool.RenderSegment(&layer.m_Navs, rect);
    };
    // Once before timing, so that the tiles exist: the cost of painting, not of making tiles.
    render();
    for (auto _ : state)
        benchmark::DoNotOptimize(render());
    state.SetBytesProcessed(state.iterations() * kTouchedBytes);
}

void BM_RenderSegmentAllCores(benchmark::State& state)
{
    // hardware_concurrency may return 0 when the count is unknown, and then one processor is used.
    RenderSegment(state, int32_t(std::max(1u, std::thread::hardware_concurrency())));
}
BENCHMARK(BM_RenderSegmentAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderSegmentOneCore(benchmark::State& state) { RenderSegment(state, 1); }
BENCHMARK(BM_RenderSegmentOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyTouchedCells(benchmark::State& state) { benchlimit::MemcpyBytes(state, kTouchedBytes); }
BENCHMARK(BM_MemcpyTouchedCells)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
