// A polygon selection over a 4096 x 4096 canvas: the tool's 16 x 16-sample
// even-odd fill into a raw coverage image and straight into a mask (on every
// core and on one), next to an analytic scanline coverage of the same polygon
// (the exact area of each pixel inside, by signed-area accumulation along
// each row) and a memcpy of the mask's bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "app/CHFMApp.h"
#include "framework/CAppBase.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "tools/CSelectionTool.h"

namespace {

constexpr int32_t kSide = 4096;
// 33554432 bytes, two for each pixel; the throughput of every benchmark here is based on it.
constexpr int64_t kMaskBytes = int64_t(kSide) * kSide * 2;

struct SApp {
    SApp()
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
    }
    std::unique_ptr<CHFMApp> m_pApp;
};

// A twelve-pointed star of unequal arms over most of the canvas, closed.
gCArray<gCRPoint> Star()
{
    gCArray<gCRPoint> outline;
    for (int i = 0; i < 24; ++i) {
        const float a = float(i) * 6.2831853f / 24;
        // Odd corners lie at radius 900, even ones from 1900 down to 1614. With this centre every
        // x stays between 148 and 3949, which AccumulateEdge relies on, as it indexes the row
        // without clipping.
        const float r = (i & 1) ? 900.0f : 1900.0f - float(i) * 13;
        outline.Add(gCRPoint{2048.3f + r * std::cos(a), 2047.6f + r * std::sin(a)});
    }
    // Repeating the first corner makes 25 points for 24 edges; the analytic loop walks
    // neighbouring pairs and would otherwise miss the closing edge.
    outline.Add(outline[0]);
    return outline;
}

void PolygonFill(benchmark::State& state, int32_t nProcessors, int raw)
{
    static SApp s_App;
    // These settings are process-wide, so each run sets them again rather than inheriting the core
    // count of the benchmark before it.
    CAppBase::m_nProcessorCount = nProcessors;
    CAppBase::m_fMultiThreadEnabled = 1;
    CImage16 image(kSide, kSide);
    CImNav16 nav(&image);
    nav.Fill(uint16_t(0xFF00));
    CSelectionTool tool;
    const gCArray<gCRPoint> outline = Star();
    for (auto _ : state) {
        int has = 0;
        benchmark::DoNotOptimize(tool.SetPolygonSelection(outline, nav, raw, has));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kMaskBytes);
}

// hardware_concurrency may return 0 when the count is unknown; one core is used then.
int32_t AllCores() { return int32_t(std::max(1u, std::thread::hardware_concurrency())); }

void BM_PolygonRawAllCores(benchmark::State& state) { PolygonFill(state, AllCores(), 1); }
BENCHMARK(BM_PolygonRawAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PolygonRawOneCore(benchmark::State& state) { PolygonFill(state, 1, 1); }
BENCHMARK(BM_PolygonRawOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PolygonMaskAllCores(benchmark::State& state) { PolygonFill(state, AllCores(), 0); }
BENCHMARK(BM_PolygonMaskAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PolygonMaskOneCore(benchmark::State& state) { PolygonFill(state, 1, 0); }
BENCHMARK(BM_PolygonMaskOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();

// The exact area coverage of one edge's part in row y, accumulated as the
// change of coverage from pixel to pixel (the row's prefix sum is the area).
void AccumulateEdge(gCRPoint a, gCRPoint b, int32_t y, float* acc)
{
    // A horizontal edge covers no height, and would divide by zero in the slope below.
    if (a.y == b.y)
        return;
    // The sign keeps the edge's direction after the swap puts the upper end in a, so that edges
    // going down and up cancel to the right of the shape.
    const float dir = a.y < b.y ? 1.0f : -1.0f;
    if (dir < 0)
        std::swap(a, b);
    const float top = std::max(float(y), a.y), bottom = std::min(float(y + 1), b.y);
    if (bottom <= top)
        return;
    const float dxdy = (b.x - a.x) / (b.y - a.y);
    const float x = a.x + (top - a.y) * dxdy, xNext = a.x + (bottom - a.y) * dxdy;
    // The signed part of the row's height that the edge crosses, from -1 to 1. Each branch below
    // adds exactly this much to acc in total, up to rounding.
    const float d = (bottom - top) * dir;
    const float x0 = std::min(x, xNext), x1 = std::max(x, xNext);
    const float x0Floor = std::floor(x0), x1Ceil = std::ceil(x1);
    const int32_t x0i = int32_t(x0Floor), x1i = int32_t(x1Ceil);
    // The edge stays within one pixel column. From x 10.2 to 10.6 with d = 1, xmf is 0.4: acc[10]
    // gets 0.6 and acc[11] 0.4, so the running sum is 0.6, then 1.
    if (x1i <= x0i + 1) {
        const float xmf = 0.5f * (x + xNext) - x0Floor;
        acc[x0i] += d - d * xmf;
        acc[x0i + 1] += d * xmf;
        return;
    }
    // The edge crosses several columns, and s is the share of d per column. From x 10.5 to 12.5
    // with d = 1, s is 0.5, a0 and am are 0.0625, and acc[10] to acc[13] get 0.0625, 0.4375,
    // 0.4375 and 0.0625: running sums of 0.0625, 0.5, 0.9375 and 1.
    const float s = 1.0f / (x1 - x0);
    const float x0f = x0 - x0Floor;
    const float a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
    const float x1f = x1 - x1Ceil + 1;
    const float am = 0.5f * s * x1f * x1f;
    acc[x0i] += d * a0;
    if (x1i == x0i + 2) {
        acc[x0i + 1] += d * (1 - a0 - am);
    } else {
        const float a1 = s * (1.5f - x0f);
        acc[x0i + 1] += d * (a1 - a0);
        for (int32_t xi = x0i + 2; xi < x1i - 1; ++xi)
            acc[xi] += d * s;
        const float a2 = a1 + float(x1i - x0i - 3) * s;
        acc[x1i - 1] += d * (1 - a2 - am);
    }
    acc[x1i] += d * am;
}

void BM_AnalyticScanlineCoverage(benchmark::State& state)
{
    CImage16 image(kSide, kSide);
    CImNav16 nav(&image);
    const gCArray<gCRPoint> outline = Star();
    const gCRPoint* p = outline.GetData();
    const int32_t d = outline.GetSize();
    // Two spare entries, because an edge also writes to the column after its last pixel.
    std::vector<float> acc(size_t(kSide) + 2);
    for (auto _ : state) {
        for (int32_t y = 0; y < kSide; ++y) {
            std::fill(acc.begin(), acc.end(), 0.0f);
            for (int32_t j = 0; j + 1 < d; ++j)
                AccumulateEdge(p[j], p[j + 1], y, acc.data());
            uint16_t* row = nav.Row(y);
            float sum = 0;
            for (int32_t x = 0; x < kSide; ++x) {
                sum += acc[size_t(x)];
                // fabs makes the outline's direction irrelevant, and min holds rounding excess at
                // full coverage. Adding 0.5 rounds to nearest: 0.5 becomes 32768 and 1 becomes
                // 65535.
                row[x] = uint16_t(std::min(std::fabs(sum), 1.0f) * 65535.0f + 0.5f);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kMaskBytes);
}
BENCHMARK(BM_AnalyticScanlineCoverage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyMask(benchmark::State& state)
{
    // Filling both buffers here touches their pages before the timing starts.
    std::vector<uint8_t> from(static_cast<size_t>(kMaskBytes), 1);
    std::vector<uint8_t> to(static_cast<size_t>(kMaskBytes));
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kMaskBytes);
}
BENCHMARK(BM_MemcpyMask)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
