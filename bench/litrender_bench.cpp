// The lit render of a 4096 x 4096 canvas with three painted layers on all
// cores (paper, blends, relief, lighting and sparkle), next to its limit: one
// pass over the same bytes on all cores, reading every cell of the three
// layers and writing every pixel of the image. Also the flat composite, and
// the lit render on one core.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "../tests/cells/RenderCanvasKit.h"
#include "StrokePainting.h"
#include "cells/CPV3Renderer.h"
#include "cells/CRenderBands.h"
#include "cells/CStackRows.h"
#include "framework/CThreadPool.h"

namespace {

constexpr int32_t kSide = 4096;
constexpr int kLayers = 3;

struct SScene {
    CKitCanvas canvas{kSide, kSide};
    CThreadPool pool{int(std::thread::hardware_concurrency())};
    CPV3Renderer renderer{&pool};
    CImage image;
    CKitThreads threads{int32_t(std::thread::hardware_concurrency()), 1};

    SScene()
    {
        canvas.m_Paper.m_pxColour = CPixel(0xFFF4EEE0);
        canvas.m_Paper.m_rOpacity = 1.0f;
        canvas.m_fLighting = 1;
        for (int n = 0; n < kLayers; ++n) {
            CKitLayer& layer = canvas.Add();
            layer.m_nBump = n == 2 ? 2 : 0;
            layer.m_rOpacity = n == 1 ? 0.8f : 1.0f;
            strokepainting::PaintLayer(layer.m_Map, n, kSide);
        }
        renderer.SetupRenderer();
        image.SetSize(kSide, kSide);
    }
};

SScene& Scene()
{
    static SScene scene;
    return scene;
}

void LitRender(benchmark::State& state, int32_t fLighting, int32_t nProcessors)
{
    SScene& scene = Scene();
    scene.canvas.m_fLighting = fLighting;
    CKitThreads threads(nProcessors, nProcessors > 1);
    CPV3Renderer::SRenderArgs args;
    args.m_nSelector = CPV3Renderer::kAll;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.renderer.Render(&scene.image, scene.canvas, args));
    state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide * (kLayers * 8 + 4));
}

void BM_LitRenderAllCores(benchmark::State& state)
{
    LitRender(state, 1, int32_t(std::thread::hardware_concurrency()));
}
BENCHMARK(BM_LitRenderAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlatRenderAllCores(benchmark::State& state)
{
    LitRender(state, 0, int32_t(std::thread::hardware_concurrency()));
}
BENCHMARK(BM_FlatRenderAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LitRenderOneCore(benchmark::State& state)
{
    LitRender(state, 1, 1);
}
BENCHMARK(BM_LitRenderOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit: every cell of the three layers read and every image pixel
// written once, in the same row bands on the same pool.
struct SMemoryPass {
    SScene* m_pScene;
    void* m_pImage;

    static int Band(void* pUser, int32_t, const CRenderBands::SBand& band)
    {
        SMemoryPass& pass = *static_cast<SMemoryPass*>(pUser);
        CKitCanvas& canvas = pass.m_pScene->canvas;
        CPixel* pImage = static_cast<CPixel*>(pass.m_pImage);
        for (int32_t y = band.m_nFirst; y <= band.m_nLast; ++y) {
            uint64_t nSum = 0;
            for (int n = 0; n < kLayers; ++n)
                StackRows::ForEachPiece(canvas.m_aLayers[size_t(n)]->m_Map, y, 0, kSide - 1, false,
                                        [&](int32_t x0, int32_t x1, const CPaintCell* pCells, const uint16_t*) {
                                            for (int32_t i = 0; pCells && i <= x1 - x0; ++i)
                                                nSum += pCells[i].m_nColour + pCells[i].SecondWord();
                                        });
            std::fill(pImage + int64_t(y) * kSide, pImage + int64_t(y + 1) * kSide, CPixel(uint32_t(nSum)));
        }
        return 0;
    }
};

void BM_MemoryPassAllCores(benchmark::State& state)
{
    SScene& scene = Scene();
    SMemoryPass pass{&scene, nullptr};
    scene.image.Lock(pass.m_pImage);
    const auto bands =
        CRenderBands::Split(0, kSide - 1, int32_t(std::thread::hardware_concurrency()), true, 8);
    for (auto _ : state)
        benchmark::DoNotOptimize(CRenderBands::Run(bands, &SMemoryPass::Band, &pass, &scene.pool));
    state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide * (kLayers * 8 + 4));
}
BENCHMARK(BM_MemoryPassAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
