// One stroke of 2000 pixels across a 4096 x 4096 painting with the crayon,
// the eraser, the paint tube and the paint roller, at diameters of 20, 100
// and 400 pixels (or the brush's largest, when smaller), on every core:
// strokes per second. The peer is libmypaint's default brush over the same
// path at the same diameters, when its development package is installed
// (the benchmark alone links it); its rows at 75 and 100 pixels match the
// crayon's and tube's largest and the eraser's largest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

#include "app/CHFMApp.h"
#include "app/CProjectInfo.h"
#include "base/gMaths.h"
#include "brushes/CCrayonNew.h"
#include "brushes/CEraserNew.h"
#include "brushes/CPaintRoller.h"
#include "brushes/CTubeNew.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "platform/headless/HeadlessBackend.h"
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

struct SApp {
    SApp()
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
        CToolBase::CreateGaussLut();
        InitSinCosLut();
        CAppBase::m_nProcessorCount = int32_t(std::thread::hardware_concurrency());
        CAppBase::m_fMultiThreadEnabled = 1;
    }
    std::unique_ptr<CHFMApp> m_pApp;
};

CTabletPoint At(float x)
{
    CTabletPoint pt;
    pt.x = x;
    pt.y = kY;
    pt.pressure = 1.0f;
    return pt;
}

// The tool size that gives a brush the diameter at full pressure, within
// its range: pixel size = low + span x size.
float SizeFor(float diameter, float low, float span) { return std::clamp((diameter - low) / span, 0.0f, 1.0f); }

template <class TBrush> void Setup(TBrush& brush, float diameter);
template <> void Setup(CCrayonNew& b, float d) { b.SetToolSize(SizeFor(d, 2.5f, 72.5f)); }
template <> void Setup(CEraserNew& b, float d) { b.SetToolSize(SizeFor(d, 1.99f, 99)); }
template <> void Setup(CTubeNew& b, float d) { b.SetToolSize(SizeFor(d, 4, 71)); }
template <> void Setup(CPaintRoller& b, float d) { b.SetToolSize(SizeFor(d, 3, 397)); }

template <class TBrush> void BrushStroke(benchmark::State& state)
{
    static SApp s_App;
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
    TBrush brush;
    Setup(brush, float(state.range(0)));
    std::unique_ptr<CLayer> layer;
    std::unique_ptr<CPaintCellNav> nav;
    CLayerNavs navs;
    navs.m_pPaperNav = &paper;
    navs.m_nPaperDepth = 300;
    int64_t strokes = 0;
    for (auto _ : state) {
        // Each stroke on a fresh layer (the eraser's over paint), made and
        // freed outside the timing.
        state.PauseTiming();
        nav.reset();
        layer = std::make_unique<CLayer>(kSide, kSide);
        nav = std::make_unique<CPaintCellNav>(&layer->m_Cells, nullptr);
        if constexpr (std::is_same_v<TBrush, CEraserNew>) {
            const gCRect band{int32_t(kFirstX) - 250, int32_t(kY) - 250, int32_t(kFirstX + kStrokeLength) + 250,
                              int32_t(kY) + 250};
            CPaintCellNav fill(&layer->m_Cells, &band);
            fill.Fill(CPaintCell{0xFF406080u, 2000, 0x41, 0});
        }
        navs.m_pLayer = layer.get();
        navs.m_pCellNav = nav.get();
        state.ResumeTiming();
        CTabletPoint pt = At(kFirstX);
        brush.ToolDown(&canvas, &navs, pt);
        for (float d = kStep; d < kStrokeLength; d += kStep) {
            pt = At(kFirstX + d);
            brush.ToolMove(&canvas, &navs, pt, 0);
        }
        pt = At(kFirstX + kStrokeLength);
        brush.ToolUp(&canvas, &navs, pt);
        ++strokes;
    }
    state.counters["strokes"] = benchmark::Counter(double(strokes), benchmark::Counter::kIsRate);
    state.counters["diameter"] = brush.ToolPixelSize(At(0));
}
BENCHMARK_TEMPLATE(BrushStroke, CCrayonNew)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BrushStroke, CEraserNew)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BrushStroke, CTubeNew)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BrushStroke, CPaintRoller)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PICTOVA_HAVE_MYPAINT
// libmypaint's default brush along the same path at the same diameter, on a
// fixed tiled surface of the same size.
void PeerMyPaintStroke(benchmark::State& state)
{
    const float diameter = float(state.range(0));
    const CPeerMyPaint peer(diameter, kSide);
    MyPaintBrush* brush = peer.Brush();
    MyPaintSurface* s = peer.Surface();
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
    state.counters["diameter"] = diameter;
}
BENCHMARK(PeerMyPaintStroke)->Arg(20)->Arg(75)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
