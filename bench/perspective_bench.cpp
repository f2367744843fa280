// The perspective guides: 4 vanishing points × 10 walls at 20 × 20 minor
// divisions drawn into the mask of a 3840 × 2160 view, beside cairo stroking
// the walls' lines into an A8 surface of the same size; the tint of the
// whole view through the mask beside copying its bytes; and points snapped
// to 40 walls with 50 construction lines each, beside copying the mask.
#include "MemcpyBench.h"
#include "cells/CCanvasViewHost.h"
#include "guides/CPerspectiveOverlay.h"
#include "guides/CPerspectiveSnap.h"
#include "guides/PerspectiveRow.h"
#include "raster/CImNav8.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kWidth = 3840, kHeight = 2160;
constexpr int64_t kMaskBytes = int64_t(kWidth) * kHeight;

SCanvasView View()
{
    SCanvasView view;
    view.m_rcCanvas = {0, 0, kWidth, kHeight};
    view.m_ptWidgetSize = {kWidth, kHeight};
    return view;
}

// Four points on the horizon, each with ten walls fanned across the canvas,
// every wall with `lines` long and short construction lines.
CPerspectiveSet Walls(int32_t lines)
{
    CPerspectiveSet set;
    set.m_ptDivisions = {20, 20};
    for (int32_t i = 0; i < 4; ++i) {
        CPerspectiveSet::CVanishingPoint point{{-0.45f + 0.3f * float(i), 1.0f / 6.0f}, {}};
        for (int32_t j = 0; j < 10; ++j) {
            CPerspectiveSet::CPerspWall wall;
            const float x = -0.45f + 0.1f * float(j);
            wall.p1 = {x, 0.45f - 0.02f * float(i)};
            wall.p2 = {x + 0.03f, -0.45f};
            wall.rProjection = 0.4f;
            for (int32_t k = 0; k < lines; ++k) {
                wall.aLong.push_back(float(k + 1) / float(lines + 1));
                wall.aShort.push_back(float(k) * 0.3f);
            }
            point.aWalls.push_back(wall);
        }
        set.m_aPoints.push_back(point);
    }
    return set;
}

void Clear(CImNav8& nav)
{
    for (int32_t y = 0; y < kHeight; ++y)
        std::memset(nav.Row(y), 0, kWidth);
}

void BM_PerspectiveMask(benchmark::State& state)
{
    const CPerspectiveView view(View(), {kWidth, kHeight});
    CPerspectiveSet set = Walls(0);
    view.CalculateProjectionMatix(set);
    CImage8 mask(kWidth, kHeight);
    CImNav8 nav(&mask);
    if (!nav.m_pData) {
        state.SkipWithError("no mask");
        return;
    }
    for (auto _ : state) {
        Clear(nav);
        CPerspectiveOverlay::RenderMask(set, view, 1.0f, nav);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kMaskBytes);
}

// The same walls as cairo strokes them: each wall's base line and edges
// and its grid's lines across and in depth, until they come closer than
// 1.2 pixels, antialiased into an A8 surface.
void BM_CairoPerspectiveLines(benchmark::State& state)
{
    const CPerspectiveView view(View(), {kWidth, kHeight});
    CPerspectiveSet set = Walls(0);
    view.CalculateProjectionMatix(set);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kWidth, kHeight);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_line_width(cr, 1.0);
        const auto line = [cr](gCRPoint a, gCRPoint b, double v) {
            cairo_set_source_rgba(cr, 0, 0, 0, v);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            cairo_stroke(cr);
        };
        for (size_t i = 0; i < set.m_aPoints.size(); ++i) {
            const gCRPoint V = view.PointView(set, int32_t(i));
            for (const auto& wall : set.m_aPoints[i].aWalls) {
                const auto at = [&wall](float u, float v) { return wall.mapping.Reverse({u, v}); };
                line(at(0, 0), at(0, 1), 1.0);
                line(at(0, 0), V, 0.9);
                line(at(0, 1), V, 0.9);
                const float D = CLine::DistanceToLineAbs(at(0, 0), at(0, 1), V);
                float prev = D;
                for (float u = 0.05f; u < 100; u += 0.05f) {
                    const float d = CLine::DistanceToLineAbs(at(u, 0), at(u, 1), V);
                    if (prev - d < 1.2f)
                        break;
                    line(at(u, 0), at(u, 1), 0.4);
                    prev = d;
                }
                for (int32_t j = 1; j < 20; ++j)
                    line(at(0, float(j) / 20), V, 0.4);
            }
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(surface);
    state.SetBytesProcessed(state.iterations() * kMaskBytes);
}

void BM_PerspectiveTint(benchmark::State& state)
{
    std::vector<uint32_t> row(kWidth, 0xFF405060u);
    std::vector<uint8_t> mask(kWidth);
    for (int32_t x = 0; x < kWidth; ++x)
        mask[size_t(x)] = uint8_t(x * 7);
    const bool vectors = state.range(0) != 0;
    for (auto _ : state) {
        for (int32_t y = 0; y < kHeight; ++y)
            (vectors ? PerspectiveRow::Tint : PerspectiveRow::ScalarTint)(row.data(), mask.data(), 0xFFFF8020u, 204, kWidth);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kMaskBytes * 4);
}

void BM_MemcpyView(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, kMaskBytes * 4);
}

// Points across the canvas snapped to 40 walls with 50 lines of each kind.
void BM_SnapToGrid(benchmark::State& state)
{
    const CPerspectiveView view(View(), {kWidth, kHeight});
    CPerspectiveSet set = Walls(50);
    view.CalculateProjectionMatix(set);
    const CPerspectiveSnap snap(set, view, 6);
    int64_t n = 0;
    for (auto _ : state) {
        SPerspectiveSnapState held;
        int32_t count = 0;
        const gCRPoint at{float((n * 37) % kWidth), float((n * 53) % kHeight)};
        benchmark::DoNotOptimize(snap.SnapToGrid(at, nullptr, held, count));
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MemcpyMask(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, kMaskBytes);
}

} // namespace

BENCHMARK(BM_PerspectiveMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoPerspectiveLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerspectiveTint)->Arg(0)->Arg(1)->ArgName("vectors")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapToGrid);
BENCHMARK(BM_MemcpyMask)->Unit(benchmark::kMillisecond);
