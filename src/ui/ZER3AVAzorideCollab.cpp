// What live painting asks of the interface: the friends menu, adding and
// removing friends, chat windows, paint session invitations, the login
// state, notifications and the commands sent to the peers.
#include "app/AppDataIDs.h"
#include "app/AppStrings.h"
#include "app/CHFMBackbone.h"
#include "app/CCollabContact.h"
#include "app/CCollabLogin.h"
#include "app/CUIPanel.h"
#include "base/ErrorCodes.h"
#include "canvas/CLayerBase.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "raster/CImage.h"
#include "text/CTextList.h"
#include "ui/CCollabCommandChannel.h"
#include "ui/CFriendPane.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CPV5Pane.h"
#include "ui/CStringPrompt.h"
#include "ui/CommandSupport.h"
#include "ui/DialogSupport.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"

namespace {

// The login states the interface reacts to.
enum ELoginStatus : int { kLoginAccountUnusable = 1, kLoginWanted = 2, kLoginRefused = 3, kLoginAccountUnusable2 = 4 };
// Paint session states: offered to the user, and those that end an offer.
enum ESessionState : int { kSessionEnded = 0, kSessionOffered = 4, kSessionDeclined = 5, kSessionFailed = 6 };

// The id of the string prompt's row in the pane command table, which shows the pane with the
// command's value, here the address of a setup.
constexpr uint32_t kCmdShowStringPrompt = 3001000419u;
// The placeholder's id as the list keeps it.
constexpr int32_t kPlaceholderID = int32_t(ZER3AVAzoride::kStrNoFriendsOnline);

// The notice of a friend's chat line.
constexpr int kNoticeChatLine = 0;
// The layer at the index became the user's; the session's friend asks for it.
constexpr int kDataLayerOwned = int(0xFF001283), kDataLayerWanted = int(0xFF001284);

// The methods that call this return kErrNone afterwards: the user has been told, and a returned
// error would report the same trouble again.
void ReportUnknownFriend()
{
    ShowAppError(kErrBadParam, ZER3AVAzoride::kStrUnknownFriend);
}

// May be null, which UpdateOnlineFriendsMenu checks before it touches the list.
CTextList* FriendsMenu()
{
    return CTextList::CreateSharedFromRes(ZER3AVAzoride::kFriendsMenuList);
}

void ListContact(CTextList& menu, const CCollabContact& contact)
{
    if (contact.Listed())
        (void)menu.Add(contact.m_sName, contact.m_nID);
}

// Every contact the backbone knows that the test passes, in index order.
template <class Test> void RebuildFriendsMenu(CTextList& menu, Test passes)
{
    (void)menu.Clear();
    // The count is taken once. A contact that can't be fetched at its index is skipped, so one
    // failed query doesn't cut the list short.
    const int32_t count = commands::GetInt(int(kDataContactCount));
    for (int32_t index = 0; index < count; ++index) {
        // The first member is the key of the query: an index here, but the friend's id in
        // FindContact, which sends the same record under another data id.
        CCollabContactQuery query{index, nullptr};
        if (commands::GetRecord(int(kDataContactAt), query) == kErrNone && query.pContact &&
            passes(*query.pContact))
            (void)menu.Add(query.pContact->m_sName, query.pContact->m_nID);
    }
}

} // namespace

// Null means either that the query failed or that it found nobody; callers treat both as an
// unknown friend. The contact is the one the query points to, not a copy.
CCollabContact* ZER3AVAzoride::FindContact(int32_t friendID)
{
    CCollabContactQuery query{friendID, nullptr};
    return commands::GetRecord(int(kDataContactByID), query) == kErrNone ? query.pContact : nullptr;
}

