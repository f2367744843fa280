/*
 * Gives stroke tests a 64 x 64 painting, one paint layer with its cell navigator and a tool that
 * notes segments instead of painting them. Down, Move and Up build a tablet point and send it
 * through the tool's own entry points with the same canvas and navigators, so a test drives a
 * stroke by coordinates. The outcome is then read from the noted segments, the pending samples and
 * the undo's restore count. A derived fixture has to run this SetUp before its own, since the tool
 * and the painting are made there.
 */
#pragma once
#include "canvas/NewPainting.h"
#include "StrokeTestTool.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "platform/PlatformBackend.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>

// Counts the stroke buffer restores the repaint after smoothing asks for.
class CCountingUndo : public CCanvasUndo {
public:
    int StartProtect(int) override { return kErrNone; }
    int EndProtect() override { return kErrNone; }
    int ProtectArea(CLayerNavs*, const gCRect&) override { return kErrNone; }
    int ProtectLayer(int32_t, int) override { return kErrNone; }
    int RestoreLayerDataFromStrokeBuffer(CLayerNavs*, CRegion&) override
    {
        ++m_nRestores;
        return kErrNone;
    }
    int m_nRestores = 0;
};

// A canvas with one paint layer, its navigators, a hand-driven clock and a
// test tool.
class StrokeTest : public ::testing::Test {
protected:
    static constexpr int32_t kSide = 64;

    void SetUp() override
    {
        // The platform is handed the address of a fixture member, so TearDown has to take it back
        // before the fixture is destroyed.
        platform::PlatformBackend::Get().UseClock(&m_Clock);
        ASSERT_EQ(NewPainting(m_Canvas, kSide, kSide), kErrNone);
        m_Canvas.SetUndo(&m_Undo);
        m_pCellNav = std::make_unique<CPaintCellNav>(&m_Layer.m_Cells, nullptr);
        m_Navs.m_pLayer = &m_Layer;
        m_Navs.m_pCellNav = m_pCellNav.get();
        m_pTool = std::make_unique<CStrokeTestTool>();
    }
    void TearDown() override
    {
        // These are statics that outlive the test. Tests that change them rely on this reset to
        // leave the next one a single tool and no watchdog.
        CToolBase::m_nMultiToolCount = 1;
        CToolBase::m_fUseWatchdog = 0;
        platform::PlatformBackend::Get().UseClock(nullptr);
    }

    static CTabletPoint Pt(float x, float y, float pressure = 1.0f)
    {
        CTabletPoint pt;
        pt.x = x;
        pt.y = y;
        pt.pressure = pressure;
        return pt;
    }
    int Down(float x, float y, float pressure = 1.0f)
    {
        CTabletPoint pt = Pt(x, y, pressure);
        return m_pTool->ToolDown(&m_Canvas, &m_Navs, pt);
    }
    int Move(float x, float y, float pressure = 1.0f, int live = 0)
    {
        CTabletPoint pt = Pt(x, y, pressure);
        return m_pTool->ToolMove(&m_Canvas, &m_Navs, pt, live);
    }
    int Up(float x, float y, float pressure = 1.0f)
    {
        CTabletPoint pt = Pt(x, y, pressure);
        return m_pTool->ToolUp(&m_Canvas, &m_Navs, pt);
    }
    // A stroke along y = 30 from x = 2 to 40 that wavers by a cell or two.
    void PaintWavyStroke(std::function<void()> beforeUp = {})
    {
        ASSERT_EQ(Down(2, 30), kErrNone);
        // For x = 4, 6, 8 the remainder is 1, 0, 2, so y runs 31, 30, 32 and smoothing has
        // something to level out.
        for (int x = 4; x <= 40; x += 2)
            ASSERT_EQ(Move(float(x), 30 + float(x % 3)), kErrNone);
        if (beforeUp)
            beforeUp();
        ASSERT_EQ(Up(40, 30), kErrNone);
    }
    // The kinds of the segments the tool was handed, in order.
    std::vector<int32_t> Kinds() const
    {
        std::vector<int32_t> kinds;
        for (const auto& seen : m_pTool->m_aSeen)
            kinds.push_back(seen.kind);
        return kinds;
    }

    platform::ManualClock m_Clock;
    CCountingUndo m_Undo;
    CCanvas m_Canvas;
    CLayer m_Layer{kSide, kSide};
    std::unique_ptr<CPaintCellNav> m_pCellNav;
    CLayerNavs m_Navs;
    // Declared last and so destroyed first, while the canvas, layer and navigators it worked on
    // still exist.
    std::unique_ptr<CStrokeTestTool> m_pTool;
};
