/*
 * Binds a control to its widget, passes user actions to the owner and times the tooltip that all
 * controls share. SetupRoot must succeed first, since it stores the widget and owner that the
 * other methods use. Actions go out through Notify to the owner's ProcessData, while data sent to
 * the control goes through its own ProcessData to ProcessLocalData. DoTipCheck, run on heartbeats,
 * keeps its control, lock, timer and pointer place in statics, so only one control is timed at a
 * time.
 */
#include "ui/CPV2Control.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"
#include "widgets/CCoWidget.h"
#include "widgets/CWidget.h"
#include <cstdlib>

namespace {

// How far the pointer may wander, in pixels, and still be at rest.
constexpr int kRestDistance = 4;
constexpr uint32_t kDefaultTooltipDelay = 500;

} // namespace

CPV2Control* CPV2Control::m_pTipControl = nullptr;
CPV2Control* CPV2Control::m_pTipLock = nullptr;
CTimer CPV2Control::m_tTip;
gCPoint CPV2Control::m_ptTipLoc{0, 0};

CPV2Control::CPV2Control(int32_t type) : m_nControlType(type) {}

CPV2Control::~CPV2Control()
{
    // The tooltip check must never reach a control that has gone.
    if (m_pTipControl == this)
        m_pTipControl = nullptr;
    if (m_pTipLock == this)
        m_pTipLock = nullptr;
}

int CPV2Control::SetupRoot(CWidget* widget, gCCmdTarget* owner, int64_t data, int32_t id)
{
    if (!widget || !owner)
        return kErrResourceNotFound;
    m_pRoot = widget;
    m_pOwner = owner;
    m_nControlID = id == -1 ? int32_t(widget->ResourceID()) : id;
    // Zero is set before the interface's style is applied below, so a lighting mode of 0 counts as
    // already applied and runs no restyle hook; the look that LocalSetup gave then stands.
    m_nLightingStyle = 0;
    if (const int rc = LocalSetup(data))
        return rc;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    UpdateCustomColourItems(ui ? ui->StyleColour() : CPixel(0xFFD3FF4Cu), 0);
    UpdateControlForLightingStyle(ui ? ui->LightingMode() : 0, 0);
    return kErrNone;
}

void CPV2Control::SetCommandID(int32_t commandID, int redraw)
{
    m_nCommandID = commandID;
    SetTipID(commandID);
    LocalSetCommandID(commandID, redraw);
}

void CPV2Control::SetTipID(int32_t tipID)
{
    m_nTipID = tipID;
    m_sTip = gCString();
}

int CPV2Control::ProcessData(int id, const void* data, int64_t value, int set)
{
    const int rc = ProcessLocalData(id, data, value, set);
    return rc == kErrNone || rc == kErrHandled ? int(kErrNone) : rc;
}

int CPV2Control::UpdateControlForLightingStyle(int style, int)
{
    if (style == m_nLightingStyle)
        return kErrNone;
    m_nLightingStyle = style;
    LocalUpdateControlForLightingStyle(style);
    return kErrNone;
}

int CPV2Control::Notify(int id, int64_t value)
{
    return m_pOwner ? m_pOwner->ProcessData(id, this, value, 1) : int(kErrNone);
}

int CPV2Control::NotifyPoint(int id, gCPoint point)
{
    // The point is this call's own copy, so its address is good only until Notify returns; an
    // owner that needs it later must copy it.
    return Notify(id, int64_t(reinterpret_cast<intptr_t>(&point)));
}

int CPV2Control::CursorOverWidget() const
{
    CBackdrop* backdrop = m_pRoot ? m_pRoot->Backdrop() : nullptr;
    CWidget* under = backdrop ? backdrop->WidgetUnderCursor() : nullptr;
    return under && (under == m_pRoot || under->IsInHierarchy(m_pRoot)) ? 1 : 0;
}

gCPoint CPV2Control::CursorInWidget() const
{
    gCPoint point = CAppBase::m_pApp ? CAppBase::m_pApp->CursorLoc() : gCPoint{0, 0};
    if (m_pRoot)
        m_pRoot->DesktopToLocal(point);
    return point;
}

bool CPV2Control::TintForStyle(CWidget* widget, int style)
{
    if (!widget || (widget->TypeID() != gFourCC("mkwg") && widget->TypeID() != gFourCC("txwg")))
        return false;
    // The cast rests on the type check above; a further type code may be let through only if its
    // class derives from CCoWidget.
    static_cast<CCoWidget*>(widget)->SetClientColour(CPixel(style == 0 ? 0xFF000000u : 0xFFFFFFFFu), 0);
    return true;
}

void CPV2Control::TooltipEnded()
{
    m_pTipLock = nullptr;
    m_pTipControl = nullptr;
}

int CPV2Control::DefaultTooltipHeart(void* user, CWidget*)
{
    return static_cast<CPV2Control*>(user)->DoTipCheck();
}

int CPV2Control::DoTipCheck()
{
    if (!m_pRoot || CBackdrop::TopModal() == m_pRoot)
        return kErrNone;
    if ((m_nTipID == -1 && m_sTip.IsEmpty()) || m_pTipLock == this)
        return kErrNone;
    CWindowBase* window = CWindowBase::AppWindow();
    if (!window || !window->Backdrop() || !CAppBase::m_pApp || !CursorOverWidget())
        return kErrNone;
    const gCPoint at = CAppBase::m_pApp->CursorLoc();
    if (m_pTipControl != this) {
        m_pTipControl = this;
        m_tTip.StartTimer();
        m_ptTipLoc = at;
        return kErrNone;
    }
    // Each axis is compared by itself: from x 100, 104 still counts as rest, while 105 restarts
    // the clock and becomes the new resting place.
    if (std::abs(at.x - m_ptTipLoc.x) > kRestDistance || std::abs(at.y - m_ptTipLoc.y) > kRestDistance) {
        m_tTip.StartTimer();
        m_ptTipLoc = at;
    }
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const uint32_t delay = ui ? uint32_t(ui->TooltipDelay()) : kDefaultTooltipDelay;
    if (m_tTip.ElapsedMilliSeconds() <= delay || !ui)
        return kErrNone;
    // The lock makes this control's later heartbeats return early until TooltipEnded clears it;
    // without it the tooltip would be asked for again on each beat.
    m_pTipLock = this;
    ZER3AVAzoride::SetTooltipEndHook(&TooltipEnded);
    return m_nTipID != -1 ? ui->DoTooltipWithID(m_nTipID) : ui->DoTooltip(m_sTip);
}
