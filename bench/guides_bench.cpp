// The canvas grid drawn over a 2560 × 1600 view at zoom 0.25, 1 and 4, its
// rows split into bands over 1, 4 and 8 threads of the program's pool as the
// screen updater splits them, beside cairo stroking the same one-pixel lines
// with the same coverages into the same bands, and beside copying the view's
// bytes. And a pencil stroke turned into 2 and 24 segments by paint
// symmetry, beside the pencil alone painting the same N strokes one after
// another (the goal) and the one stroke.
#include "BrushStrokeBench.h"
#include "MemcpyBench.h"
#include "app/CHFMBackbone.h"
#include "brushes/CBrushParts.h"
#include "brushes/CPencilNew.h"
#include "cells/CCanvasViewHost.h"
#include "documents/CDrawingAidSet.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"
#include "framework/CThreadPoolBands.h"
#include "guides/CCanvasGridManager.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <functional>
#include <memory>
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

// Runs the work on each of the bands of rows, one a thread, on the
// program's thread pool as the screen updater hands out its bands.
void InBands(int32_t threads, const std::function<void(int32_t top, int32_t bottom)>& work)
{
    static CThreadPool pool(8);
    CAppBase::m_nProcessorCount = threads;
    CAppBase::m_fMultiThreadEnabled = 1;
    struct SRun {
        int32_t nThreads;
        const std::function<void(int32_t, int32_t)>* pWork;
    } run{threads, &work};
    CThreadPoolBands::ForThisThread().Run(
        threads,
        [](void* user, int32_t band) {
            const auto* r = static_cast<const SRun*>(user);
            (*r->pWork)(kHeight * band / r->nThreads, kHeight * (band + 1) / r->nThreads);
        },
        &run, &pool);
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

// The pencil as the backbone's current tool, painting 20 pixels across, and
// the painting's symmetry turning the path into `segments`. With separate
// set, the tool alone paints the path of every segment one after another
// (the goal); else one stroke paints them all through the symmetry.
void PencilStrokes(benchmark::State& state, int32_t segments, bool separate)
{
    static brushbench::CStrokeBench bench;
    if (!bench.Ready(state))
        return;
    CHFMBackbone backbone(std::make_unique<CBrushParts>());
    gCCmdTarget::SetBackboneModule(&backbone);
    int32_t type = CPencilNew::kType;
    auto* pencil = backbone.InitBackbone() == kErrNone &&
                           gCCmdTarget::SetBackboneData(int(0xFF000039), &type, sizeof type) == kErrNone
                       ? dynamic_cast<CToolBase*>(backbone.CurrentTool())
                       : nullptr;
    if (!pencil) {
        gCCmdTarget::SetBackboneModule(nullptr);
        state.SkipWithError("no pencil");
        return;
    }
    brushbench::UseCores(1);
    (void)brushbench::SizeToPainted(bench, *pencil, 20);
    CPaintSymmetryManager symmetry;
    symmetry.SetCanvas(&bench.Canvas());
    symmetry.SetSymmetryType(CPaintSymmetryManager::kRotate);
    symmetry.SetSegmentCount(segments);
    int64_t strokes = 0;
    if (separate) {
        std::vector<std::vector<gCRPoint>> paths(1, brushbench::CStrokeBench::Path());
        for (int32_t copy = 0; copy + 1 < segments; ++copy) {
            std::vector<gCRPoint>& path = paths.emplace_back();
            for (const gCRPoint& p : brushbench::CStrokeBench::Path()) {
                CTabletPoint mapped;
                (void)symmetry.MungePoint(strokepath::Pen(p), mapped, copy);
                path.push_back({mapped.x, mapped.y});
            }
        }
        strokes = bench.StrokesAlong(state, *pencil, paths);
        state.counters["copies"] = 0;
    } else {
        symmetry.SetUseSymmetry(1);
        state.counters["copies"] = double(symmetry.CopyCount());
        bench.SetSymmetry(&symmetry);
        strokes = bench.Strokes(state, *pencil) * segments;
        bench.SetSymmetry(nullptr);
        symmetry.SetUseSymmetry(0);
    }
    state.counters["segments"] = double(segments);
    state.SetItemsProcessed(strokes);
    gCCmdTarget::SetBackboneModule(nullptr);
}

void BM_SymmetryStroke(benchmark::State& state)
{
    PencilStrokes(state, int32_t(state.range(0)), false);
}

void BM_SeparateStrokes(benchmark::State& state)
{
    PencilStrokes(state, int32_t(state.range(0)), true);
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
BENCHMARK(BM_SymmetryStroke)->Arg(2)->Arg(24)->ArgName("segments")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeparateStrokes)->Arg(1)->Arg(2)->Arg(24)->ArgName("segments")->Unit(benchmark::kMillisecond);
