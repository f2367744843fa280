// The document's snapping as its canvas and tools reach it.
#include "documents/CDocumentCanvasSnap.h"
#include "documents/CDocument.h"
#include "canvas/CCanvas.h"
#include "tools/CToolBase.h"

// Passes the canvas's snapping, stroke and aid calls on to the document, its snap aids and its
// symmetry, and keeps no state of its own. A stroke comes as StrokeDown, which prepares the
// symmetry's copies, then moves, then StrokeUp.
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

// With symmetry off, nothing is prepared. A kErrBadParam from SetToolArray is no failure of the
// stroke: it goes on without copies, while other errors are returned. The segment is found from
// the press point and given to the tool before the copies go down, so both work from the same one.
int CDocumentCanvasSnap::StrokeDown(CCanvas& canvas, CLayerNavs* navs, CStrokeTool& tool, const CTabletPoint& point)
{
    CPaintSymmetryManager& symmetry = m_rDocument.Symmetry();
    CSnapAids& aids = m_rDocument.SnapAids();
    if (!aids.SymmetryOn())
        return kErrNone;
    // The copies are made afresh from the tool as it is now: its settings
    // may have changed since the last stroke, and the eraser end paints with
    // copies of the eraser.
    if (const int rc = symmetry.SetToolArray(&tool == canvas.EraserTool()))
        return rc == kErrBadParam ? int(kErrNone) : rc;
    const int32_t segment = aids.InSegment({point.x, point.y});
    tool.SetSymmetrySegment(segment);
    return aids.SymmetryToolDown(&canvas, navs, point, segment);
}

int CDocumentCanvasSnap::StrokeMove(CCanvas& canvas, CLayerNavs* navs, const CTabletPoint& point)
{
    return m_rDocument.SnapAids().SymmetryToolMove(&canvas, navs, point);
}

// Goes directly to the symmetry manager, not through the snap aids as a live move does.
int CDocumentCanvasSnap::StrokeMoveScripted(CCanvas& canvas, CLayerNavs* navs, const CTabletPoint& point, int live)
{
    return m_rDocument.Symmetry().ToolMoveScripted(&canvas, navs, point, live);
}

int CDocumentCanvasSnap::StrokeUp(CCanvas& canvas, CLayerNavs* navs, const CTabletPoint& point)
{
    return m_rDocument.SnapAids().SymmetryToolUp(&canvas, navs, point);
}

void CDocumentCanvasSnap::RenderGrid(const SCanvasView& view, const gCRect& rc, CImNav& nav)
{
    m_rDocument.SnapAids().RenderGrid(view, rc, nav);
}

void CDocumentCanvasSnap::RenderGuides(const SCanvasView& view, const gCRect& rc, CImNav& nav)
{
    m_rDocument.SnapAids().RenderGuides(view, rc, nav);
}

// The stroke test comes first, so during a stroke the aids never see the press and cannot take it
// over.
bool CDocumentCanvasSnap::PressOnAids(CCanvas& canvas, gCPoint widgetPoint)
{
    return !canvas.StrokeInProgress() && m_rDocument.SnapAids().AidsPress(widgetPoint);
}

void CDocumentCanvasSnap::DragAids(CCanvas&, gCPoint widgetPoint)
{
    m_rDocument.SnapAids().AidsDrag(widgetPoint);
}

void CDocumentCanvasSnap::ReleaseAids(CCanvas&)
{
    m_rDocument.SnapAids().AidsRelease();
}
