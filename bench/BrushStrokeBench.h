#pragma once
// What the brush benchmarks share: the headless application on every core,
// a 4096 x 4096 painting over a ridged paper, one 2000 pixel stroke along a
// row at full pressure, and libmypaint's default brush along the same path.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "app/CHFMApp.h"
#include "app/CProjectInfo.h"
#include "base/gMaths.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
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
    int Result() const { return m_nResult; }

    // A fresh layer for the next stroke.
    CLayer& NewLayer()
    {
        m_pNav.reset();
        m_pLayer = std::make_unique<CLayer>(kSide, kSide);
        m_pNav = std::make_unique<CPaintCellNav>(&m_pLayer->m_Cells, nullptr);
        m_Navs.m_pLayer = m_pLayer.get();
        m_Navs.m_pCellNav = m_pNav.get();
        return *m_pLayer;
    }

    void Stroke(CToolBase& brush)
    {
        CTabletPoint pt = At(kFirstX);
        brush.ToolDown(&m_Canvas, &m_Navs, pt);
        for (float d = kStep; d < kStrokeLength; d += kStep) {
            pt = At(kFirstX + d);
            brush.ToolMove(&m_Canvas, &m_Navs, pt, 0);
        }
        pt = At(kFirstX + kStrokeLength);
        brush.ToolUp(&m_Canvas, &m_Navs, pt);
    }

private:
    CCanvas m_Canvas;
    CImage8 m_Grain;
    CImNav8 m_Paper;
    CLayerNavs m_Navs;
    std::unique_ptr<CLayer> m_pLayer;
    std::unique_ptr<CPaintCellNav> m_pNav;
    int m_nResult = 0;
};

#ifdef PICTOVA_HAVE_MYPAINT
// libmypaint's default brush along the same path at the diameter, on a
// fixed tiled surface of the same size; the number of strokes painted.
inline int64_t PeerStrokes(benchmark::State& state, float diameter, int64_t& events)
{
    const CPeerMyPaint peer(diameter, kSide);
    MyPaintBrush* brush = peer.Brush();
    MyPaintSurface* s = peer.Surface();
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_H, 0.05f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_S, 0.8f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_V, 0.6f);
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
#endif

} // namespace brushbench
