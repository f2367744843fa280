#include "widgets/CBackdrop.h"

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "framework/gCCmdTarget.h"
#include "platform/PlatformBackend.h"

// Every event of the window enters here with its point in user-interface
// units: the point becomes backdrop pixels, a widget holding a mouse gesture
// is served first, and while the program-wide modal stack is not empty only
// its top widget hears the event, in the pixels of that widget's parent.

namespace {

// A backdrop on the modal stack (or the tree of this one) takes an event as
// a node of the tree: its own entry step would scale the point again.
bool AsNode(const CWidget* w)
{
    return dynamic_cast<const CBackdrop*>(w) != nullptr;
}

int KeyTo(CWidget* w, CWidget::EEventSlot slot, CWidget*& taker, uint32_t key)
{
    const bool node = AsNode(w);
    switch (slot) {
    case CWidget::kSlotKeyDown:
        return node ? w->CWidget::PassKeyDown(taker, key) : w->PassKeyDown(taker, key);
    case CWidget::kSlotKeyUp:
        return node ? w->CWidget::PassKeyUp(taker, key) : w->PassKeyUp(taker, key);
    default:
        return node ? w->CWidget::PassTimer(taker, key) : w->PassTimer(taker, key);
    }
}

int PointerTo(CWidget* w, CWidget::EEventSlot slot, CWidget*& taker, gCPoint& p, gCPoint delta)
{
    const bool node = AsNode(w);
    switch (slot) {
    case CWidget::kSlotMouseMove:
        return node ? w->CWidget::PassMouseMove(taker, p) : w->PassMouseMove(taker, p);
    case CWidget::kSlotLeftDown:
        return node ? w->CWidget::PassButtonDownL(taker, p) : w->PassButtonDownL(taker, p);
    case CWidget::kSlotLeftUp:
        return node ? w->CWidget::PassButtonUpL(taker, p) : w->PassButtonUpL(taker, p);
    case CWidget::kSlotMiddleDown:
        return node ? w->CWidget::PassButtonDownM(taker, p) : w->PassButtonDownM(taker, p);
    case CWidget::kSlotMiddleUp:
        return node ? w->CWidget::PassButtonUpM(taker, p) : w->PassButtonUpM(taker, p);
    case CWidget::kSlotRightDown:
        return node ? w->CWidget::PassButtonDownR(taker, p) : w->PassButtonDownR(taker, p);
    case CWidget::kSlotRightUp:
        return node ? w->CWidget::PassButtonUpR(taker, p) : w->PassButtonUpR(taker, p);
    default:
        return node ? w->CWidget::PassMouseWheel(taker, delta, p) : w->PassMouseWheel(taker, delta, p);
    }
}

int MessageTo(CWidget* w, uint32_t id, void* data, uint64_t value)
{
    return AsNode(w) ? w->CWidget::PassMessage(id, data, value) : w->PassMessage(id, data, value);
}

} // namespace

void CBackdrop::ScalePoint(gCPoint& p) const
{
    p = gCPoint{RoundToInt(float(p.x) * m_rUIScale), RoundToInt(float(p.y) * m_rUIScale)};
}

gCPoint CBackdrop::ToModal(CWidget* modal, gCPoint p)
{
    LocalToDesktop(p);
    if (modal->Parent())
        modal->Parent()->DesktopToLocal(p);
    else
        modal->DesktopToLocal(p);
    return p;
}

// --- Keys, timers, heartbeats and messages ---

int CBackdrop::PassKeyDown(CWidget*& taker, uint32_t key)
{
    CWidget* modal = TopModal();
    return KeyTo(modal ? modal : this, kSlotKeyDown, taker, key);
}

int CBackdrop::PassCommitText(CWidget*& taker, const gCString& text)
{
    return m_pFocusWidget ? m_pFocusWidget->CommitText(taker, text) : kErrNone;
}

int CBackdrop::PassKeyUp(CWidget*& taker, uint32_t key)
{
    CWidget* modal = TopModal();
    return KeyTo(modal ? modal : this, kSlotKeyUp, taker, key);
}

int CBackdrop::PassTimer(CWidget*& taker, uint32_t id)
{
    CWidget* modal = TopModal();
    return KeyTo(modal ? modal : this, kSlotTimer, taker, id);
}

// Under a hard modal widget only its subtree beats; under a soft one the
// whole window does. What the heartbeat left dirty is shown afterwards.
int CBackdrop::PassHeartbeat()
{
    const std::weak_ptr<int> life = LifeToken();
    CWidget* modal = TopModal();
    m_Beat = SBeatCache{};
    m_Beat.m_fActive = true;
    int rc;
    if (modal && !modal->m_fSoftModal)
        rc = AsNode(modal) ? modal->CWidget::PassHeartbeat() : modal->PassHeartbeat();
    else
        rc = CWidget::PassHeartbeat();
    if (life.expired())
        return rc;
    m_Beat = SBeatCache{};
    if (!m_rgnDirty.IsEmpty() || m_aBlitDefs.GetSize() > 0)
        PassRedraw();
    return rc;
}

