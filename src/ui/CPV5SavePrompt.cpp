/*
 * Asks about modified paintings one at a time and passes the outcome to the manager.
 * PrepareForShow collects the document ids and keeps the follow-up code, then ProcessNextDocument
 * names the first. Buttons and keys meet in HandleOperation; Save and Don't Save end in Answered,
 * which moves to the next document or hides the pane. The result is stored as the pane hides and
 * sent from HideAnimationComplete, so the action that follows starts only after the prompt is
 * gone.
 */
#include "ui/CPV5SavePrompt.h"
#include "app/AppStrings.h"
#include "app/CProjectInfo.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/DocumentBus.h"
#include <algorithm>
#include <new>

namespace {

constexpr int kContentBelowText = 49;

gCString ActiveName()
{
    const CProjectInfo* info = DocumentBus::ActiveInfo();
    return info ? info->m_sName : gCString();
}

} // namespace

CPV5SavePrompt::CPV5SavePrompt()
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_nOKCancelButtons = 0;
}

int CPV5SavePrompt::LocalSetup(int64_t)
{
    const bool buttons = AddButtonToRootControlArea(kAreaOKCancel, kSave, kSave, 0, 0, -1) &&
                         AddButtonToRootControlArea(kAreaOKCancel, kDontSave, kDontSave, 0, 0, -1) &&
                         AddButtonToRootControlArea(kAreaOKCancel, kCancel, kStrCancel, 1, 0, -1);
    if (!buttons)
        return kErrCreateObject;
    CTxWidget* message = AddContentLabel(kMessage, 12.0f);
    m_pDocumentLabel = message ? AddContentLabel(kDocumentName, 0.0f) : nullptr;
    if (!m_pDocumentLabel)
        return kErrCreateObject;
    // The text is set before its size is read, since the label's place and the pane's size follow
    // from it. A text 40 high puts the document name at 12 + 40 + 8 = 60 and makes the content 12
    // + 40 + 49 = 101 high.
    message->SetText(AppString(kStrMessage), 1, 0);
    const int textHeight = message->UIHeight();
    m_pDocumentLabel->Positioner().m_rY = 12.0f + float(textHeight) + 8.0f;
    m_pDocumentLabel->RecalcSizePosition(0);
    // The message is never cut: the pane is as wide as it needs.
    const int width = std::max(int(kDefaultContentWidth), message->UIWidth() + 20);
    return SetContentSize(width, 12 + textHeight + kContentBelowText, 0, 0);
}

int CPV5SavePrompt::PrepareForShow(int, int, int64_t value)
{
    m_nFollowUp = int32_t(value);
    m_aPending.clear();
    m_nCurrent = 0;
    m_nResult = 0;
    // Only quitting concerns every open document; any other follow-up looks at index 0 alone. An
    // id of 0 is not added to the list.
    const int32_t count = m_nFollowUp != ZER3AVAzoride::kFollowQuit ? 1 : DocumentBus::Count();
    for (int32_t i = 0; i < count; ++i)
        if (const int64_t id = DocumentBus::ModifiedIDAt(i))
            m_aPending.push_back(id);
    if (m_aPending.empty()) {
        // Nothing needs an answer: the action goes ahead as after the last save.
        SetUIData(ZER3AVAzoride::kDataSavedAll, nullptr, m_nFollowUp);
        return kErrHandled;
    }
    ProcessNextDocument(0);
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->ShowSystemCursor();
    return kErrNone;
}

int CPV5SavePrompt::DoPostShowOperations()
{
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->ShowSystemCursor();
    if (CWindowBase* main = CWindowBase::AppWindow())
        main->FlashWindow();
    return kErrNone;
}

int CPV5SavePrompt::ProcessNextDocument(int redraw)
{
    // If the document at index 0 is modified, the question is about the active one and nothing is
    // switched. Otherwise the first pending document is activated.
    if (DocumentBus::ModifiedAt(0)) {
        m_nCurrent = DocumentBus::ActiveID();
    } else if (!m_aPending.empty()) {
        m_nCurrent = m_aPending.front();
        DocumentBus::ActivateID(m_nCurrent);
    }
    // Tested after the switch, so an activation that left no document active is caught before the
    // label is set.
    if (DocumentBus::ActiveID() == 0)
        return kErrBadParam;
    m_pDocumentLabel->SetText(ActiveName() + AppString(ZER3AVAzoride::kStrPaintingExtension), 1, 0);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV5SavePrompt::HandleOperation(int32_t control)
{
    switch (control) {
    case kSave:
        Save();
        break;
    case kDontSave:
        DontSave();
        break;
    case kCancel:
        Hide(m_fAnimate, 1, kResultCancelled);
        break;
    default:
        return kErrNone;
    }
    return kErrCompleted;
}

int CPV5SavePrompt::Save()
{
    if (DocumentBus::ActiveID() != m_nCurrent)
        DocumentBus::ActivateID(m_nCurrent);
    // A save that failed or was cancelled in the chooser leaves the question
    // open on the same painting.
    if (!m_pUIManager || m_pUIManager->DoFileSave(0) != kErrNone)
        return kErrNone;
    return Answered(kResultSaved);
}

int CPV5SavePrompt::DontSave()
{
    // CloseActive takes no id, so the document asked about must be the active one first, or
    // another would be closed.
    if (DocumentBus::ActiveID() != m_nCurrent)
        DocumentBus::ActivateID(m_nCurrent);
    DocumentBus::CloseActive();
    return Answered(kResultDiscarded);
}

int CPV5SavePrompt::Answered(int32_t result)
{
    // Only the answered document leaves the list. With 5 and 9 pending, answering 5 leaves 9 and
    // the prompt stays open; answering 9 hides it with that last result.
    m_aPending.erase(std::remove(m_aPending.begin(), m_aPending.end(), m_nCurrent), m_aPending.end());
    if (!m_aPending.empty())
        return ProcessNextDocument(1);
    return Hide(0, 1, result);
}

int CPV5SavePrompt::DoPostHideOperations(int64_t value)
{
    m_nResult = int32_t(value);
    return kErrNone;
}

int CPV5SavePrompt::HideAnimationComplete()
{
    // Results 1000, 1001 and 1002 become kDataSavedAll plus 0, 1 and 2, so the manager's ids must
    // stay consecutive in this order. PrepareForShow sets the result to 0, and a value outside the
    // range sends nothing.
    if (m_nResult >= kResultSaved && m_nResult <= kResultCancelled)
        SetUIData(ZER3AVAzoride::kDataSavedAll + (m_nResult - kResultSaved), nullptr, m_nFollowUp);
    return kErrNone;
}

int CPV5SavePrompt::LocalCloseModalPane(int)
{
    // The close box and the base's Return and Escape: the whole question is cancelled.
    Hide(m_fAnimate, 1, kResultCancelled);
    return kErrCompleted;
}

int CPV5SavePrompt::LocalRootKey(void*, CWidget*, CWidget*&, uint32_t key)
{
    // Return (13) counts as Save and Escape (27) as Cancel. Keys not listed are left unhandled.
    switch (key) {
    case 13:
    case 'Y':
    case 'y':
        return HandleOperation(kSave);
    case 'N':
    case 'n':
        return HandleOperation(kDontSave);
    case 27:
        return HandleOperation(kCancel);
    default:
        return kErrNone;
    }
}

int CPV5SavePrompt::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    return HandleOperation(control->ControlID());
}
