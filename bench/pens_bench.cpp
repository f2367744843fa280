// One pen stroke of 2000 pixels across a 4096 x 4096 painting at diameters
// of 20, 100 and 400 pixels (each pen up to its own largest size, which the
// "diameter" counter reports), on every core: strokes per second. The peer
// is libmypaint's default brush over the same path at the same diameter,
// when its development package is installed (the benchmark alone links it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "app/CHFMApp.h"
#include "app/CProjectInfo.h"
#include "brushes/CInkPen.h"
#include "brushes/CPenNew.h"
#include "brushes/CPencilNew.h"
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

// Strokes of the tool, each on a fresh layer made outside the timing; the
// tool's diameter at full pressure goes into the counters.
void PenStrokes(benchmark::State& state, CToolBase& tool)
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
    int64_t strokes = 0;
    std::unique_ptr<CLayer> layer;
    std::unique_ptr<CPaintCellNav> nav;
    CLayerNavs navs;
    navs.m_pPaperNav = &paper;
    navs.m_nPaperDepth = 300;
    for (auto _ : state) {
        state.PauseTiming();
        nav.reset();
        layer = std::make_unique<CLayer>(kSide, kSide);
        nav = std::make_unique<CPaintCellNav>(&layer->m_Cells, nullptr);
        navs.m_pLayer = layer.get();
        navs.m_pCellNav = nav.get();
        state.ResumeTiming();
        CTabletPoint pt = At(kFirstX);
        tool.ToolDown(&canvas, &navs, pt);
        for (float d = kStep; d < kStrokeLength; d += kStep) {
            pt = At(kFirstX + d);
            tool.ToolMove(&canvas, &navs, pt, 0);
        }
        pt = At(kFirstX + kStrokeLength);
        tool.ToolUp(&canvas, &navs, pt);
        ++strokes;
    }
    state.counters["strokes"] = benchmark::Counter(double(strokes), benchmark::Counter::kIsRate);
    state.counters["diameter"] = tool.ToolPixelSize(At(0));
}

void InkPenStroke(benchmark::State& state)
{
    CInkPen pen;
    pen.m_rSize = std::min(1.0f, (float(state.range(0)) - 0.5f) / 149.5f);
    pen.m_rSmoothing = 0;
    PenStrokes(state, pen);
}
BENCHMARK(InkPenStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

void FeltPenStroke(benchmark::State& state)
{
    CPenNew pen;
    pen.m_rSize = std::min(1.0f, float(state.range(0)) / 50 - 0.01f);
    PenStrokes(state, pen);
}
BENCHMARK(FeltPenStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

void PencilStroke(benchmark::State& state)
{
    CPencilNew pencil;
    pencil.m_rSize = std::clamp((float(state.range(0)) / 3 - 2.3f) / 6, 0.1f, 1.0f);
    PenStrokes(state, pencil);
}
BENCHMARK(PencilStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrecisePencilStroke(benchmark::State& state)
{
    CPencilNew pencil;
    pencil.m_fPrecise = 1;
    pencil.m_rSize = std::clamp((float(state.range(0)) - 2) / 6, 0.0f, 1.0f);
    PenStrokes(state, pencil);
}
BENCHMARK(PrecisePencilStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PICTOVA_HAVE_MYPAINT
// libmypaint's default brush along the same path at the same diameter, on a
// fixed tiled surface of the same size.
void PeerMyPaintStroke(benchmark::State& state)
{
    const CPeerMyPaint peer(float(state.range(0)), kSide);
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
}
BENCHMARK(PeerMyPaintStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
