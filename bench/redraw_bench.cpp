// The lit redraw of a full 1920 x 1080 window over a 5-layer 4096 x 4096
// painting, as the canvas redraws an area (paper with grain, the layers'
// blends and relief, lighting with an environment map, sparkle), on one core
// and on every core, next to its limit: one core copying the bytes of the
// cells the redraw reads (five layers of 8-byte cells over the window).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

#include "MemcpyBench.h"
#include "StrokePainting.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "cells/CPV3Renderer.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"

namespace {

constexpr int32_t kSide = 4096;
constexpr int32_t kLayers = 5;
constexpr int32_t kWindowWidth = 1920, kWindowHeight = 1080;
constexpr int64_t kCellBytes = int64_t(kWindowWidth) * kWindowHeight * kLayers * 8;

// A smooth grey environment map, as the program's own resource is.
CImage8* Environment()
{
    auto* pMap = new CImage8(256, 256);
    CImNav8 nav(pMap);
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x)
            nav.Row(y)[x] = uint8_t(std::min(255, (x * x + y * y) / 512));
    return pMap;
}

struct SScene {
    CThreadPool pool{int(std::thread::hardware_concurrency())};
    CPV3Renderer renderer{&pool};
    CCanvas canvas;
    int nResult = 0;

    SScene()
    {
        renderer.SetupRenderer();
        renderer.AttachEnvironment(Environment(), 1);
        canvas.SetRenderer(&renderer);
        canvas.SetType(CCanvas::kScratch);
        CProjectInfo info;
        info.m_nWidth = kSide;
        info.m_nHeight = kSide;
        nResult = canvas.CreateProject(&info);
        strokepainting::PaintStrokeStack(canvas.LayerManager(), kSide, kLayers);
    }
};

SScene& Scene()
{
    static SScene scene;
    return scene;
}

// The window in the middle of the painting redrawn on nProcessors cores.
void Redraw(benchmark::State& state, int32_t nProcessors)
{
    SScene& scene = Scene();
    if (scene.nResult != 0) {
        state.SkipWithError("no canvas");
        return;
    }
    CAppBase::m_nProcessorCount = nProcessors;
    CAppBase::m_fMultiThreadEnabled = 1;
    const gCRect window{(kSide - kWindowWidth) / 2, (kSide - kWindowHeight) / 2, (kSide + kWindowWidth) / 2,
                        (kSide + kWindowHeight) / 2};
    for (auto _ : state)
        if (scene.canvas.InvalidateAndRender(window, 0) != 0)
            state.SkipWithError("the redraw failed");
    state.SetBytesProcessed(state.iterations() * kCellBytes);
}

void BM_LitRedrawOneCore(benchmark::State& state)
{
    Redraw(state, 1);
}
BENCHMARK(BM_LitRedrawOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LitRedrawAllCores(benchmark::State& state)
{
    Redraw(state, int32_t(std::thread::hardware_concurrency()));
}
BENCHMARK(BM_LitRedrawAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit: one core copying the cells' bytes.
void BM_MemcpyCellsOneCore(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, kCellBytes);
}
BENCHMARK(BM_MemcpyCellsOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
