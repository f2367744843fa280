#pragma once
// A canvas on a widget of a headless window, a layer to paint, and a pen or
// mouse acted by the test: the samples pass the desktop's delivery, the view
// and the tablet services as a real pen's do. Each beat of a stroke's loop
// lets the "user" act once, from a script.
#include "canvas/NewPainting.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CLayerNavs.h"
#include "canvas/CStrokeTool.h"
#include "framework/CAppMac.h"
#include "framework/CTabletServices.h"
#include "framework/CWindowBase.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "widgets/CBackdrop.h"
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// What a tool saw of the navigators, which end with the press.
struct SNavsSeen {
    CLayer* pLayer = nullptr;
    CPaintCellMap* pCells = nullptr;
    CPaintCellMap* pMaskCells = nullptr;
    CImageBase* pPaper = nullptr;
    CImageBase* pMask = nullptr;
    int32_t nPaperDepth = 0, nPaperScaleStep = 0, nPaperOffsetX = 0, nPaperOffsetY = 0;
};

// A tool that writes down what the stroke hands it.
class CRecordingTool : public CStrokeTool {
public:
    explicit CRecordingTool(int32_t type, std::vector<std::string>& log) : CStrokeTool(type), m_Log(log) {}

    int ToolDown(CCanvas* canvas, CLayerNavs* navs, CTabletPoint& point) override
    {
        Note("down", navs, point);
        return m_nDownResult;
    }
    int ToolMove(CCanvas* canvas, CLayerNavs* navs, CTabletPoint& point, int live) override
    {
        Note("move" + std::to_string(live), navs, point);
        if (m_OnMove)
            m_OnMove(*canvas);
        // As every tool does: Escape stops the stroke.
        return CAppBase::m_pApp->IsKeyDown(27) ? kErrCancelled : kErrNone;
    }
    int ToolUp(CCanvas*, CLayerNavs* navs, CTabletPoint& point) override
    {
        Note("up", navs, point);
        return kErrNone;
    }
    float ToolWeight() const override { return m_rWeight; }
    int32_t PlacesStickers() const override { return m_fPlacesStickers; }

    float m_rWeight = 0.5f;
    int32_t m_fPlacesStickers = 0;
    int m_nDownResult = kErrNone;
    std::function<void(CCanvas&)> m_OnMove;
    std::vector<float> m_aPressures;
    SNavsSeen m_LastNavs;

private:
    void Note(const std::string& what, CLayerNavs* navs, const CTabletPoint& point)
    {
        m_Log.push_back(std::to_string(Type()) + " " + what + " " + std::to_string(int(point.x)) + "," +
                        std::to_string(int(point.y)));
        m_aPressures.push_back(point.pressure);
        m_LastNavs = SNavsSeen{navs->m_pLayer,
                               navs->m_pCellNav ? navs->m_pCellNav->Map() : nullptr,
                               navs->m_pMaskCellNav ? navs->m_pMaskCellNav->Map() : nullptr,
                               navs->m_pPaperNav ? navs->m_pPaperNav->m_pImage : nullptr,
                               navs->m_pMaskNav ? navs->m_pMaskNav->m_pImage : nullptr,
                               navs->m_nPaperDepth, navs->m_nPaperScaleStep, navs->m_nPaperOffsetX,
                               navs->m_nPaperOffsetY};
    }
    std::vector<std::string>& m_Log;
};

// The undo records the canvas opens and closes.
class CRecordingUndo : public CCanvasUndo {
public:
    int StartProtect(int kind) override { return Note("start " + std::to_string(kind)); }
    int EndProtect() override { return Note("end"); }
    int ProtectArea(CLayerNavs*, const gCRect&) override { return Note("area"); }
    int ProtectLayer(int32_t index, int kind) override
    {
        return Note("layer " + std::to_string(index) + " " + std::to_string(kind));
    }
    int RestoreLayerDataFromStrokeBuffer(CLayerNavs*, CRegion&) override { return Note("restore"); }
    int LayerAutoAdded(int32_t index, int32_t kind) override
    {
        return Note("added " + std::to_string(index) + " " + std::to_string(kind));
    }
    std::vector<std::string> m_aLog;

private:
    int Note(const std::string& what)
    {
        m_aLog.push_back(what);
        return kErrNone;
    }
};

// A data bus that writes down the ids sent on it.
class CRecordingBus : public gCCmdTarget {
public:
    int ProcessData(int id, const void*, int64_t, int) override
    {
        m_aIds.push_back(uint32_t(id));
        return kErrNone;
    }
    std::vector<uint32_t> m_aIds;
};

// An application whose beats of a modal loop let the scripted user act.
class CPressApp : public CApp {
public:
    void KeepAlive() override
    {
        ++m_nBeats;
        if (!m_aScript.empty()) {
            auto step = m_aScript.front();
            m_aScript.pop_front();
            step();
        }
    }
    int m_nBeats = 0;
    std::deque<std::function<void()>> m_aScript;
};

class CanvasPressFixture : public ::testing::Test {
protected:
    static constexpr int kCanvasWidth = 64, kCanvasHeight = 48;
    // The canvas widget's place in the window.
    static constexpr int kWidgetLeft = 40, kWidgetTop = 30;

