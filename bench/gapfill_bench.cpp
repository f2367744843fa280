// The fill's gap level map of 4096 x 4096 line art (rooms of hand-drawn-like
// walls with openings of 1 to 40 cells) at gap sizes 2, 11 and 30 on every
// core, next to one exact linear-time Euclidean distance transform of the same
// fillable area (the separable lower-envelope method, single-threaded) and a
// memcpy of the layer's cell bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "base/CPixel.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"
#include "tools/CFillGapMap.h"

namespace {

// Times the gap map and two yardsticks over the same picture. SLineArt draws the walls once, on
// the first call to LineArt(), into a paint layer and a matching byte mask. BM_GapLevels hands the
// layer to CFillGapMap::Create on a thread pool, while BM_ExactDistanceTransform reads only the
// mask and runs DistanceLine down each column and then along each row. BM_MemcpyCells uses buffers
// of its own, sized like the layer's cells.
constexpr int32_t kSide = 4096;
constexpr int32_t kRoom = 128;
constexpr int32_t kWall = 3;

int32_t Cores()
{
    return int32_t(std::max(1u, std::thread::hardware_concurrency()));
}

// Walls along every room edge, each with one opening of random width.
struct SLineArt {
    SLineArt()
    {
        m_Layer.SetSize(kSide, kSide);
        m_Closed.assign(size_t(kSide) * kSide, 0);
        std::mt19937 random(11);
        CPaintCellNav nav(&m_Layer.m_Cells, nullptr);
        const CPaintCell ink{0xff101010u, 0, 0, 0};
        // Fills a half-open rectangle in the layer and the mask together, so both benchmarks see
        // the same walls.
        auto paint = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
            for (int32_t y = y0; y < std::min(y1, kSide); ++y)
                for (int32_t x = x0; x < std::min(x1, kSide); ++x) {
                    nav.SetRandomCell(x, y, &ink);
                    m_Closed[size_t(y) * kSide + size_t(x)] = 1;
                }
        };
        for (int32_t r = 0; r < kSide; r += kRoom)
            for (int32_t c = 0; c < kSide; c += kRoom) {
                // An opening starts 8 to 77 cells from the corner and is 1 to 40 wide, so it ends
                // by cell 117 of 128. It thus clears the 3-cell crossing wall and leaves wall on
                // both sides.
                const int32_t gapH = 1 + int32_t(random() % 40), atH = 8 + int32_t(random() % 70);
                const int32_t gapV = 1 + int32_t(random() % 40), atV = 8 + int32_t(random() % 70);
                paint(c, r, c + atH, r + kWall);
                paint(c + atH + gapH, r, c + kRoom, r + kWall);
                paint(c, r, c + kWall, r + atV);
                paint(c, r + atV + gapV, c + kWall, r + kRoom);
            }
    }
    CLayer m_Layer;
    std::vector<uint8_t> m_Closed;
};

SLineArt& LineArt()
{
    static SLineArt s_Art;
    return s_Art;
}

void BM_GapLevels(benchmark::State& state)
{
    SLineArt& art = LineArt();
    CAppBase::m_nProcessorCount = Cores();
    CAppBase::m_fMultiThreadEnabled = 1;
    CThreadPool pool(2 * Cores() + 1);
    CPixel::CGammaTable gamma;
    gamma.SetGamma(1.7);
    SFillGapParams params;
    params.nGapSize = int32_t(state.range(0));
    params.match.m_rTolerance = 0.99f;
    params.pGamma = &gamma;
    params.pPool = &pool;
    for (auto _ : state) {
        // A new map each pass, so its construction and release are timed too; the pool is made
        // outside the loop and is not.
        CTileMapBase<unsigned char> levels(kSide, kSide);
        benchmark::DoNotOptimize(CFillGapMap::Create(nullptr, &art.m_Layer, params, levels));
    }
}
BENCHMARK(BM_GapLevels)->Arg(2)->Arg(11)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// One line of the exact squared distance transform: f sampled at n points,
// the lower envelope of the parabolas, then evaluated.
void DistanceLine(const float* f, float* d, int32_t n, std::vector<int32_t>& v, std::vector<float>& z)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    auto meet = [f](int32_t q, int32_t p) {
        return ((f[q] + float(q) * float(q)) - (f[p] + float(p) * float(p))) / float(2 * q - 2 * p);
    };
    size_t k = 0;
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    for (int32_t q = 1; q < n; ++q) {
        float s = meet(q, v[k]);
        // Drops parabolas the new one hides. z[0] is minus infinity and s is finite, so k cannot
        // fall below 0.
        while (s <= z[k])
            s = meet(q, v[--k]);
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInf;
    }
    k = 0;
    for (int32_t q = 0; q < n; ++q) {
        // k only moves forward, which keeps this linear; the infinite last bound stops it.
        while (z[k + 1] < float(q))
            ++k;
        const float dq = float(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

void BM_ExactDistanceTransform(benchmark::State& state)
{
    SLineArt& art = LineArt();
    std::vector<float> grid(size_t(kSide) * kSide), line(kSide), out(kSide);
    std::vector<int32_t> v(kSide);
    std::vector<float> z(kSide + 1);
    for (auto _ : state) {
        // Refilled each pass because the transform overwrites the grid. Open cells get a large
        // finite value, since infinities would subtract to NaN in meet.
        for (size_t i = 0; i < grid.size(); ++i)
            grid[i] = art.m_Closed[i] ? 0.0f : 1e20f;
        for (int32_t x = 0; x < kSide; ++x) {
            for (int32_t y = 0; y < kSide; ++y)
                line[size_t(y)] = grid[size_t(y) * kSide + size_t(x)];
            DistanceLine(line.data(), out.data(), kSide, v, z);
            for (int32_t y = 0; y < kSide; ++y)
                grid[size_t(y) * kSide + size_t(x)] = out[size_t(y)];
        }
        // Adds the horizontal part to the columns' squared distances: 3 rows and 4 columns from a
        // wall gives 9 + 16 = 25. No root is taken.
        for (int32_t y = 0; y < kSide; ++y) {
            float* row = grid.data() + size_t(y) * kSide;
            DistanceLine(row, out.data(), kSide, v, z);
            std::memcpy(row, out.data(), sizeof(float) * kSide);
        }
        benchmark::DoNotOptimize(grid.data());
    }
}
BENCHMARK(BM_ExactDistanceTransform)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyCells(benchmark::State& state)
{
    const size_t nBytes = size_t(kSide) * kSide * sizeof(CPaintCell);
    std::vector<uint8_t> from(nBytes, 1), to(nBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), nBytes);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(nBytes));
}
BENCHMARK(BM_MemcpyCells)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
