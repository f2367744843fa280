// The scratch canvas's stroke, driven by its host's mouse events.
#include "app/BackboneRecords.h"
#include "canvas/CScrapCanvas.h"
#include "canvas/CScrapReference.h"
#include "canvas/CanvasStrokeSteps.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"
#include <algorithm>

namespace {

using namespace canvaspress;

constexpr int kIdGetTool = int(0xFF001117);

} // namespace

CStrokeTool* CScrapCanvas::EraserForStroke()
{
    // Fetched from the backbone once and kept.
    if (!EraserTool()) {
        SToolRequest request;
        request.nType = CStrokeTool::kTypeEraser;
        request.fCreate = 1;
        GetBackboneData(kIdGetTool, &request, sizeof request);
        // If the request yields no stroke tool, null is stored and the next call asks the backbone
        // again.
        SetEraserPointer(dynamic_cast<CStrokeTool*>(request.pTool));
    }
    return EraserTool();
}

int CScrapCanvas::BuildNavs(CPressNavs& navs, CLayer& layer)
{
    // The scratch canvas paints on the base paper's grain alone.
    return navs.Build(*this, layer, false) ? int(kPressNoLayer) : int(kErrNone);
}

int CScrapCanvas::LButtonDown(const gCRPoint& p, CStrokeTool* tool)
{
    // A press that is ignored also returns kPressStarted, so the caller must look at
    // StrokeInProgress to learn whether a stroke really began.
    if (EarlyPress() || !Host())
        return kPressStarted;
    if (!tool)
        tool = BackboneCurrentTool();
    if (!AllowedTool(tool) || StrokeInProgress() || !Services())
        return kPressStarted;
    CQueueFlush flush(Services());
    // Stays off for the whole stroke. Each way out without a stroke has to turn it on again; after
    // a successful start EndStroke does so.
    SetRightButtonEnabled(0);
    if (const int rc = DecideStrokePress(tool, false, [this] { return EraserForStroke(); })) {
        SetRightButtonEnabled(1);
        return rc;
    }
    CLayer* layer = dynamic_cast<CLayer*>(LayerManager().ActiveLayer());
    if (!layer) {
        SetRightButtonEnabled(1);
        return kPressNoLayer;
    }
    const CImage* image = CanvasImage();
    // The image and the layer's cells must both match the canvas size, or the press is dropped
    // before any stroke state is set.
    if (!image || image->Width() != Width() || image->Height() != Height() || layer->m_Cells.Width() != Width() ||
        layer->m_Cells.Height() != Height()) {
        SetRightButtonEnabled(1);
        return kPressStarted;
    }
    const int rc = StartStroke(*tool, *layer, p);
    if (!rc)
        flush.Keep();
    return rc;
}

int CScrapCanvas::StartStroke(CStrokeTool& tool, CLayer& layer, const gCRPoint& p)
{
    CPressNavs navs;
    if (const int rc = BuildNavs(navs, layer)) {
        SetRightButtonEnabled(1);
        return rc;
    }
    // Navigators and the undo record come before any stroke flag, so a failure in either has only
    // the right button to restore.
    if (const int rc = StartProtect(0)) {
        SetRightButtonEnabled(1);
        return rc;
    }
    SetStrokeInProgress(1);
    Services()->SetStrokeFlag(1);
    m_pStrokeTool = &tool;
    CTabletPoint point = FirstStrokePoint(*this, tool, p);
    CWidget* host = Host();
    if (CBackdrop* backdrop = host->Backdrop())
        (void)backdrop->DoModal(host);
    (void)tool.ToolDown(this, navs.Navs(), point);
    // MouseMove paints only when the layer is set as well as the tool; without it, the call below
    // would merely hover.
    m_pStrokeLayer = &layer;
    SetToolInUse(&tool);
    m_pStrokeToken = std::make_unique<uint8_t>(0);
    (void)MouseMove(p);
    return kPressStarted;
}

int CScrapCanvas::MouseMove(const gCRPoint& p)
{
    SetCurrentPressure(0.75f);
    if (!Services())
        return kErrNone;
    CQueueFlush flush(Services());
    // With no stroke tool the move does nothing; with a tool but no running stroke or layer it
    // only hovers.
    if (!StrokeInProgress() || !m_pStrokeLayer || !m_pStrokeTool)
        return m_pStrokeTool ? HoverStroke(*this, *m_pStrokeTool, p) : int(kErrNone);
    CPressNavs navs;
    int rc = BuildNavs(navs, *m_pStrokeLayer);
    if (!rc)
        rc = MoveStroke(*this, *m_pStrokeTool, navs, p);
    // A failed move drops the token but leaves the stroke in progress, so later moves try again
    // and LButtonUp still closes the record.
    if (rc)
        m_pStrokeToken.reset();
    else
        flush.Keep();
    return rc;
}

int CScrapCanvas::LButtonUp(const gCRPoint& p)
{
    CQueueFlush flush(Services());
    // Done before the stroke checks, so the host's modal state ends even if no stroke is running.
    // Another widget on top of the modal stack is left alone.
    if (CWidget* host = Host(); host && host->Backdrop() && CBackdrop::TopModal() == host)
        (void)host->Backdrop()->EndModal();
    m_pStrokeToken.reset();
    if (!Services() || !StrokeInProgress() || !m_pStrokeTool || !m_pStrokeLayer)
        return kErrNone;
    CPressNavs navs;
    int rc = BuildNavs(navs, *m_pStrokeLayer);
    if (!rc)
        (void)ReleaseStroke(*this, *m_pStrokeTool, navs, p);
    // The stroke ends even when its last point cannot be painted: the
    // record is closed and the next press is free to start.
    const int end = EndStroke();
    // An error from building the navigators outranks one from closing the record.
    return rc ? rc : end;
}

int CScrapCanvas::EndStroke()
{
    SetStrokeInProgress(0);
    const int rc = EndProtect();
    // Sent after EndProtect, when the record is closed, and while the stroke's tool and layer are
    // still set. A canvas on a plain widget sends neither message.
    if (m_pScrapPanel) {
        SetBackboneData(kIdLayerChanged, this, -1);
        SetBackboneData(CScrapReference::kIdUndoStateChanged, m_pScrapPanel, 0);
    }
    m_pStrokeTool = nullptr;
    m_pStrokeLayer = nullptr;
    SetToolInUse(nullptr);
    SetRightButtonEnabled(1);
    // EndProtect's error is returned only now, so a failure there cannot leave the tool, layer or
    // right button in their stroke state.
    return rc;
}
