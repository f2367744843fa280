/*
 * Asks a question with up to three buttons and reports the answer to a target. PrepareForShow
 * fills the pane from the caller's setup record and clears the last result. A click or a key then
 * hides the pane with a value, DoPostHideOperations turns that value into an answer, and
 * HideAnimationComplete sends it, so the target hears nothing until the pane has gone. The setup
 * is read only during the show; what is needed later is copied into members.
 */
#include "ui/CPV3YesNoDialog.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/CAppMac.h"
#include "framework/CWindowBase.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/DialogSupport.h"

CPV3YesNoDialog::CPV3YesNoDialog()
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_nOKCancelButtons = 0;
    m_fTitlebarMenu = 1;
    m_fCloseButton = 0;
}

CPV3YesNoDialog::~CPV3YesNoDialog()
{
    // HideAnimationComplete leaves the hub too, but a dialog destroyed without finishing a hide
    // must not stay listed there.
    dialogs::LeaveHub(this);
}

CTxWidget* CPV3YesNoDialog::MessageLabel() const
{
    return m_pContent ? dynamic_cast<CTxWidget*>(m_pContent->FindByID(kMessage)) : nullptr;
}

int CPV3YesNoDialog::ProcessData(uint32_t id, const void* data, int64_t, int64_t, int)
{
    // m_pTarget is used long after the show, when the hide has ended, so a target that goes away
    // in the meantime has to be dropped here.
    dialogs::ForgetTarget(id, data, m_pTarget);
    return kErrNone;
}

int CPV3YesNoDialog::LocalSetup(int64_t)
{
    // The root's key handler is the pane base's; the buttons stand in the
    // OK/Cancel area, the first with the OK caption, the others with Cancel's.
    const bool made = AddButtonToRootControlArea(kAreaOKCancel, kButton1, kStrOK, 0, 0, -1) &&
                      AddButtonToRootControlArea(kAreaOKCancel, kButton2, kStrCancel, 0, 0, -1) &&
                      AddButtonToRootControlArea(kAreaOKCancel, kButton3, kStrCancel, 1, 0, -1);
    if (!made)
        return kErrCreateObject;
    // A missing message label is no error yet; PrepareForShow is where it fails.
    if (CTxWidget* message = MessageLabel())
        return m_aStyledWidgets.Add(message);
    return kErrNone;
}

int CPV3YesNoDialog::PrepareForShow(int, int, int64_t value)
{
    dialogs::JoinHub(this);
    const auto* setup = reinterpret_cast<const CPV3YesNoDialogSetup*>(intptr_t(value));
    if (!setup)
        return kErrBadParam;
    m_aCustomData = setup->m_aCustomData;
    // -1 means no answer. Without the reset, a dialog shown again and then cancelled would send
    // its previous answer.
    m_nResult = -1;
    ResetAnimations();
    if (setup->m_pTarget)
        m_pTarget = setup->m_pTarget;
    // Must precede ShowTitle, which looks up the default title by m_nDialogID when the setup has
    // none.
    m_nDialogID = setup->m_nDialogID;
    ShowTitle(*setup);
    CTxWidget* message = MessageLabel();
    if (!message)
        return kErrCreateObject;
    message->SetText(setup->m_sMessage, 0, 0);
    ShowButtons(*setup);
    // The message is as high as its text at its width; the content ends 8 below it.
    message->Positioner().m_rHeight = float(message->CalcUITextHeight(setup->m_sMessage, message->Width()));
    // Applies the new height; the UIHeight read below depends on it. With the message at y 20 and
    // 48 high, the content becomes 20 + 48 + 8 = 76 high.
    message->RecalcSizePosition(0);
    return SetContentSize(-1, int(message->Positioner().m_rY) + message->UIHeight() + 8, 0, 0);
}

void CPV3YesNoDialog::ShowTitle(const CPV3YesNoDialogSetup& setup)
{
    SetTitle(setup.m_sTitle.IsEmpty() ? dialogs::TitleText(m_nDialogID) : setup.m_sTitle, 0);
}

