/*
 * Shows the user's own entry with a connection dot, three command buttons and a scrolling list
 * with one entry per friend. LocalSetup builds the fixed widgets; PrepareForShow and
 * ProcessLocalData then bring in changes, either to one friend's entry or by building the whole
 * list again. An entry is tied to its friend by the id in its user data slot 0, which lookups,
 * updates, removal and clicks read back. Clicks and menu choices go out as interface commands with
 * that id. The button controls of an entry are held apart from its widgets, in m_aControls, and
 * have to be dropped before the entry is removed.
 */
#include "collab/CPV6FriendsList.h"
#include "app/AppStrings.h"
#include "app/CCollabContact.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabPicture.h"
#include "text/CTxWidget.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CImWidget.h"
#include <algorithm>

namespace {

// The layout, in interface units.
constexpr float kWidth = 270, kMargin = 8, kPicture = 28, kRow = 40, kButtonHeight = 24, kBarWidth = 10,
                kListTop = 86, kListHeight = 220, kSmallButton = 30, kTextSize = 12;
// 270 - 16 - 10 - 2 = 242: the list runs from 8 to 250 and the scroll bar starts at 252, a gap of
// 2.
constexpr float kListWidth = kWidth - 2 * kMargin - kBarWidth - 2;
// Three buttons with two gaps of 4: (270 - 16 - 8) / 3 = 82. They start at 8, 94 and 180, and the
// last ends at 262, on the right margin.
constexpr float kButtonWidth = (kWidth - 2 * kMargin - 8) / 3;

// The friends of the backbone, in its order, without the own record.
std::vector<CCollabContact*> Friends()
{
    // A record that fails to read or has no contact is skipped, so the result may be shorter than
    // the count. The pointers are not owned here; PopulateFriendList uses them at once and keeps
    // none.
    std::vector<CCollabContact*> friends;
    const int32_t count = commands::GetInt(int(kDataContactCount));
    for (int32_t index = 0; index < count; ++index) {
        CCollabContactQuery query{index, nullptr};
        if (commands::GetRecord(int(kDataContactAt), query) == kErrNone && query.pContact &&
            query.pContact->m_nID != CCollabContact::kOwnUserID)
            friends.push_back(query.pContact);
    }
    return friends;
}

const CImage* Avatar(const CCollabContact* contact)
{
    // Without a current interface the answer is null, which goes on to
    // CCollabPicture::ShowInWidget as the picture.
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->AvatarForContact(contact) : nullptr;
}

gCString ShownName(const CCollabContact* contact)
{
    return contact ? contact->m_sName : AppString(ZER3AVAzoride::kStrUnnamedFriend);
}

} // namespace

CPV6FriendsList::CPV6FriendsList()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
}

CPV6FriendsList::~CPV6FriendsList() = default;

int CPV6FriendsList::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    // The own entry is itself the button for the account menu: it gets a borderless button control
    // below, and LocalButtonClicked knows it by kLocalEntry.
    CRoRectWidget* local = Pressable(PlaceRoundedBox(content, kLocalEntry, kMargin, kMargin, kWidth - 2 * kMargin, kRow,
                                                     6, CPixel(0xFFFFFFFF)));
    // A widget that could not be made leaves null, and whatever would lie in it is skipped; the
    // one test further down catches them all.
    auto* picture = local ? PlaceWidget<CImWidget>(local, kLocalPicture, 6, 6, kPicture, kPicture) : nullptr;
    CTxWidget* name = local ? PlaceTextLabel(local, kLocalName, gCString(), kPicture + 14, 0,
                                             kWidth - 2 * kMargin - kPicture - 44, kRow, kTextSize + 1)
                            : nullptr;
    CRoRectWidget* dot = local ? PlaceRoundedBox(local, kIndicator, kWidth - 2 * kMargin - 22, kRow / 2 - 6, 12, 12, 6,
                                                 CPixel(kDisconnectedColour), 0xFF808080)
                               : nullptr;
    const float buttonsTop = kMargin + kRow + 8;
    CRoRectWidget* buttons[3] = {};
    const uint32_t ids[3] = {kAddButton, kNotificationsButton, kSessionButton};
    for (int i = 0; i < 3; ++i)
        buttons[i] = PlaceButton(content, ids[i], kMargin + float(i) * (kButtonWidth + 4), buttonsTop, kButtonWidth,
                                 kButtonHeight, 6, CPixel(0xFFF0F0F0));
    // The clip keeps its height of 220, while LayoutFriendEntries may make the list inside it
    // taller; the scroller is given both.
    m_pClip = PlaceWidget<CWidget>(content, kClip, kMargin, kListTop, kListWidth, kListHeight);
    m_pList = m_pClip ? PlaceRoundedBox(m_pClip, kClip + 1, 0, 0, kListWidth, kListHeight, 0, CPixel(kContentColour))
                      : nullptr;
    CWidget* bar = PlaceWidget<CWidget>(content, kScrollBar, kWidth - kMargin - kBarWidth, kListTop, kBarWidth,
                                        kListHeight);
    if (!picture || !name || !dot || !buttons[0] || !buttons[1] || !buttons[2] || !m_pList || !bar)
        return kErrCreateObject;
    picture->SetActive(0);
    // The scroller needs the bar, the clip and the list, so it is made only after the test for
    // null.
    m_pScrollBar = AddScroller(bar, int32_t(kScrollBar), m_pClip, m_pList, 0);
    const uint32_t captions[3] = {kStrAdd, kStrNotifications, kStrSession};
    // These buttons take their commands with them, in the order of the captions, so
    // LocalButtonClicked has no case for them.
    const uint32_t commandsOf[3] = {kCmdAddFriend, kCmdNotifications, kCmdSessionPane};
    for (int i = 0; i < 3; ++i)
        if (!AddPushButton(buttons[i], -1, captions[i], 1, int32_t(commandsOf[i])))
            return kErrCreateObject;
    if (!m_pScrollBar || !AddBorderlessButton(local, -1, 0, 0, -1))
        return kErrCreateObject;
    // The height is 86 + 220 + 8 = 314; it stays the same however many friends there are, as only
    // the list inside the clip grows.
    return SetContentSize(int(kWidth), int(kListTop + kListHeight + kMargin), 0, 0);
}