// Brings the friends menu up to date, for one contact or, when given null, from scratch. The
// placeholder is taken out first and put back at the end if nothing else is left. When the last
// friend goes offline, the entry is removed, the count falls to 0 and the placeholder returns; had
// it stayed in the list, the count could not show that no friend is there.
int ZER3AVAzoride::UpdateOnlineFriendsMenu(const CCollabContact* contact)
{
    CTextList* menu = FriendsMenu();
    // The user's own contact is passed over, since a change to it says nothing about who else is
    // online.
    if (!menu || (contact && contact->m_nID == CCollabContact::kOwnUserID))
        return kErrNone;
    (void)menu->RemoveItemByID(kPlaceholderID);
    if (!contact)
        RebuildFriendsMenu(*menu, [](const CCollabContact& each) { return each.Listed(); });
    else if (menu->Index(contact->m_nID) < 0)
        ListContact(*menu, *contact);
    else if (!contact->Listed())
        (void)menu->RemoveItemByID(contact->m_nID);
    // Tested after every branch, because a rebuild may find nobody and a contact that isn't listed
    // adds nothing.
    if (menu->GetCount() == 0)
        (void)menu->Add(AppString(kStrNoFriendsOnline), kPlaceholderID);
    return kErrNone;
}

// Works in two ways. With a name it sends the request to the backbone and drops the answer; with
// an empty name, as RunFriendCommand calls it, it opens a prompt for one.
int ZER3AVAzoride::AddCoopPaintingFriend(const gCString& name)
{
    if (!name.IsEmpty()) {
        (void)commands::SetRecord(int(kDataAddFriend), name);
        return kErrNone;
    }
    CPV3StringPromptSetup setup(int32_t(kStrAddFriendPrompt), gCPoint{-1, -1}, gCString(), CPV3StringPromptSetup::kText,
                                gCString(), 0, 0);
    // The question's id travels with the setup, so that the answer can be matched to what was
    // asked.
    setup.m_aCustomData.push_back({int32_t(kKeyQuestion), int64_t(kStrAddFriendPrompt), gCString()});
    (void)ExecuteCommand(kCmdShowStringPrompt, commands::AddressOf(setup), this, ECommandOrigin::kUser);
    return kErrNone;
}

// Asks for confirmation and removes nothing itself. An id of 0 is passed over silently, whereas an
// unknown friend is reported.
int ZER3AVAzoride::RemoveCoopPaintingFriend(uint32_t friendID)
{
    if (friendID == 0)
        return kErrNone;
    const CCollabContact* contact = FindContact(int32_t(friendID));
    if (!contact) {
        ReportUnknownFriend();
        return kErrNone;
    }
    const gCString name = contact->m_sName.IsEmpty() ? AppString(kStrUnnamedFriend) : contact->m_sName;
    // Here "@" stands for the friend's name, not for a line break.
    gCString message = AppString(kStrRemoveFriendQuestion);
    (void)message.Replace(TextOf(u"@"), name);
    CPV3YesNoDialogSetup setup(int32_t(kDialogRemoveFriend), gCPoint{-1, -1}, message, gCString(), -1, -1, -1, 0);
    // Identifies the friend for the answer by number. The text part stays empty, the opposite of
    // the friend request below.
    setup.m_aCustomData.push_back({int32_t(kKeyName), int64_t(friendID), gCString()});
    (void)ExecuteCommand(CStringPrompt::kCmdShowYesNoDialog, commands::AddressOf(setup), this, ECommandOrigin::kUser);
    return kErrNone;
}

// Differs from the online menu in its test: contacts are taken whether or not they are listed now,
// and just the user's own is left out. An empty result gets the same placeholder.
void ZER3AVAzoride::ListAllFriends(CTextList& list)
{
    RebuildFriendsMenu(list, [](const CCollabContact& each) { return each.m_nID != CCollabContact::kOwnUserID; });
    if (list.GetCount() == 0)
        (void)list.Add(AppString(kStrNoFriendsOnline), kPlaceholderID);
}

// Puts a friend request to the user as a yes or no question. A request without a contact or an
// address is dropped, because the address is both what the question shows and what the answer is
// matched by.
int ZER3AVAzoride::AskAboutFriendRequest(const CCollabFriendRequest& request)
{
    const CCollabContact* asking = request.cContact.pContact;
    if (!asking || asking->m_sAddress.empty())
        return kErrNone;
    // The contact keeps its address as UTF-8 bytes, which have to be converted before they can go
    // into the message.
    gCString address;
    (void)address.CopyStringUtf8(asking->m_sAddress);
    // One id serves twice: it fetches the text here and names the dialog in the setup below.
    gCString message = AppString(kDialogFriendRequest);
    (void)message.Replace(TextOf(u"%f"), address);
    CPV3YesNoDialogSetup setup(int32_t(kDialogFriendRequest), gCPoint{-1, -1}, message, gCString(),
                               int32_t(kStrAcceptButton), int32_t(kStrDeclineButton), -1, 0);
    // The number is 0 and the address stands in the text part, so the answer must read the text
    // here and not a friend's id.
    setup.m_aCustomData.push_back({int32_t(kKeyName), 0, address});
    (void)ExecuteCommand(CStringPrompt::kCmdShowYesNoDialog, commands::AddressOf(setup), this, ECommandOrigin::kUser);
    return kErrNone;
}

