#pragma once
// What the brush stroke benchmarks share: the application painting needs,
// with every core in use, a fresh layer per stroke and a straight stroke at
// full pressure.
#include <memory>
#include <thread>

#include "app/CHFMApp.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "framework/CTabletPoint.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/CToolBase.h"

struct SBrushBenchApp {
    SBrushBenchApp()
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
        CToolBase::CreateGaussLut();
        CAppBase::m_nProcessorCount = int32_t(std::thread::hardware_concurrency());
        CAppBase::m_fMultiThreadEnabled = 1;
    }
    std::unique_ptr<CHFMApp> m_pApp;
};

inline CTabletPoint FullPressureAt(float x, float y)
{
    CTabletPoint pt;
    pt.x = x;
    pt.y = y;
    pt.pressure = 1.0f;
    return pt;
}

// A fresh layer of the side for the navigators (made outside the timing).
class CBenchLayer {
public:
    void Renew(CLayerNavs& navs, int32_t nSide)
    {
        m_pNav.reset();
        m_pLayer = std::make_unique<CLayer>(nSide, nSide);
        m_pNav = std::make_unique<CPaintCellNav>(&m_pLayer->m_Cells, nullptr);
        navs.m_pLayer = m_pLayer.get();
        navs.m_pCellNav = m_pNav.get();
    }
    CPaintCellNav& Nav() { return *m_pNav; }

private:
    std::unique_ptr<CLayer> m_pLayer;
    std::unique_ptr<CPaintCellNav> m_pNav;
};

// Down at (x0, y), a move every step, up at (x0 + length, y).
inline void StrokeAlong(CToolBase& tool, CCanvas& canvas, CLayerNavs& navs, float x0, float y, float length,
                        float step)
{
    CTabletPoint pt = FullPressureAt(x0, y);
    tool.ToolDown(&canvas, &navs, pt);
    for (float d = step; d < length; d += step) {
        pt = FullPressureAt(x0 + d, y);
        tool.ToolMove(&canvas, &navs, pt, 0);
    }
    pt = FullPressureAt(x0 + length, y);
    tool.ToolUp(&canvas, &navs, pt);
}
