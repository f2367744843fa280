/*
 * Asks for the account details, starts the connection and follows it until it stands or fails.
 * LocalSetup builds the fields, PrepareForShow fills them from the stored login, and OK leads
 * through LocalCloseModalPane to LogIn, which writes the login record and then asks for the
 * connection. The outcome comes back through ProcessLocalData. SetConnectingStatus is where
 * m_nState changes, and it fits the buttons, the status line and the fields to the state. The
 * state decides what OK and Cancel do and which notices count.
 */
#include "collab/CPV6LoginPane.h"
#include "app/AppStrings.h"
#include "app/CCollabLogin.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabConnectionStatus.h"
#include "collab/CCollabLoginFile.h"
#include "collab/CCollabManager.h"
#include "collab/CollabText.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5Label.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CStringPrompt.h"
#include "ui/CommandSupport.h"
#include "ui/DialogSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CRoRectWidget.h"
#include <charconv>
#include <iterator>
#include <memory>
#include <string>

namespace {

// The layout, in interface units.
constexpr float kMargin = 12, kWidth = 300, kLabelHeight = 18, kFieldHeight = 26, kToggleHeight = 24, kTextSize = 13,
                kPortWidth = 70, kFieldGap = 8;
// The fields in the order Tab goes through them.
constexpr uint32_t kFieldOrder[] = {CPV6LoginPane::kUserField, CPV6LoginPane::kPasswordField,
                                    CPV6LoginPane::kServerField, CPV6LoginPane::kPortField};
// The usual grey border, and the red one for a field whose content is missing or not valid.
constexpr uint32_t kBorder = 0xFF999999, kMissing = 0xFFFF0000;

} // namespace

CPV6LoginPane::CPV6LoginPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_fModal = 1;
    m_fOKCancel = 1;
}

// Null if there is no such control or it is not a text edit. Code that uses the result unchecked
// relies on LocalSetup having made all four fields.
CPV3TextEdit* CPV6LoginPane::Field(uint32_t id) const
{
    return dynamic_cast<CPV3TextEdit*>(GetControl(int32_t(id)));
}

// Puts the label at y and the field right under it, so one call takes up 18 + 26 = 44 in height.
// The label's id is also the id of its text.
int CPV6LoginPane::PlaceField(uint32_t label, uint32_t field, float x, float y, float width, int secure)
{
    CWidget* content = Content();
    if (!PlaceTextLabel(content, label, AppString(label), x, y, width, kLabelHeight, kTextSize))
        return kErrCreateObject;
    CWidget* box = PlaceTextField(content, field, x, y + kLabelHeight, width, kFieldHeight, kTextSize);
    auto edit = std::make_unique<CPV3TextEdit>();
    // Adopt takes the edit over and leaves the local pointer empty, which is why the control is
    // fetched through Field afterwards.
    if (!box || edit->SetupRoot(box, this, 0, int32_t(field)) != kErrNone || !Adopt(std::move(edit)))
        return kErrCreateObject;
    if (CTxEdWidget* text = Field(field)->TextEdit(); text && secure) {
        (void)text->SetSecure(1, 0);
        (void)text->SetSecureChar(u'*', 0);
    }
    return kErrNone;
}

// The pane owns the toggle; the pointer given back is only for reaching it. On failure it is null,
// which LocalSetup tests for after placing both.
CPV4ToggleControl* CPV6LoginPane::PlaceToggle(uint32_t id, float y)
{
    CWidget* row = CPV4ToggleControl::PlaceRow(Content(), id, AppString(id), kMargin, y, kWidth - 2 * kMargin,
                                               kToggleHeight, kTextSize);
    auto toggle = std::make_unique<CPV4ToggleControl>();
    if (!row || toggle->SetupRoot(row, this, 0, int32_t(id)) != kErrNone)
        return nullptr;
    toggle->SetString(AppString(id), 0, 0);
    return Adopt(std::move(toggle));
}