// Finds a friend's chat window among the live panels, shown or hidden; callers that care test
// Visible themselves. The panel id alone isn't enough, since each chat window has that id and the
// friend is known to the pane.
CUIPanel* ZER3AVAzoride::GetChatWindowForFriend(int32_t friendID) const
{
    for (CUIPanel* panel : m_aPanels)
        if (panel->PanelID() == kPanelChatWindow)
            if (const auto* pane = dynamic_cast<const CFriendPane*>(panel); pane && pane->FriendID() == uint32_t(friendID))
                return panel;
    return nullptr;
}

// Keeps to one chat window per friend: a visible one comes to the front, a hidden one is shown
// again, and a new one is made if none exists. Failures to find the friend or make the window are
// shown to the user, and the method itself returns kErrNone.
int ZER3AVAzoride::DoChatWindowForFriend(uint32_t friendID)
{
    if (!FindContact(int32_t(friendID))) {
        ReportUnknownFriend();
        return kErrNone;
    }
    if (CUIPanel* window = GetChatWindowForFriend(int32_t(friendID))) {
        auto* pane = dynamic_cast<CPV5Pane*>(window);
        if (window->Visible()) {
            if (pane)
                pane->BringToFront();
        } else if (window->Show(0, 1, int64_t(friendID), this) == kErrNone && pane) {
            // Done after the window was shown successfully, and for a CPV5Pane alone. It takes the
            // pane out of the workbench's array of visible panes.
            if (CPV3PanelStateManager* states = CPV3PanelStateManager::Of(this))
                (void)states->RemovePanelFromWorkbenchVisibleArray(pane);
        }
        return kErrNone;
    }
    // Without a factory the window is null and ends in the same error as one that could not be
    // made or kept.
    CUIPanel* window = s_pPanelFactory ? s_pPanelFactory->NewPanelWithValue(kPanelChatWindow, this, int64_t(friendID))
                                       : nullptr;
    if (!window || !KeepLivePanel(window)) {
        ShowAppError(kErrCreateObject, kStrNoPane);
        return kErrNone;
    }
    // The friend's id goes in as the show value here too, as it did when the pane was made.
    if (const int rc = window->Show(AnimatePanes(), 1, int64_t(friendID), this))
        ShowAppError(rc, kStrPaneFailed);
    return kErrNone;
}

// Invites a friend to paint. The checks run in order: no session may be under way, the friend must
// be known and invitable, and the invitation must have gone out. The session pane opens after all
// three, so it doesn't appear for an invitation that failed.
int ZER3AVAzoride::DoPaintSessionWithFriend(uint32_t friendID)
{
    // The read's result is dropped. If it fails and leaves the record alone, the freshly built
    // state decides whether a session is under way.
    SPaintSessionState session;
    (void)commands::GetRecord(int(kDataPaintSession), session);
    if (session.UnderWay()) {
        ShowAppError(kErrBadParam, kStrSessionUnderWay);
        return kErrNone;
    }
    const CCollabContact* contact = FindContact(int32_t(friendID));
    if (!contact || !contact->Invitable()) {
        ReportUnknownFriend();
        return kErrNone;
    }
    if (const int rc = commands::SetNumber(int(kDataInviteFriend), int64_t(friendID))) {
        ShowAppError(rc, kStrPaintLinkFailed);
        return kErrNone;
    }
    return ShowPanel(PanelID::kPaintSession, 0, nullptr, 0, 1, nullptr);
}