int CPV6FriendsList::PrepareForShow(int, int, int64_t)
{
    // Each showing sets the dot, the own entry and the list from the current data, without asking
    // for a redraw.
    SetConnectionStatus(commands::GetInt(CCollabManager::kDataConnected), 0);
    return kErrNone;
}

// Parts that do not exist yet are passed over. The steps inside run with redraw off, so that the
// pane is invalidated once at the end and not for each of them.
void CPV6FriendsList::SetConnectionStatus(int connected, int redraw)
{
    if (auto* dot = Content() ? dynamic_cast<CRoRectWidget*>(Content()->FindByID(kIndicator)) : nullptr)
        (void)dot->SetClientColour(CPixel(connected ? kConnectedColour : kDisconnectedColour), 1, 0);
    UpdateLocalEntry(nullptr, 0);
    PopulateFriendList(0);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
}

void CPV6FriendsList::UpdateLocalEntry(const CCollabContact* contact, int redraw)
{
    // A caller may pass null or another person's record; the own one is then looked up. If there
    // is none, the placeholder name and the default picture are shown.
    if (!contact || contact->m_nID != CCollabContact::kOwnUserID)
        contact = ZER3AVAzoride::FindContact(CCollabContact::kOwnUserID);
    CWidget* content = Content();
    if (!content)
        return;
    if (auto* name = dynamic_cast<CTxWidget*>(content->FindByID(kLocalName)))
        (void)name->SetText(contact && !contact->m_sName.IsEmpty() ? contact->m_sName
                                                                   : AppString(ZER3AVAzoride::kStrUnnamedFriend),
                            0, 0);
    // The own picture never takes the friends' other default.
    const CImage* picture = contact && contact->m_pAvatar ? contact->m_pAvatar.get()
                                                          : CImage::CreateSharedFromRes(ZER3AVAzoride::kImageAvatarPerson);
    CCollabPicture::ShowInWidget(dynamic_cast<CImWidget*>(content->FindByID(kLocalPicture)), picture);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
}

// Destroys the controls whose widget is a direct child of the entry, which are its chat and
// options buttons. It must run while the entry still stands, because the match reads the parent of
// each control's widget.
void CPV6FriendsList::DropEntryControls(const CWidget* entry)
{
    std::erase_if(m_aControls, [&](const std::unique_ptr<CPV3Control>& control) {
        return control && control->Widget() && control->Widget()->Parent() == entry;
    });
}

void CPV6FriendsList::PopulateFriendList(int redraw)
{
    if (!m_pList)
        return;
    // The controls of all entries go first; once the children are removed, nothing would be left
    // to match them by.
    for (int i = 0; i < m_pList->ChildCount(); ++i)
        DropEntryControls(m_pList->Child(i));
    (void)m_pList->RemoveChildren(0);
    // Each new entry goes in front: the last friend stands at the top.
    for (const CCollabContact* contact : Friends())
        (void)AddFriendEntry(*contact);
    // New entries are all placed at the top, so they lie over each other until this runs.
    LayoutFriendEntries();
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
}

