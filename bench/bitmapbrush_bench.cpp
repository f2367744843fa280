// The custom bitmap brush: dabs of 150 pixels a second in each mode (transit,
// pick-up, erase) on one core and on all, over a striped wet surface; beside
// them a memcpy of the dab's cells and libmypaint's default brush drawing
// dabs of the same diameter on a surface of the same side (when its
// development package is installed; the benchmark alone links it). Last, the
// pen-up repaint of a tapered stroke of 2,000 dabs. Times are wall times; the
// CPU column is the whole process's, workers included.
#include "BrushStrokeBench.h"
#include "cells/CPaintCellTile.h"
#include "stickers/CBitmapBrush.h"
#include <cstring>
#include <vector>

namespace {

using namespace brushbench;

constexpr int32_t kSurface = 1024;
constexpr float kDiameter = 150;
constexpr int kDabsPerPass = 64;

// A layer over the whole surface with stripes of wet paint, and its navigators.
struct SSurface {
    SSurface() : layer(kSurface, kSurface), nav(&layer.m_Cells, nullptr)
    {
        CPaintCellMap& map = layer.m_Cells;
        constexpr int32_t kEdge = CPaintCellMap::kTileSide - 1;
        for (int32_t y = 0; y < kSurface; ++y)
            for (int32_t x = 0; x < kSurface; ++x) {
                auto* pTile = map.GetTile(map.SlotOf(x, y), 0);
                if (CPaintCell* pCells = pTile ? pTile->Cells() : nullptr)
                    pCells[(y & kEdge) * CPaintCellMap::kTileSide + (x & kEdge)] =
                        CPaintCell{DarkStripeAt(x, y) ? 0xFF803020u : 0xFFE0D0A0u, 400, 0x41, 10};
            }
        navs.m_pLayer = &layer;
        navs.m_pCellNav = &nav;
    }
    CLayer layer;
    CPaintCellNav nav;
    CLayerNavs navs;
};

// The dab centres: along rows across the surface, 13.7 pixels apart.
gCRPoint DabAt(int i)
{
    constexpr int kPerRow = 60;
    return {120.0f + float(i % kPerRow) * 13.7f, 120.0f + float((i / kPerRow) % 6) * 150.0f};
}

void Dabs(benchmark::State& state, CBitmapBrush::EMode mode, int32_t cores)
{
    StartApp();
    SSurface surface;
    CBitmapBrush brush;
    brush.m_rSize = 1.0f;
    brush.m_Settings.rStrength = 1.0f;
    brush.m_Settings.fNoPickup = mode == CBitmapBrush::kTransit;
    brush.m_Settings.fErase = mode == CBitmapBrush::kErase;
    UseCores(cores);
    int64_t dabs = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDabsPerPass; ++i, ++dabs) {
            const gCRPoint p = DabAt(int(dabs));
            brush.m_nSegmentIndex = int32_t(dabs % 1000);
            brush.m_ptSegStart = brush.m_ptSegEnd = CToolBase::CStrokePoint{p.x, p.y, 1.0f};
            brush.CalcInputEffectsBeforeStrokeSegment();
            gCRect rect{};
            brush.StrokeMain(&surface.navs, rect, 0, 1);
        }
        if (mode == CBitmapBrush::kTransit)
            surface.layer.m_Cells.ZeroTransit();
    }
    state.counters["dabs"] = benchmark::Counter(double(dabs), benchmark::Counter::kIsRate);
    state.counters["pixel_size"] = brush.m_rLastPixelSize;
}

// The bytes of the cells under one dab, copied.
void MemcpyDab(benchmark::State& state)
{
    const size_t bytes = size_t(kDiameter) * size_t(kDiameter) * sizeof(CPaintCell);
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    int64_t dabs = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDabsPerPass; ++i, ++dabs) {
            std::memcpy(to.data(), from.data(), bytes);
            from[size_t(i)] = to[bytes - 1 - size_t(i)];
            benchmark::DoNotOptimize(to.data());
        }
    }
    state.counters["dabs"] = benchmark::Counter(double(dabs), benchmark::Counter::kIsRate);
}

