// Flattening twenty 4096 x 4096 paint layers into one (the merge, on one
// thread and in bands on all cores), next to a banded full render of the same
// stack on all cores and a bare memory pass on all cores that reads every
// cell of the stack and writes one cell per pixel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "canvas/CLayerManager.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPaintCellTile.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"
#include "PaintStack.h"

namespace {

constexpr int32_t kSide = 4096;
constexpr int32_t kLayers = 20;

struct SStack {
    CLayerManager manager;
    CThreadPool pool{int(std::thread::hardware_concurrency())};

    SStack()
    {
        FillPaintStack(manager, kSide, kLayers, true);
    }
};

SStack& Stack()
{
    static SStack stack;
    return stack;
}

int32_t Processors()
{
    return std::max(1, int32_t(std::thread::hardware_concurrency()));
}

// J = min(2P + 1, 16) bands of max(8, rows / (J - 1) + 1) rows, one thread each.
template <class F>
void OnBands(F fn)
{
    const int32_t jobs = std::min(2 * Processors() + 1, 16);
    const int32_t rows = std::max(8, kSide / (jobs - 1) + 1);
    std::vector<std::thread> workers;
    for (int32_t j = 0; j * rows < kSide; ++j)
        workers.emplace_back([&fn, j, rows] {
            std::vector<CPixel> row(kSide);
            for (int32_t y = j * rows; y < std::min(kSide, (j + 1) * rows); ++y)
                fn(j, y, row.data());
        });
    for (std::thread& worker : workers)
        worker.join();
}

// range(0): the processor count the merge may use.
void Flatten(benchmark::State& state)
{
    SStack& stack = Stack();
    const std::vector<CLayerBase*> list = stack.manager.EntryList();
    const int32_t processors = CAppBase::m_nProcessorCount;
    CAppBase::m_nProcessorCount = int32_t(state.range(0));
    for (auto _ : state) {
        auto dest = std::make_unique<CLayer>(kSide, kSide);
        benchmark::DoNotOptimize(dest->Merge(list, 0, kLayers - 1, nullptr, CLayer::MergeGamma(), &stack.pool));
        state.PauseTiming();
        dest.reset();
        state.ResumeTiming();
    }
    CAppBase::m_nProcessorCount = processors;
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * (kLayers * 8 + 8));
}

void BandedRender(benchmark::State& state)
{
    SStack& stack = Stack();
    const CPixel::CGammaTable& gamma = CLayer::MergeGamma();
    for (auto _ : state)
        OnBands([&](int32_t job, int32_t y, CPixel* pRow) {
            std::fill_n(pRow, kSide, CPixel(0));
            stack.manager.CompositeRow(job, 0, kSide, y, pRow, gamma, 2);
            benchmark::DoNotOptimize(pRow);
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * (kLayers * 8 + 4));
}

// Every cell of every layer read and folded into one cell per pixel, written
// out as the flattened layer's cells are.
void MemoryPass(benchmark::State& state)
{
    SStack& stack = Stack();
    constexpr int32_t kTile = CPaintCellMap::kTileSide;
    std::vector<CPaintCell> out(size_t(kSide) * kSide);
    for (auto _ : state)
        OnBands([&](int32_t, int32_t y, CPixel*) {
            CPaintCell* pOut = out.data() + size_t(y) * kSide;
            std::fill_n(pOut, kSide, CPaintCell{});
            for (int32_t n = 0; n < kLayers; ++n) {
                CPaintCellMap& map = *static_cast<CLayer&>(*stack.manager.Layer(n)).CellMap();
                for (int32_t x = 0; x < kSide; x += kTile) {
                    const CPaintCell* pCells = map.PeekTile(map.SlotOf(x, y))->Cells() + (y % kTile) * kTile;
                    for (int32_t i = 0; i < kTile; ++i) {
                        pOut[x + i].m_nColour ^= pCells[i].m_nColour;
                        pOut[x + i].m_nHeight = std::max(pOut[x + i].m_nHeight, pCells[i].m_nHeight);
                    }
                }
            }
            benchmark::DoNotOptimize(pOut);
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * (kLayers * 8 + 8));
}

BENCHMARK(Flatten)->Arg(1)->Arg(int64_t(std::thread::hardware_concurrency()))->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(2);
BENCHMARK(BandedRender)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MemoryPass)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
