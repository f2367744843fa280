/*
 * Turns a setup record into an open prompt and sends the outcome back to the target. LocalSetup
 * builds the text field and hooks its keys. Each show then runs PrepareForShow, which copies what
 * must last from the setup, sizes the pane to the prompt text and fills the field. OK reaches
 * CheckBeforeHide from the field's keys or from LocalCloseModalPane, and a refusal ends there with
 * the pane still up. After a hide, DoPostHideOperations stores the text and code that
 * HideAnimationComplete reads, so the two must run in that order.
 */
#include "ui/CStringPrompt.h"
#include "base/ErrorCodes.h"
#include "framework/CWindowBase.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/DialogSupport.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr uint32_t kKeyReturn = 13, kKeyEnter = 3, kKeyEscape = 27;

} // namespace

CStringPrompt::CStringPrompt()
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
}

CStringPrompt::~CStringPrompt()
{
    // A prompt destroyed before its hide has finished would otherwise stay listed in the hub as a
    // dangling pointer.
    dialogs::LeaveHub(this);
}

CTxWidget* CStringPrompt::PromptLabel() const
{
    return m_pContent ? dynamic_cast<CTxWidget*>(m_pContent->FindByID(kPromptLabel)) : nullptr;
}

int CStringPrompt::ProcessData(uint32_t id, const void* data, int64_t, int64_t, int)
{
    // Clears m_pTarget only when the notice names this very target; HideAnimationComplete then
    // finds null and sends nothing.
    dialogs::ForgetTarget(id, data, m_pTarget);
    return kErrNone;
}

int CStringPrompt::LocalSetup(int64_t)
{
    CWidget* box = m_pContent->FindByID(kField);
    if (!box)
        return kErrResourceNotFound;
    auto field = std::make_unique<CPV3TextEdit>();
    // The field is adopted only once its root is set up. Until then the unique_ptr frees it on
    // failure; afterwards the pane owns it and m_pEdit merely points to it.
    if (field->SetupRoot(box, this, 0, -1) != kErrNone || !(m_pEdit = Adopt(std::move(field))))
        return kErrCreateObject;
    if (CTxEdWidget* edit = m_pEdit->TextEdit())
        edit->SetKeyDown(&FieldKey, this);
    if (CTxWidget* label = PromptLabel())
        if (const int rc = m_aStyledWidgets.Add(label))
            return rc;
    SetTitle(gCString(), 0);
    return kErrNone;
}

int CStringPrompt::PrepareForShow(int, int, int64_t value)
{
    // A second request while the prompt is up returns before anything is copied, so the running
    // question keeps its own setup.
    if (m_fShowing)
        return kErrHandled;
    CTxWidget* label = PromptLabel();
    if (!label)
        return kErrResourceNotFound;
    // The value is the setup's address passed as an integer, so the record must stay alive for the
    // length of this call.
    const auto* setup = reinterpret_cast<const CPV3StringPromptSetup*>(intptr_t(value));
    if (!setup)
        return kErrBadParam;
    dialogs::JoinHub(this);
    m_aCustomData = setup->m_aCustomData;
    m_pValidate = setup->m_pValidate;
    m_fReportCancel = setup->m_fReportCancel;
    m_nCloseCode = -1;
    ResetAnimations();
    if (m_pUIManager)
        UpdatePanelStyle(m_pUIManager->StyleColour(), 0);
    // A prompt text in the setup wins over the string ID, which is looked up only when that text
    // is empty. The label must have its text before SizeToPrompt measures it.
    label->SetText(setup->m_sPrompt.IsEmpty() ? dialogs::TitleText(setup->m_nPromptID) : setup->m_sPrompt, 0, 0);
    if (const int rc = SizeToPrompt(label))
        return rc;
    return ShowPrompt(*setup);
}

