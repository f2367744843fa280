// The scratch canvas's stroke, driven by its host's mouse events.
#include "app/BackboneRecords.h"
#include "canvas/CScrapCanvas.h"
#include "canvas/CScrapReference.h"
#include "canvas/CanvasPressSupport.h"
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
        SetEraserPointer(dynamic_cast<CStrokeTool*>(request.pTool));
    }
    return EraserTool();
}

int CScrapCanvas::DecidePress(CStrokeTool*& tool)
{
    CAppBase& app = *CAppBase::m_pApp;
    if (app.IsKeyDown(kKeySpace))
        return kPressPans;
    const int32_t type = tool->Type();
    if (app.IsKeyDown(m_nSampleKey) && type != CStrokeTool::kTypeSelection && type != CStrokeTool::kTypeClone)
        return kPressClick;
    if (type >= CStrokeTool::kTypeMove && type <= CStrokeTool::kTypeZoom)
        return kPressPans;
    if (type == CStrokeTool::kTypeSampler)
        return kPressClick;
    if (type != CStrokeTool::kTypeWarp) {
        if (CTabletPoint::m_fInverted && EraserForStroke())
            tool = EraserTool();
        CTabletServices::m_rLocalWeight = std::clamp(tool->ToolWeight(), 0.0f, 1.0f);
    }
    return kPressStarted;
}

int CScrapCanvas::BuildNavs(CPressNavs& navs, CLayer& layer)
{
    // The scratch canvas paints on the base paper's grain alone.
    return navs.Build(*this, layer, false) ? int(kPressNoLayer) : int(kErrNone);
}

int CScrapCanvas::ReadPoint(CTabletPoint& point, const gCRPoint& p)
{
    point = CTabletPoint{};
    point.pressure = 1.0f;
    const int mouse = Services()->GetPoint(point);
    point.direction -= Rotation();
    point.x = p.x;
    point.y = p.y;
    return mouse;
}

int CScrapCanvas::LButtonDown(const gCRPoint& p, CStrokeTool* tool)
{
    if (EarlyPress() || !Host())
        return kPressStarted;
    if (!tool)
        tool = BackboneCurrentTool();
    if (!AllowedTool(tool) || StrokeInProgress() || !Services())
        return kPressStarted;
    CQueueFlush flush(Services());
    SetRightButtonEnabled(0);
    if (const int rc = DecidePress(tool)) {
        SetRightButtonEnabled(1);
        return rc;
    }
    CLayer* layer = dynamic_cast<CLayer*>(LayerManager().ActiveLayer());
    if (!layer) {
        SetRightButtonEnabled(1);
        return kPressNoLayer;
    }
    const CImage* image = CanvasImage();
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
    if (const int rc = StartProtect(0)) {
        SetRightButtonEnabled(1);
        return rc;
    }
    SetStrokeInProgress(1);
    Services()->SetStrokeFlag(1);
    m_pStrokeTool = &tool;
    CTabletPoint point;
    if (ReadPoint(point, p))
        point.pressure = Pressure(tool.Type(), 1);
    if (tool.Type() == CStrokeTool::kTypePencil)
        tool.SetReversed(0);
    CWidget* host = Host();
    if (CBackdrop* backdrop = host->Backdrop())
        (void)backdrop->DoModal(host);
    (void)tool.ToolDown(this, navs.Navs(), point);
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
    CTabletPoint point;
    if (!StrokeInProgress() || !m_pStrokeLayer || !m_pStrokeTool) {
        if (!m_pStrokeTool)
            return kErrNone;
        if (ReadPoint(point, p))
            point.pressure = 0;
        return m_pStrokeTool->MouseMove(this, point);
    }
    CPressNavs navs;
    int rc = BuildNavs(navs, *m_pStrokeLayer);
    if (!rc) {
        if (ReadPoint(point, p))
            point.pressure = Pressure(m_pStrokeTool->Type(), 0);
        SetCurrentPressure(point.pressure);
        rc = m_pStrokeTool->ToolMove(this, navs.Navs(), point, 1);
    }
    if (rc)
        m_pStrokeToken.reset();
    else
        flush.Keep();
    return rc;
}

int CScrapCanvas::LButtonUp(const gCRPoint& p)
{
    CQueueFlush flush(Services());
    if (CWidget* host = Host(); host && host->Backdrop() && CBackdrop::TopModal() == host)
        (void)host->Backdrop()->EndModal();
    m_pStrokeToken.reset();
    if (!Services() || !StrokeInProgress() || !m_pStrokeTool || !m_pStrokeLayer)
        return kErrNone;
    CPressNavs navs;
    int rc = BuildNavs(navs, *m_pStrokeLayer);
    if (!rc) {
        CTabletPoint point;
        if (ReadPoint(point, p) || m_pStrokeTool->Type() == CStrokeTool::kTypePencil)
            point.pressure = CurrentPressure();
        SetCurrentPressure(point.pressure);
        (void)m_pStrokeTool->ToolUp(this, navs.Navs(), point);
    }
    // The stroke ends even when its last point cannot be painted: the
    // record is closed and the next press is free to start.
    const int end = EndStroke();
    return rc ? rc : end;
}

int CScrapCanvas::EndStroke()
{
    SetStrokeInProgress(0);
    const int rc = EndProtect();
    if (m_pScrapPanel) {
        SetBackboneData(kIdLayerChanged, this, -1);
        SetBackboneData(CScrapReference::kIdUndoStateChanged, m_pScrapPanel, 0);
    }
    m_pStrokeTool = nullptr;
    m_pStrokeLayer = nullptr;
    SetToolInUse(nullptr);
    SetRightButtonEnabled(1);
    return rc;
}
