// The fill tool's flood over a 4096 x 4096 region of one colour (the whole
// layer, painted), next to a plain scanline flood fill of the same cells held
// flat in memory (exact colour match, 16-bit coverage out), and a memcpy of
// the layer's cell bytes.
#include <benchmark/benchmark.h>
#include "MemcpyBench.h"

#include <cstring>
#include <memory>
#include <vector>

#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPaintCellTile.h"
#include "tools/CFillTool.h"

namespace {

// Floods a uniform layer from its centre, once through the fill tool and once through PlainFlood
// on flat arrays. Both leave coverage behind, in the layer's transit tiles or in the out array,
// and it has to be cleared before the next run, which happens with the timer paused. The
// benchmarks report the same number of cell bytes per run, so their rates compare directly with
// the memcpy.
constexpr int32_t kSide = 4096;
constexpr int64_t kCells = int64_t(kSide) * kSide;
constexpr uint32_t kColour = 0xFF336699u;

// Use in place and keep the member order: nav is built from the address of map, so map must come
// first, and navs points at nav, so a copy would still refer to the original.
struct SLayer {
    SLayer() : map(kSide, kSide), nav(&map, nullptr)
    {
        const CPaintCell cell{kColour, 0, 0, 0};
        nav.Fill(cell);
        navs.m_pCellNav = &nav;
    }
    CPaintCellMap map;
    CPaintCellNav nav;
    CLayerNavs navs;
};

void BM_FillToolFlood(benchmark::State& state)
{
    SLayer layer;
    CFillTool tool;
    tool.m_fActiveLayerOnly = 1;
    tool.m_fSoftEdges = 0;
    // The benchmark's argument, 0 or 1, is the tool's gap size.
    tool.m_nGapSize = int32_t(state.range(0));
    tool.m_ptCurrent.x = tool.m_ptCurrent.y = kSide / 2;
    for (auto _ : state) {
        gCRect rect{};
        benchmark::DoNotOptimize(tool.StrokeMain(&layer.navs, rect));
        state.PauseTiming();
        // Removes the last flood's coverage outside the measured time, so that each run starts on
        // an unfilled layer.
        layer.map.ZeroTransit();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kCells * int64_t(sizeof(CPaintCell)));
}
// Rates use wall-clock time, which also covers work done on threads other than the calling one.
BENCHMARK(BM_FillToolFlood)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the transit tiles made once and cleared between floods: the
// flood's own work without the allocation of its coverage.
void BM_FillToolFloodWarm(benchmark::State& state)
{
    SLayer layer;
    CFillTool tool;
    tool.m_fActiveLayerOnly = 1;
    tool.m_fSoftEdges = 0;
    tool.m_nGapSize = int32_t(state.range(0));
    tool.m_ptCurrent.x = tool.m_ptCurrent.y = kSide / 2;
    const auto clear = [&] {
        // Zeroes the values in place instead of calling ZeroTransit, so the tiles survive for the
        // next flood. Slots without a tile are skipped.
        for (int32_t slot = 0; slot < layer.map.SlotCount(); ++slot)
            if (CTransitTile* tile = layer.map.GetTransitTile(slot, 1))
                std::memset(tile->Values(), 0, size_t(CPaintCellMap::kTileCells) * sizeof(uint16_t));
    };
    for (auto _ : state) {
        gCRect rect{};
        benchmark::DoNotOptimize(tool.StrokeMain(&layer.navs, rect));
        state.PauseTiming();
        clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kCells * int64_t(sizeof(CPaintCell)));
}
BENCHMARK(BM_FillToolFloodWarm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The textbook scanline flood with an explicit stack: the peer.
void PlainFlood(const CPaintCell* cells, uint16_t* out, int32_t seedX, int32_t seedY)
{
    const uint32_t seed = cells[int64_t(seedY) * kSide + seedX].m_nColour;
    std::vector<std::pair<int32_t, int32_t>> stack{{seedX, seedY}};
    const auto open = [&](int32_t x, int32_t y) {
        const int64_t i = int64_t(y) * kSide + x;
        return out[i] == 0 && cells[i].m_nColour == seed;
    };
    while (!stack.empty()) {
        // auto copies the pair, which is needed because pop_back destroys the element.
        auto [x, y] = stack.back();
        stack.pop_back();
        // A queued cell may have been filled since it was pushed, through a span reached from
        // another row.
        if (!open(x, y))
            continue;
        int32_t l = x, r = x;
        // The edge test comes first, so open never reads outside the row.
        while (l > 0 && open(l - 1, y))
            --l;
        while (r < kSide - 1 && open(r + 1, y))
            ++r;
        // l and r are both inclusive, hence the + 1 for the end pointer.
        std::fill(out + int64_t(y) * kSide + l, out + int64_t(y) * kSide + r + 1, uint16_t(65535));
        for (const int32_t row : {y - 1, y + 1}) {
            if (row < 0 || row >= kSide)
                continue;
            bool run = false;
            for (int32_t cx = l; cx <= r; ++cx) {
                const bool o = open(cx, row);
                // Queues the first cell of each open run: cells open, open, blocked, open push two
                // seeds, at the first and the fourth. On the uniform layer row 2048 fills whole
                // and pushes (0, 2047) and (0, 2049); after that each span adds at most one new
                // row.
                if (o && !run)
                    stack.push_back({cx, row});
                run = o;
            }
        }
    }
}

void BM_PlainScanlineFlood(benchmark::State& state)
{
    std::vector<CPaintCell> cells(static_cast<size_t>(kCells), CPaintCell{kColour, 0, 0, 0});
    std::vector<uint16_t> out(static_cast<size_t>(kCells));
    for (auto _ : state) {
        PlainFlood(cells.data(), out.data(), kSide / 2, kSide / 2);
        benchmark::DoNotOptimize(out.data());
        state.PauseTiming();
        // Without this the second run would find its seed marked and return immediately.
        std::memset(out.data(), 0, out.size() * sizeof(uint16_t));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kCells * int64_t(sizeof(CPaintCell)));
}
BENCHMARK(BM_PlainScanlineFlood)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyCells(benchmark::State& state) { benchlimit::MemcpyBytes(state, kCells * int64_t(sizeof(CPaintCell))); }
BENCHMARK(BM_MemcpyCells)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