// Gives back the entry the friend already has, so a contact met twice gets one entry. A new entry
// still needs LayoutFriendEntries from the caller. Null means that a part could not be made;
// PopulateFriendList then goes on with the next friend.
CWidget* CPV6FriendsList::AddFriendEntry(const CCollabContact& contact)
{
    if (CWidget* known = GetEntryForFriendID(contact.m_nID))
        return known;
    CRoRectWidget* entry = PlaceRoundedBox(m_pList, kEntry, 0, 0, kListWidth, kRow, 0, CPixel(0xFFFFFFFF));
    // 242 - 2 * 34 = 174: the chat button covers 174 to 212 and the options button 216 to 242, the
    // right edge. The name has 174 - 28 - 16 = 130, from 42 to 172.
    const float right = kListWidth - 2 * (kSmallButton + 4);
    auto* picture = entry ? PlaceWidget<CImWidget>(entry, kEntryPicture, 6, 6, kPicture, kPicture) : nullptr;
    CTxWidget* name = picture ? PlaceTextLabel(entry, kEntryName, gCString(), kPicture + 14, 0, right - kPicture - 16,
                                               kRow, kTextSize)
                              : nullptr;
    CRoRectWidget* chat = name ? PlaceButton(entry, kChatButton, right, 8, kSmallButton + 8, kButtonHeight, 6,
                                             CPixel(0xFFF0F0F0))
                               : nullptr;
    CRoRectWidget* options = chat ? PlaceButton(entry, kOptionsButton, right + kSmallButton + 12, 8, kSmallButton - 4,
                                                kButtonHeight, 6, CPixel(0xFFF0F0F0))
                                  : nullptr;
    // Each part is made only if the one before it was, so a null options button stands for a
    // failure anywhere in the chain. The -1 in place of a command leaves these clicks to
    // LocalButtonClicked.
    if (!options || !AddPushButton(chat, -1, kStrChat, 1, -1) || !AddPushButton(options, -1, kStrOptions, 1, -1)) {
        if (entry) {
            // Takes back a half-built entry, with the control of the chat button if that one was
            // already added.
            DropEntryControls(entry);
            (void)m_pList->RemoveChild(entry, 0);
        }
        return nullptr;
    }
    picture->SetActive(0);
    // The id has to be set before the two calls below, since both find the entry through
    // GetEntryForFriendID. It passes through uint32_t so that a negative id keeps its 32 bits: -2
    // is stored as 4294967294 and reads back as -2.
    entry->SetUserData(0, uint64_t(uint32_t(contact.m_nID)));
    (void)UpdateFriendEntry(contact, 0);
    (void)SetFriendConnectionStatus(contact, 0);
    return entry;
}

int CPV6FriendsList::UpdateFriendEntry(const CCollabContact& contact, int redraw)
{
    // The entry is looked up by id, so the contact may be any record of that friend, not just the
    // one the entry was made from.
    CWidget* entry = GetEntryForFriendID(contact.m_nID);
    if (!entry)
        return kErrBadParam;
    if (auto* name = dynamic_cast<CTxWidget*>(entry->FindByID(kEntryName)))
        (void)name->SetText(ShownName(&contact), 0, 0);
    CCollabPicture::ShowInWidget(dynamic_cast<CImWidget*>(entry->FindByID(kEntryPicture)), Avatar(&contact));
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV6FriendsList::SetFriendConnectionStatus(const CCollabContact& contact, int redraw)
{
    CWidget* entry = GetEntryForFriendID(contact.m_nID);
    if (!entry)
        return kErrBadParam;
    // Only the signed out presence is dimmed; any other counts as online.
    const uint32_t opacity =
        contact.m_nPresence == CCollabContact::kPresenceSignedOut ? kOpacityOffline : kOpacityOnline;
    // The two buttons keep their opacity, as only the name and the picture show the presence.
    for (uint32_t id : {kEntryName, kEntryPicture})
        if (CWidget* part = entry->FindByID(id))
            (void)part->SetOpacity(opacity, 0);
    if (redraw)
        entry->InvalidateTotal(1);
    return kErrNone;
}

void CPV6FriendsList::RemoveFriendEntry(int32_t friendID, int redraw)
{
    // The own id is turned away, as the own record has no entry in the list. An unknown friend
    // changes nothing.
    CWidget* entry = friendID != CCollabContact::kOwnUserID ? GetEntryForFriendID(friendID) : nullptr;
    if (!entry)
        return;
    DropEntryControls(entry);
    (void)m_pList->RemoveChild(entry, 0);
    // Closes the gap the entry left and lets the scroll bar know the new height.
    LayoutFriendEntries();
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
}

CWidget* CPV6FriendsList::GetEntryForFriendID(int32_t friendID) const
{
    if (!m_pList)
        return nullptr;
    for (int i = 0; i < m_pList->ChildCount(); ++i)
        if (CWidget* entry = m_pList->Child(i); entry && int32_t(uint32_t(entry->GetUserData(0))) == friendID)
            return entry;
    return nullptr;
}

// Stacks the entries in child order with a gap of 1 between them. The list must exist, which the
// callers see to.
void CPV6FriendsList::LayoutFriendEntries()
{
    float y = 0;
    for (int i = 0; i < m_pList->ChildCount(); ++i) {
        CWidget* entry = m_pList->Child(i);
        entry->Positioner().m_rY = y;
        (void)entry->RecalcSizePosition(0);
        // With rows of 40 the entries stand at 0, 41, 82 and so on.
        y += entry->Positioner().m_rHeight + 1;
    }
    // The gap after the last entry is taken off again, and the list is at least as tall as its
    // clip. Three friends give 123 - 1 = 122, so 220 is used; six give 245. An empty list has y at
    // 0 and also gets 220.
    m_pList->Positioner().m_rHeight = std::max(y - 1, kListHeight);
    (void)m_pList->RecalcSizePosition(0);
    if (m_pScrollBar)
        m_pScrollBar->ContentSizeChanged(0);
}

int CPV6FriendsList::RunFriendCommand(uint32_t command, int32_t friendID)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // Without an interface nothing is run and the result is still kErrNone.
    return ui ? ui->ExecuteCommand(command, friendID, nullptr, ECommandOrigin::kUser) : int(kErrNone);
}