int CPV6LoginPane::LocalSetup(int64_t)
{
    if (!Content())
        return kErrCreateObject;
    SetButtonLabel(kOKButtonID, kStrLogIn);
    // The inner width is 276 and a row takes 18 + 26 + 8 = 52, so the rows start at 12, 64 and
    // 116.
    constexpr float kInner = kWidth - 2 * kMargin, kRow = kLabelHeight + kFieldHeight + kFieldGap;
    float y = kMargin;
    if (const int rc = PlaceField(kUserLabel, kUserField, kMargin, y, kInner, 0))
        return rc;
    y += kRow;
    if (const int rc = PlaceField(kPasswordLabel, kPasswordField, kMargin, y, kInner, 1))
        return rc;
    y += kRow;
    // Server and port share a row: 276 - 70 - 8 = 198 for the server, and the port runs from 218
    // to 288, on the right margin.
    const float serverWidth = kInner - kPortWidth - kFieldGap;
    if (const int rc = PlaceField(kServerLabel, kServerField, kMargin, y, serverWidth, 0))
        return rc;
    if (const int rc = PlaceField(kPortLabel, kPortField, kMargin + serverWidth + kFieldGap, y, kPortWidth, 0))
        return rc;
    constexpr size_t kFields = std::size(kFieldOrder);
    for (size_t i = 0; i < kFields; ++i) {
        // Links the fields into a ring. From the port Tab goes to the user name, as (3 + 1) % 4 =
        // 0, and back from the user name to the port, as (0 + 4 - 1) % 4 = 3. The size is added
        // first so that the unsigned index does not drop below zero.
        Field(kFieldOrder[i])->m_pNextEdit = Field(kFieldOrder[(i + 1) % kFields]);
        Field(kFieldOrder[i])->m_pPrevEdit = Field(kFieldOrder[(i + kFields - 1) % kFields]);
    }
    // The toggles stand at 170 and 198 and the status line at 230, which makes the content 230 +
    // 18 + 12 = 260 high.
    y += kLabelHeight + kFieldHeight + 10;
    m_pRemember = PlaceToggle(kRememberToggle, y);
    m_pAtStart = PlaceToggle(kAtStartToggle, y + kToggleHeight + 4);
    y += 2 * kToggleHeight + 12;
    m_pStatusArea = PlaceWidget<CCoWidget>(Content(), kStatusArea, kMargin, y, kWidth - 2 * kMargin, kLabelHeight);
    m_pStatusText = m_pStatusArea ? PlaceTextLabel(m_pStatusArea, kStatusText, AppString(kStrConnecting), 0, 0,
                                                   kWidth - 2 * kMargin, kLabelHeight, kTextSize)
                                  : nullptr;
    if (!m_pRemember || !m_pAtStart || !m_pStatusText)
        return kErrCreateObject;
    // The status line keeps its place in the layout but stays hidden until SetConnectingStatus
    // shows it. The colours are set here too, so that the new widgets start in the lighting mode
    // already in force.
    m_pStatusArea->SetVisibility(0, 0);
    (void)LocalUpdatePanelForUILightingModeChange(LightingModeApplied());
    return SetContentSize(int(kWidth), int(y + kLabelHeight + kMargin), 0, 0);
}

int CPV6LoginPane::PrepareForShow(int, int, int64_t)
{
    CCollabLoginCredentials login;
    (void)commands::GetRecord(CCollabLogin::kDataLogin, login);
    // What the account has is shown; a field it leaves empty keeps what was typed.
    const auto show = [this](uint32_t id, const gCString& text) {
        // A field that is missing or has no text edit is passed over.
        if (CTxEdWidget* edit = Field(id) ? Field(id)->TextEdit() : nullptr; edit && !text.IsEmpty())
            (void)edit->SetText(text, 1, 0);
    };
    show(kUserField, login.m_sUserName);
    show(kServerField, login.m_sServer);
    // A port of -1 means that none is set. It becomes an empty text, which leaves the field as it
    // is.
    show(kPortField, login.m_nPort != -1 ? CollabText(std::to_string(login.m_nPort)) : gCString());
    if (m_pRemember)
        m_pRemember->SetIndicatorState(login.m_fRememberLogIn, 0);
    if (m_pAtStart)
        m_pAtStart->SetIndicatorState(login.m_fAutoConnect, 0);
    // The connection may have changed while the pane was away.
    const bool connected = commands::GetInt(CCollabManager::kDataConnected) != 0;
    // Acts only on a standing connection or one that has gone since. An attempt still under way,
    // with the state at kConnecting and no connection yet, is left alone.
    if (connected || m_nState == kConnected)
        SetConnectingStatus(connected ? kConnected : kIdle, 0, -1);
    return kErrNone;
}

int CPV6LoginPane::LocalUpdatePanelForUILightingModeChange(int mode)
{
    if (m_pStatusArea)
        m_pStatusArea->SetClientColour(CPixel(mode ? kDarkStatusFill : 0u), 0);
    if (m_pStatusText)
        (void)CPV5Label::UpdateForLightingMode(m_pStatusText, mode ? 1 : 0, 0);
    return kErrNone;
}

// Puts the cursor where typing is needed: in the user name if it is empty, otherwise in the
// password. It counts on PrepareForShow having filled in the name by then.
int CPV6LoginPane::DoPostShowOperations()
{
    CPV3TextEdit* first = Field(kUserField);
    if (first && !first->String().IsEmpty())
        first = Field(kPasswordField);
    if (CTxEdWidget* edit = first ? first->TextEdit() : nullptr) {
        edit->SetFocus(1);
        (void)edit->SelectText(1);
    }
    return kErrNone;
}

