// One-core costs of the 32-bit raster paths against a plain copy of the same
// bytes: a per-pixel blend of one 4096 x 4096 image over another through
// navigators, and a bilinear halving of it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "raster/CImNav.h"
#include "raster/CStretcher.h"

namespace {

constexpr int32_t kSide = 4096;
constexpr int64_t kBytes = int64_t(kSide) * kSide * 4;

// A source with every alpha from 0 to 255 and varied colours, so the blend
// takes each of its paths.
void FillPattern(CImage& image)
{
    CImNav nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* pRow = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            pRow[x] = CPixel(uint32_t(x * 2654435761u + y * 40503u));
    }
}

void BM_Blend32(benchmark::State& state)
{
    CImage source(kSide, kSide), dest(kSide, kSide);
    FillPattern(source);
    CImNav(&dest).Fill(CPixel(0xFF336699));
    for (auto _ : state) {
        CImNav navSource(&source), navDest(&dest);
        for (int32_t y = 0; y < kSide; ++y)
            CPixel::BlendRow(navDest.Row(y), navSource.Row(y), kSide);
        benchmark::DoNotOptimize(navDest.m_pData);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_BilinearHalve32(benchmark::State& state)
{
    CImage source(kSide, kSide), dest(kSide / 2, kSide / 2);
    FillPattern(source);
    for (auto _ : state) {
        CImNav navSource(&source), navDest(&dest);
        benchmark::DoNotOptimize(CStretcher::StretchBlit(&navDest, &navSource, 0));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_Memcpy(benchmark::State& state)
{
    CImage source(kSide, kSide), dest(kSide, kSide);
    FillPattern(source);
    for (auto _ : state) {
        CImNav navSource(&source), navDest(&dest);
        std::memcpy(navDest.m_pData, navSource.m_pData, size_t(kBytes));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

} // namespace

BENCHMARK(BM_Blend32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BilinearHalve32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