int CPV6FriendsList::DoPaintWithFriend(int32_t friendID)
{
    // The command tells the user of a session under way.
    return friendID == 0 ? int(kErrBadParam) : RunFriendCommand(kCmdPaintWithFriend, friendID);
}

int CPV6FriendsList::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    // All entries use the same ids for their buttons, so the friend is told by the user data of
    // the button's parent. For the own entry the parent is the content, and the value goes unused.
    const CWidget* entry = widget->Parent();
    const auto friendID = entry ? int32_t(uint32_t(entry->GetUserData(0))) : 0;
    switch (uint32_t(control->ControlID())) {
    case kChatButton:
        return RunFriendCommand(kCmdShowChat, friendID);
    case kOptionsButton:
        // The menu's answer brings only the menu and item ids, so the friend is kept here for
        // LocalPopupMenuItemSelected.
        m_nMenuFriend = friendID;
        return PopTitlebarMenu(control, kOptionsMenu);
    case kLocalEntry: {
        const int connected = commands::GetInt(CCollabManager::kDataConnected);
        return PopTitlebarMenu(control, kAccountMenu, {}, {int32_t(connected ? kCmdLogIn : kCmdLogOut)});
    }
    default:
        return kErrNone;
    }
}

int CPV6FriendsList::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    // Choices from the account menu are not dealt with here; nor is an options choice with no
    // friend noted.
    if (uint32_t(menuID) != kOptionsMenu || m_nMenuFriend == 0)
        return kErrNone;
    switch (uint32_t(itemID)) {
    case kItemRemove:
        (void)RunFriendCommand(kCmdRemoveFriend, m_nMenuFriend);
        break;
    case kItemChat:
        (void)RunFriendCommand(kCmdShowChat, m_nMenuFriend);
        break;
    case kItemAccount:
        (void)RunFriendCommand(kCmdAccountForFriend, m_nMenuFriend);
        break;
    case kItemPaintWith:
        (void)DoPaintWithFriend(m_nMenuFriend);
        break;
    default:
        return kErrNone;
    }
    // A known item counts as handled whatever its command returned.
    return kErrHandled;
}

int CPV6FriendsList::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    // The query is read only if the data is large enough for one; otherwise it is null and the
    // cases below do without it.
    const auto* query = size >= int64_t(sizeof(CCollabContactQuery)) ? static_cast<const CCollabContactQuery*>(data)
                                                                     : nullptr;
    switch (id) {
    case CCollabManager::kDataConnected:
        if (data && size >= int64_t(sizeof(int32_t)))
            SetConnectionStatus(*static_cast<const int32_t*>(data), 1);
        return kErrNone;
    case int(kDataFriendChanged):
        // The own record goes to the own entry, and a friend with an entry is updated in place. A
        // friend without one, or a notice without a contact, has the whole list built again. The
        // single | makes both updates run, whatever the first returns.
        if (query && query->pContact && query->pContact->m_nID == CCollabContact::kOwnUserID)
            UpdateLocalEntry(query->pContact, 1);
        else if (query && query->pContact && GetEntryForFriendID(query->pContact->m_nID))
            (void)(UpdateFriendEntry(*query->pContact, 0) | SetFriendConnectionStatus(*query->pContact, 1));
        else
            PopulateFriendList(1);
        return kErrNone;
    case int(kDataFriendRemoved):
        // Only nKey is read, as the friend's id, so the notice needs no contact record.
        if (query)
            RemoveFriendEntry(query->nKey, 1);
        return kErrNone;
    case CCollabManager::kDataReady:
    case int(kDataPendingChanged):
        PopulateFriendList(1);
        return kErrNone;
    default:
        return kErrNone;
    }
}