#ifdef PICTOVA_HAVE_MYPAINT
void PeerDabs(benchmark::State& state)
{
    const CPeerMyPaint peer(kDiameter, kSurface);
    MyPaintSurface* s = peer.Surface();
    int64_t dabs = 0;
    for (auto _ : state) {
        mypaint_surface_begin_atomic(s);
        for (int i = 0; i < kDabsPerPass; ++i, ++dabs) {
            const gCRPoint p = DabAt(int(dabs));
            mypaint_surface_draw_dab(s, p.x, p.y, kDiameter / 2, 0.8f, 0.2f, 0.1f, 1, 0.8f, 1, 1, 0, 0, 0);
        }
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(s, &roi);
    }
    state.counters["dabs"] = benchmark::Counter(double(dabs), benchmark::Counter::kIsRate);
}
#endif

// A tapered stroke of 2,000 dabs repainted at pen-up, as the layer's
// transit coverage: the recorded points along rows of the surface.
void Repaint(benchmark::State& state, float diameter, int32_t cores)
{
    StartApp();
    SSurface surface;
    UseCores(cores);
    int64_t dabs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CBitmapBrush brush;
        brush.m_rSize = (diameter - 1) / 149;
        brush.m_Settings.rTaperLength = 0.2f;
        const float advance = brush.ToolAdvance(diameter);
        brush.m_aPoints.SetSize(2000);
        for (int i = 0; i < 2000; ++i) {
            const int row = i / 100, along = row % 2 ? 99 - i % 100 : i % 100;
            CBitmapBrush::SSmoothPoint& p = brush.m_aPoints[i];
            p.x = 60 + float(along) * advance;
            p.y = 60 + float(row) * 45;
            p.dirX = row % 2 ? -1.0f : 1.0f;
        }
        // The live stroke's first dab: the repaint takes the live dabs off
        // the transit coverage and paints the stroke again.
        surface.layer.m_Cells.ZeroTransit();
        brush.m_ptSegStart = brush.m_ptSegEnd = CToolBase::CStrokePoint{60, 60, 1.0f};
        brush.CalcInputEffectsBeforeStrokeSegment();
        gCRect rect{};
        brush.m_fStopRecording = 1;
        brush.StrokeMain(&surface.navs, rect, 0, 0);
        brush.m_fStopRecording = 0;
        state.ResumeTiming();
        brush.ToolUpStrokeCompleted(nullptr, &surface.navs);
        dabs += 2000;
    }
    state.counters["dabs"] = benchmark::Counter(double(dabs), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::pair<const char*, CBitmapBrush::EMode> modes[] = {
        {"Transit", CBitmapBrush::kTransit}, {"PickUp", CBitmapBrush::kPickup}, {"Erase", CBitmapBrush::kErase}};
    for (const auto& [name, mode] : modes)
        for (const int32_t cores : {1, AllCores()}) {
            const std::string row = std::string("BitmapDab/") + name + "/d:150/cores:" + std::to_string(cores);
            benchmark::RegisterBenchmark(row.c_str(), [mode = mode, cores](benchmark::State& state) {
                Dabs(state, mode, cores);
            })->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
        }
    benchmark::RegisterBenchmark("MemcpyDabCells/d:150", MemcpyDab)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
#ifdef PICTOVA_HAVE_MYPAINT
    benchmark::RegisterBenchmark("PeerMyPaintDab/d:150", PeerDabs)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
#endif
    for (const float d : {40.0f, 150.0f})
        for (const int32_t cores : {1, AllCores()}) {
            const std::string row = "Repaint2000/d:" + std::to_string(int(d)) + "/cores:" + std::to_string(cores);
            benchmark::RegisterBenchmark(row.c_str(), [d, cores](benchmark::State& state) {
                Repaint(state, d, cores);
            })->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(2);
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
