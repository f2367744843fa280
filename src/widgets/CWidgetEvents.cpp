#include "widgets/CWidget.h"

#include "base/gRound.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"

// Routing. Callbacks and handlers may delete widgets, this one included:
// every routine that goes on after calling out tests its life token first
// and, when the widget is gone, returns the result without touching it.

// --- Callbacks ---

uint32_t CWidget::SlotBit(EEventSlot slot)
{
    static constexpr uint32_t kBits[kSlotCount] = {
        kEventKey,          kEventKey,          kEventTimer,       kEventHeartbeat,    kEventMouseMove,
        kEventLeftButton,   kEventLeftButton,   kEventMiddleButton, kEventMiddleButton, kEventRightButton,
        kEventRightButton,  kEventMessage,      0,                 kEventMouseWheel,   kEventGesture,
        kEventMouseGesture};
    return kBits[slot];
}

void CWidget::SetCallback(EEventSlot slot, EventProcPtr proc, void* user)
{
    m_aCallbacks[slot] = SCallback{proc, user};
    EnableEvent(SlotBit(slot), 0);
}

void CWidget::SetRenderProc(RenderProc proc, void* user)
{
    m_aCallbacks[kSlotRender] = SCallback{EventProcPtr(proc), user};
}

void CWidget::SetHierarchy(EEventSlot slot, EventProcPtr proc, void* user, int skipSelf)
{
    if (!(m_nEventMask & SlotBit(slot)))
        return;
    if (!skipSelf)
        SetCallback(slot, proc, user);
    for (int i = 0; i < m_aChildren.GetSize(); ++i)
        m_aChildren[i]->SetHierarchy(slot, proc, user, 0);
}

CWidget::EventProcPtr CWidget::EventProc(int slot) const
{
    return (slot >= 0 && slot < kSlotCount) ? m_aCallbacks[slot].m_pProc : nullptr;
}

void* CWidget::EventProcHandler(int slot) const
{
    return (slot >= 0 && slot < kSlotCount) ? m_aCallbacks[slot].m_pUser : nullptr;
}

void CWidget::EnableEvent(uint32_t bits, int propagate)
{
    m_nEventMask |= bits;
    if (propagate && m_pParent)
        m_pParent->EnableEvent(bits, 1);
}

// --- The widget's own part of an event ---

int CWidget::CallKey(EEventSlot slot, CWidget*& taker, uint32_t key)
{
    if (KeyProc proc = Callback<KeyProc>(slot))
        return proc(m_aCallbacks[slot].m_pUser, this, taker, key);
    switch (slot) {
    case kSlotKeyDown:
        return KeyDown(taker, key);
    case kSlotKeyUp:
        return KeyUp(taker, key);
    default:
        return Timer(taker, key);
    }
}

int CWidget::CallPoint(EEventSlot slot, CWidget*& taker, gCPoint& point)
{
    if (PointProc proc = Callback<PointProc>(slot))
        return proc(m_aCallbacks[slot].m_pUser, this, taker, point);
    switch (slot) {
    case kSlotMouseMove:
        return MouseMove(taker, point);
    case kSlotLeftDown:
        return ButtonDownL(taker, point);
    case kSlotLeftUp:
        return ButtonUpL(taker, point);
    case kSlotMiddleDown:
        return ButtonDownM(taker, point);
    case kSlotMiddleUp:
        return ButtonUpM(taker, point);
    case kSlotRightDown:
        return ButtonDownR(taker, point);
    default:
        return ButtonUpR(taker, point);
    }
}

int CWidget::CallGesture(CWidget*& taker, const gCPoint& point, const CGestureData& data, EGestureState state)
{
    if (GestureProc proc = Callback<GestureProc>(kSlotGesture))
        return proc(m_aCallbacks[kSlotGesture].m_pUser, this, taker, point, data, state);
    return Gesture(taker, point, data, state);
}

int CWidget::TakesPart(uint32_t bit) const
{
    return m_fVisible && m_fActive && (m_nEventMask & bit);
}

int CWidget::Inside(const gCPoint& p) const
{
    return p.x >= m_rRect.left && p.x < m_rRect.right && p.y >= m_rRect.top && p.y < m_rRect.bottom;
}