int CPV6LoginPane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    switch (id) {
    case CCollabManager::kDataConnected:
        if (data && size >= int64_t(sizeof(int32_t))) {
            // A notice of no connection counts only if the pane was connected. During an attempt
            // it is ignored, because failures are reported through kDataLoginStatus.
            if (*static_cast<const int32_t*>(data))
                SetConnectingStatus(kConnected, 1, -1);
            else if (m_nState == kConnected)
                SetConnectingStatus(kIdle, 1, -1);
        }
        return kErrNone;
    case CCollabManager::kDataLoginStatus:
        // A status that comes when no attempt is under way is not for this pane to show.
        if (m_nState != kConnecting)
            return kErrNone;
        // For this notice the size argument carries the status code and not a length.
        if (size == CCollabConnectionStatus::kDetailsBlank)
            SetConnectingStatus(kFailed, 1, kStrNoDetails);
        else if (size == CCollabConnectionStatus::kLoginFailed)
            SetConnectingStatus(kFailed, 1, kStrRefused);
        // The interface tells of the other failures itself.
        else if (size == CCollabConnectionStatus::kNoConnection || size == CCollabConnectionStatus::kServerProblem)
            SetConnectingStatus(kFailed, 1, -1);
        return kErrNone;
    default:
        return kErrNone;
    }
}

// Decides what a button does by the state. Cancel ends an attempt or a standing connection, OK
// does nothing more once connected, and OK when idle starts the login.
int CPV6LoginPane::LocalCloseModalPane(int result)
{
    // Red borders from the last try are cleared first. The loop also makes sure that all four
    // fields exist, which LogIn and TypedServer rely on.
    for (uint32_t id : kFieldOrder) {
        if (!Field(id))
            return kErrNone;
        Field(id)->SetBorderColour(CPixel(kBorder), 0);
    }
    if (result == kResultCancel) {
        // While connected the Cancel button carries the log out label, and this is where it logs
        // out.
        if (m_nState == kConnecting || m_nState == kConnected) {
            (void)commands::SetRecord(CCollabManager::kDataConnected, int32_t(0));
            // The state is read again after the record is set. If that has already brought it to
            // idle, this call finds nothing to change.
            SetConnectingStatus(m_nState == kConnecting ? kFailed : kIdle, 1, -1);
        }
        return kErrNone;
    }
    if (result != kResultOK || m_nState == kConnected)
        return kErrNone;
    // A second OK during an attempt is swallowed, so that one attempt runs at a time.
    if (m_nState == kConnecting)
        return kErrHandled;
    return LogIn();
}

// Checks the details, hands them over and asks for the connection. It returns kErrHandled on each
// path, as the outcome is only known later, through ProcessLocalData. The checks come before any
// change of state, so a mistake leaves the pane idle and the fields open.
int CPV6LoginPane::LogIn()
{
    CPV3TextEdit* user = Field(kUserField);
    CPV3TextEdit* password = Field(kPasswordField);
    CCollabLoginCredentials login;
    (void)commands::GetRecord(CCollabLogin::kDataLogin, login);
    gCString name = user->String();
    TrimBlanks(name);
    // A stored password serves the account it belongs to.
    const bool stored = login.m_fHasPassword && name == login.m_sUserName;
    const bool noPassword = password->String().IsEmpty() && !stored;
    // Both fields are marked if both are missing, but the user is told once.
    if (name.IsEmpty() || noPassword) {
        if (name.IsEmpty())
            user->SetBorderColour(CPixel(kMissing), 0);
        if (noPassword)
            password->SetBorderColour(CPixel(kMissing), 0);
        AskAboutAccount(kStrDetailsMissing);
        return kErrHandled;
    }
    CCollabLoginCredentials typed;
    if (!TypedServer(typed)) {
        AskAboutAccount(kStrServerInvalid);
        return kErrHandled;
    }
    // The state has to be kConnecting before the connection is asked for, since ProcessLocalData
    // ignores a login status in any other state.
    SetConnectingStatus(kConnecting, 1, -1);
    typed.m_sUserName = name;
    typed.m_fRememberLogIn = m_pRemember && m_pRemember->State() ? 1 : 0;
    typed.m_fAutoConnect = m_pAtStart && m_pAtStart->State() ? 1 : 0;
    // Empty if the stored password is to serve.
    typed.m_sNewPassword = password->String();
    (void)commands::SetRecord(CCollabLogin::kDataLogin, typed);
    // Once handed over, the password is dropped from the local record and from the field. After a
    // failed attempt it has to be typed again unless a stored one serves.
    typed.m_sNewPassword.Destroy();
    if (CTxEdWidget* edit = password->TextEdit())
        (void)edit->SetText(gCString(), 1, 0);
    (void)commands::SetRecord(CCollabManager::kDataConnected, int32_t(1));
    return kErrHandled;
}

