#pragma once
// A scratch canvas beside the press fixture's document canvas, served by a
// stand-in for the documents layer: a history that writes down what it is
// asked, and a painting stream that holds only the canvas's size.
#include "CanvasPressFixture.h"
#include "app/BackboneRecords.h"
#include "base/gCStream.h"
#include "canvas/CReferenceWindow.h"
#include "canvas/CScrapCanvas.h"
#include "canvas/CScrapHistory.h"
#include "canvas/CScrapReference.h"
#include "canvas/CScrapSupport.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/CanvasPressSupport.h"
#include <map>
#include <ostream>

inline bool operator==(const gCPoint& a, const gCPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const gCRect& a, const gCRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const gCPoint& p) { return out << p.x << "," << p.y; }
inline std::ostream& operator<<(std::ostream& out, const gCRect& r)
{
    return out << r.left << "," << r.top << "," << r.right << "," << r.bottom;
}

class CFakeScrapHistory : public CScrapHistory {
public:
    CCanvasUndo& Recorder() override { return m_Recorder; }
    int Initialise(int32_t width, int32_t height, CCanvas*) override
    {
        m_Recorder.m_aLog.push_back("init " + std::to_string(width) + "x" + std::to_string(height));
        m_nUndone = 0;
        return kErrNone;
    }
    int DoUndoRedo(int undo) override
    {
        m_Recorder.m_aLog.push_back(undo ? "undo" : "redo");
        const int done = Done();
        if (undo ? done == 0 : m_nUndone == 0)
            return kErrHandled;
        m_nUndone += undo ? 1 : -1;
        return kErrNone;
    }
    int CanUndo() const override { return Done() > 0; }
    int CanRedo() const override { return m_nUndone > 0; }
    CRecordingUndo m_Recorder;

private:
    int Done() const
    {
        int ends = 0;
        for (const std::string& entry : m_Recorder.m_aLog)
            ends += entry == "end";
        return ends - m_nUndone;
    }
    int m_nUndone = 0;
};

class CFakeScrapSupport : public CScrapSupport {
public:
    std::unique_ptr<CScrapHistory> NewHistory() override
    {
        auto history = std::make_unique<CFakeScrapHistory>();
        m_pLast = history.get();
        return history;
    }
    int WritePainting(CCanvas& canvas, gCStream& stream) override
    {
        const int rc = stream.WriteInt32(canvas.Width());
        return rc ? rc : stream.WriteInt32(canvas.Height());
    }
    int ReadPainting(CCanvas& canvas, gCStream& stream, int64_t length) override
    {
        CProjectInfo project;
        if (length < 8 || stream.ReadInt32(project.m_nWidth) || stream.ReadInt32(project.m_nHeight))
            return kErrInvalidFile;
        return canvas.ProcessData(int(kCanvasNewPainting), &project, sizeof project, 1);
    }
    CPV3Renderer* Renderer() override { return nullptr; }
    CFakeScrapHistory* m_pLast = nullptr;
};

// The window around a panel: what the panel asked of it.
class CFakeReferenceWindow : public CReferenceWindow {
public:
    CWidget* FrameWidget() override { return m_pFrame; }
    void InvalidatePicture(const gCRect& area, int) override { m_aAreas.push_back(area); }
    void SetTrayButton(int32_t id, int active, int opacity) override { m_aButtons[id] = {active, opacity}; }
    void RedrawTray() override { ++m_nTrayRedraws; }
    void ShowPopupMenu(int32_t list, const std::vector<int64_t>& first, const std::vector<int64_t>& second) override
    {
        m_nMenu = list;
        m_aFirst = first;
        m_aSecond = second;
    }
    int PanView() override { return ++m_nPans, kErrNone; }
    int ImageClick() override { return ++m_nClicks, kErrNone; }
    bool Visible() const override { return m_fVisible; }

    CWidget* m_pFrame = nullptr;
    std::vector<gCRect> m_aAreas;
    std::map<int32_t, std::pair<int, int>> m_aButtons;
    int m_nTrayRedraws = 0, m_nPans = 0, m_nClicks = 0;
    int32_t m_nMenu = 0;
    std::vector<int64_t> m_aFirst, m_aSecond;
    bool m_fVisible = true;
};

// A backbone that names the current tool and writes down what it is sent,
// with the sender of each.
class CToolBus : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (id == int(0xFF001113) && !set && data && size >= int64_t(sizeof(CBackboneTool*))) {
            *static_cast<CBackboneTool**>(const_cast<void*>(data)) = m_pTool;
            return kErrNone;
        }
        if (id == int(0xFF001117) && data) {
            auto* request = static_cast<SToolRequest*>(const_cast<void*>(data));
            request->pTool = request->nType == CStrokeTool::kTypeEraser ? m_pEraser : nullptr;
            return kErrNone;
        }
        if ((id == int(0xFF001086) || id == int(0xFF001087)) && !set && data) {
            *static_cast<int32_t*>(const_cast<void*>(data)) = id == int(0xFF001086) ? m_fCanUndo : m_fCanRedo;
            return kErrNone;
        }
        m_aSent.emplace_back(uint32_t(id), data);
        return kErrNone;
    }
    CBackboneTool* m_pTool = nullptr;
    CBackboneTool* m_pEraser = nullptr;
    int32_t m_fCanUndo = 0, m_fCanRedo = 0;
    std::vector<std::pair<uint32_t, const void*>> m_aSent;
};

class ScrapFixture : public CanvasPressFixture {
protected:
    void SetUp() override
    {
        CanvasPressFixture::SetUp();
        CScrapCanvas::SetSupport(&m_Support);
        m_Window.m_pFrame = m_pWidget;
        // The pen's events only feed the tablet services: the panel gets its
        // events from the test, not from the document canvas's widget.
        m_pWidget->SetButtonDownL(nullptr, nullptr);
        m_pWidget->SetButtonUpL(nullptr, nullptr);
        m_pWidget->SetMouseMove(nullptr, nullptr);
        m_ToolBus.m_pTool = &m_Brush;
        m_ToolBus.m_pEraser = &m_Eraser;
        gCCmdTarget::SetBackboneModule(&m_ToolBus);
    }
    void TearDown() override
    {
        CScrapCanvas::SetSupport(nullptr);
        CanvasPressFixture::TearDown();
    }
    // The pen goes down at the window point (so that the tablet services
    // read it); the scratch canvas gets the canvas point.
    void PenDown(double pressure, bool eraser = false)
    {
        Button(true, 60, 50, Pen(pressure, eraser));
        Drag(60, 50, Pen(pressure, eraser));
    }
    // The space bar by its key, the sampling key (Alt) by the modifiers.
    void HoldKey(uint32_t key, bool down)
    {
        if (key == CCanvas::m_nSampleKey)
            m_pDesktop->Input().SetModifiers(down ? uint32_t(platform::kInputAlt) : 0u);
        else
            m_pDesktop->Input().SetKey(65, key, down);
    }
    void PenMove(double pressure) { Drag(62, 52, Pen(pressure)); }
    void PenUp(double pressure) { Button(false, 62, 52, Pen(pressure)); }

    CFakeScrapSupport m_Support;
    CFakeReferenceWindow m_Window;
    CToolBus m_ToolBus;
};
