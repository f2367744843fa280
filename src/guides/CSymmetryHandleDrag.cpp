// Dragging the paint symmetry's centre and axes on the canvas.
#include "guides/CSymmetryHandleDrag.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderView.h"
#include "cells/CCanvasViewHost.h"
#include "documents/CDocument.h"
#include "guides/CSymmetryOverlay.h"
#include <algorithm>
#include <cmath>

namespace {

// Lets the pointer move the symmetry centre or turn its axes. Press finds the handle in widget
// coordinates and notes the starting centre, rotation and pointer angle in canvas pixels; each
// Drag works out the new value from those, not from the previous step, so errors do not add up.
// Release records the change. The document must outlive the drag, as only a pointer to it is kept.
constexpr double kTurn = 6.2831855;

// The squared distance of p from the ray from a in the direction d (unit).
double RayDistanceSq(gCRPoint p, gCRPoint a, double dx, double dy)
{
    const double px = double(p.x) - a.x, py = double(p.y) - a.y;
    // Clamping t at 0 makes this a ray: a point behind the start is measured to the start itself.
    const double t = std::max(0.0, px * dx + py * dy);
    const double ex = px - t * dx, ey = py - t * dy;
    return ex * ex + ey * ey;
}

gCRPoint CanvasPoint(CCanvas& canvas, gCPoint widget)
{
    CTabletPoint at;
    at.x = float(widget.x);
    at.y = float(widget.y);
    canvas.Translate(at);
    return {at.x, at.y};
}

} // namespace

int32_t CSymmetryHandleDrag::HandleAt(CDocument& doc, const SCanvasView& view, gCPoint point)
{
    const CPaintSymmetryManager& symmetry = doc.Symmetry();
    if (!symmetry.On() || !symmetry.Editable())
        return kNone;
    const CPaintSymmetryManager::SRig rig = symmetry.Rig();
    const gCPoint size{doc.Canvas().Width(), doc.Canvas().Height()};
    const gCRPoint c = CSymmetryOverlay::CanvasToView(view, size, rig.ptCentre);
    const int32_t cx = RoundHalfAway(c.x), cy = RoundHalfAway(c.y);
    // The centre is tested before the axes because they all start there and would otherwise take
    // its presses. Its reach is a square, 11 pixels to each side inclusive.
    if (std::abs(point.x - cx) <= kCentreReach && std::abs(point.y - cy) <= kCentreReach)
        return kCentre;
    const double turn = double(rig.rAngle) - view.m_rRotation;
    const int32_t n = std::max(rig.nCount, 1);
    for (int32_t k = 0; k < n; ++k) {
        const double a = (double(k) / n + turn) * kTurn;
        // Angle 0 points down the view, and with 4 axes and no turn k = 1 points right. This must
        // stay the same formula as in CSymmetryOverlay::Render, or presses would miss the drawn
        // axes.
        if (RayDistanceSq({float(point.x), float(point.y)}, c, std::sin(a), std::cos(a)) < kAxisReachSq)
            return kAxis;
    }
    return kNone;
}

bool CSymmetryHandleDrag::Press(CDocument& document, gCPoint point)
{
    CCanvas& canvas = document.Canvas();
    m_nHandle = HandleAt(document, canvas.RenderView().View(), point);
    if (m_nHandle == kNone)
        return false;
    m_pDocument = &document;
    m_fChanged = false;
    m_ptPin = document.Symmetry().Rig().ptCentre;
    m_rStartRotation = document.Symmetry().Rotation();
    const gCRPoint at = CanvasPoint(canvas, point);
    m_rStartAngle = std::atan2(double(m_ptPin.y) - at.y, double(m_ptPin.x) - at.x);
    return true;
}

void CSymmetryHandleDrag::Release()
{
    // Clearing m_fChanged afterwards keeps a second Release from recording again, and a press
    // without movement records nothing.
    if (m_pDocument && m_fChanged)
        (void)m_pDocument->ScriptSymmetryChange();
    m_fChanged = false;
    m_nHandle = kNone;
}

void CSymmetryHandleDrag::Drag(gCPoint point, int32_t shift)
{
    if (!m_pDocument || m_nHandle == kNone)
        return;
    CCanvas& canvas = m_pDocument->Canvas();
    CPaintSymmetryManager& symmetry = m_pDocument->Symmetry();
    if (!m_fChanged) {
        // Asked once, before the first change. If it returns true nothing is altered and
        // m_fChanged stays false, so the next movement asks again.
        if (m_pDocument->ProtectSymmetryChange())
            return;
        m_fChanged = true;
    }
    gCRPoint at = CanvasPoint(canvas, point);
    if (m_nHandle == kCentre) {
        if (shift) {
            // The larger movement from the pressed centre decides the free axis, anew on every
            // step; a tie leaves x free.
            if (std::fabs(at.x - m_ptPin.x) >= std::fabs(at.y - m_ptPin.y))
                at.y = m_ptPin.y;
            else
                at.x = m_ptPin.x;
        }
        const float w = float(std::max(canvas.Width(), 1)), h = float(std::max(canvas.Height(), 1));
        // The setter takes fractions of the canvas, while the rig's centre is in pixels.
        symmetry.SetSymmetryCentre({at.x / w, at.y / h});
    } else {
        const double angle = std::atan2(double(m_ptPin.y) - at.y, double(m_ptPin.x) - at.x);
        // Only the angle swept since the press is added, so the axes do not jump to the pointer
        // when the drag starts.
        double r = (angle - m_rStartAngle) / kTurn + m_rStartRotation;
        if (shift)
            r = RoundHalfAway(r * 24) / 24.0;
        symmetry.SetSymmetryRotation(float(r));
    }
    m_pDocument->RedrawAids();
}