// A prompt narrower than the preferred width keeps the standard size; a
// wider one wraps at the width the window allows, the field below it.
int CStringPrompt::SizeToPrompt(CTxWidget* label)
{
    const float scale = label->UIScale();
    const gCString text = label->String();
    const int textWidth = dialogs::TextWidth(label, text);
    const int P = m_nPreferredWidth;
    auto* main = CWindowBase::AppWindow() ? dynamic_cast<CBackdrop*>(CWindowBase::AppWindow()->Backdrop()) : nullptr;
    const int D = main ? main->UIWidth() : P + 2 * kMargin;
    // With the preferred width of 250 and margins of 10, text up to 230 units wide stays on one
    // line and 231 wraps.
    const bool wraps = textWidth + 2 * kMargin > P;
    // The width never exceeds the preferred one and never drops below four margins. In a window
    // 200 wide, a wrapping prompt gets min(180, 250) = 180, which leaves 160 for the label.
    // Without a main backdrop, D is chosen so that the preferred width results.
    const int width = wraps ? std::max(std::min(D - 2 * kMargin, P), 4 * kMargin) : P;
    label->SetWordWrap(wraps ? 1 : 0, 0, 0);
    label->Positioner().m_rWidth = float(width - 2 * kMargin);
    // The measuring width is multiplied by the UI scale while the label's own width is not: 160
    // units at scale 2 are measured as 320.
    const int textHeight = label->CalcUITextHeight(text, int(std::lround(float(width - 2 * kMargin) * scale)));
    label->Positioner().m_rHeight = float(textHeight);
    label->RecalcSizePosition(0);
    int height = kFixedHeight;
    if (wraps) {
        // The field, placed from the bottom, keeps its room under the wrapped text.
        CWidget* box = m_pEdit ? m_pEdit->Widget() : nullptr;
        const int field = box ? box->UIHeight() + int(box->Positioner().m_rY) : 0;
        // With the label at 10, text 40 high, and a field 20 high whose offset is 10, the height
        // is 10 + 40 + 10 + 30 = 90.
        height = int(label->Positioner().m_rY) + textHeight + kMargin + field;
    }
    return SetContentSize(width, height, 0, 0);
}

int CStringPrompt::ShowPrompt(const CPV3StringPromptSetup& setup)
{
    CTxEdWidget* edit = m_pEdit ? m_pEdit->TextEdit() : nullptr;
    if (!edit)
        return kErrCreateObject;
    const bool numeric = setup.m_nNumeric != CPV3StringPromptSetup::kText;
    m_pEdit->SetNumeric(numeric ? 1 : 0, setup.m_nNumeric == CPV3StringPromptSetup::kIntegers ? 1 : 0);
    // A limit of zero or less is stored as -1.
    edit->m_nMaxLength = setup.m_nMaxLength > 0 ? setup.m_nMaxLength : -1;
    if (CWidget* box = m_pEdit->Widget()) {
        // The field's width comes from the content's width, so SizeToPrompt must have set the
        // content size before this.
        box->Positioner().m_rWidth = float(m_pContent->UIWidth() - 2 * kMargin);
        box->RecalcSizePosition(0);
    }
    m_pEdit->RebuildContents(0);
    edit->SetText(setup.m_sInitialText, 1, 0);
    return kErrNone;
}

int CStringPrompt::DoPostShowOperations()
{
    FocusField();
    return kErrNone;
}

void CStringPrompt::FocusField()
{
    if (CTxEdWidget* edit = m_pEdit ? m_pEdit->TextEdit() : nullptr) {
        edit->SetFocus(1);
        edit->SelectText(1);
    }
}

