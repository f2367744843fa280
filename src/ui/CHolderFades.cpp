/*
 * Drives the opacity of holders' children from the holders' own heartbeats. Start stores a fade
 * under the holder's pointer and turns its heartbeat on; the callback given there must call Step,
 * which finds the fade again, aims it by the pointer's position and writes its value to the
 * children. A holder without an entry is left alone.
 */
#include "ui/CHolderFades.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "framework/CAppBase.h"
#include <algorithm>
#include <new>

void CHolderFades::Start(CWidget* holder, CWidget::HeartbeatProc heart, void* user)
{
    if (!holder)
        return;
    auto fade = std::unique_ptr<CTimeStep>(new (std::nothrow) CTimeStep(0, 0, 1, 1, 1));
    if (!fade)
        return;
    fade->m_nCurveType = 0;
    try {
        m_aFades.emplace_back(holder, std::move(fade));
    } catch (const std::bad_alloc&) {
        return;
    }
    holder->SetHeartbeat(heart, user);
    holder->EnableEvent(CWidget::kEventHeartbeat, 1);
}

CTimeStep* CHolderFades::Of(const CWidget* holder) const
{
    for (const auto& [widget, fade] : m_aFades)
        if (widget == holder)
            return fade.get();
    return nullptr;
}

int CHolderFades::Step(CWidget* holder) const
{
    CTimeStep* fade = holder ? Of(holder) : nullptr;
    const CWidget* area = !holder ? nullptr : m_eHover == kOverHolder ? holder : holder->Parent();
    CWidget* parent = area ? area->Parent() : nullptr;
    if (!fade || !parent || !CAppBase::m_pApp)
        return kErrNone;
    gCPoint at = CAppBase::m_pApp->CursorLoc();
    // Rect() is measured in the parent of the area, so the pointer is converted to that widget's
    // coordinates and not to the holder's.
    parent->DesktopToLocal(at);
    const gCRect& r = area->Rect();
    const float target = at.x >= r.left && at.x <= r.right && at.y >= r.top && at.y <= r.bottom ? 255.0f : 0.0f;
    // Aimed only when the target flips, since aiming on every beat would keep restarting the fade.
    // Starting from Now() avoids a jump: left at 120, it falls from 120.
    if (target != fade->m_rEnd)
        fade->Aim(fade->Now(), target);
    const uint32_t value = uint32_t(std::clamp(RoundToInt(fade->m_fRunning ? fade->CalcVal() : fade->m_rEnd), 0, 255));
    bool changed = false;
    for (int i = 0; i < holder->ChildCount(); ++i) {
        CWidget* child = holder->Child(i);
        if (child && child->Visible() && child->GetUserData(m_nKeepSlot) != 1 && child->Opacity() != value) {
            (void)child->SetOpacity(value, 0);
            changed = true;
        }
    }
    if (changed)
        holder->InvalidateTotal(1);
    return kErrNone;
}
