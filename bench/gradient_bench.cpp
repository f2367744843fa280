// The gradient evaluated for every pixel of a 4096 x 4096 linear fill, as
// the fill's bands call it (the gradient laid out once, then a row of
// positions at a time straight to pixels), with 2, 16 and 118 colour and
// alpha points on 1 to 20 threads; beside it the same fill one PointAt call
// a pixel, the fill read from a 4096-entry table of the gradient's pixels
// made once (the peer), and a memcpy of the fill's 64 MB.
#include <benchmark/benchmark.h>
#include "MemcpyBench.h"

#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "gradients/CGradientLanes.h"
#include "gradients/CGradientManager.h"

namespace {

using CPVGradient = CGradientManager::CPVGradient;

constexpr int32_t kSide = 4096;
constexpr int64_t kPixels = int64_t(kSide) * kSide;

CPVGradient Gradient(int nPoints)
{
    CPVGradient g;
    g.m_rSmooth = 0.5f;
    for (int i = 0; i < nPoints; ++i) {
        const float at = float(i) / float(nPoints - 1);
        CGradientManager::CPVGradientPoint colour;
        colour.m_rPosition = at;
        colour.m_rMidpoint = 0.4f;
        colour.m_nColourType = CGradientManager::CPVGradientPoint::kOwnColour;
        colour.m_aColour[0] = float(i % 3) / 2, colour.m_aColour[1] = float(i % 5) / 4, colour.m_aColour[2] = at;
        g.m_aColourPoints.AddKey(colour);
        CGradientManager::CPVAlphaPoint alpha;
        alpha.m_rPosition = at;
        alpha.m_rOpacity = 0.5f + float(i % 2) / 2;
        g.m_aAlphaPoints.AddKey(alpha);
    }
    return g;
}

// The pixel the fill lays at full opacity.
uint32_t Pack(const SFillColour& c) { return FillPixel(c, 1.0f).m_nValue; }

// Runs fn (first row, end row) on the threads, each taking a band of rows.
template <class F>
void Bands(int nThreads, F&& fn)
{
    std::vector<std::thread> threads;
    const int32_t band = (kSide + nThreads - 1) / nThreads;
    for (int t = 0; t < nThreads; ++t)
        threads.emplace_back(fn, std::min(kSide, t * band), std::min(kSide, (t + 1) * band));
    for (std::thread& thread : threads)
        thread.join();
}

void BM_GradientPointAt(benchmark::State& state)
{
    const CPVGradient gradient = Gradient(int(state.range(0)));
    std::vector<uint32_t> out(static_cast<size_t>(kPixels));
    for (auto _ : state) {
        Bands(int(state.range(1)), [&](int32_t y0, int32_t y1) {
            for (int32_t y = y0; y < y1; ++y) {
                uint32_t* row = out.data() + int64_t(y) * kSide;
                for (int32_t x = 0; x < kSide; ++x)
                    row[x] = Pack(gradient.PointAt(float(x) / float(kSide - 1), 0));
            }
        });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

void BM_GradientPixelsAt(benchmark::State& state)
{
    const CPVGradient gradient = Gradient(int(state.range(0)));
    std::vector<float> positions(kSide);
    for (int32_t x = 0; x < kSide; ++x)
        positions[size_t(x)] = float(x) / float(kSide - 1);
    std::vector<CPixel> out(static_cast<size_t>(kPixels));
    SGradientLanes lanes;
    for (auto _ : state) {
        gradient.LayOutLanes(lanes);
        Bands(int(state.range(1)), [&](int32_t y0, int32_t y1) {
            for (int32_t y = y0; y < y1; ++y)
                GradientLanes::PixelRow(lanes, positions.data(), kSide, 0, 1.0f, out.data() + int64_t(y) * kSide);
        });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

void BM_GradientTable(benchmark::State& state)
{
    const CPVGradient gradient = Gradient(int(state.range(0)));
    std::vector<uint32_t> table(kSide);
    for (int32_t i = 0; i < kSide; ++i)
        table[size_t(i)] = Pack(gradient.PointAt(float(i) / float(kSide - 1), 0));
    std::vector<uint32_t> out(static_cast<size_t>(kPixels));
    for (auto _ : state) {
        Bands(int(state.range(1)), [&](int32_t y0, int32_t y1) {
            for (int32_t y = y0; y < y1; ++y) {
                uint32_t* row = out.data() + int64_t(y) * kSide;
                for (int32_t x = 0; x < kSide; ++x) {
                    const float t = float(x) / float(kSide - 1);
                    row[x] = table[size_t(std::lround(t * float(kSide - 1)))];
                }
            }
        });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

void Args(benchmark::internal::Benchmark* b)
{
    for (int points : {2, 16, 118})
        for (int threads : {1, 2, 4, 8, 20})
            b->Args({points, threads});
}

void BM_MemcpyFill(benchmark::State& state) { benchlimit::MemcpyBytes(state, kPixels * 4); }

} // namespace

BENCHMARK(BM_GradientPointAt)->Apply(Args)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GradientPixelsAt)->Apply(Args)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GradientTable)->Apply(Args)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyFill)->Unit(benchmark::kMillisecond)->UseRealTime();