// Registered in LocalSetup with the prompt as user data. Keys handled here name the widget as
// taker; the rest go to the text edit's own handler.
int CStringPrompt::FieldKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key)
{
    auto* prompt = static_cast<CStringPrompt*>(user);
    switch (key) {
    case kKeyReturn:
    case kKeyEnter:
        // Typed in the field, OK is tested like the button's.
        taker = widget;
        // The result is dropped: the key counts as handled even when the validation refuses and
        // the prompt stays open.
        prompt->CheckBeforeHide(kResultOK);
        return kErrNone;
    case kKeyEscape:
        taker = widget;
        // Escape hides directly with code 0 and does not go through CheckBeforeHide, so the
        // validation function is not asked.
        prompt->Hide(prompt->m_fAnimate, 1, 0);
        return kErrNone;
    default:
        return prompt->m_pEdit ? CPV3TextEdit::Key(prompt->m_pEdit, widget, taker, key) : int(kErrNone);
    }
}

int CStringPrompt::LocalRootKey(void*, CWidget*, CWidget*& taker, uint32_t key)
{
    // Return and Escape are the pane base's: it closes the prompt with OK or Cancel.
    if (key == kKeyReturn || key == kKeyEscape || key == kKeyEnter)
        return kErrNone;
    CTxEdWidget* edit = m_pEdit ? m_pEdit->TextEdit() : nullptr;
    if (!edit)
        return kErrNone;
    // Focus is moved only when the field lacks it. Calling FocusField on every key would also
    // repeat its selection call between keystrokes.
    if (CBackdrop* backdrop = edit->Backdrop(); !backdrop || backdrop->FocusWidget() != edit)
        FocusField();
    CPV3TextEdit::Key(m_pEdit, edit, taker, key);
    return kErrCompleted;
}

int CStringPrompt::LocalCloseModalPane(int result)
{
    // Only OK is taken over here. Completed is returned for it whether the prompt was hidden or
    // refused, and other results are left to the caller.
    if (result != kResultOK)
        return kErrNone;
    CheckBeforeHide(result);
    return kErrCompleted;
}

int CStringPrompt::CheckBeforeHide(int code)
{
    if (m_pEdit && m_pValidate && code != kResultCancel) {
        // Both IDs start at -1, so a validation function that sets neither still gets a message:
        // Refuse replaces a message ID of -1 with the general one.
        int32_t messageID = -1, dialogID = -1;
        if (!m_pValidate(this, m_pEdit->String(), &messageID, &dialogID))
            return Refuse(messageID, dialogID);
    }
    return Hide(0, 1, code);
}

int CStringPrompt::Refuse(int32_t messageID, int32_t dialogID)
{
    // The setup is a local whose address travels in the command, so it is valid only until
    // ExecuteCommand returns.
    CPV3YesNoDialogSetup setup(dialogID, gCPoint{-1, -1},
                               dialogs::MessageText(messageID != -1 ? uint32_t(messageID) : kStrRefused), gCString(),
                               int32_t(kStrOK), -1, -1, 1);
    return m_pUIManager ? m_pUIManager->ExecuteCommand(kCmdShowYesNoDialog, int64_t(intptr_t(&setup)), this,
                                                       ECommandOrigin::kUser)
                        : int(kErrInvalidObject);
}

int CStringPrompt::DoPostHideOperations(int64_t value)
{
    // The text is stored for every close code, so a reported cancel carries what was typed as
    // well.
    m_sResult = m_pEdit ? m_pEdit->String() : gCString();
    m_nCloseCode = int32_t(value);
    return kErrNone;
}

int CStringPrompt::HideAnimationComplete()
{
    // The prompt leaves the hub before it answers, and does so even when there is no target to
    // tell.
    dialogs::LeaveHub(this);
    if (!m_pTarget)
        return kErrNone;
    if (m_nCloseCode == kResultOK)
        m_pTarget->ProcessData(kDataText, static_cast<gCCmdTarget*>(this), int64_t(intptr_t(&m_sResult)), 1);
    else if (m_fReportCancel)
        m_pTarget->ProcessData(kDataCancelled, static_cast<gCCmdTarget*>(this), int64_t(intptr_t(&m_sResult)), 1);
    return kErrNone;
}
