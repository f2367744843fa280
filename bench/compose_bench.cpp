// Compositing ten 4096 x 4096 paint layers, all in normal mode or all in
// multiply, on all cores, next to its limit: one pass on all cores over the
// same bytes, reading every cell of the ten layers and writing every pixel
// of the row.
#include <benchmark/benchmark.h>

#include <cstring>
#include <thread>
#include <vector>

#include "canvas/CLayerBlend.h"
#include "canvas/CLayerManager.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPaintCellTile.h"
#include "PaintStack.h"

namespace {

constexpr int32_t kSide = 4096;
constexpr int32_t kLayers = 10;

struct SScene {
    CLayerManager manager;
    CPixel::CGammaTable gamma;

    SScene()
    {
        gamma.SetGamma(2.2);
        FillPaintStack(manager, kSide, kLayers, false);
    }

    void SetMode(int32_t nMode)
    {
        for (int32_t n = 1; n < kLayers; ++n)
            manager.Layer(n)->m_nBlendMode = nMode;
    }
};

SScene& Scene()
{
    static SScene scene;
    return scene;
}

int32_t Threads() { return int32_t(std::thread::hardware_concurrency()); }

// Rows y = t, t + T, ... on thread t, each with its own render pipe.
template <class F>
void OnAllCores(F fn)
{
    std::vector<std::thread> workers;
    for (int32_t t = 0; t < Threads(); ++t)
        workers.emplace_back([&fn, t] {
            std::vector<CPixel> row(kSide);
            for (int32_t y = t; y < kSide; y += Threads())
                fn(t, y, row.data());
        });
    for (std::thread& worker : workers)
        worker.join();
}

void Composite(benchmark::State& state, int32_t nMode)
{
    SScene& scene = Scene();
    scene.SetMode(nMode);
    for (auto _ : state)
        OnAllCores([&](int32_t t, int32_t y, CPixel* pRow) {
            std::memset(pRow, 0xFF, kSide * sizeof(CPixel));
            scene.manager.CompositeRow(t, 0, kSide, y, pRow, scene.gamma, 2);
            benchmark::DoNotOptimize(pRow);
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * (kLayers * 8 + 4));
}

// Every cell's colour word of every layer read and folded into the row.
void MemoryPass(benchmark::State& state)
{
    SScene& scene = Scene();
    constexpr int32_t kTile = CPaintCellMap::kTileSide;
    for (auto _ : state)
        OnAllCores([&](int32_t, int32_t y, CPixel* pRow) {
            std::memset(pRow, 0, kSide * sizeof(CPixel));
            for (int32_t n = 0; n < kLayers; ++n) {
                CPaintCellMap& map = *static_cast<CLayer&>(*scene.manager.Layer(n)).CellMap();
                for (int32_t x = 0; x < kSide; x += kTile) {
                    const CPaintCell* pCells = map.PeekTile(map.SlotOf(x, y))->Cells() + (y % kTile) * kTile;
                    for (int32_t i = 0; i < kTile; ++i)
                        pRow[x + i].m_nValue ^= pCells[i].m_nColour;
                }
            }
            benchmark::DoNotOptimize(pRow);
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * (kLayers * 8 + 4));
}

BENCHMARK_CAPTURE(Composite, Normal, CLayerBlend::kNormal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Composite, Multiply, CLayerBlend::kMultiply)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MemoryPass)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