// Answers a login state by opening the login pane, asking a question or doing nothing. A login
// pane already on screen silences the wanted and refused states, but not the two for an unusable
// account, which ask in any case.
int ZER3AVAzoride::HandleLoginStatusUpdate(int status)
{
    // A pane that was never made counts as not shown, like a hidden one.
    const CUIPanel* login = GetPanel(PanelID::kLogin, nullptr, 0, nullptr);
    const bool loginShown = login && login->Visible();
    // The two cases that reach the question below set both; the other paths return before these
    // zeros could be used.
    uint32_t title = 0, message = 0;
    switch (status) {
    case kLoginWanted:
        return loginShown ? int(kErrNone) : ShowPanel(PanelID::kLogin, 0, nullptr, 0, 1, nullptr);
    case kLoginRefused:
        if (loginShown)
            return kErrNone;
        title = kStrLoginRefusedTitle;
        message = kDialogAccountPage;
        break;
    case kLoginAccountUnusable:
    case kLoginAccountUnusable2:
        title = kStrAccountUnusableTitle;
        message = kDialogAccountLink;
        break;
    default:
        return kErrNone;
    }
    // The question goes by its message's id, under which its answer is
    // carried out (HandleYesNoDialog); the title keeps its own text.
    CPV3YesNoDialogSetup setup(int32_t(message), gCPoint{-1, -1}, dialogs::MessageText(message),
                               dialogs::TitleText(int32_t(title)), -1, int32_t(kStrLaterButton), -1, 0);
    (void)ExecuteCommand(CStringPrompt::kCmdShowYesNoDialog, commands::AddressOf(setup), this, ECommandOrigin::kUser);
    return kErrNone;
}

// Keeps the session notice in step with the session: an offer adds it, and the three ending states
// take it away. Other states leave it as it is, and a friend who is 0 or unknown is ignored.
int ZER3AVAzoride::HandlePaintSessionStatusChange(int status, uint32_t friendID)
{
    if (friendID == 0 || !FindContact(int32_t(friendID)))
        return kErrNone;
    switch (status) {
    case kSessionEnded:
    case kSessionDeclined:
    case kSessionFailed:
        // Without a manager no notice can be up, so none is made just to remove something.
        if (m_pCollabNotifications)
            (void)m_pCollabNotifications->RemoveNotification(CCollabNotifications::kKindPaintSession, friendID, 0, 1);
        return kErrNone;
    case kSessionOffered:
        return DoCollabNotification(CCollabNotifications::kKindPaintSession, friendID, 1, 0, gCString());
    default:
        return kErrNone;
    }
}

// Hands a received file to the friend's chat window if there is one, even a hidden one, and
// otherwise raises a notice. The window's own answer is returned.
int ZER3AVAzoride::AssetReceiveComplete(const CCollabAssetProgress* progress)
{
    if (!progress || !progress->m_pAsset || progress->m_pAsset->m_nFriendID == 0)
        return kErrNone;
    const CCollabChatAsset& asset = *progress->m_pAsset;
    // The search may give null, which the cast passes through, so one test covers a missing window
    // as well.
    if (auto* window = dynamic_cast<gCCmdTarget*>(GetChatWindowForFriend(asset.m_nFriendID)))
        return window->ProcessData(kDataAssetProgress, progress, int64_t(sizeof *progress), 1);
    // An asset from somebody no longer among the contacts raises no notice.
    if (const CCollabContact* contact = FindContact(asset.m_nFriendID))
        return DoCollabNotification(CCollabNotifications::kKindAsset, uint32_t(contact->m_nID), 1, asset.m_nID,
                                    gCString());
    return kErrNone;
}

// The way by which the methods here raise a notice. The manager is made when the first one is due,
// and without a maker the answer is kErrCreateObject.
int ZER3AVAzoride::DoCollabNotification(int kind, uint32_t friendID, int redraw, uint32_t value, const gCString& text)
{
    if (!m_pCollabNotifications) {
        if (!s_pNotificationsMaker || !(m_pCollabNotifications = s_pNotificationsMaker()))
            return kErrCreateObject;
        if (m_pCollabNotifications->SetupManager() != kErrNone)
            return kErrCreateObject;
    }
    return m_pCollabNotifications->AddNotification(kind, friendID, redraw, value, text);
}

