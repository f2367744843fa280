// The pointer hovering over the canvas widget, and the middle button.
#include "canvas/CCanvas.h"
#include "canvas/CStrokeTool.h"
#include "canvas/CanvasDataIDs.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"

int CCanvas::CanvasMouseMove(void* user, CWidget* widget, CWidget*&, gCPoint&)
{
    return static_cast<CCanvas*>(user)->Hover(widget);
}

int CCanvas::Hover(CWidget*)
{
    CTabletServices* services = CAppBase::m_pApp ? CAppBase::m_pApp->TabletServices() : nullptr;
    if (!services || !m_pCurrentTool || m_fStrokeInProgress)
        return kErrNone;
    // A polygon in progress follows the pointer with its rubber band.
    if (m_pCurrentTool->HandleCanvasMoveLoop(this) == kErrHandled)
        return kErrNone;
    CTabletPoint point;
    if (ReadSample(*services, point, WidgetSampleOffset()))
        point.pressure = 0;
    Translate(point);
    // The outline cursor follows the pointer's last place over the canvas.
    m_pCurrentTool->m_cTabletPoint = point;
    if (m_pEraserTool)
        m_pEraserTool->m_cTabletPoint = point;
    return m_pCurrentTool->MouseMove(this, point);
}

int CCanvas::CanvasMDown(void*, CWidget*, CWidget*&, gCPoint&)
{
    (void)SetBackboneData(int(kCanvasFitView), nullptr, 1);
    return kErrNone;
}
