// One-core cost of each of the 28 layer mix modes over a 2048 x 2048 pair of
// 32-bit images, next to the plain alpha blend of the same pair.
#include <benchmark/benchmark.h>

#include "raster/CImNav.h"
#include "raster/CLayerMix.h"

namespace {

constexpr int32_t kSide = 2048;

// Every alpha and varied colours, so each mode takes all of its paths.
void FillPattern(CImage& image, uint32_t seed)
{
    CImNav nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* pRow = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            pRow[x] = CPixel(uint32_t(x * 2654435761u + y * 40503u + seed));
    }
}

struct Pair {
    Pair() : top(kSide, kSide), bottom(kSide, kSide), dest(kSide, kSide)
    {
        FillPattern(top, 7);
        FillPattern(bottom, 1234567);
    }
    CImage top, bottom, dest;
};

Pair& Images()
{
    static Pair pair;
    return pair;
}

void BM_LayerMix(benchmark::State& state)
{
    Pair& images = Images();
    const int nMode = int(state.range(0));
    for (auto _ : state) {
        CImNav dest(&images.dest), top(&images.top), bottom(&images.bottom);
        benchmark::DoNotOptimize(CLayerMix::Mix(&dest, &top, &bottom, nMode));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BM_LayerMix)->DenseRange(0, CLayerMix::eModeCount - 1)->Unit(benchmark::kMillisecond);

void BM_PlainAlphaBlend(benchmark::State& state)
{
    Pair& images = Images();
    for (auto _ : state) {
        CImNav dest(&images.dest), top(&images.top);
        for (int32_t y = 0; y < kSide; ++y)
            CPixel::BlendRow(dest.Row(y), top.Row(y), kSide);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BM_PlainAlphaBlend)->Unit(benchmark::kMillisecond);

} // namespace