// Sends a command to the peers if the shared document is the active one. With document 7 shared
// and 9 active nothing goes out, since the command concerns a document the peers don't have. Not
// sending counts as success, so callers need not test for a session first.
int ZER3AVAzoride::CollabSendCommandID(uint32_t command, const gCString& type, const gCString& value)
{
    if (!s_pCommandChannel)
        return kErrNone;
    const int32_t shared = s_pCommandChannel->SharedDocumentID();
    // A shared id of 0 means that no document is shared. It is tested by itself, because the
    // active document's id could be 0 as well and would then seem to match.
    if (shared == 0 || shared != commands::GetInt(int(kDataActiveDocument)))
        return kErrNone;
    return s_pCommandChannel->SendCommandID(command, type, value);
}

int ZER3AVAzoride::AttemptToConnectToCoopSystem()
{
    // The same id comes back through HandleCollabData, where a value of 0 reports that the
    // connection was lost.
    return commands::SetRecord(int(kDataConnectCoop), int32_t(1));
}

// Answers 1 for a user who is signed in or could be. Without a contact for the user the answer is
// 0, and the credentials are looked at only if the presence is signed out.
int ZER3AVAzoride::AppHasValidChatUser() const
{
    const CCollabContact* self = FindContact(CCollabContact::kOwnUserID);
    if (!self)
        return 0;
    if (self->m_nPresence != CCollabContact::kPresenceSignedOut)
        return 1;
    // Whether the account can sign in; the keyring keeps the password to itself.
    CCollabLoginCredentials login;
    if (commands::GetRecord(CCollabLogin::kDataLogin, login) != kErrNone)
        return 0;
    // Both parts are needed: a user name without a stored password gives 0.
    return !login.m_sUserName.IsEmpty() && login.m_fHasPassword ? 1 : 0;
}

// The picture is borrowed, not handed over. The contact's own avatar lives as long as the contact
// keeps it, so callers shouldn't hold on to the pointer. Contacts without one get a shared picture
// chosen by their kind.
const CImage* ZER3AVAzoride::AvatarForContact(const CCollabContact* contact) const
{
    if (!contact)
        return nullptr;
    if (contact->m_pAvatar)
        return contact->m_pAvatar.get();
    return CImage::CreateSharedFromRes(contact->m_nKind == 0 ? kImageAvatarPerson : kImageAvatarOther);
}

// Raises a notice about a layer in the running session. Without a session friend or without the
// layer there is nobody or nothing to name, and it ends quietly.
int ZER3AVAzoride::HandleLayerNotice(int kind, int32_t index)
{
    SPaintSessionState session;
    // Set to an id that no friend has, so a read that leaves the field alone still fails the test
    // for at least 1.
    session.nFriendID = -1;
    SLayerProp prop(index, 0);
    if (commands::GetRecord(int(kDataPaintSession), session) != kErrNone || session.nFriendID < 1 ||
        commands::GetRecord(int(kLayerMsgByUID), prop) != kErrNone || !prop.m_pValue)
        return kErrNone;
    // The cast isn't checked at run time; it relies on this message answering with a layer.
    const auto* layer = static_cast<const CLayerBase*>(prop.m_pValue);
    // Only a layer that is the user's now is news.
    if (kind == CCollabNotifications::kKindLayerHanded && !layer->m_fOwned && !CLayerBase::m_fOverrideOwned)
        return kErrNone;
    // The layer's UID goes along as the notice's value, which ties the notice to the layer and not
    // to its place in the stack.
    return DoCollabNotification(kind, uint32_t(session.nFriendID), 1, layer->UID(), gCString());
}

