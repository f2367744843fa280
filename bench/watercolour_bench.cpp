// The watercolour brush. Strokes: along the shared path over wet stripes at
// diameters of 20, 100 and 400 pixels (or its largest, when smaller), each
// named by the diameter it changes across the stripes, on
// one core and on all, beside libmypaint's default brush on one core at the
// same diameters (when its development package is installed). Dabs: one
// dab at 10, 78 and 120 pixels over wet paint, dabs per second, beside one
// Gaussian blur of an 80 x 80 map of 16-bit values (the dab's workspace) and
// a memcpy of the cells under the dab.
#include "BrushStrokeBench.h"
#include "MemcpyBench.h"
#include "brushes/CWaterColour.h"
#include "raster/CBlur.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include <algorithm>
#include <vector>

namespace {

using namespace brushbench;

float SizeFor(float diameter) { return std::clamp((diameter - 3.0f) / 117.0f, 0.0f, 1.0f); }

// One dab of the diameter over a small wet layer, moving along a row.
struct SDabBench : CWaterColour {
    SDabBench(float diameter) : layer(512, 512), nav(&layer.m_Cells, nullptr)
    {
        StartApp();
        nav.Fill(CPaintCell{0xFF1030C0u, 300, 0x41, 0x20});
        navs.m_pLayer = &layer;
        navs.m_pCellNav = &nav;
        SetToolSize(SizeFor(diameter));
        m_ptSegStart = m_ptSegEnd = CStrokePoint{256, 256, 1.0f};
        CalcInputEffectsBeforeStrokeSegment();
        LoadToolHead();
    }
    void Once(int64_t i)
    {
        m_nSegmentIndex = int32_t(i & 63);
        m_ptSegStart = m_ptSegEnd;
        m_ptSegEnd = CStrokePoint{float(128 + (i & 255)), 256, 1.0f};
        gCRect rect{};
        Dab(&navs, rect);
    }
    CLayer layer;
    CPaintCellNav nav;
    CLayerNavs navs;
};

void WaterColourDab(benchmark::State& state)
{
    SDabBench brush(float(state.range(0)));
    int64_t i = 0;
    for (auto _ : state)
        brush.Once(i++);
    state.counters["dabs"] = benchmark::Counter(double(i), benchmark::Counter::kIsRate);
}
BENCHMARK(WaterColourDab)->Arg(10)->Arg(78)->Arg(120)->Unit(benchmark::kMicrosecond)->UseRealTime();

void GaussianBlur80(benchmark::State& state)
{
    StartApp();
    CImage16 map(80, 80);
    CImNav16 nav(&map);
    int64_t i = 0;
    for (auto _ : state) {
        nav.Fill(0);
        nav.Row(40)[40] = 65535;
        benchmark::DoNotOptimize(CBlur::GaussianBlur(nav, 6.0f));
        ++i;
    }
    state.counters["blurs"] = benchmark::Counter(double(i), benchmark::Counter::kIsRate);
}
BENCHMARK(GaussianBlur80)->Unit(benchmark::kMicrosecond)->UseRealTime();

void MemcpyDabCells(benchmark::State& state)
{
    const int64_t n = (state.range(0) + 2) * (state.range(0) + 2);
    benchlimit::MemcpyBytes(state, n * int64_t(sizeof(CPaintCell)));
}
BENCHMARK(MemcpyDabCells)->Arg(10)->Arg(78)->Arg(120)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    using namespace brushbench;
    Begin(argc, argv);
    std::set<int> diameters;
    RegisterTool(
        "WaterColour", [](CStrokeBench&) { return std::make_unique<CWaterColour>(); }, PaintWetBand, {20, 100, 400},
        diameters, ESizing::kOverPrepared);
    RegisterPeers(diameters, false);
    return RunBenchmarks(argc, argv);
}