int CBackdrop::PassMessage(uint32_t id, void* data, uint64_t value)
{
    CWidget* modal = TopModal();
    return MessageTo(modal ? modal : this, id, data, value);
}

// --- Pointer events ---

// The gesture's end, at the point in backdrop pixels; the capture is over.
int CBackdrop::EndMouseGesture(CWidget*& taker, gCPoint point)
{
    CWidget* capture = m_wgMouseGestureCaptureWidget;
    capture->BackdropToLocal(point);
    const auto proc = capture->Callback<MouseGestureProc>(kSlotMouseGesture);
    const int rc = proc(capture->m_aCallbacks[kSlotMouseGesture].m_pUser, capture, taker, point, kGestureEnded);
    m_wgMouseGestureCaptureWidget = nullptr;
    return rc;
}

namespace {

bool GestureHeld()
{
    const CWidget* capture = CWidget::m_wgMouseGestureCaptureWidget;
    return capture && capture->EventProc(CWidget::kSlotMouseGesture);
}

} // namespace

int CBackdrop::PassMouseMove(CWidget*& taker, gCPoint& point)
{
    ScalePoint(point);
    if (GestureHeld()) {
        CWidget* capture = m_wgMouseGestureCaptureWidget;
        gCPoint p = point;
        LocalToDesktop(p);
        capture->DesktopToLocal(p);
        const auto proc = capture->Callback<MouseGestureProc>(kSlotMouseGesture);
        return proc(capture->m_aCallbacks[kSlotMouseGesture].m_pUser, capture, taker, p, kGestureChanged);
    }
    return ToTreeOrModal(kSlotMouseMove, taker, point, gCPoint{});
}

int CBackdrop::PassButtonUpL(CWidget*& taker, gCPoint& point)
{
    ScalePoint(point);
    if (GestureHeld())
        return EndMouseGesture(taker, point);
    m_wgMouseGestureCaptureWidget = nullptr;
    return ToTreeOrModal(kSlotLeftUp, taker, point, gCPoint{});
}

// A press while a gesture is held ends the gesture first, as a release at
// the same point would.
int CBackdrop::PassButtonDownL(CWidget*& taker, gCPoint& point)
{
    ScalePoint(point);
    if (GestureHeld()) {
        const std::weak_ptr<int> life = LifeToken();
        CWidget* releaseTaker = nullptr;
        if (const int rc = EndMouseGesture(releaseTaker, point))
            return rc;
        if (life.expired())
            return kErrNone;
    }
    m_wgMouseGestureCaptureWidget = nullptr;
    if (CWidget* modal = TopModal())
        return PressToModal(modal, taker, point, kSlotLeftDown, 0xF0000005);
    return CWidget::PassButtonDownL(taker, point);
}

int CBackdrop::PassButtonDownM(CWidget*& taker, gCPoint& point)
{
    ScalePoint(point);
    if (CWidget* modal = TopModal())
        return PressToModal(modal, taker, point, kSlotMiddleDown, 0xF0000006);
    return CWidget::PassButtonDownM(taker, point);
}

int CBackdrop::PassButtonDownR(CWidget*& taker, gCPoint& point)
{
    ScalePoint(point);
    if (CWidget* modal = TopModal())
        return PressToModal(modal, taker, point, kSlotRightDown, 0xF0000007);
    return CWidget::PassButtonDownR(taker, point);
}

// A press that the modal widget did not take is told to it as a message,
// with this backdrop and the press point in the modal widget's parent pixels.
int CBackdrop::PressToModal(CWidget* modal, CWidget*& taker, gCPoint& point, EEventSlot slot, uint32_t message)
{
    gCPoint p = ToModal(modal, point);
    const std::weak_ptr<int> life = modal->LifeToken();
    const int rc = PointerTo(modal, slot, taker, p, gCPoint{});
    if (rc || taker || life.expired())
        return rc;
    return MessageTo(modal, message, this, uint64_t(reinterpret_cast<uintptr_t>(&p)));
}

int CBackdrop::PassButtonUpM(CWidget*& taker, gCPoint& point)
{
    ScalePoint(point);
    return ToTreeOrModal(kSlotMiddleUp, taker, point, gCPoint{});
}

int CBackdrop::PassButtonUpR(CWidget*& taker, gCPoint& point)
{
    ScalePoint(point);
    return ToTreeOrModal(kSlotRightUp, taker, point, gCPoint{});
}

int CBackdrop::PassMouseWheel(CWidget*& taker, gCPoint delta, gCPoint& point)
{
    ScalePoint(point);
    return ToTreeOrModal(kSlotMouseWheel, taker, point, delta);
}

