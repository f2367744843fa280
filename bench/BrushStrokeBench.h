#pragma once
// What the brush benchmarks share: the headless application on every core,
// a 4096 x 4096 painting over a ridged paper, one 2000 pixel stroke along a
// row at full pressure, a band of wet paint under it for the tools that move
// paint, and libmypaint's default brush along the same path.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "app/CHFMApp.h"
#include "app/CProjectInfo.h"
#include "base/gMaths.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "framework/CTabletPoint.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "tools/CToolBase.h"

#ifdef PICTOVA_HAVE_MYPAINT
#include "PeerMyPaint.h"
#endif

namespace brushbench {

constexpr int32_t kSide = 4096;
constexpr float kStrokeLength = 2000;
constexpr float kStep = 2;
constexpr float kFirstX = 1000, kY = 2048;
// How far the wet paint band reaches beyond the path on every side.
constexpr int32_t kBand = 220;

// The application, started once, with every core painting.
inline void StartApp()
{
    static const std::unique_ptr<CHFMApp> s_pApp = [] {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        auto pApp = std::make_unique<CHFMApp>();
        CToolBase::CreateGaussLut();
        InitSinCosLut();
        CAppBase::m_nProcessorCount = int32_t(std::thread::hardware_concurrency());
        CAppBase::m_fMultiThreadEnabled = 1;
        return pApp;
    }();
}

inline CTabletPoint At(float x)
{
    CTabletPoint pt;
    pt.x = x;
    pt.y = kY;
    pt.pressure = 1.0f;
    return pt;
}

// The painting, its paper and the navigators of a fresh layer per stroke.
class CStrokeBench {
public:
    CStrokeBench() : m_Grain(256, 256), m_Paper(&m_Grain)
    {
        StartApp();
        CProjectInfo project;
        project.m_nWidth = project.m_nHeight = kSide;
        m_nResult = m_Canvas.CreateProject(&project);
        for (int32_t y = 0; y < 256; ++y)
            for (int32_t x = 0; x < 256; ++x)
                m_Paper.Row(y)[x] = uint8_t(x * 31 + y * 17);
        m_Navs.m_pPaperNav = &m_Paper;
        m_Navs.m_nPaperDepth = 300;
    }
    // Whether the painting was made; when not, the state is told so.
    bool Ready(benchmark::State& state) const
    {
        if (m_nResult != kErrNone)
            state.SkipWithError("no canvas");
        return m_nResult == kErrNone;
    }

    // The painting the strokes are made on (the clone brush copies from it).
    CCanvas& Canvas() { return m_Canvas; }

    // What a benchmark paints on each fresh layer, through its navigator,
    // before the stroke.
    using FPrepare = void (*)(CLayer& layer, CPaintCellNav& nav);

    // Strokes of the tool while the state runs, each on a fresh layer that
    // prepare paints, made and freed outside the timing; the number painted.
    int64_t Strokes(benchmark::State& state, CToolBase& tool, FPrepare prepare = nullptr)
    {
        int64_t strokes = 0;
        for (auto _ : state) {
            state.PauseTiming();
            NewLayer();
            if (prepare)
                prepare(*m_pLayer, *m_pNav);
            state.ResumeTiming();
            Stroke(tool);
            ++strokes;
        }
        return strokes;
    }

private:
    void NewLayer()
    {
        m_pNav.reset();
        m_pLayer = std::make_unique<CLayer>(kSide, kSide);
        m_pNav = std::make_unique<CPaintCellNav>(&m_pLayer->m_Cells, nullptr);
        m_Navs.m_pLayer = m_pLayer.get();
        m_Navs.m_pCellNav = m_pNav.get();
    }

    void Stroke(CToolBase& tool)
    {
        CTabletPoint pt = At(kFirstX);
        tool.ToolDown(&m_Canvas, &m_Navs, pt);
        for (float d = kStep; d < kStrokeLength; d += kStep) {
            pt = At(kFirstX + d);
            tool.ToolMove(&m_Canvas, &m_Navs, pt, 0);
        }
        pt = At(kFirstX + kStrokeLength);
        tool.ToolUp(&m_Canvas, &m_Navs, pt);
    }

    CCanvas m_Canvas;
    CImage8 m_Grain;
    CImNav8 m_Paper;
    CLayerNavs m_Navs;
    std::unique_ptr<CLayer> m_pLayer;
    std::unique_ptr<CPaintCellNav> m_pNav;
    int m_nResult = 0;
};

// Whether the cell at (x, y) of the band lies on a dark stripe.
inline bool DarkStripeAt(int32_t x, int32_t y) { return ((x / 24 + y / 24) & 1) != 0; }

// Stripes of wet paint under the whole path, so that every blend has work.
inline void PaintWetBand(CLayer&, CPaintCellNav& nav)
{
    for (int32_t y = int32_t(kY) - kBand; y < int32_t(kY) + kBand; ++y)
        for (int32_t x = int32_t(kFirstX) - kBand; x < int32_t(kFirstX + kStrokeLength) + kBand; ++x) {
            const uint32_t colour = DarkStripeAt(x, y) ? 0xFFD02010u : 0xFF1030C0u;
            const CPaintCell cell{colour, uint16_t(300 + (x & 63)), 0x41, 0x20};
            nav.SetRandomCell(x, y, &cell);
        }
}

#ifdef PICTOVA_HAVE_MYPAINT
// Strokes of the peer's brush along the path while the state runs; the
// number of strokes painted, each pen event counted into events.
inline int64_t PeerStrokesWith(benchmark::State& state, const CPeerMyPaint& peer, int64_t& events)
{
    MyPaintBrush* brush = peer.Brush();
    MyPaintSurface* s = peer.Surface();
    int64_t strokes = 0;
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
        ++strokes;
    }
    return strokes;
}

// libmypaint's default brush in a warm colour along the same path at the
// diameter, on a fixed tiled surface of the same size.
inline int64_t PeerStrokes(benchmark::State& state, float diameter, int64_t& events)
{
    const CPeerMyPaint peer(diameter, kSide);
    MyPaintBrush* brush = peer.Brush();
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_H, 0.05f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_S, 0.8f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_V, 0.6f);
    return PeerStrokesWith(state, peer, events);
}
#endif

} // namespace brushbench
