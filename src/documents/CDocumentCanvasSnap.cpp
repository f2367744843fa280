// The document's snapping as its canvas and tools reach it.
#include "documents/CDocumentCanvasSnap.h"
#include "documents/CDocument.h"
#include "tools/CToolBase.h"

void CDocumentCanvasSnap::ResetCurrentSnapPoint()
{
    m_rDocument.ResetCurrentSnapPoint();
}

void CDocumentCanvasSnap::GridSnap(gCRPoint& point)
{
    m_rDocument.GridSnap(point);
}

int CDocumentCanvasSnap::SketchSnap(CLayerNavs* navs, CStrokeTool* tool, CTabletPoint& point)
{
    auto* base = dynamic_cast<CToolBase*>(tool);
    return base ? m_rDocument.SketchSnap(navs, base, point) : int(kErrNone);
}
