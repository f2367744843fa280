// Touchpad gestures over the canvas: a pinch zooms and turns the view, two
// fingers moving together pan it.
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/CXFormOverlayManager.h"
#include <algorithm>
#include <cmath>

namespace {

// One gesture at a time: what it started from and how far it panned.
struct SGestureStart {
    gCRPoint m_ptLastPan;
    float m_rScale = 1.0f;
    float m_rRotation = 0;
};
SGestureStart g_GestureStart;

// Whether the backbone lets gestures do this; yes when nobody says otherwise.
bool GestureAllowed(ECanvasDataID id)
{
    int32_t allowed = 1;
    (void)gCCmdTarget::GetBackboneData(int(id), &allowed, sizeof allowed);
    return allowed != 0;
}

// Whole pixels of a pan; a wild value moves the view no further than the
// screen could show (it is held on screen afterwards).
int32_t PanStep(float delta)
{
    constexpr float kLongestStep = 100000.0f;
    return int32_t(std::lround(std::clamp(delta, -kLongestStep, kLongestStep)));
}

} // namespace

int CCanvas::GestureProc(void* user, CWidget* widget, CWidget*& capture, const gCPoint&, const CGestureData& data,
                         EGestureState state)
{
    auto* canvas = static_cast<CCanvas*>(user);
    // While the transform overlay is up the fingers transform its object.
    if (CXFormOverlayManager* overlay = CXFormOverlayManager::Current()) {
        CWidget* taker = nullptr;
        if (const int rc = overlay->ViewGesture(*canvas, data, state, taker); rc || taker) {
            capture = widget;
            return rc;
        }
    }
    canvas->Gesture(data, state);
    capture = widget;
    return kErrNone;
}

void CCanvas::Gesture(const CGestureData& data, EGestureState state)
{
    if (state == kGestureBegan) {
        g_GestureStart = SGestureStart{gCRPoint{0, 0}, m_rScale, m_rRotation};
        m_fViewDragging = 1;
        (void)SetBackboneData(int(kCanvasViewChange), this, 0);
        return;
    }
    const float magnification = GestureAllowed(kCanvasGestureZooms) ? data.m_rScale : 1.0f;
    const float turns = GestureAllowed(kCanvasGestureTurns) ? data.m_rRotation : 0.0f;
    const gCRPoint& last = g_GestureStart.m_ptLastPan;
    gCRPoint pan = GestureAllowed(kCanvasGesturePans) ? data.m_ptOffset : gCRPoint{0, 0};
    if (!std::isfinite(pan.x) || !std::isfinite(pan.y))
        pan = last;
    const float product = g_GestureStart.m_rScale * magnification;
    const float scale = std::isfinite(product) ? std::clamp(product, kMinScale, kMaxScale) : m_rScale;
    const float rotation = g_GestureStart.m_rRotation - turns;
    const bool panned = pan.x != last.x || pan.y != last.y;
    if (scale != m_rScale || rotation != m_rRotation || panned) {
        if (panned) {
            SetVirtualCanvasPos(m_rcView.left + PanStep(pan.x - last.x), m_rcView.top + PanStep(pan.y - last.y), 0);
        }
        if (scale != m_rScale)
            SetScale(scale, 0);
        if (rotation != m_rRotation)
            SetRotation(rotation, 0);
        ConstrainCanvasToBackdrop(0);
        RedrawView(1);
        g_GestureStart.m_ptLastPan = pan;
    }
    if (state != kGestureEnded)
        return;
    (void)SetUIData(int(kCanvasScale), &m_rScale, sizeof m_rScale);
    (void)SetUIData(int(kCanvasRotation), &m_rRotation, sizeof m_rRotation);
    RedrawView(1);
    CanvasGeometryChanged();
    (void)SetBackboneData(int(kCanvasViewChange), this, 1);
    m_fViewDragging = 0;
}
