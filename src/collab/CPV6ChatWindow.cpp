/*
 * Runs the chat window for one friend, whose session id arrives as the open value and selects the
 * contact, the messages and the notices it deals with. LocalSetup builds the widgets and gives the
 * message area to m_Chat; PrepareForShow then fills in the name, picture and messages and drops
 * the notices that showing the window makes needless. Later broadcasts, clicks and menu choices
 * are passed to the update methods, to m_Chat or on as commands. The contact record is looked up
 * by id when needed and not kept, so code that uses Friend() must expect null.
 */
#include "collab/CPV6ChatWindow.h"
#include "app/AppStrings.h"
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabPicture.h"
#include "collab/CPV6CollabNotificationManager.h"
#include "text/CTxWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CImWidget.h"

namespace {

// The layout, in interface units.
constexpr float kWidth = 340, kMargin = 10, kHeader = 40, kListHeight = 300, kBarWidth = 10, kEntryHeight = 28,
                kSendWidth = 64, kAttachWidth = 30, kPicture = 28, kTextSize = 12;
// 340 - 2 * 10 - 10 - 2 = 308, so the list ends at 318 and the scroll bar starts at 320, two units
// further right.
constexpr float kListWidth = kWidth - 2 * kMargin - kBarWidth - 2;
constexpr uint32_t kKeyReturn = 13, kKeyEnter = 3;
// The top bit is set, so the cast yields a negative int, the type ProcessLocalData switches on.
constexpr int kDataPreviewArea = int(0xFF001288);
constexpr int kPresenceOffline = CCollabContact::kPresenceSignedOut;

} // namespace

CPV6ChatWindow::CPV6ChatWindow()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
}

CPV6ChatWindow::~CPV6ChatWindow() = default;

// Ids of 0 and below, among them the -1 held before setup, give null without a lookup.
CCollabContact* CPV6ChatWindow::Friend() const
{
    return m_nSessionID > 0 ? ZER3AVAzoride::FindContact(m_nSessionID) : nullptr;
}

CPV3TextEdit* CPV6ChatWindow::Entry() const
{
    return dynamic_cast<CPV3TextEdit*>(GetControl(int32_t(kEntryArea)));
}

// Places the widgets first and checks them together before anything uses them, then attaches the
// controls. A failure at either stage gives kErrCreateObject, and the session id is stored before
// the content is asked for.
int CPV6ChatWindow::LocalSetup(int64_t value)
{
    m_nSessionID = int32_t(value);
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    auto* picture = PlaceWidget<CImWidget>(content, kFriendPicture, kMargin, 6, kPicture, kPicture);
    // The name fills the gap between picture and menu button: it starts at 46 and is 340 - 20 - 28
    // - 8 - 64 - 6 = 214 wide, so it ends at 260, six units before the button at 266.
    CTxWidget* name = PlaceTextLabel(content, kFriendName, gCString(), kMargin + kPicture + 8, 6,
                                     kWidth - 2 * kMargin - kPicture - 8 - kSendWidth - 6, kPicture, kTextSize + 2);
    CRoRectWidget* menu = PlaceButton(content, kFriendButton, kWidth - kMargin - kSendWidth, 8, kSendWidth, 24, 6,
                                      CPixel(0xFFF0F0F0));
    // The chat learns its friend before Setup builds the list, and the list must exist before
    // AddScroller below takes its clip and content.
    m_Chat.Reset(m_nSessionID);
    const int chat = m_Chat.Setup(this, content, kClip, kMargin, kHeader, kListWidth, kListHeight);
    CWidget* bar = PlaceWidget<CWidget>(content, kScrollBar, kWidth - kMargin - kBarWidth, kHeader, kBarWidth,
                                        kListHeight);
    // The entry row starts at 40 + 300 + 8 = 348. Field, attach button and send button share it
    // with gaps of six: 10 to 224, 230 to 260 and 266 to 330. A change to one width has to be
    // carried into the others' sums.
    const float entryTop = kHeader + kListHeight + 8;
    CWidget* field = PlaceTextField(content, kEntryArea, kMargin, entryTop,
                                    kWidth - 2 * kMargin - kSendWidth - kAttachWidth - 12, kEntryHeight, kTextSize + 1);
    CRoRectWidget* attach = PlaceButton(content, kAttachButton, kWidth - kMargin - kSendWidth - kAttachWidth - 6,
                                        entryTop, kAttachWidth, kEntryHeight, 6, CPixel(0xFFF0F0F0));
    CRoRectWidget* send = PlaceButton(content, kSendButton, kWidth - kMargin - kSendWidth, entryTop, kSendWidth,
                                      kEntryHeight, 6, CPixel(0xFFF0F0F0));
    if (!picture || !name || !menu || chat != kErrNone || !bar || !field || !attach || !send)
        return kErrCreateObject;
    picture->SetActive(0);
    CPV3ScrollBar* scroller = AddScroller(bar, int32_t(kScrollBar), m_Chat.Clip(), m_Chat.List(), 0);
    m_Chat.SetScrollBar(scroller);
    auto edit = std::make_unique<CPV3TextEdit>();
    // Return in the field reaches the pane, which sends the line.
    edit->m_fSendKeys = 1;
    // The || chain runs left to right: the edit is set up on its field while this function still
    // owns it, then moved into Adopt. It must not be used after that; Entry() finds it again by
    // its control id.
    if (!scroller || edit->SetupRoot(field, this, 0, int32_t(kEntryArea)) != kErrNone || !Adopt(std::move(edit)) ||
        !AddPushButton(send, int32_t(kSendButton), kStrSend, 1, -1) ||
        !AddPushButton(attach, int32_t(kAttachButton), kStrAttach, 1, -1) ||
        !AddPushButton(menu, int32_t(kFriendButton), kStrFriendMenu, 1, -1))
        return kErrCreateObject;
    return SetContentSize(int(kWidth), int(entryTop + kEntryHeight + kMargin), 0, 0);
}

