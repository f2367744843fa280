// Costs of the noise generator: the paper-grain turbulence that pencil and
// crayon brushes sample per dab pixel on the workers (calls per second on
// 1..N threads; each thread walks its own row band), and a 512 x 512 render
// of every noise type.
#include <benchmark/benchmark.h>

#include "raster/CImNav16.h"
#include "raster/CNoise.h"

namespace {

void BM_PerlinTurbulenceR(benchmark::State& state)
{
    CNoise::BuildTables();
    const float y0 = float(state.thread_index()) * 1000.0f;
    float rSum = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1024; ++i)
            rSum += CNoise::PerlinTurbulenceR(float(i) * 0.73f, y0, 11.3f);
        benchmark::DoNotOptimize(rSum);
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_PerlinTurbulenceR)->ThreadRange(1, 8)->UseRealTime();

void BM_RenderType(benchmark::State& state)
{
    CImage16 image(512, 512);
    CNoise noise;
    noise.SetNoiseType(CNoise::ENoiseType(state.range(0)));
    state.SetLabel(CNoise::m_csName[state.range(0) + 1]);
    for (auto _ : state) {
        CImNav16 nav(&image);
        benchmark::DoNotOptimize(noise.Render(&nav, 1.0f, 512, 512, 0, 0, 1));
    }
    state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(BM_RenderType)->DenseRange(0, int(CNoise::kNoiseTypeCount) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