// The event to the top modal widget, in the pixels of its parent, or else
// to this backdrop's tree.
int CBackdrop::ToTreeOrModal(EEventSlot slot, CWidget*& taker, gCPoint& point, gCPoint delta)
{
    CWidget* modal = TopModal();
    if (!modal)
        return PointerTo(this, slot, taker, point, delta);
    gCPoint p = ToModal(modal, point);
    return PointerTo(modal, slot, taker, p, delta);
}

int CBackdrop::PassGesture(CWidget*& taker, const gCPoint& point, const CGestureData& data, EGestureState state)
{
    gCPoint scaled = point;
    ScalePoint(scaled);
    if (CWidget* modal = TopModal()) {
        const gCPoint p = ToModal(modal, scaled);
        const std::weak_ptr<int> life = modal->LifeToken();
        const int rc = AsNode(modal) ? modal->CWidget::PassGesture(taker, p, data, state)
                                     : modal->PassGesture(taker, p, data, state);
        if (rc || taker || life.expired())
            return rc;
        SGestureOutside outside{p, data, state};
        return MessageTo(modal, kMsgGestureOutside, this, uint64_t(reinterpret_cast<uintptr_t>(&outside)));
    }
    return CWidget::PassGesture(taker, scaled, data, state);
}

// --- Modality ---

int CBackdrop::DoModal(CWidget* widget)
{
    if (!widget)
        return kErrNone;
    widget->m_fSoftModal = 0;
    return m_aModality.Add(widget);
}

int CBackdrop::DoSoftModal(CWidget* widget)
{
    if (!widget)
        return kErrNone;
    widget->m_fSoftModal = 1;
    return m_aModality.Add(widget);
}

int CBackdrop::EndModal()
{
    m_aModality.RemoveAt(m_aModality.GetSize() - 1, 1);
    return kErrNone;
}

void CBackdrop::RemoveModal(const CWidget* widget)
{
    for (int i = m_aModality.GetSize() - 1; i >= 0; --i)
        if (m_aModality[i] == widget)
            m_aModality.RemoveAt(i, 1);
}

void CBackdrop::EndModalOf(const CWidget* widget)
{
    for (int i = m_aModality.GetSize() - 1; i >= 0; --i)
        if (m_aModality[i] == widget) {
            m_aModality.RemoveAt(i, 1);
            return;
        }
}

// A null entry (pushed past DoModal) confines nothing.
CWidget* CBackdrop::TopModal()
{
    const int count = m_aModality.GetSize();
    return count > 0 ? m_aModality[count - 1] : nullptr;
}

// --- Focus ---

// The end of the focus chain: the focused widget is recorded and the change
// announced, the loss always and the gain when the caller asked for it.
void CBackdrop::PropagateSetFocus(CWidget* child, CWidget* focused, int redraw)
{
    if (!Visible() || !Active())
        return;
    m_pChildWithFocus = child;
    if (focused == m_pFocusWidget)
        return;
    CWidget* previous = m_pFocusWidget;
    m_pFocusWidget = focused;
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return;
    const std::weak_ptr<int> life = LifeToken();
    app->PassMessage(kMsgFocusLost, previous, 0);
    if (redraw && !life.expired() && m_pFocusWidget == focused)
        app->PassMessage(kMsgFocusGained, focused, 0);
}

// --- Rollover ---

void CBackdrop::PassRolloverTest()
{
    if (!m_fWidgetRolloverEnabled)
        return;
    ClearRollover();
    m_pWidgetRollover = WidgetUnderCursor();
    CWindowBase* main = CWindowBase::AppWindow();
    if (m_pWidgetRollover && main && main->Backdrop() && main->Backdrop() != this)
        main->Backdrop()->SetPaletteRollover(m_pWidgetRollover);
}

CWidget* CBackdrop::WidgetUnderCursor()
{
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return nullptr;
    gCPoint p = BeatCursorLoc();
    DesktopToLocal(p);
    CWidget* taker = nullptr;
    CWidget* modal = TopModal();
    if (modal && modal->Backdrop() == this) {
        if (modal->Parent())
            modal->Parent()->BackdropToLocal(p);
        modal->PassRolloverTest(taker, p);
    } else {
        CWidget::PassRolloverTest(taker, p);
    }
    return taker;
}

void CBackdrop::SetWidgetRolloverEnabled(int enabled)
{
    m_fWidgetRolloverEnabled = enabled;
    ClearRollover();
}

namespace {

bool AppActive()
{
    return CAppBase::m_pApp && CAppBase::m_pMainWnd && platform::PlatformBackend::Get().IsFrontProcess();
}

} // namespace

CWidget* CBackdrop::WidgetRolloverIfActive() const
{
    return AppActive() ? m_pWidgetRollover : nullptr;
}

CWidget* CBackdrop::PaletteWidgetRolloverIfActive() const
{
    return AppActive() ? m_pPaletteWidgetRollover : nullptr;
}
