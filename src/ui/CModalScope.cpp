/*
 * Keeps a widget modal for a limited time and follows a held mouse button. TrackLeftButton
 * combines both scopes around a pumping loop, and EndModalitiesDownTo cuts the shared modality
 * stack directly. Pumping can destroy the tracked widget, so a life token is checked before it is
 * used again.
 */
#include "ui/CModalScope.h"
#include "framework/CAppBase.h"
#include "platform/PlatformBackend.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"

CModalScope::CModalScope(CWidget* widget, int soft) : m_pWidget(widget)
{
    CBackdrop* backdrop = widget ? widget->Backdrop() : nullptr;
    if (!backdrop)
        return;
    m_Life = widget->LifeToken();
    // Zero means success; a failed push must not be undone by the destructor, which would end a
    // modality this scope never began.
    m_fPushed = (soft ? backdrop->DoSoftModal(widget) : backdrop->DoModal(widget)) == 0;
}

CModalScope::~CModalScope()
{
    if (m_fPushed && !m_Life.expired())
        CBackdrop::EndModalOf(m_pWidget);
}

CFollowedPress::CFollowedPress()
{
    platform::PlatformBackend::Get().Input().FollowPress(true);
}

CFollowedPress::~CFollowedPress()
{
    platform::PlatformBackend::Get().Input().FollowPress(false);
}

bool TrackLeftButton(CWidget* widget, ETrackPump pump, const std::function<void()>& step)
{
    if (!widget)
        return false;
    const std::weak_ptr<int> life = widget->LifeToken();
    CModalScope modal(widget);
    const CFollowedPress followed;
    CAppBase* app = CAppBase::m_pApp;
    // The token is tested on each turn, as a pumped message or the step itself may have deleted
    // the widget.
    while (app && !app->IsAppClosing() && app->LButtonStillDown() && !life.expired()) {
        if (pump == ETrackPump::kHeartbeat)
            app->LoopHeart(1);
        else
            app->PumpMessage();
        // Once the release has come, the desktop's pointer may already be on
        // its way elsewhere: the drag ends where it last was.
        if (step && !life.expired() && app->LButtonStillDown())
            step();
    }
    return !life.expired();
}

void EndModalitiesDownTo(const CWidget* widget)
{
    gCArray<CWidget*>& stack = CBackdropBase::m_aModality;
    bool held = false;
    // Searched first, because the loop below would otherwise empty the stack for a widget that is
    // not on it. With A, B, A, C and widget A, C and the upper A go, leaving A, B.
    for (int i = 0; i < stack.GetSize() && !held; ++i)
        held = stack[i] == widget;
    while (held && stack.GetSize() > 0) {
        const CWidget* top = stack[stack.GetSize() - 1];
        stack.RemoveAt(stack.GetSize() - 1, 1);
        if (top == widget)
            break;
    }
}
