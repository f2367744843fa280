// A filter plug-in's pixels of a 4096 x 4096 paint layer: the whole layer
// copied into the plug-in's input buffer (all four planes, interleaved) and
// a buffer written back into the run's working image, through the layers'
// pixel requests the host makes, beside a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include "MemcpyBench.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "canvas/CPluginFilterTargetInfo.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellTile.h"
#include "cells/CPluginFilterTargetImageData.h"
#include "framework/CAppBase.h"

namespace {

constexpr int32_t kSide = 4096;
constexpr int64_t kBytes = int64_t(kSide) * kSide * 4;

// A painting lent to a filter run, and the plug-in's buffer of the layer.
struct SRun {
    CPV3Renderer renderer;
    CCanvas canvas;
    CPluginFilterTargetInfo info;
    CPSFilterImageBuffer buffer;

    SRun()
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
        (void)canvas.LayerManager().ProcessData(CLayerManager::kDataFilterPrepare, &info, sizeof info, 0);
        (void)buffer.SetSize(kSide, kSide, 4, 1, CPSFilterImageBuffer::eColour8);
    }
    int Move(int write)
    {
        CPluginFilterTargetImageData request;
        request.m_pBuffer = &buffer;
        request.m_nFirstPlane = 0;
        request.m_nLastPlane = 3;
        request.m_fForceBilinear = 1;
        request.m_rcTarget = gCRect{0, 0, kSide, kSide};
        return canvas.LayerManager().ProcessData(CLayerManager::kDataFilterPixels, &request, sizeof request, write);
    }
};

SRun& Run()
{
    static SRun run;
    return run;
}

void BM_Memcpy(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, kBytes);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// state.range(0): 0 into the plug-in's buffer, 1 back out of it.
void BM_PluginBuffer(benchmark::State& state)
{
    SRun& run = Run();
    for (auto _ : state) {
        benchmark::DoNotOptimize(run.Move(int(state.range(0))));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_PluginBuffer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
