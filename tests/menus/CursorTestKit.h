#pragma once
// What the cursor manager's tests share: the application started headless
// with its first painting and the user interface with its cursor manager; a
// tool whose head the test sets; and a canvas of its own on a widget that
// records what is invalidated on it.
#include "app/CCursorHost.h"
#include "canvas/CCanvas.h"
#include "menus/CPV2CursorManager.h"
#include "platform/PlatformInput.h"
#include "tools/CToolBase.h"
#include "ui/UiAppTest.h"
#include "widgets/CWidget.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A tool of any type whose head the test sets: its size, aspect, turn and settings.
class CTestTool : public CToolBase {
public:
    explicit CTestTool(int32_t type) : CToolBase(type) {}
    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return 1; }
    float SizeHighLimit() override { return 100; }
    int SetLocalToolProperty(int id, float value) override
    {
        (id == CPV2CursorManager::kPropKnifeType ? m_rKnifeType : m_rSquare) = value;
        return kErrNone;
    }
    float GetLocalToolProperty(int id) override
    {
        return id == CPV2CursorManager::kPropKnifeType ? m_rKnifeType : id == CPV2CursorManager::kPropSquareHead ? m_rSquare : 0;
    }
    float ToolAdvance(float) override { return 1; }
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}
    float CursorSize(const CTabletPoint& pt) override
    {
        m_rAskedPressure = pt.pressure;
        return m_rHead;
    }
    float CursorRotation(const CTabletPoint&) const override { return m_rTurn; }
    float SingleDabAspect() override { return m_rAspect; }

    float m_rHead = 40;   // canvas pixels
    float m_rAspect = 1;
    float m_rTurn = 0;
    float m_rKnifeType = 0;
    float m_rSquare = 0;
    float m_rAskedPressure = -1;
};

// A widget that keeps the rectangles invalidated on it.
class CRecordingWidget : public CWidget {
public:
    void InvalidateArea(const gCRect& rect, int) override { m_aRects.push_back(rect); }
    void PassRedraw() override { ++m_nRedraws; }
    // Whether some invalidated rectangle holds the pixel.
    bool Covers(float x, float y) const
    {
        for (const gCRect& rc : m_aRects)
            if (x >= float(rc.left) && x < float(rc.right) && y >= float(rc.top) && y < float(rc.bottom))
                return true;
        return false;
    }
    std::vector<gCRect> m_aRects;
    int m_nRedraws = 0;
};

class CursorTest : public UiAppTest {
protected:
    void SetUp() override
    {
        CPV2CursorManager::InstallLayer();
        UiAppTest::SetUp();
        m_pCursors = dynamic_cast<CPV2CursorManager*>(UI().SubManager(ZER3AVAzoride::kCursorManager));
        ASSERT_NE(m_pCursors, nullptr);
        ASSERT_EQ(&CCursorHost::Get(), static_cast<CCursorHost*>(m_pCursors));
        m_pAppCanvas = m_pCursors->Canvas();
        ASSERT_NE(m_pAppCanvas, nullptr);
        m_pSavedTool = m_pAppCanvas->CurrentTool();
        m_Widget.SetSize(400, 300, 0);
        m_Canvas.SetupCanvasWidget(&m_Widget);
    }
    void TearDown() override
    {
        Input().ReleaseAll();
        Input().SetModifiers(0);
        CTabletPoint::m_fInverted = 0;
        m_pAppCanvas->SetCurrentTool(m_pSavedTool);
        UiAppTest::TearDown();
        ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kCursorManager, nullptr);
    }
    platform::InputState& Input() { return platform::PlatformBackend::Get().Input(); }
    // The cursor the user interface answers for the widget.
    int32_t Ask(CWidget* widget)
    {
        SCursorQuestion question{widget, CCursorHost::kCursorNone};
        gCCmdTarget::GetUIData(CCursorHost::kDataCursorQuestion, &question, sizeof question);
        return question.nCursor;
    }
    // A test tool of the type, current on the canvas: the test's own
    // canvas, or the painting's (put back at the end).
    CTestTool& UseTool(int32_t type, bool ownCanvas = true)
    {
        m_pTool = std::make_unique<CTestTool>(type);
        CCanvas& canvas = ownCanvas ? m_Canvas : *m_pAppCanvas;
        canvas.SetCurrentTool(m_pTool.get());
        m_pCursors->AttachToCanvas(&canvas);
        return *m_pTool;
    }
    // The outline at the view point (the canvas is unscaled at the origin).
    int OutlineAt(float x, float y)
    {
        CTabletPoint point;
        point.x = x, point.y = y;
        return m_pCursors->InvalidateOutlineCursorLocation(&point, 0);
    }

    CPV2CursorManager* m_pCursors = nullptr;
    CCanvas* m_pAppCanvas = nullptr;
    CStrokeTool* m_pSavedTool = nullptr;
    std::unique_ptr<CTestTool> m_pTool;
    CRecordingWidget m_Widget;
    CCanvas m_Canvas;
};
