// One palette knife stroke of 2000 pixels across a 4096 x 4096 painting, at
// knife sizes of 20, 100 and 400 pixels, on every core, over a band of wet
// paint: strokes per second and disc cells per second, for the blade (knife
// type 0) and the smudge engine's soft, blur and mix master blends. The
// engine's discs stop at 150 pixels and the blade's at 120, so the 400
// pixel runs paint at those limits. The peer is libmypaint's default brush
// with its smudge setting raised, over the same path at the same diameters,
// when its development package is installed (the benchmark alone links it).
#include <benchmark/benchmark.h>

#include "BrushBenchApp.h"

#include <algorithm>
#include <memory>

#include "app/CProjectInfo.h"
#include "brushes/CPaletteKnifeNew.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"

#ifdef PICTOVA_HAVE_MYPAINT
#include "PeerMyPaint.h"
#endif

namespace {

constexpr int32_t kSide = 4096;
constexpr float kStrokeLength = 2000;
constexpr float kStep = 2;
constexpr float kFirstX = 1000, kY = 2048;
constexpr int32_t kBand = 220;

// Stripes of wet paint under the whole path, so that every blend has work.
void PaintBand(CPaintCellNav& nav)
{
    for (int32_t y = int32_t(kY) - kBand; y < int32_t(kY) + kBand; ++y)
        for (int32_t x = int32_t(kFirstX) - kBand; x < int32_t(kFirstX + kStrokeLength) + kBand; ++x) {
            const uint32_t colour = ((x / 24 + y / 24) & 1) ? 0xFFD02010u : 0xFF1030C0u;
            const CPaintCell cell{colour, uint16_t(300 + (x & 63)), 0x41, 0x20};
            nav.SetRandomCell(x, y, &cell);
        }
}

void KnifeStroke(benchmark::State& state)
{
    static SBrushBenchApp s_App;
    const int32_t type = int32_t(state.range(0));
    const float diameter = float(state.range(1));
    CCanvas canvas;
    CProjectInfo project;
    project.m_nWidth = project.m_nHeight = kSide;
    if (canvas.CreateProject(&project) != kErrNone) {
        state.SkipWithError("no canvas");
        return;
    }
    CImage8 grain(256, 256);
    CImNav8 paper(&grain);
    CPaletteKnifeNew knife;
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, float(type));
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropPaintLoad, 0.6f);
    const float low = knife.SizeLowLimit(), high = knife.SizeHighLimit();
    const float used = std::clamp(diameter, low, high);
    knife.SetToolSize((used - low) / (high - low));
    int64_t strokes = 0;
    CBenchLayer layer;
    CLayerNavs navs;
    navs.m_pPaperNav = &paper;
    for (auto _ : state) {
        // Each stroke on a fresh painted layer, made and freed outside the timing.
        state.PauseTiming();
        layer.Renew(navs, kSide);
        PaintBand(layer.Nav());
        state.ResumeTiming();
        StrokeAlong(knife, canvas, navs, kFirstX, kY, kStrokeLength, kStep);
        ++strokes;
    }
    state.counters["diameter"] = used;
    state.counters["strokes"] = benchmark::Counter(double(strokes), benchmark::Counter::kIsRate);
    state.counters["cells"] = benchmark::Counter(double(strokes) * kStrokeLength * used, benchmark::Counter::kIsRate);
}
BENCHMARK(KnifeStroke)
    ->ArgsProduct({{0, 2, 3, 4}, {20, 100, 400}})
    ->ArgNames({"type", "size"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef PICTOVA_HAVE_MYPAINT
// libmypaint's default brush with full smudge along the same path at the
// same diameter, on a fixed tiled surface of the same size painted with the
// same stripes first.
void PeerMyPaintSmudge(benchmark::State& state)
{
    const float diameter = float(state.range(0));
    const CPeerMyPaint peer(diameter, kSide);
    MyPaintBrush* brush = peer.Brush();
    MyPaintSurface* s = peer.Surface();
    for (int32_t y = int32_t(kY) - kBand; y < int32_t(kY) + kBand; y += 24)
        for (int32_t x = int32_t(kFirstX) - kBand; x < int32_t(kFirstX + kStrokeLength) + kBand; x += 24)
            mypaint_surface_draw_dab(s, float(x), float(y), 16, ((x / 24 + y / 24) & 1) ? 0.8f : 0.1f, 0.2f, 0.5f,
                                     1, 1, 1, 1, 0, 0, 0);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_SMUDGE, 1.0f);
    int64_t strokes = 0;
    for (auto _ : state) {
        mypaint_brush_reset(brush);
        mypaint_brush_new_stroke(brush);
        mypaint_surface_begin_atomic(s);
        for (float d = 0; d <= kStrokeLength; d += kStep)
            mypaint_brush_stroke_to(brush, s, kFirstX + d, kY, 1.0f, 0, 0, 0.01);
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(s, &roi);
        ++strokes;
    }
    state.counters["strokes"] = benchmark::Counter(double(strokes), benchmark::Counter::kIsRate);
}
BENCHMARK(PeerMyPaintSmudge)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
