// The one tooltip pane.
#include "ui/ZER3AVAzoride.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "ui/CPV3ToolTip.h"
#include <new>

// Shows tips in a single pane that is made on first use and then reused. DoTooltip remembers the
// text, then changes the visible pane or shows the hidden one; DoTooltipWithID feeds it a
// looked-up string. EndToolTip hides the pane, and Heartbeat has it watch the pointer.
int ZER3AVAzoride::DoTooltip(const gCString& text)
{
    // A text missing from the string table shows as its "%%" key: no tip.
    if (text.GetLeft(2) == TextOf(u"%%"))
        return kErrNone;
    m_sTooltip = text;
    if (!m_pToolTip) {
        m_pToolTip.reset(new (std::nothrow) CPV3ToolTip);
        if (!m_pToolTip || m_pToolTip->SetupRoot(this, nullptr, 0) != kErrNone) {
            // The next tip tries again.
            m_pToolTip.reset();
            return kErrNone;
        }
    }
    if (m_pToolTip->Visible())
        return m_pToolTip->SetTipText(text, 1, 1);
    // Show receives the address of the caller's text, not the stored copy.
    return m_pToolTip->Show(0, 1, int64_t(intptr_t(&text)), nullptr);
}

int ZER3AVAzoride::DoTooltipWithID(int32_t commandID)
{
    const gCString name = AppString(uint32_t(commandID));
    return IsMissingText(name) ? int(kErrNone) : DoTooltip(name);
}

int ZER3AVAzoride::EndToolTip(int, int redraw)
{
    if (m_pToolTip && m_pToolTip->Visible())
        m_pToolTip->Hide(0, redraw, 0);
    // Runs even if no tip was visible, so the remembered text is cleared and the hook called
    // regardless.
    TooltipGone();
    return kErrNone;
}

void ZER3AVAzoride::TooltipGone()
{
    m_sTooltip = gCString();
    if (s_pTooltipEnded)
        s_pTooltipEnded();
}

void ZER3AVAzoride::Heartbeat()
{
    DeleteRemovedPanels();
    if (gCCmdTarget* workbench = SubManager(kWorkbench))
        (void)workbench->ProcessData(kDataBetweenEvents, nullptr, 0, 1);
    if (m_pToolTip)
        m_pToolTip->WatchPointer();
}