// Reacts to data about live painting. Most cases act and still return false, which tells the
// caller that the data was not used up. A finished asset is the exception: it returns true and
// sets answer. Results of the methods called are dropped, so a failed notice doesn't disturb the
// sender.
bool ZER3AVAzoride::HandleCollabData(int id, const void* data, int64_t size, int& answer)
{
    // Wraps the pointer and its size, so that each case can ask for the record type it expects and
    // skip its work when it gets null.
    const CHFMBackbone::SArg arg{data, size};
    switch (id) {
    // The state arrives in the size argument; data isn't read.
    case kDataLoginStatus:
        (void)HandleLoginStatusUpdate(int(size));
        return false;
    case int(kDataContactChanged):
        if (const auto* changed = arg.Record<CCollabContactQuery>())
            (void)UpdateOnlineFriendsMenu(changed->pContact);
        return false;
    case int(kDataFriendRequest):
        if (const auto* request = arg.Record<CCollabFriendRequest>())
            (void)AskAboutFriendRequest(*request);
        return false;
    case int(kDataPaintSession):
        if (const auto* session = arg.Record<SPaintSessionState>())
            (void)HandlePaintSessionStatusChange(session->nState, uint32_t(session->nFriendID));
        return false;
    // The text's id is used twice, as the notice's value and to fetch the words it shows.
    case int(kDataPeerNotice):
        // Shown without stopping the user's work; the manager keeps its pace.
        if (const auto* notice = arg.Record<CCollabPeerNotice>())
            (void)DoCollabNotification(CCollabNotifications::kKindPeerNotice, uint32_t(notice->nFriendID), 1,
                                       notice->nTextID, AppString(notice->nTextID));
        return false;
    case int(kDataFileOffered):
        // A friend's file waits for the user's answer, its name the notice's text.
        if (const auto* offer = arg.Record<CCollabFileOffer>())
            (void)DoCollabNotification(CCollabNotifications::kKindFileOffered, uint32_t(offer->nFriendID), 1,
                                       offer->nTransferID, offer->sName);
        return false;
    // A value of 1 is no loss and passes by. If no notice has been raised yet, there is no
    // manager, and the loss goes unannounced.
    case int(kDataConnectCoop):
        // The connection was lost.
        if (const auto* connected = arg.Record<int32_t>(); connected && *connected == 0 && m_pCollabNotifications)
            (void)DoCollabNotification(CCollabNotifications::kKindConnectionLost, 0, 1, 0, gCString());
        return false;
    // The last entry of the history is the new one. The user's own lines are left out, and so are
    // assets, which AssetReceiveComplete announces once they have arrived.
    case int(kDataChatAdded):
        // A friend's line while no chat window with the friend shows is a notice.
        if (const auto* grew = arg.Record<CCollabContactQuery>(); grew && grew->pContact &&
            !grew->pContact->m_aHistory.empty() && grew->pContact->m_aHistory.back().m_fOutgoing == 0 &&
            grew->pContact->m_aHistory.back().m_nType != CCollabContact::CChatEntry::kAsset) {
            // A hidden window counts as none here, unlike for a received asset, since a line added
            // to it would go unseen.
            const CUIPanel* window = GetChatWindowForFriend(grew->nKey);
            if (!window || !window->Visible())
                (void)DoCollabNotification(kNoticeChatLine, uint32_t(grew->nKey), 1, 0, gCString());
        }
        return false;
    case kDataLayerOwned:
    case kDataLayerWanted:
        if (const auto* index = arg.Record<int32_t>())
            (void)HandleLayerNotice(id == kDataLayerWanted ? CCollabNotifications::kKindLayerWanted
                                                           : CCollabNotifications::kKindLayerHanded,
                                    *index);
        return false;
    // Progress that isn't finished is left to the caller. At the end the answer is kErrNone even
    // if the window or the notice failed.
    case kDataAssetProgress: {
        const auto* progress = arg.Record<CCollabAssetProgress>();
        if (!progress || progress->m_nState != CCollabAssetProgress::kFinished || !progress->m_pAsset)
            return false;
        answer = kErrNone;
        (void)AssetReceiveComplete(progress);
        return true;
    }
    default:
        return false;
    }
}

// Takes the friend's id from the low 32 bits of the value. Apart from adding a friend, the
// commands need it, and the methods called check it for themselves.
bool ZER3AVAzoride::RunFriendCommand(const SCommand& command, int& result)
{
    const auto friendID = uint32_t(command.nValue);
    switch (command.nID) {
    case kCmdAddFriend:
        // The empty name makes the method ask for one.
        result = AddCoopPaintingFriend(gCString());
        return true;
    case kCmdShowChatForFriend:
        result = DoChatWindowForFriend(friendID);
        return true;
    case kCmdStartPaintingWithFriend:
        result = DoPaintSessionWithFriend(friendID);
        return true;
    case kCmdRemoveFriend:
        result = RemoveCoopPaintingFriend(friendID);
        return true;
    default:
        return false;
    }
}
