// Lending a 4096 x 4096 paint layer to a filter: the pixel moves alone (red
// and blue exchanged, cells to red, green, blue, alpha bytes, planes to
// pixels) in their vector and scalar forms, beside a memcpy of the same
// bytes and pixman's conversion of the same pixels from a8r8g8b8 to
// a8b8g8r8; and the bridge's whole preparation and finish of the layer.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <memory>
#include <vector>

#include "MemcpyBench.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "canvas/CFilterTransferRow.h"
#include "canvas/CPluginFilterTargetInfo.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellTile.h"
#include "framework/CAppBase.h"

namespace {

constexpr int32_t kSide = 4096;
constexpr int64_t kPixels = int64_t(kSide) * kSide;

std::vector<uint32_t>& Words()
{
    static std::vector<uint32_t> words = [] {
        std::vector<uint32_t> w(size_t(kPixels) * 2);
        uint32_t seed = 7;
        for (uint32_t& v : w)
            v = seed = seed * 1664525u + 1013904223u;
        return w;
    }();
    return words;
}

std::vector<uint32_t>& Out()
{
    static std::vector<uint32_t> out(static_cast<size_t>(kPixels));
    return out;
}

void BM_Memcpy(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, kPixels * 4);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// state.range(0): 1 the vector form, 0 the scalar one.
void BM_SwapRedBlue(benchmark::State& state)
{
    const uint32_t* from = Words().data();
    uint32_t* to = Out().data();
    for (auto _ : state) {
        if (state.range(0))
            filterrow::SwapRedBlue(from, to, kPixels);
        else
            filterrow::SwapRedBlueScalar(from, to, kPixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixels * 4);
}
BENCHMARK(BM_SwapRedBlue)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The peer: pixman converting the same pixels between the two byte orders.
void BM_PixmanSwap(benchmark::State& state)
{
    pixman_image_t* from =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, Words().data(), kSide * 4);
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide, Out().data(), kSide * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, kSide, kSide);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(from);
    pixman_image_unref(to);
    state.SetBytesProcessed(state.iterations() * kPixels * 4);
}
BENCHMARK(BM_PixmanSwap)->Unit(benchmark::kMillisecond);

void BM_CellsToRGBA(benchmark::State& state)
{
    const auto* cells = reinterpret_cast<const CPaintCell*>(Words().data());
    uint32_t* to = Out().data();
    for (auto _ : state) {
        if (state.range(0))
            filterrow::CellsToRGBA(cells, to, kPixels);
        else
            filterrow::CellsToRGBAScalar(cells, to, kPixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixels * 4);
}
BENCHMARK(BM_CellsToRGBA)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PlanesToPixels(benchmark::State& state)
{
    const auto* planes = reinterpret_cast<const uint8_t*>(Words().data());
    uint32_t* to = Out().data();
    for (auto _ : state) {
        if (state.range(0))
            filterrow::PlanesToPixels(planes, planes + kPixels, planes + 2 * kPixels, planes + 3 * kPixels, to,
                                      kPixels);
        else
            filterrow::PlanesToPixelsScalar(planes, planes + kPixels, planes + 2 * kPixels, planes + 3 * kPixels,
                                            to, kPixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPixels * 4);
}
BENCHMARK(BM_PlanesToPixels)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A 4096 x 4096 painting whose one layer is painted flat all over.
struct SPainting {
    CPV3Renderer renderer;
    CCanvas canvas;

    SPainting()
    {
        CAppBase::m_fMultiThreadEnabled = 0;
        (void)renderer.SetupRenderer();
        canvas.SetRenderer(&renderer);
        CProjectInfo project;
        project.m_nWidth = kSide;
        project.m_nHeight = kSide;
        (void)canvas.CreateProject(&project);
        auto* layer = dynamic_cast<CLayer*>(canvas.LayerManager().Layer(0));
        for (int32_t slot = 0; slot < layer->m_Cells.SlotCount(); ++slot)
            if (CPaintCell* cells = layer->m_Cells.GetTile(slot, 0)->Cells())
                for (int32_t i = 0; i < CPaintCellMap::kTileCells; ++i)
                    cells[i] = CPaintCell{0xFF000000u | uint32_t(i * 2654435761u >> 8), 0, 0, 0};
    }
};

SPainting& Painting()
{
    static SPainting painting;
    return painting;
}

// The preparation alone (the run's two copies made and filled), or the
// preparation with the finish that merges the result back.
void BM_BridgeRun(benchmark::State& state)
{
    CLayerManager& layers = Painting().canvas.LayerManager();
    for (auto _ : state) {
        CPluginFilterTargetInfo info;
        benchmark::DoNotOptimize(layers.ProcessData(CLayerManager::kDataFilterPrepare, &info, sizeof info, 0));
        if (state.range(0))
            benchmark::DoNotOptimize(layers.ProcessData(CLayerManager::kDataFilterFinish, &info, sizeof info, 1));
    }
    state.SetBytesProcessed(state.iterations() * kPixels * 4);
}
BENCHMARK(BM_BridgeRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
