// The canvas grid drawn over a 2560 × 1600 view at zoom 0.25, 1 and 4, its
// rows split into bands over 1, 4 and 8 threads as the screen updater splits
// them, beside cairo stroking the same one-pixel lines with the same
// coverages into the same bands, and beside copying the view's bytes.
#include "MemcpyBench.h"
#include "cells/CCanvasViewHost.h"
#include "documents/CDrawingAidSet.h"
#include "guides/CCanvasGridManager.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kWidth = 2560, kHeight = 1600;
constexpr int32_t kCell = 10;
constexpr int64_t kViewBytes = int64_t(kWidth) * kHeight * 4;

double ZoomOf(int64_t code)
{
    return code == 0 ? 0.25 : code == 1 ? 1.0 : 4.0;
}

std::unique_ptr<CDrawingAidSet> Grid()
{
    auto grid = std::make_unique<CDrawingAidSet>(CDrawingAidSet::kGrid);
    grid->SetVisible(1);
    grid->SetRecordValue<int32_t>(CDrawingAidSet::kGridSize, kCell);
    return grid;
}

// Runs the work on each of the bands of rows, one thread a band.
void InBands(int32_t threads, const std::function<void(int32_t top, int32_t bottom)>& work)
{
    std::vector<std::thread> pool;
    for (int32_t t = 0; t < threads; ++t) {
        const int32_t top = kHeight * t / threads, bottom = kHeight * (t + 1) / threads;
        pool.emplace_back([&work, top, bottom] { work(top, bottom); });
    }
    for (std::thread& thread : pool)
        thread.join();
}

void BM_GridOverlay(benchmark::State& state)
{
    const double zoom = ZoomOf(state.range(0));
    const auto threads = int32_t(state.range(1));
    const auto set = Grid();
    const CCanvasGridManager grid(*set, {int32_t(kWidth / zoom) + 1, int32_t(kHeight / zoom) + 1}, {4, 4});
    CImage image;
    if (image.Create(kWidth, kHeight)) {
        state.SkipWithError("no image");
        return;
    }
    SCanvasView view;
    view.m_rScale = zoom;
    for (auto _ : state) {
        InBands(threads, [&](int32_t top, int32_t bottom) {
            const gCRect rc{0, top, kWidth, bottom};
            CImNav nav(&image, &rc);
            (void)grid.RenderGridOverlay(view, rc, nav);
        });
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kViewBytes);
}

// The same lines as cairo strokes them: one pixel wide on pixel centres, in
// the grid colour with the line's coverage, every drawn line's position and
// coverage as the grid takes them.
void BM_CairoGrid(benchmark::State& state)
{
    const double zoom = ZoomOf(state.range(0));
    const auto threads = int32_t(state.range(1));
    const auto set = Grid();
    const CCanvasGridManager grid(*set, {int32_t(kWidth / zoom) + 1, int32_t(kHeight / zoom) + 1}, {4, 4});
    const double spacing = kCell * zoom, step = CCanvasGridManager::DrawingStep(spacing);
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0xFFFFFFFF);
    const int stride = kWidth * 4;
    for (auto _ : state) {
        InBands(threads, [&](int32_t top, int32_t bottom) {
            cairo_surface_t* surface = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(pixels.data() + size_t(top) * kWidth), CAIRO_FORMAT_ARGB32, kWidth,
                bottom - top, stride);
            cairo_t* cr = cairo_create(surface);
            cairo_set_line_width(cr, 1.0);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            const auto line = [&](double position, double x0, double y0, double x1, double y1) {
                const double a = grid.Coverage(position, spacing) / 255.0;
                cairo_set_source_rgba(cr, 0x80 / 255.0, 0x80 / 255.0, 1.0, a);
                cairo_move_to(cr, x0, y0);
                cairo_line_to(cr, x1, y1);
                cairo_stroke(cr);
            };
            for (double y = std::ceil(top / step) * step; y < bottom; y += step)
                line(y, 0, std::trunc(y) - top + 0.5, kWidth, std::trunc(y) - top + 0.5);
            for (double x = 0; x < kWidth; x += step)
                line(x, std::trunc(x) + 0.5, 0, std::trunc(x) + 0.5, bottom - top);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        });
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kViewBytes);
}

void BM_MemcpyView(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, kViewBytes);
}

void Arguments(benchmark::internal::Benchmark* b)
{
    for (int64_t zoom : {0, 1, 2})
        for (int64_t threads : {1, 4, 8})
            b->Args({zoom, threads});
    b->ArgNames({"zoom", "threads"})->UseRealTime();
}

} // namespace

BENCHMARK(BM_GridOverlay)->Apply(Arguments);
BENCHMARK(BM_CairoGrid)->Apply(Arguments);
BENCHMARK(BM_MemcpyView);