void CPV3YesNoDialog::ShowButtons(const CPV3YesNoDialogSetup& setup)
{
    // The first button is always shown, the second unless the setup hides it, and the third only
    // when it has a text ID.
    const struct {
        int32_t nID, nTextID;
        bool fShown;
    } buttons[] = {{kButton1, setup.m_nButton1TextID, true},
                   {kButton2, setup.m_nButton2TextID, setup.m_fHideButton2 == 0},
                   {kButton3, setup.m_nButton3TextID, setup.m_nButton3TextID != -1}};
    for (const auto& b : buttons) {
        auto* button = dynamic_cast<CPV3PushButton*>(GetControl(b.nID));
        if (!button)
            continue;
        if (CWidget* widget = button->Widget())
            widget->SetVisibility(b.fShown ? 1 : 0, 0);
        // With no text ID, or one whose string is missing, the button keeps the caption it already
        // has.
        if (b.nTextID != -1) {
            const gCString caption = AppString(uint32_t(b.nTextID));
            if (!IsMissingText(caption))
                button->SetText(caption, 0);
        }
    }
    // The area's layout gives every button its room, shown or hidden, 10 apart.
    LayoutRootControlArea(kAreaOKCancel, 0);
}

int CPV3YesNoDialog::ProcessLocalData(int id, const void* data, int64_t, int)
{
    // The null test matters below: GetControl may find no button, and a null click would then
    // match it.
    if (id != CPV2Control::kDataClick || !data)
        return kErrNone;
    for (int32_t button : {kButton1, kButton2, kButton3})
        if (GetControl(button) == data) {
            Hide(0, 1, button);
            return kErrHandled;
        }
    return kErrNone;
}

int CPV3YesNoDialog::LocalRootKey(void*, CWidget*, CWidget*&, uint32_t key)
{
    switch (key) {
    case kKeyReturn:
    case kKeyEnter:
        Hide(0, 1, kButton1);
        return kErrCompleted;
    case kKeyEscape:
        // Hides with 0 instead of a button's ID, so the result stays -1 and the target is not
        // called.
        Hide(0, 1, 0);
        return kErrCompleted;
    default:
        return kErrNone;
    }
}

int CPV3YesNoDialog::DoPostHideOperations(int64_t value)
{
    // Indexed by distance from kButton1, so the three IDs must stay consecutive and in this order:
    // the first button answers 1, the second 0, the third 2.
    static constexpr int32_t kAnswers[] = {1, 0, 2};
    if (value >= kButton1 && value <= kButton3)
        m_nResult = kAnswers[value - kButton1];
    return kErrNone;
}

int CPV3YesNoDialog::HideAnimationComplete()
{
    // The receiver gets an untyped pointer, so the cast fixes which base it points to; the answer
    // itself travels in the size argument.
    if (m_nResult != -1 && m_pTarget)
        m_pTarget->ProcessData(kDataAnswer, static_cast<gCCmdTarget*>(this), m_nResult, 1);
    dialogs::LeaveHub(this);
    return kErrNone;
}

int CPV3YesNoDialog::DoPostShowOperations()
{
    if (CAppBase::m_pApp) {
        CAppBase::m_pApp->ShowSystemCursor();
        CAppBase::m_pApp->CursorHeartbeat();
    }
    if (CWindowBase* main = CWindowBase::AppWindow())
        main->FlashWindow();
    return kErrNone;
}

int CPV3YesNoDialog::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    return PopTitlebarMenu(control, uint32_t(kMenuID));
}

int CPV3YesNoDialog::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID != kMenuID || itemID != kCmdCopy)
        return kErrNone;
    // Copies the text the label holds now, without the title. The command counts as handled even
    // if there is nothing to copy from.
    CTxWidget* message = MessageLabel();
    if (auto* app = dynamic_cast<CAppMac*>(CAppBase::m_pApp); app && message)
        app->OSCopy(message->String());
    return kErrHandled;
}