// Reads the server and port fields into the record and marks each one that is not valid. The
// record is filled in even when the answer is false.
bool CPV6LoginPane::TypedServer(CCollabLoginCredentials& typed)
{
    gCString host = Field(kServerField)->String();
    TrimBlanks(host);
    gCString port = Field(kPortField)->String();
    TrimBlanks(port);
    typed.m_sServer = host;
    // -1 stands for no port given and stays if the field is empty.
    typed.m_nPort = -1;
    const std::string digits = port.Utf8();
    if (!digits.empty()) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), typed.m_nPort);
        // std::from_chars leaves the number unchanged when it fails, so "abc" would pass for no
        // port; "80x" stops early at the x, and a typed "-1" would also read as none. All of these
        // become 0 for ValidPort to judge.
        if (error != std::errc() || end != digits.data() + digits.size() || typed.m_nPort == -1)
            typed.m_nPort = 0;
    }
    // Both are checked before either is marked, so one try shows both mistakes.
    const bool hostValid = CCollabLoginFile::ValidHost(host.Utf8());
    const bool portValid = CCollabLoginFile::ValidPort(typed.m_nPort);
    if (!hostValid)
        Field(kServerField)->SetBorderColour(CPixel(kMissing), 0);
    if (!portValid)
        Field(kPortField)->SetBorderColour(CPixel(kMissing), 0);
    return hostValid && portValid;
}

// Moves the pane to a state and, unless message is -1, first puts that message to the user.
// kFailed is only a request: it is kept as kIdle, so the next login can start at once.
void CPV6LoginPane::SetConnectingStatus(int32_t state, int redraw, int64_t message)
{
    const int32_t kept = state == kFailed ? kIdle : state;
    // Compares the state asked for and not the one kept. As m_nState is set to kIdle for a
    // failure, a failure reported to an idle pane still gets its message shown.
    if (state == m_nState)
        return;
    // The question is put before the state changes, so m_nState still has its former value during
    // that call.
    if (message != -1)
        AskAboutAccount(uint32_t(message));
    m_nState = kept;
    // OK is off only during an attempt; Cancel stays on to break it off.
    if (CPV3Control* ok = GetControl(kOKButtonID))
        (void)ok->SetActive(kept == kConnecting ? 0 : 1, 1, 0);
    SetButtonLabel(kOKButtonID, kept == kConnected ? kStrOK : kStrLogIn);
    SetButtonLabel(kCancelButtonID, kept == kConnected ? kStrLogOut : kStrCancel);
    if (m_pStatusArea)
        (void)m_pStatusArea->SetVisibility(kept == kIdle ? 0 : 1, 0);
    // When idle the text is the connecting one, but the line is hidden then.
    if (m_pStatusText)
        (void)m_pStatusText->SetText(AppString(kept == kConnected ? kStrConnected : kStrConnecting), 0, 0);
    // The details can be edited only when idle, so they do not change under an attempt or a
    // connection.
    for (uint32_t field : kFieldOrder)
        if (CPV3TextEdit* edit = Field(field))
            (void)edit->SetActive(kept == kIdle ? 1 : 0, 1, 0);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
}

void CPV6LoginPane::SetButtonLabel(int32_t button, uint32_t text)
{
    // A button that is missing or is not a push button is left as it is.
    if (auto* push = dynamic_cast<CPV3PushButton*>(GetControl(button)))
        push->SetText(AppString(text), 0);
}

// The question goes to the interface by its message's id, which opens the
// account page when the answer is yes.
void CPV6LoginPane::AskAboutAccount(uint32_t message)
{
    ZER3AVAzoride* ui = m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current();
    if (!ui)
        return;
    // A mistake in the typed details is only told; a refusal offers the page.
    const bool missing = message == kStrDetailsMissing || message == kStrServerInvalid;
    // Mistakes in the typed details use their own message as the dialog's id; the other messages
    // share the account link's id, and that dialog offers the later button in place of a lone OK.
    const int32_t id = missing ? int32_t(message) : int32_t(ZER3AVAzoride::kDialogAccountLink);
    // The setup lives on the stack and is passed by address, so it is good only until the command
    // returns.
    CPV3YesNoDialogSetup setup(id, gCPoint{-1, -1}, dialogs::MessageText(message), dialogs::TitleText(int32_t(kStrFailedTitle)),
                               missing ? int32_t(kStrOK) : -1, missing ? -1 : int32_t(ZER3AVAzoride::kStrLaterButton), -1,
                               missing ? 1 : 0);
    (void)ui->ExecuteCommand(CStringPrompt::kCmdShowYesNoDialog, commands::AddressOf(setup), ui, ECommandOrigin::kUser);
}