    void SetUp() override
    {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        m_pDesktop = backend.get();
        platform::PlatformBackend::Select(std::move(backend));
        m_pDesktop->UseClock(&m_Clock);
        m_pApp = std::make_unique<CPressApp>();
        ASSERT_EQ(m_pApp->InitServices(), 0);
        m_pBackdrop = new CBackdrop();
        ASSERT_EQ(m_pApp->MakeWindow(m_pBackdrop, 0, 0x20, gCRPoint{320, 200}, gCRPoint{100, 50}, nullptr, 1), 0);
        m_pWindow = m_pDesktop->LastWindow();
        m_pWidget = new CWidget();
        m_pWidget->SetResourceID(5);
        m_pWidget->SetSize(200, 150, 0);
        m_pWidget->SetPosition(kWidgetLeft, kWidgetTop, 0);
        // As the window's layout makes it: it takes the pointer over all of it.
        m_pWidget->EnableEvent(CWidget::kEventMouseGesture, 0);
        m_pWidget->SetOpaqueThreshold(1);
        ASSERT_EQ(m_pBackdrop->AddChild(m_pWidget, 0), 0);

        ASSERT_EQ(NewPainting(m_Canvas, kCanvasWidth, kCanvasHeight), 0);
        ASSERT_EQ(m_Canvas.SetupCanvasWidget(nullptr), 0);
        m_Canvas.SetUndo(&m_Undo);
        m_Canvas.SetCurrentTool(&m_Brush);
        m_Canvas.SetEraserPointer(&m_Eraser);
        gCCmdTarget::SetUIModule(&m_UI);
        gCCmdTarget::SetBackboneModule(&m_Backbone);
        CTabletServices::m_rGlobalWeight = 0.5f;
        // Long enough after the last push-button click.
        m_Clock.Advance(200000);
    }
    // A new layer of the type at the index, made active.
    void AddActiveLayer(int32_t index, int32_t type)
    {
        CLayerManager& manager = m_Canvas.LayerManager();
        ASSERT_EQ(manager.AddLayerNoUndo(index, type), 0);
        manager.SetActiveLayer(index);
    }
    void TearDown() override
    {
        gCCmdTarget::SetUIModule(nullptr);
        gCCmdTarget::SetBackboneModule(nullptr);
        CTabletPoint::m_fInverted = 0;
        while (CAppBase::m_awndWindows.GetSize() > 0)
            CAppBase::m_awndWindows[CAppBase::m_awndWindows.GetSize() - 1]->DestroyWindow();
        m_pApp.reset();
        m_pDesktop->UseClock(nullptr);
    }

    static platform::PenReading Pen(double pressure, bool eraser = false)
    {
        platform::PenReading pen;
        pen.fromPen = true;
        pen.eraser = eraser;
        pen.pressure = pressure;
        return pen;
    }
    void Button(bool down, double x, double y, const platform::PenReading& pen)
    {
        platform::ButtonEvent e;
        e.down = down;
        e.x = x;
        e.y = y;
        m_pWindow->InjectButton(e, pen);
    }
    void Drag(double x, double y, const platform::PenReading& pen)
    {
        platform::MotionEvent e;
        e.x = x;
        e.y = y;
        e.buttons = 1;
        m_pWindow->InjectMotion(e, pen);
    }
    // The user's acts, one per beat of the stroke's loop.
    void Then(std::function<void()> step) { m_pApp->m_aScript.push_back(std::move(step)); }
    void ThenDrag(double x, double y, const platform::PenReading& pen)
    {
        Then([=, this] { Drag(x, y, pen); });
    }
    void ThenRelease(double x, double y, const platform::PenReading& pen)
    {
        Then([=, this] { Button(false, x, y, pen); });
    }
    // The button goes down at the window point; the canvas gets the press as
    // its widget would hand it over.
    int Press(double x, double y, const platform::PenReading& pen)
    {
        m_pWidget->SetButtonDownL(nullptr, nullptr);
        Button(true, x, y, pen);
        gCPoint point{int(x) - kWidgetLeft, int(y) - kWidgetTop};
        m_pCapture = nullptr;
        return CCanvas::CanvasLDown(&m_Canvas, m_pWidget, m_pCapture, point);
    }
    CLayer& ActiveLayer() { return *static_cast<CLayer*>(m_Canvas.LayerManager().ActiveLayer()); }
    // What a press leaves behind whatever its way out.
    void ExpectPressOver()
    {
        EXPECT_EQ(m_Canvas.StrokeInProgress(), 0);
        EXPECT_EQ(m_Canvas.ToolInUse(), nullptr);
        EXPECT_EQ(m_Canvas.RightButtonEnabled(), 1);
    }

    platform::ManualClock m_Clock;
    platform::HeadlessBackend* m_pDesktop = nullptr;
    platform::HeadlessWindow* m_pWindow = nullptr;
    std::unique_ptr<CPressApp> m_pApp;
    CBackdrop* m_pBackdrop = nullptr;
    CWidget* m_pWidget = nullptr;
    CWidget* m_pCapture = nullptr;
    std::vector<std::string> m_aLog;
    CRecordingTool m_Brush{4902, m_aLog};
    CRecordingTool m_Eraser{CStrokeTool::kTypeEraser, m_aLog};
    CRecordingUndo m_Undo;
    CRecordingBus m_UI;
    CRecordingBus m_Backbone;
    CCanvas m_Canvas;
};
