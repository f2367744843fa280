// A stroke's points and the guiding stencils: asked of the installed
// stencils only while their edges are in force on a canvas with a widget.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasStencils.h"

void CCanvas::FirstUnmaskedPoint(CTabletPoint& point, int32_t slot)
{
    CCanvasStencils* stencils = CCanvasStencils::Installed();
    if (!m_fStencilEdges || !m_pCanvasWidget || !stencils)
        return;
    gCRPoint p{point.x, point.y};
    stencils->FirstUnmaskedPoint(*this, p, slot);
    point.x = p.x;
    point.y = p.y;
}

int CCanvas::PathUnmaskedPoints(const gCRPoint& to, std::vector<gCRPoint>& out, int32_t slot)
{
    CCanvasStencils* stencils = CCanvasStencils::Installed();
    if (!m_fStencilEdges || !m_pCanvasWidget || !stencils) {
        out.assign(1, to);
        return kErrNone;
    }
    return stencils->PathUnmaskedPoints(*this, to, out, slot);
}
