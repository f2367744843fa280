// A document's grid, guides and symmetry axes for snapping and drawing.
#include "guides/CDrawingAids.h"
#include "canvas/CCanvas.h"
#include "canvas/CStrokeTool.h"
#include "cells/CCanvasViewHost.h"
#include "documents/CDocument.h"
#include "framework/CAppBase.h"
#include "guides/CCanvasGridManager.h"
#include "guides/CGuideDrag.h"
#include "guides/CGuideManager.h"
#include "guides/CSymmetryOverlay.h"
#include "base/gRound.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include "ui/CPV3PodManager.h"
#include <cmath>

// Connects a document's canvas grid, guides, symmetry axes and perspective to snapping, drawing
// and the pointer. InstallLayer registers the maker that gives documents these aids. The grid and
// guide helpers are built afresh from the live sets at each call, so a changed set takes effect at
// the next snap or redraw. Pointer input runs as AidsPress, AidsDrag, then AidsRelease; flags set
// at the press decide which aid receives the rest of the gesture, and the symmetry handles get
// what neither flag claims.
void CDrawingAids::InstallLayer()
{
    CDocument::SetSnapAidsMaker(
        [](CDocument& document) -> std::unique_ptr<CSnapAids> { return std::make_unique<CDrawingAids>(document); });
    CPV3PodManager::SetGuideGesture(&CGuideDrag::Gesture);
}

// Dividing by the zoom keeps the reach constant on screen: a setting of 6 pixels gives 3 canvas
// pixels at zoom 2 and 12 at zoom 0.5. A zoom of 0 or below, or a missing setting, gives 0.
float CDrawingAids::Tolerance() const
{
    const float zoom = m_rDocument.Canvas().Scale();
    const int32_t* snap = m_rDocument.PixelSnap();
    return zoom > 0 && snap ? float(*snap) / zoom : 0.0f;
}

SAxisSnap CDrawingAids::GridSnap(const gCRPoint& point)
{
    CCanvas& canvas = m_rDocument.Canvas();
    const CDrawingAidSet& set = m_rDocument.Live(CDrawingAidSet::kGrid);
    const CCanvasGridManager grid(set, {canvas.Width(), canvas.Height()}, m_rDocument.GridDivisions(set));
    return grid.GridSnap(point, Tolerance());
}

SAxisSnap CDrawingAids::GuideSnap(const gCRPoint& point)
{
    return CGuideManager(m_rDocument.Live(CDrawingAidSet::kGuides)).Snap(point, Tolerance());
}

void CDrawingAids::RenderGrid(const SCanvasView& view, const gCRect& rc, CImNav& nav)
{
    if (view.m_fDisplayScale)
        return;
    CCanvas& canvas = m_rDocument.Canvas();
    const CDrawingAidSet& set = m_rDocument.Live(CDrawingAidSet::kGrid);
    const gCPoint size{canvas.Width(), canvas.Height()};
    const CCanvasGridManager grid(set, size, m_rDocument.GridDivisions(set));
    // A turned view hands over its band in widget coordinates, an unturned one relative to the canvas.
    if (view.m_rRotation == 0)
        (void)grid.RenderGridOverlay(view, rc, nav);
    else
        (void)grid.RenderTurned(view, size, rc, nav);
}

void CDrawingAids::RenderGuides(const SCanvasView& view, const gCRect& rc, CImNav& nav)
{
    CCanvas& canvas = m_rDocument.Canvas();
    const gCPoint size{canvas.Width(), canvas.Height()};
    const CGuideManager guides(m_rDocument.Live(CDrawingAidSet::kGuides));
    const CWidget* widget = canvas.CanvasWidget();
    // Rounded and kept to at least 1 so the label offset stays in whole pixels: a scale of 1.6
    // becomes 2, and 0.3 becomes 1.
    const int32_t scale = widget ? std::max(1, RoundHalfAway(widget->UIScale())) : 1;
    const gCPoint offset = CSnapAids::GuideLabelOffset();
    if (view.m_rRotation == 0 && !view.m_fFlipH && !view.m_fFlipV)
        guides.RenderOverlay({view.m_rcCanvas.left, view.m_rcCanvas.top}, view.m_rScale, rc, nav,
                             {offset.x * scale, offset.y * scale});
    else
        guides.RenderTurned(view, size, rc, nav);
    // Later drawing lies over earlier, so labels cover guides, and the symmetry axes and the
    // perspective come on top of both.
    RenderGuideLabels(view, rc, nav);
    CSymmetryOverlay::Render(m_rDocument.Symmetry(), view, size, rc, nav);
    RenderPerspective(view, rc, nav);
}

