// A 10-layer 4096 x 4096 painting exported as a layered PSD file and the
// file imported into a painting again, in MB/s of the file, against plain
// writes and reads of the same bytes through the same memory streams (the
// limit: what moving the file's bytes alone costs).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/CProjectInfo.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellNav.h"
#include "documents/CPV2PSDIO.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"

namespace {

constexpr int32_t kSide = 4096;
constexpr int kLayers = 10;

// Layer n holds a band of paint with soft edges and a little noise, a
// different band for each layer, as painted layers usually cover part of
// the canvas; the bottom layer covers it all.
CPaintCell Painted(int n, int32_t x, int32_t y, std::mt19937& rng)
{
    // A band is 4096 / 10 = 409 rows. Layer n covers three bands, from (n - 1) * 409 up to (n + 2)
    // * 409, so layer 1 has rows 0 to 1226 and overlaps layer 2 by 818 rows. Layer 9 would end at
    // row 4499 and is cut off by the canvas.
    const int32_t band = kSide / kLayers;
    const int32_t from = n * band - band, to = n * band + 2 * band;
    if (n > 0 && (y < from || y >= to))
        return CPaintCell{0, 0, 0, 0};
    // Alpha is the distance in rows to the nearer edge, capped at 255: 0 on the first row, 100 a
    // hundred rows in, and opaque from 255 rows in.
    const uint32_t alpha = n == 0 ? 0xFF : uint32_t(std::min(255, std::min(y - from, to - 1 - y)));
    // The red part can pass 255: at x = 4095 in layer 9 it is 255 + 180 = 435, or 0x1B3. The mask
    // on the next line cuts it to 0xB3 and keeps the extra bit out of the alpha.
    const uint32_t colour = uint32_t(x / 16 + n * 20) << 16 | uint32_t(y / 16) << 8 | uint32_t(rng() & 0x0F);
    return CPaintCell{alpha << 24 | (colour & 0xFFFFFF), 0, 0, 0};
}

// The painting and its exported file, shared by the benchmarks below. The renderer holds the
// pool's address and the canvas the renderer's, so the members must stay in this order: they are
// destroyed in reverse, the canvas first.
struct SScene {
    CThreadPool pool{int(std::thread::hardware_concurrency())};
    CPV3Renderer renderer{&pool};
    CCanvas canvas;
    std::string file;

    SScene()
    {
        CAppBase::m_nProcessorCount = int32_t(std::thread::hardware_concurrency());
        CAppBase::m_fMultiThreadEnabled = 1;
        renderer.SetupRenderer();
        canvas.SetRenderer(&renderer);
        canvas.SetType(CCanvas::kScratch);
        CProjectInfo info;
        info.m_nWidth = kSide;
        info.m_nHeight = kSide;
        canvas.CreateProject(&info);
        CLayerManager& layers = canvas.LayerManager();
        for (int n = 0; n < kLayers; ++n) {
            // Layer 0 is used as the new project provides it; only layers 1 to 9 are added.
            if (n > 0)
                layers.AddNewLayer(1, 0, CLayerBase::kPaint, n, 0);
            // Each layer has its own fixed seed, 7 to 16, so the painting and its noise are the
            // same on each run.
            std::mt19937 rng(7 + n);
            CPaintCellNav nav(&dynamic_cast<CLayer*>(layers.Layer(n))->m_Cells, nullptr);
            for (int32_t y = 0; y < kSide; ++y) {
                // The navigator is placed once per row and then moves on with each SetNext. Blank
                // cells must therefore be set too, or the later cells of the row would land at the
                // wrong x.
                nav.StartAt(0, y);
                for (int32_t x = 0; x < kSide; ++x) {
                    const CPaintCell cell = Painted(n, x, y, rng);
                    nav.SetNext(&cell);
                }
            }
        }
        gCMemFile out;
        CPV2PSDIO::WriteImage(out, canvas, info);
        // The size of this copy is the byte count behind all four rates in this file.
        file.assign(reinterpret_cast<const char*>(out.Data()), size_t(out.Length()));
    }
};

SScene& Scene()
{
    // Built on the first call. Each benchmark calls this before its loop, so the painting and the
    // first export stay out of the timings.
    static SScene scene;
    return scene;
}

// A read-only memory stream over the file's bytes.
struct SFileStream {
    gCOSMemBlock block;
    std::unique_ptr<gCMemFile> file;
    // The stream works on the caller's bytes, so the string must outlive it.
    explicit SFileStream(const std::string& bytes)
    {
        block.m_pData = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
        block.m_nCount = bytes.size();
        file = std::make_unique<gCMemFile>(&block);
    }
};

void BM_PsdLayersExport(benchmark::State& state)
{
    SScene& scene = Scene();
    CProjectInfo info;
    for (auto _ : state) {
        // A new stream for each pass puts its growth inside the timing; BM_PlainWrite does the
        // same, so the two differ by the work of the export.
        gCMemFile out;
        if (CPV2PSDIO::WriteImage(out, scene.canvas, info) != 0)
            state.SkipWithError("the export failed");
        benchmark::DoNotOptimize(out.Length());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(scene.file.size()));
}
BENCHMARK(BM_PsdLayersExport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWrite(benchmark::State& state)
{
    const std::string& bytes = Scene().file;
    for (auto _ : state) {
        gCMemFile out;
        out.WriteBlock(bytes.data(), (long long)bytes.size());
        benchmark::DoNotOptimize(out.Length());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PsdLayersImport(benchmark::State& state)
{
    const std::string& bytes = Scene().file;
    for (auto _ : state) {
        // The canvas is made and destroyed inside the timing, so the import's cost includes both.
        CCanvas canvas;
        canvas.SetType(CCanvas::kScratch);
        SFileStream in(bytes);
        CProjectInfo info;
        const int rc = CPV2PSDIO::ReadImage(*in.file, canvas, info);
        // A good import counts 11 layers, one more than the 10 painted. Any other count is
        // reported as a failure even when the result is 0, so a partial import is not timed as a
        // success.
        if (rc != 0 || canvas.LayerManager().LayerCount() != kLayers + 1) {
            const std::string why = "the import failed: " + std::to_string(rc) + ", " +
                                    std::to_string(canvas.LayerManager().LayerCount()) + " layers";
            state.SkipWithError(why.c_str());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_PsdLayersImport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainRead(benchmark::State& state)
{
    const std::string& bytes = Scene().file;
    // The buffer is allocated and zeroed before the loop, so only making the stream and copying
    // out of it are timed.
    std::vector<char> buffer(bytes.size());
    for (auto _ : state) {
        SFileStream in(bytes);
        in.file->ReadBlock(buffer.data(), (long long)buffer.size());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
