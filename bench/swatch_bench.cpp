// Sorting 10,000 swatches of random colours by hue, lightness and
// saturation, as the swatch sort commands do (the key of every swatch worked
// out once, a row at a time, and the sort moving small key records), beside
// the peer: std::sort of the same swatches' indices over keys
// computed beforehand and kept (the sort alone), and a memcpy of the set.
#include <benchmark/benchmark.h>
#include "MemcpyBench.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "gradients/CPV3SwatchManager.h"
#include "raster/CColourSpace.h"

namespace {

constexpr int kCount = 10000;

CPV3SwatchManager::SwatchSet Swatches()
{
    std::mt19937 random(7);
    CPV3SwatchManager::SwatchSet set;
    for (int i = 0; i < kCount; ++i) {
        CPV3SwatchInfo swatch(0, -1);
        swatch.m_Colour = CPixel(0xFF000000u | (random() & 0xFFFFFFu));
        set.Add(swatch);
    }
    return set;
}

// Key 5 hue, 6 lightness, 7 saturation.
void SortSwatches(benchmark::State& state)
{
    const CPV3SwatchManager::SwatchSet original = Swatches();
    gCArray<CPV3SwatchManager::CSwatchSortParam> params;
    params.Add(CPV3SwatchManager::CSwatchSortParam{int32_t(state.range(0)), 1, 0});
    CPV3SwatchManager::SwatchSet set;
    for (auto _ : state) {
        state.PauseTiming();
        set.Copy(original);
        state.ResumeTiming();
        benchmark::DoNotOptimize(CPV3SwatchManager::SortSwatches(set, params));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(SortSwatches)->Arg(5)->Arg(6)->Arg(7)->Unit(benchmark::kMicrosecond);

// The peer: the keys made once outside the timing, then only the sort of indices.
void SortPrecomputedKeys(benchmark::State& state)
{
    const CPV3SwatchManager::SwatchSet original = Swatches();
    std::vector<float> keys(kCount);
    for (int i = 0; i < kCount; ++i) {
        const uint32_t c = original[i].m_Colour.m_nValue;
        float hls[3];
        CColourSpace::RGBtoHLS(float((c >> 16) & 0xFF) / 255, float((c >> 8) & 0xFF) / 255, float(c & 0xFF) / 255,
                               hls[0], hls[1], hls[2]);
        keys[size_t(i)] = hls[state.range(0) - 5];
    }
    std::vector<int> order(kCount);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i)
            order[size_t(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(SortPrecomputedKeys)->Arg(5)->Arg(6)->Arg(7)->Unit(benchmark::kMicrosecond);

void MemcpySwatches(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, int64_t(kCount) * int64_t(sizeof(CPV3SwatchInfo)));
}
BENCHMARK(MemcpySwatches)->Unit(benchmark::kMicrosecond);

} // namespace