int CWidget::IsTopModal() const
{
    return CBackdrop::TopModal() == this;
}

// --- Keys, timers, heartbeats and messages ---

// Only the child on the focus path hears a key, then this widget.
int CWidget::RouteKey(EEventSlot slot, CWidget*& taker, uint32_t key)
{
    if (!TakesPart(kEventKey))
        return 0;
    const std::weak_ptr<int> life = m_pLife;
    for (int i = 0; i < m_aChildren.GetSize(); ++i) {
        CWidget* child = m_aChildren[i];
        if (child != m_pChildWithFocus)
            continue;
        const std::weak_ptr<int> childLife = child->m_pLife;
        const int rc = slot == kSlotKeyDown ? child->PassKeyDown(taker, key) : child->PassKeyUp(taker, key);
        if (life.expired())
            return rc;
        AdoptTaker(taker, childLife);
        if (rc)
            return rc;
        if (taker)
            return 0;
        break;
    }
    return CallKey(slot, taker, key);
}

int CWidget::PassKeyDown(CWidget*& taker, uint32_t key)
{
    return RouteKey(kSlotKeyDown, taker, key);
}

int CWidget::PassKeyUp(CWidget*& taker, uint32_t key)
{
    return RouteKey(kSlotKeyUp, taker, key);
}

int CWidget::PassTimer(CWidget*& taker, uint32_t id)
{
    if (!TakesPart(kEventTimer))
        return 0;
    const std::weak_ptr<int> life = m_pLife;
    for (int i = 0; i < m_aChildren.GetSize(); ++i) {
        const std::weak_ptr<int> childLife = m_aChildren[i]->m_pLife;
        const int rc = m_aChildren[i]->PassTimer(taker, id);
        if (life.expired())
            return rc;
        AdoptTaker(taker, childLife);
        if (rc)
            return rc;
        if (taker)
            return 0;
    }
    return CallKey(kSlotTimer, taker, id);
}

// Back to front; a heartbeat that closed the main window ends the pass.
int CWidget::PassHeartbeat()
{
    if (!TakesPart(kEventHeartbeat))
        return 0;
    const std::weak_ptr<int> life = m_pLife;
    const CWindowBase* mainWindow = CWindowBase::AppWindow();
    for (int i = m_aChildren.GetSize() - 1; i >= 0; --i) {
        if (i >= m_aChildren.GetSize())
            continue;
        const int rc = m_aChildren[i]->PassHeartbeat();
        if (rc || life.expired())
            return rc;
        if (mainWindow && !CWindowBase::AppWindow())
            return 0;
    }
    if (HeartbeatProc proc = Callback<HeartbeatProc>(kSlotHeartbeat))
        return proc(m_aCallbacks[kSlotHeartbeat].m_pUser, this);
    return Heartbeat();
}

int CWidget::PassMessage(uint32_t id, void* data, uint64_t value)
{
    if (!TakesPart(kEventMessage))
        return 0;
    const std::weak_ptr<int> life = m_pLife;
    const MessageProc proc = Callback<MessageProc>(kSlotMessage);
    int rc = proc ? proc(m_aCallbacks[kSlotMessage].m_pUser, this, id, data, value) : Message(id, data, value);
    if (rc || life.expired())
        return rc;
    for (int i = 0; i < m_aChildren.GetSize(); ++i) {
        rc = m_aChildren[i]->PassMessage(id, data, value);
        if (rc || life.expired())
            return rc;
    }
    return 0;
}

// --- Pointer events ---

// A child's routine of the slot; delta only for the wheel.
int CWidget::PassPointer(EEventSlot slot, CWidget*& taker, gCPoint& point, gCPoint delta)
{
    switch (slot) {
    case kSlotMouseMove:
        return PassMouseMove(taker, point);
    case kSlotLeftDown:
        return PassButtonDownL(taker, point);
    case kSlotLeftUp:
        return PassButtonUpL(taker, point);
    case kSlotMiddleDown:
        return PassButtonDownM(taker, point);
    case kSlotMiddleUp:
        return PassButtonUpM(taker, point);
    case kSlotRightDown:
        return PassButtonDownR(taker, point);
    case kSlotRightUp:
        return PassButtonUpR(taker, point);
    default:
        return PassMouseWheel(taker, delta, point);
    }
}