void CDrawingAids::RenderGuideLabels(const SCanvasView& view, const gCRect& rc, CImNav& nav)
{
    const CDrawingAidSet& set = m_rDocument.Live(CDrawingAidSet::kGuides);
    if (!set.Visible() || !(set.Opacity() > 0))
        return;
    CCanvas& canvas = m_rDocument.Canvas();
    const gCPoint size{canvas.Width(), canvas.Height()};
    const CWidget* widget = canvas.CanvasWidget();
    const float scale = widget && widget->UIScale() > 0 ? widget->UIScale() : 1.0f;
    const int32_t pixels = std::max(1, RoundHalfAway(scale));
    const gCPoint offset = CSnapAids::GuideLabelOffset();
    const gCRect clip{offset.x * pixels, offset.y * pixels, view.m_ptWidgetSize.x, view.m_ptWidgetSize.y};
    // Each line runs ten canvas sizes past the canvas both ways, far enough to cross the view.
    for (int32_t across = 0; across <= 1; ++across)
        for (int32_t position : set.Lines(across)) {
            const float p = float(position);
            // List 0 holds x positions of upright lines, list 1 y positions of level ones. On a
            // 1000 by 800 canvas, position 300 of list 0 runs from (300, -8000) to (300, 8000).
            const gCRPoint a = across ? gCRPoint{-10.0f * float(size.x), p} : gCRPoint{p, -10.0f * float(size.y)};
            const gCRPoint b = across ? gCRPoint{10.0f * float(size.x), p} : gCRPoint{p, 10.0f * float(size.y)};
            const CImage* label = m_Labels.Label(position, scale);
            gCRect box;
            if (label && CGuideLabels::Place(CSymmetryOverlay::CanvasToView(view, size, a),
                                             CSymmetryOverlay::CanvasToView(view, size, b), across != 0, clip,
                                             {label->Width(), label->Height()}, box))
                CGuideLabels::Draw(*label, box, rc, nav);
        }
}

void CDrawingAids::AidsRelease()
{
    // A release brings no point of its own, so the guide ends at m_ptGuideAt, the place of the
    // press or of the last move it followed.
    if (m_fGuidePress) {
        m_fGuidePress = false;
        (void)m_GuideMove.End(m_ptGuideAt);
        return;
    }
    if (m_fPerspectivePress) {
        PerspectiveRelease();
        return;
    }
    m_HandleDrag.Release();
}

bool CDrawingAids::AidsPress(const gCPoint& point)
{
    // The first aid to accept the press takes it, so the order here is the priority between aids
    // lying on the same spot.
    if (PerspectivePress(point))
        return true;
    if (GuidePress(point))
        return true;
    return m_HandleDrag.Press(m_rDocument, point);
}

gCRPoint CDrawingAids::CanvasPoint(const gCPoint& widgetPoint) const
{
    CTabletPoint at;
    at.x = float(widgetPoint.x);
    at.y = float(widgetPoint.y);
    m_rDocument.Canvas().Translate(at);
    return {at.x, at.y};
}

bool CDrawingAids::GuidePress(const gCPoint& point)
{
    CCanvas& canvas = m_rDocument.Canvas();
    const CStrokeTool* tool = canvas.CurrentTool();
    const CDrawingAidSet& set = m_rDocument.Live(CDrawingAidSet::kGuides);
    if (!tool || tool->Type() != CStrokeTool::kTypeMove || !set.Visible() || !(canvas.Scale() > 0))
        return false;
    const gCRPoint at = CanvasPoint(point);
    // The reach is fixed on screen: at interface scale 1 it is 2 canvas pixels at zoom 2, and 8 at
    // zoom 0.5.
    const float reach = kGuideReach * InterfaceScale() / canvas.Scale();
    for (int32_t list = 0; list < 2; ++list) {
        const std::vector<int32_t> lines = set.Lines(list);
        int32_t position = 0;
        if (!CGuideManager::Nearest(lines, list ? at.y : at.x, reach, position))
            continue;
        // BeginMove takes an index, so the found position is looked up again; lower_bound needs
        // the list in ascending order and gives the first of equal positions.
        m_GuideMove.BeginMove(m_rDocument, list,
                              int32_t(std::lower_bound(lines.begin(), lines.end(), position) - lines.begin()));
        // BeginMove may leave nothing dragging; the press is then not taken, and the other list is
        // not tried.
        m_fGuidePress = m_GuideMove.Dragging();
        m_ptGuidePress = point;
        m_ptGuideAt = at;
        return m_fGuidePress;
    }
    return false;
}

void CDrawingAids::GuideDrag(const gCPoint& point)
{
    const int32_t dx = point.x - m_ptGuidePress.x, dy = point.y - m_ptGuidePress.y;
    // Compares squared distances: a move of (2, 0) gives 4 and is still ignored, (2, 1) gives 5
    // and starts the move. Once the guide is placed the test no longer applies, so it can be
    // brought back close to where it was pressed.
    if (!m_GuideMove.Placed() && dx * dx + dy * dy <= kGuideDragStart * kGuideDragStart)
        return;
    m_ptGuideAt = CanvasPoint(point);
    m_GuideMove.Follow(m_ptGuideAt);
}

void CDrawingAids::AidsDrag(const gCPoint& point)
{
    if (m_fGuidePress) {
        GuideDrag(point);
        return;
    }
    if (m_fPerspectivePress) {
        PerspectiveDrag(point);
        return;
    }
    const CAppBase* app = CAppBase::m_pApp;
    // Shift is read at each move, so pressing or letting go of it midway takes effect at the next
    // one.
    m_HandleDrag.Drag(point, app && app->IsShiftKeyDown());
}
