// One oil stroke of 2000 pixels across a 4096 x 4096 painting, at head sizes
// of 20, 100 and 400 pixels, on every core: segments and covered cells per
// second. The peer is libmypaint's default brush over the same path at the
// same diameters, pen events per second, when its development package is
// installed (the benchmark alone links it).
#include <benchmark/benchmark.h>

#include "BrushBenchApp.h"

#include <cmath>
#include <memory>

#include "brushes/COilPaintNew.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "app/CProjectInfo.h"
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

// The oil brush, counting the segments it renders.
class CCountingOil : public COilPaintNew {
public:
    int RenderSegment(CLayerNavs* pNavs, gCRect& rect) override
    {
        ++m_nSegments;
        return COilPaintNew::RenderSegment(pNavs, rect);
    }
    int64_t m_nSegments = 0;
};

void OilStroke(benchmark::State& state)
{
    static SBrushBenchApp s_App;
    const float diameter = float(state.range(0));
    CCanvas canvas;
    CProjectInfo project;
    project.m_nWidth = project.m_nHeight = kSide;
    if (canvas.CreateProject(&project) != kErrNone) {
        state.SkipWithError("no canvas");
        return;
    }
    CImage8 grain(256, 256);
    CImNav8 paper(&grain);
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x)
            paper.Row(y)[x] = uint8_t(x * 31 + y * 17);
    CCountingOil brush;
    // Full pressure: 1.6 + 94.72 x size pixels; full size from the start.
    brush.SetToolSize((diameter - 1.6f) / (118.4f * 0.8f));
    brush.m_fFullSizeStart = 1;
    brush.m_rPaintLoad = 1.0f;
    int64_t strokes = 0;
    CBenchLayer layer;
    CLayerNavs navs;
    navs.m_pPaperNav = &paper;
    navs.m_nPaperDepth = 300;
    for (auto _ : state) {
        // Each stroke on a fresh layer, made and freed outside the timing.
        state.PauseTiming();
        layer.Renew(navs, kSide);
        state.ResumeTiming();
        StrokeAlong(brush, canvas, navs, kFirstX, kY, kStrokeLength, kStep);
        ++strokes;
    }
    state.counters["segments"] = benchmark::Counter(double(brush.m_nSegments), benchmark::Counter::kIsRate);
    state.counters["cells"] =
        benchmark::Counter(double(strokes) * kStrokeLength * diameter, benchmark::Counter::kIsRate);
}
BENCHMARK(OilStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PICTOVA_HAVE_MYPAINT
// libmypaint's default brush along the same path at the same diameter, on a
// fixed tiled surface of the same size.
void PeerMyPaintStroke(benchmark::State& state)
{
    const float diameter = float(state.range(0));
    const CPeerMyPaint peer(diameter, kSide);
    MyPaintBrush* brush = peer.Brush();
    MyPaintSurface* s = peer.Surface();
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_H, 0.05f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_S, 0.8f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_V, 0.6f);
    int64_t events = 0;
    for (auto _ : state) {
        mypaint_brush_reset(brush);
        mypaint_brush_new_stroke(brush);
        mypaint_surface_begin_atomic(s);
        for (float d = 0; d <= kStrokeLength; d += kStep) {
            mypaint_brush_stroke_to(brush, s, kFirstX + d, kY, 1.0f, 0, 0, 0.01);
            ++events;
        }
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(s, &roi);
    }
    state.counters["events"] = benchmark::Counter(double(events), benchmark::Counter::kIsRate);
}
BENCHMARK(PeerMyPaintStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