// After a child's routine: when the child is gone, a taker that names no
// live widget of this subtree becomes this widget, so that no caller is
// left holding a deleted widget.
void CWidget::AdoptTaker(CWidget*& taker, const std::weak_ptr<int>& childLife)
{
    if (childLife.expired() && taker && !FindByPointer(taker))
        taker = this;
}

// Offers a pointer event to the children front to back. True when it ended
// there: with rc non-zero, a taker named, or this widget or the child
// deleted. A child that its own event deleted has taken the event, and this
// widget stands in for it as taker.
bool CWidget::OfferToChildren(EEventSlot slot, CWidget*& taker, const gCPoint& local, gCPoint delta,
                              const std::weak_ptr<int>& life, int& rc)
{
    for (int i = 0; i < m_aChildren.GetSize(); ++i) {
        CWidget* child = m_aChildren[i];
        const std::weak_ptr<int> childLife = child->m_pLife;
        gCPoint childPoint = local;
        rc = child->PassPointer(slot, taker, childPoint, delta);
        if (life.expired())
            return true;
        if (childLife.expired() && !taker)
            taker = this;
        AdoptTaker(taker, childLife);
        if (rc || taker)
            return true;
    }
    rc = 0;
    return false;
}

int CWidget::RoutePointerModal(EEventSlot slot, CWidget*& taker, gCPoint& point)
{
    const int top = IsTopModal();
    if (!TakesPart(SlotBit(slot)) || !(Inside(point) || top))
        return 0;
    const std::weak_ptr<int> life = m_pLife;
    gCPoint local{point.x - m_rRect.left, point.y - m_rRect.top};
    int rc = 0;
    if (OfferToChildren(slot, taker, local, gCPoint{}, life, rc))
        return rc;
    if (!OpaquePixel(local) && !top)
        return 0;
    return CallPoint(slot, taker, local);
}

int CWidget::RoutePointer(EEventSlot slot, CWidget*& taker, gCPoint& point, gCPoint delta)
{
    if (!TakesPart(SlotBit(slot)) || !Inside(point))
        return 0;
    const std::weak_ptr<int> life = m_pLife;
    gCPoint local{point.x - m_rRect.left, point.y - m_rRect.top};
    int rc = 0;
    if (OfferToChildren(slot, taker, local, delta, life, rc))
        return rc;
    if (!OpaquePixel(local))
        return 0;
    if (slot != kSlotMouseWheel)
        return CallPoint(slot, taker, local);
    if (WheelProc proc = Callback<WheelProc>(kSlotMouseWheel))
        return proc(m_aCallbacks[kSlotMouseWheel].m_pUser, this, taker, local, delta);
    return MouseWheel(taker, local, delta);
}

int CWidget::PassMouseMove(CWidget*& taker, gCPoint& point)
{
    return RoutePointerModal(kSlotMouseMove, taker, point);
}

int CWidget::PassButtonUpL(CWidget*& taker, gCPoint& point)
{
    return RoutePointerModal(kSlotLeftUp, taker, point);
}

// A press gives the focus to the widget that can take it, and starts a mouse
// gesture where a mouse-gesture callback is set.
int CWidget::PassButtonDownL(CWidget*& taker, gCPoint& point)
{
    if (!TakesPart(kEventLeftButton) || !Inside(point))
        return 0;
    const std::weak_ptr<int> life = m_pLife;
    gCPoint local{point.x - m_rRect.left, point.y - m_rRect.top};
    int rc = 0;
    if (OfferToChildren(kSlotLeftDown, taker, local, gCPoint{}, life, rc))
        return rc;
    if (!OpaquePixel(local))
        return 0;
    const int tookFocus = m_fCanGetFocus;
    if (tookFocus) {
        SetFocus(1);
        if (life.expired())
            return 0;
    }
    if (MouseGestureProc proc = Callback<MouseGestureProc>(kSlotMouseGesture)) {
        m_wgMouseGestureCaptureWidget = this;
        rc = proc(m_aCallbacks[kSlotMouseGesture].m_pUser, this, taker, local, kGestureBegan);
    } else {
        rc = CallPoint(kSlotLeftDown, taker, local);
    }
    // Named even when the handler deleted this widget: the parent, which
    // sees the child gone, stands in for it.
    if (!rc && tookFocus && !taker)
        taker = this;
    return rc;
}