// The window stays with the friend it was built for. A positive value naming another friend is
// refused, while 0 or less passes without a check.
int CPV6ChatWindow::PrepareForShow(int, int, int64_t value)
{
    if (value > 0 && int32_t(value) != m_nSessionID)
        return kErrBadParam;
    CCollabContact* contact = Friend();
    (void)UpdateContactDetails(contact, 0);
    (void)UpdateMessageWindow(contact, 0);
    // What the window shows needs no notice; a file offered still waits
    // for its answer.
    if (CPV6CollabNotificationManager* notices = CPV6CollabNotificationManager::Current()) {
        const auto id = uint32_t(m_nSessionID);
        (void)notices->RemoveAllNotificationsOfType(CPV6CollabNotification::kChat, id, 0);
        (void)notices->RemoveAllNotificationsOfType(CPV6CollabNotification::kFileReceived, id, 1);
    }
    return kErrNone;
}

int CPV6ChatWindow::DoPostShowOperations()
{
    if (CPV3TextEdit* entry = Entry(); entry && entry->TextEdit())
        entry->TextEdit()->SetFocus(1);
    return kErrNone;
}

// A null contact means "look it up", and only a failed lookup is an error. A record of another
// friend is ignored with kErrNone.
int CPV6ChatWindow::UpdateContactDetails(const CCollabContact* contact, int redraw)
{
    if (!contact)
        contact = Friend();
    if (!contact)
        return kErrBadParam;
    if (contact->m_nID != m_nSessionID)
        return kErrNone;
    CWidget* content = Content();
    // The label and the title share this text, so a friend without a name gets the same substitute
    // in both.
    const gCString shown =
        contact->m_sName.IsEmpty() ? AppString(ZER3AVAzoride::kStrUnnamedFriend) : contact->m_sName;
    if (auto* name = content ? dynamic_cast<CTxWidget*>(content->FindByID(kFriendName)) : nullptr)
        (void)name->SetText(shown, 0, 0);
    // Here "@" stands for the friend's name.
    gCString title = AppString(kStrTitle);
    (void)title.Replace(TextOf(u"@"), shown);
    SetTitle(title, 0);
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    CCollabPicture::ShowInWidget(content ? dynamic_cast<CImWidget*>(content->FindByID(kFriendPicture)) : nullptr,
                                 ui ? ui->AvatarForContact(contact) : nullptr);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

// Unlike UpdateContactDetails, this does no lookup for a null contact; it simply does nothing.
int CPV6ChatWindow::UpdateMessageWindow(const CCollabContact* contact, int redraw)
{
    if (!contact || contact->m_nID != m_nSessionID)
        return kErrNone;
    // The last shown entry is noted before Update so that a repaint follows only when the list
    // grew. If it was 7 and is still 7 afterwards, nothing is redrawn.
    const int32_t shown = m_Chat.LastShownEntry();
    (void)m_Chat.Update(contact);
    if (redraw && m_pRoot && shown != m_Chat.LastShownEntry())
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

// Hands the id and text to the manager as one record. Nothing is added to the list here: that
// happens in UpdateMessageWindow, when kDataChatAdded arrives.
int CPV6ChatWindow::SendChatEntry(int keepEditing)
{
    CPV3TextEdit* entry = Entry();
    if (!entry || !Friend())
        return kErrNone;
    CCollabManager::SChatLine line{m_nSessionID, entry->String()};
    if (line.sText.IsEmpty())
        return kErrNone;
    const int rc = commands::SetRecord(CCollabManager::kDataSendChat, line);
    if (CTxEdWidget* edit = entry->TextEdit()) {
        (void)edit->SetText(gCString(), 1, 0);
        if (keepEditing)
            edit->SetFocus(1);
    }
    if (m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return rc;
}

// The friend's id travels as the command's value. Without a current ZER3AVAzoride nothing is asked
// and the result is kErrNone.
int CPV6ChatWindow::DoPaintWithFriend()
{
    if (m_nSessionID <= 0)
        return kErrBadParam;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(kCmdPaintWithFriend, m_nSessionID, nullptr, ECommandOrigin::kUser) : int(kErrNone);
}

int CPV6ChatWindow::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    // The cast is made for every id but has meaning only in the two friend cases, which check the
    // size before reading. The other cases use data as a rectangle or not at all.
    const auto* query = static_cast<const CCollabContactQuery*>(data);
    switch (id) {
    // The key code comes in size, not in data. Codes 13 and 3 both send the line and are reported
    // as handled; other keys are left alone.
    case CPV2Control::kDataKey:
        if (uint32_t(size) == kKeyReturn || uint32_t(size) == kKeyEnter) {
            (void)SendChatEntry(1);
            return kErrHandled;
        }
        return kErrNone;
    // The contact may be null here, since UpdateMessageWindow turns that away. The next case has
    // to test it, because UpdateContactDetails would take null as a request for a lookup.
    case int(kDataChatAdded):
        if (query && size >= int64_t(sizeof *query) && query->nKey == m_nSessionID)
            (void)UpdateMessageWindow(query->pContact, 1);
        return kErrNone;
    case int(kDataFriendChanged):
        if (query && size >= int64_t(sizeof *query) && query->pContact && query->nKey == m_nSessionID)
            (void)UpdateContactDetails(query->pContact, 1);
        return kErrNone;
    // A question answered in place: with set at 0 the caller's buffer is written through the const
    // pointer, so it must be writable and large enough for a gCRect.
    case kDataPreviewArea:
        // The previews of the chat's assets fit this square.
        if (!set && data && size >= int64_t(sizeof(gCRect))) {
            *static_cast<gCRect*>(const_cast<void*>(data)) = gCRect{0, 0, int(CCollabChatWindow::kPreviewSide),
                                                                        int(CCollabChatWindow::kPreviewSide)};
            return kErrHandled;
        }
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CPV6ChatWindow::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control)
        return kErrNone;
    switch (uint32_t(control->ControlID())) {
    case kSendButton:
        return SendChatEntry(1);
    case kFriendButton: {
        const CCollabContact* contact = Friend();
        // Painting together is disabled when the friend is unknown or signed out, or when there is
        // no connection. The null test has to come first, as the presence is read from the record.
        std::vector<int32_t> disabled;
        if (!contact || contact->m_nPresence == kPresenceOffline ||
            commands::GetInt(CCollabManager::kDataConnected) == 0)
            disabled.push_back(int32_t(kItemPaintWith));
        return PopTitlebarMenu(control, kFriendMenu, disabled);
    }
    case kAttachButton:
        return PopTitlebarMenu(control, kAttachMenu);
    case kAssetMessage:
        return m_Chat.PopAssetMenu(control);
    default:
        return kErrNone;
    }
}

// The chat's asset menu is tried first, then the attach menu, then the friend's menu. A choice
// from the latter two counts as handled even if its command fails; another menu's id gives
// kErrNone.
int CPV6ChatWindow::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (m_Chat.AssetMenuChosen(menuID, itemID))
        return kErrHandled;
    if (uint32_t(menuID) == kAttachMenu) {
        if (uint32_t(itemID) == kItemSendPicture)
            (void)m_Chat.ChoosePictureToSend();
        else if (uint32_t(itemID) == kItemSendPainting)
            (void)commands::SetRecord(CCollabManager::kDataAssetRequest,
                                      CCollabManager::SAssetRequest{uint32_t(m_nSessionID), CCollabAsset::kDocumentPreview, 0});
        return kErrHandled;
    }
    if (uint32_t(menuID) != kFriendMenu)
        return kErrNone;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (uint32_t(itemID) == kItemAccount && ui)
        (void)ui->ExecuteCommand(kCmdAccountForFriend, m_nSessionID, nullptr, ECommandOrigin::kUser);
    else if (uint32_t(itemID) == kItemPaintWith)
        (void)DoPaintWithFriend();
    return kErrHandled;
}
