// The move tool's press: on paint it picks up the active layer or group and
// drags it through the transform overlay; elsewhere it pans the view.
#include "canvas/CCanvas.h"
#include "canvas/CStrokeTool.h"
#include "canvas/CXFormOverlayManager.h"
#include "canvas/CanvasPressSupport.h"

using namespace canvaspress;

int CCanvas::MoveToolPress(CStrokeTool& tool, gCPoint point)
{
    // While the overlay holds another object, the drag moves that object,
    // which stays in the overlay for the next drag.
    if (CXFormOverlayManager* held = CXFormOverlayManager::Current(); held && OverlayHoldsOtherObject(*held)) {
        const int rc = DragTransformOverlay(*held, point, true);
        return rc ? rc : kErrHandled;
    }
    const CLayerBase* active = m_LayerManager.ActiveLayer();
    if (active->m_fPreservePosition || active->m_fLockAll) {
        (void)Notice(kIdNoticeLocked);
        return kErrHandled;
    }
    const gCRPoint at = CanvasPointAt(point);
    int32_t index = -1;
    int rc = m_LayerManager.TestHitTransformObject(at, index);
    if (rc == CLayerBase::kNothingHit) {
        // Away from paint a drag pans the view, and a click picks the layer.
        rc = DragCanvas(&tool);
        return rc == kErrNone ? kErrHandled : m_LayerManager.HitTransformObject(at, tool.SearchesAllLayers());
    }
    if (rc != kErrNone)
        return rc;
    rc = m_LayerManager.HitTransformObject(at, tool.SearchesAllLayers());
    if (rc != kErrNone && rc != CLayerBase::kNothingHit)
        return rc;
    CXFormOverlayManager* overlay = CXFormOverlayManager::Current();
    if (!overlay)
        return kErrNone;
    if ((rc = m_LayerManager.SetXFormOverlay(m_LayerManager.ClampedActiveIndex())))
        return rc;
    // Nothing to move (an empty group, a locked layer): the press pans.
    if (!overlay->IsAttached())
        return kErrNone;
    if ((rc = DragTransformOverlay(*overlay, point)))
        return rc;
    // The cells have moved: the overlay takes the layer's new bounds, so a
    // later change does not apply the finished move's offset again.
    if (overlay->IsAttached() && (rc = m_LayerManager.SetXFormOverlay(m_LayerManager.ClampedActiveIndex())))
        return rc;
    return kErrHandled;
}

bool CCanvas::OverlayHoldsOtherObject(const CXFormOverlayManager& overlay) const
{
    if (!overlay.IsAttached() || overlay.IsAttachedTo(&m_LayerManager))
        return false;
    for (int32_t i = 0; i < m_LayerManager.LayerCount(); ++i)
        if (overlay.IsAttachedTo(m_LayerManager.Layer(i)))
            return false;
    return true;
}

int CCanvas::DragTransformOverlay(CXFormOverlayManager& overlay, gCPoint start, bool endOnly)
{
    CTabletServices* services = Services();
    CXFormOverlayManager::CXFormParams params = overlay.Params();
    const gCRPoint from = CanvasPointAt(start), base = params.m_ptOffset;
    const auto follow = [&](gCPoint pointer) {
        const gCRPoint to = CanvasPointAt(pointer);
        params.m_ptOffset = gCRPoint{base.x + to.x - from.x, base.y + to.y - from.y};
    };
    int rc = overlay.Change(params, CXFormOverlayManager::kStateDragStart);
    if (services && !rc)
        FollowPointer(start, [services, &rc] { return !rc && services->ButtonDown(); },
                      [&](gCPoint pointer, gCPoint) {
                          follow(pointer);
                          rc = overlay.Change(params, CXFormOverlayManager::kStateDragging);
                          return true;
                      });
    if (rc) {
        // A preview that failed leaves the layers as they were.
        (void)overlay.Change(params, CXFormOverlayManager::kStateCancel);
        return rc;
    }
    // The release may come from further on than the last beat saw.
    follow(ViewPointer());
    // A click that moved nothing keeps no undo record.
    const bool moved = params.m_ptOffset.x != base.x || params.m_ptOffset.y != base.y;
    if (endOnly)
        return overlay.Change(params, CXFormOverlayManager::kStateEnd);
    return overlay.Change(params, moved ? CXFormOverlayManager::kStateApply : CXFormOverlayManager::kStateCancel);
}

gCRPoint CCanvas::CanvasPointAt(gCPoint point) const
{
    CTabletPoint p;
    p.x = float(point.x);
    p.y = float(point.y);
    Translate(p);
    return gCRPoint{p.x, p.y};
}