int CWidget::PassButtonDownM(CWidget*& taker, gCPoint& point)
{
    return RoutePointer(kSlotMiddleDown, taker, point, gCPoint{});
}

int CWidget::PassButtonUpM(CWidget*& taker, gCPoint& point)
{
    return RoutePointer(kSlotMiddleUp, taker, point, gCPoint{});
}

int CWidget::PassButtonDownR(CWidget*& taker, gCPoint& point)
{
    return RoutePointer(kSlotRightDown, taker, point, gCPoint{});
}

int CWidget::PassButtonUpR(CWidget*& taker, gCPoint& point)
{
    return RoutePointer(kSlotRightUp, taker, point, gCPoint{});
}

int CWidget::PassMouseWheel(CWidget*& taker, gCPoint delta, gCPoint& point)
{
    return RoutePointer(kSlotMouseWheel, taker, point, delta);
}

// A beginning gesture chooses its widget (the deepest that takes it); the
// states that follow reach that widget whatever the point.
int CWidget::PassGesture(CWidget*& taker, const gCPoint& point, const CGestureData& data, EGestureState state)
{
    if (!m_fVisible || !m_fActive)
        return 0;
    const std::weak_ptr<int> life = m_pLife;
    const gCPoint local{point.x - m_rRect.left, point.y - m_rRect.top};
    if (state == kGestureBegan) {
        s_pGestureTarget = nullptr;
        if (!(m_nEventMask & kEventGesture) || !Inside(point))
            return 0;
        for (int i = 0; i < m_aChildren.GetSize(); ++i) {
            const std::weak_ptr<int> childLife = m_aChildren[i]->m_pLife;
            const int rc = m_aChildren[i]->PassGesture(taker, local, data, state);
            if (life.expired())
                return rc;
            AdoptTaker(taker, childLife);
            if (rc)
                return rc;
            s_pGestureTarget = taker;
            if (taker)
                return 0;
        }
        gCPoint probe = local;
        if (!OpaquePixelArea(probe))
            return 0;
        const int rc = CallGesture(taker, local, data, state);
        if (rc || life.expired())
            return rc;
        s_pGestureTarget = taker;
        return 0;
    }
    if (!s_pGestureTarget)
        return 0;
    for (int i = 0; i < m_aChildren.GetSize(); ++i) {
        const std::weak_ptr<int> childLife = m_aChildren[i]->m_pLife;
        const int rc = m_aChildren[i]->PassGesture(taker, local, data, state);
        if (life.expired())
            return rc;
        AdoptTaker(taker, childLife);
        if (rc)
            return rc;
        if (taker)
            return 0;
    }
    return s_pGestureTarget == this ? CallGesture(taker, local, data, state) : 0;
}

int CWidget::PassRolloverTest(CWidget*& taker, gCPoint& point)
{
    if (!m_fVisible || !m_fActive || !Inside(point))
        return 0;
    gCPoint local{point.x - m_rRect.left, point.y - m_rRect.top};
    for (int i = 0; i < m_aChildren.GetSize(); ++i) {
        gCPoint childPoint = local;
        m_aChildren[i]->PassRolloverTest(taker, childPoint);
        if (taker)
            return 0;
    }
    if (OpaquePixel(local))
        taker = this;
    return 0;
}

CWidget* CWidget::WidgetAtPoint(const gCPoint& point)
{
    if (!m_fVisible || !m_fActive || point.x < 0 || point.y < 0 || point.x >= Width() || point.y >= Height())
        return nullptr;
    for (int i = 0; i < m_aChildren.GetSize(); ++i) {
        const CWidget* child = m_aChildren[i];
        const gCPoint inChild{point.x - child->m_rRect.left, point.y - child->m_rRect.top};
        if (CWidget* found = m_aChildren[i]->WidgetAtPoint(inChild))
            return found;
    }
    gCPoint probe = point;
    return OpaquePixel(probe) ? this : nullptr;
}

int CWidget::UIOpaquePixel(const gCPoint& point)
{
    gCPoint scaled{RoundToInt(float(point.x) * m_rUIScale), RoundToInt(float(point.y) * m_rUIScale)};
    return OpaquePixel(scaled);
}
