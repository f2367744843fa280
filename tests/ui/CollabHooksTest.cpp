// What live painting asks of the interface, against a backbone that answers
// for the collaboration manager: the friends menu, chat windows, paint
// session invitations, the login state, notifications, the commands sent to
// the peers and whether the program has a chat user.
#include "DialogTestKit.h"
#include "app/CCollabContact.h"
#include "app/CCollabLogin.h"
#include "app/CHFMApp.h"
#include "raster/CImage.h"
#include "text/CTextList.h"
#include "ui/CCollabCommandChannel.h"
#include "ui/CCollabNotifications.h"
#include "ui/CCommandEvent.h"
#include "ui/CFriendPane.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CStringPrompt.h"
#include "ui/PanelIDs.h"
#include <map>

namespace {

// The collaboration manager as the bus reaches it: its contacts by index,
// the paint session's state and the stored login (the real one, whose
// password goes to the headless keyring). What the interface sets is kept.
class CollabBackbone : public DocumentsBackbone {
public:
    // Plays the collaboration manager for the ids it knows and leaves the rest to
    // DocumentsBackbone. Answers are written back through data, although it is declared const, so
    // callers must pass an object that may be changed.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // Cast before the id is known; only the contact cases below use it, so for the other ids
        // the pointer is made but not read through.
        auto* query = static_cast<CCollabContactQuery*>(const_cast<void*>(data));
        switch (uint32_t(id)) {
        // An unknown contact also gets kErrNone, with pContact left as it was, so the asker has to
        // start it at null and test it.
        case kDataContactByID:
            for (CCollabContact& contact : m_aContacts)
                if (contact.m_nID == query->nKey)
                    query->pContact = &contact;
            return kErrNone;
        case kDataContactCount:
            *static_cast<int32_t*>(const_cast<void*>(data)) = int32_t(m_aContacts.size());
            return kErrNone;
        // Here nKey is an index, not an id; one outside the list makes at() throw.
        case kDataContactAt:
            query->pContact = &m_aContacts.at(size_t(query->nKey));
            return kErrNone;
        case kDataPaintSession:
            *static_cast<SPaintSessionState*>(const_cast<void*>(data)) = m_Session;
            return kErrNone;
        case kDataAddFriend:
            m_aAdded.push_back(static_cast<const gCString*>(data)->Utf8());
            return kErrNone;
        // The friend's id travels in the size argument, not in the data.
        case kDataInviteFriend:
            m_aInvited.push_back(size);
            return kErrNone;
        case kDataConnectCoop:
            m_aConnects.push_back(*static_cast<const int32_t*>(data));
            return kErrNone;
        case uint32_t(CCollabLogin::kDataLogin): {
            const int rc = m_Login.ProcessData(id, data, size, set);
            // After the real login has filled in its answer, a copy is kept, but only for
            // questions; what is set (set not 0) is not noted.
            if (!set)
                m_aLoginAnswers.push_back(*static_cast<const CCollabLoginCredentials*>(data));
            return rc;
        }
        default:
            return DocumentsBackbone::ProcessData(id, data, size, set);
        }
    }
    // The reference points into m_aContacts, so it lasts only until the list is replaced. An
    // unknown id throws, which fails the test instead of handing out a null.
    CCollabContact& Contact(int32_t id)
    {
        for (CCollabContact& contact : m_aContacts)
            if (contact.m_nID == id)
                return contact;
        throw std::out_of_range("no contact");
    }

    std::vector<CCollabContact> m_aContacts;
    SPaintSessionState m_Session;
    CCollabLogin m_Login;
    std::vector<std::string> m_aAdded;
    std::vector<int64_t> m_aInvited;
    std::vector<int32_t> m_aConnects;
    std::vector<CCollabLoginCredentials> m_aLoginAnswers; // what the interface was told
};

// A chat window of the test content: its friend is its set-up value; it
// writes down the data it hears.
class ChatPane : public ProbePane, public CFriendPane {
public:
    ChatPane()
    {
        m_nPanelID = ZER3AVAzoride::kPanelChatWindow;
        // A closed chat window keeps its conversation.
        m_fDestroyOnHide = 0;
    }
    uint32_t FriendID() const override { return m_nFriendID; }
    // The friend's id comes in as the set-up value, so until the set-up the pane answers with
    // friend 0.
    int LocalSetup(int64_t value) override
    {
        m_nFriendID = uint32_t(value);
        return kErrNone;
    }
    // Notes the asset of any progress, finished or not, then passes the call on so that the base
    // still hears everything. The progress must carry an asset, since m_pAsset is followed
    // untested.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (id == ZER3AVAzoride::kDataAssetProgress && data)
            m_aHeardAssets.push_back(static_cast<const CCollabAssetProgress*>(data)->m_pAsset->m_nID);
        return ProbePane::ProcessData(id, data, size, set);
    }
    using ProbePane::ProcessData;
    uint32_t m_nFriendID = 0;
    std::vector<uint32_t> m_aHeardAssets;
};

// The real panes, with test panes for the chat window, the login pane and
// the paint session pane, which live painting will provide.
class CollabFactory : public CPV5PanelFactory {
public:
    CPV5Pane* NewPane(int32_t panelID) override
    {
        if (panelID == ZER3AVAzoride::kPanelChatWindow)
            return new ChatPane;
        if (panelID == PanelID::kLogin || panelID == PanelID::kPaintSession) {
            auto* pane = new ProbePane;
            // The pane takes the id it was asked for, so that looking it up by that id finds it.
            pane->m_nPanelID = panelID;
            return pane;
        }
        return CPV5PanelFactory::NewPane(panelID);
    }
};

// The manager with the yes/no questions it asks kept (and not shown).
class QuestionLog : public ZER3AVAzoride {
public:
    using ZER3AVAzoride::ZER3AVAzoride;
    // Catches just the yes/no command; every other one runs as in the real manager. The caught
    // question reports success and nobody answers it, so what a yes would do does not happen in
    // these tests.
    int ExecuteCommand(uint32_t command, int64_t argument, gCCmdTarget* target, ECommandOrigin origin) override
    {
        if (command != CStringPrompt::kCmdShowYesNoDialog)
            return ZER3AVAzoride::ExecuteCommand(command, argument, target, origin);
        // The argument is the setup's address passed as a number. The setup is copied because it
        // belongs to the caller and may be gone once the command returns.
        m_aQuestions.push_back(*reinterpret_cast<const CPV3YesNoDialogSetup*>(intptr_t(argument)));
        return kErrNone;
    }
    using ZER3AVAzoride::ExecuteCommand;
    std::vector<CPV3YesNoDialogSetup> m_aQuestions;
};

// The notifications live painting will provide, written down.
struct NotificationLog {
    std::vector<std::string> m_aCalls;
    int m_nSetupAnswer = kErrNone;
    int m_nMade = 0;
};
// The maker is a plain function and can carry no pointer of its own, so it and the fakes reach the
// log here. It must be set before the first notification, as it is used without a null test.
NotificationLog* g_pNotifications = nullptr;

class FakeNotifications : public CCollabNotifications {
public:
    int SetupManager() override { return g_pNotifications->m_nSetupAnswer; }
    int AddNotification(int kind, uint32_t friendID, int redraw, uint32_t value, const gCString& text) override
    {
        Log("add", kind, friendID, redraw, value, text.Utf8());
        return kErrNone;
    }
    // The last two arguments come in the other order than in AddNotification; Log gets them in one
    // order, so added and removed entries read alike.
    int RemoveNotification(int kind, uint32_t friendID, uint32_t value, int redraw) override
    {
        Log("remove", kind, friendID, redraw, value, "");
        return kErrNone;
    }
    // Puts the id in the place of the kind and the size in that of the value, so a lighting change
    // reads "data", id, 0, 0, 1.
    int ProcessData(int id, const void*, int64_t size, int) override
    {
        Log("data", id, 0, 0, uint32_t(size), "");
        return kErrNone;
    }
    using CCollabNotifications::ProcessData;

private:
    // Builds what, kind, friend, redraw and value with a space between them, for example "add 2 7
    // 1 0". An empty text adds no trailing space.
    static void Log(const char* what, int kind, uint32_t friendID, int redraw, uint32_t value, const std::string& text)
    {
        g_pNotifications->m_aCalls.push_back(std::string(what) + " " + std::to_string(kind) + " " +
                                             std::to_string(friendID) + " " + std::to_string(redraw) + " " +
                                             std::to_string(value) + (text.empty() ? "" : " " + text));
    }
};

std::unique_ptr<CCollabNotifications> MakeNotifications()
{
    ++g_pNotifications->m_nMade;
    return std::make_unique<FakeNotifications>();
}

// The session's channel: the shared document and what was sent.
class FakeChannel : public CCollabCommandChannel {
public:
    int32_t SharedDocumentID() const override { return m_nShared; }
    int SendCommandID(uint32_t command, const gCString& type, const gCString& value) override
    {
        // With empty type and value both separating spaces remain, so the entry for such a command
        // ends in two spaces.
        m_aSent.push_back(std::to_string(command) + " " + type.Utf8() + " " + value.Utf8());
        return kErrNone;
    }
    // 0 stands for no shared document, since the test's documents count from 1.
    int32_t m_nShared = 0;
    std::vector<std::string> m_aSent;
};

CCollabContact Friend(int32_t id, const char16_t* name, int32_t presence, int32_t kind = 0)
{
    CCollabContact contact;
    contact.m_nID = id;
    contact.m_sName = S(name);
    contact.m_nPresence = presence;
    contact.m_nKind = kind;
    return contact;
}

// The records, moved into a list (a record is never copied).
template <class... TContacts> std::vector<CCollabContact> Contacts(TContacts&&... contacts)
{
    // Filled by moves, since a braced list would have to copy. A named record passed in is emptied
    // too, so the tests pass temporaries.
    std::vector<CCollabContact> list;
    (list.push_back(std::move(contacts)), ...);
    return list;
}

class CollabHooksTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // Puts a QuestionLog in place of the manager, which is what makes the cast in Manager()
        // valid.
        UseManager<QuestionLog>();
        gCCmdTarget::SetBackboneModule(&m_Collab);
        ZER3AVAzoride::SetPanelFactory(&m_CollabFactory);
        CHFMApp::SetPaintLinkEnabled(1);
        g_pNotifications = &m_Notifications;
        // The '@' is replaced before a text is shown: by the friend's name in the removal
        // question, and in the two account questions as well.
        AddStrings({{3000000973u, u"Nobody online"},
                    {3000000955u, u"Remove @ for good?"},
                    {3000000768u, u"this friend"},
                    {3000000945u, u"Unknown friend"},
                    {3000000946u, u"Already painting"},
                    {3000000941u, u"Refused"},
                    {3000000944u, u"Not accepted.@Open the page?"},
                    {3000000947u, u"Unusable"},
                    {3000000948u, u"Cannot paint together.@Open the page?"}});
        m_Collab.m_aDocs = {{1, 0}};
    }
    // The maker, the channel and the paint link are static and would carry over into the next
    // test. The channel goes before the base's tear-down, since the FakeChannel of a test body no
    // longer exists by now.
    void TearDown() override
    {
        ZER3AVAzoride::SetCollabNotificationsMaker(nullptr);
        ZER3AVAzoride::SetCollabCommandChannel(nullptr);
        CHFMApp::SetPaintLinkEnabled(0);
        DialogFixture::TearDown();
        // Cleared last, so that notifications still alive during the base's tear-down can write to
        // the log.
        g_pNotifications = nullptr;
    }
    QuestionLog& Manager() { return static_cast<QuestionLog&>(*m_pUI); }
    // The friends menu as (name, id) pairs.
    static std::vector<std::pair<std::string, int32_t>> Menu()
    {
        CTextList* menu = CTextList::CreateSharedFromRes(ZER3AVAzoride::kFriendsMenuList);
        std::vector<std::pair<std::string, int32_t>> items;
        for (int32_t i = 0; menu && i < menu->GetCount(); ++i)
            items.emplace_back(menu->GetTextByIndex(i).Utf8(), menu->ID(i));
        return items;
    }
    // The placeholder's item id is its string id. 3000000973 is too large for an int32_t and
    // becomes -1294966323.
    static std::pair<std::string, int32_t> Nobody() { return {"Nobody online", int32_t(3000000973u)}; }
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> texts;
        for (const auto& [code, text] : m_pApp->m_aErrors)
            texts.push_back(std::to_string(code) + " " + text);
        return texts;
    }
    int ChatWindowCount() const
    {
        return int(std::count_if(m_pUI->Panels().begin(), m_pUI->Panels().end(), [](const CUIPanel* panel) {
            return panel->PanelID() == ZER3AVAzoride::kPanelChatWindow;
        }));
    }
    // A pane that does not exist and one that is hidden both give false.
    bool Visible(int32_t panelID) const
    {
        const CUIPanel* pane = m_pUI->GetPanel(panelID, nullptr, 0, nullptr);
        return pane && pane->Visible();
    }

    CollabBackbone m_Collab;
    CollabFactory m_CollabFactory;
    NotificationLog m_Notifications;
};

TEST_F(CollabHooksTest, FriendsMenuListsTheFriendsOnlineAndThePlaceholderWhenNoneIs)
{
    m_Collab.m_aContacts = Contacts(Friend(7, u"Ada", 0), Friend(9, u"Bea", 5), Friend(8, u"Cy", 3));
    // Null rebuilds the whole menu from the backbone's contacts; a contact updates that one entry.
    ASSERT_EQ(m_pUI->UpdateOnlineFriendsMenu(nullptr), kErrNone);
    EXPECT_EQ(Menu(), (std::vector<std::pair<std::string, int32_t>>{{"Ada", 7}}));

    // Contacts change one at a time, as the collaboration manager announces them.
    struct SStep {
        int32_t nID;
        int32_t nPresence;
        std::vector<std::pair<std::string, int32_t>> aMenu;
    } steps[] = {
        {9, 1, {{"Ada", 7}, {"Bea", 9}}},
        {7, 5, {{"Bea", 9}}},
        {9, 3, {Nobody()}},
        {8, 0, {{"Cy", 8}}},
        {8, 2, {{"Cy", 8}}},
    };
    // Each step starts from the menu the last one left. Bea comes online (9 to 1), Ada goes (7 to
    // 5), and when Bea goes too (9 to 3) the placeholder takes over until Cy comes (8 to 0).
    // Presence 2 keeps Cy listed.
    for (const SStep& step : steps) {
        m_Collab.Contact(step.nID).m_nPresence = step.nPresence;
        CCollabContactQuery changed{step.nID, &m_Collab.Contact(step.nID)};
        ASSERT_EQ(gCCmdTarget::SetUIData(ZER3AVAzoride::kDataContactChanged, &changed, sizeof changed), kErrNone);
        EXPECT_EQ(Menu(), step.aMenu) << step.nID << " " << step.nPresence;
    }
    // The own user (id 0) is never a friend: the menu stays as it is.
    CCollabContact self = Friend(0, u"Me", 0);
    ASSERT_EQ(m_pUI->UpdateOnlineFriendsMenu(&self), kErrNone);
    EXPECT_EQ(Menu(), (std::vector<std::pair<std::string, int32_t>>{{"Cy", 8}}));

    // Without anybody answering for live painting, the rebuilt menu holds the placeholder.
    m_Collab.m_aContacts.clear();
    ASSERT_EQ(m_pUI->UpdateOnlineFriendsMenu(nullptr), kErrNone);
    EXPECT_EQ(Menu(), (std::vector<std::pair<std::string, int32_t>>{Nobody()}));
}

TEST_F(CollabHooksTest, ChatWindowIsMadeOncePerFriendAndShownAgain)
{
    m_Collab.m_aContacts = Contacts(Friend(7, u"Ada", 0), Friend(8, u"Cy", 0));
    ASSERT_EQ(m_pUI->ExecuteCommand(ZER3AVAzoride::kCmdShowChatForFriend, 7), kErrNone);
    auto* first = dynamic_cast<ChatPane*>(m_pUI->GetChatWindowForFriend(7));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->FriendID(), 7u);
    EXPECT_TRUE(first->Visible());

    // Again: the same window, no second one.
    ASSERT_EQ(m_pUI->DoChatWindowForFriend(7), kErrNone);
    EXPECT_EQ(ChatWindowCount(), 1);
    EXPECT_EQ(m_pUI->GetChatWindowForFriend(7), first);
    // Closed, it comes back.
    ASSERT_EQ(first->Hide(0, 1, 0), kErrNone);
    ASSERT_EQ(m_pUI->DoChatWindowForFriend(7), kErrNone);
    // The old pointer is still good because ChatPane turns m_fDestroyOnHide off.
    EXPECT_TRUE(first->Visible());
    EXPECT_EQ(ChatWindowCount(), 1);

    // Another friend has a window of its own; an unknown one has none.
    ASSERT_EQ(m_pUI->DoChatWindowForFriend(8), kErrNone);
    EXPECT_EQ(ChatWindowCount(), 2);
    EXPECT_NE(m_pUI->GetChatWindowForFriend(8), first);
    // An unknown friend still returns kErrNone; the failure goes to the user as an error.
    ASSERT_EQ(m_pUI->DoChatWindowForFriend(99), kErrNone);
    EXPECT_EQ(ChatWindowCount(), 2);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"6 Unknown friend"}));
}

TEST_F(CollabHooksTest, InvitationNeedsNoSessionAndAFriendWhoCanPaint)
{
    // States 0 and 3 leave room for an invitation, while -1, 2 and 4 do not. Of the presences, 0
    // and 1 can paint; 2 is refused here although the friends menu lists it.
    struct SCase {
        int32_t nState;
        int32_t nPresence;
        bool fInvited;
        const char* pError;
    } cases[] = {
        // Until the collaboration manager has told the state, a session may be under way.
        {-1, 0, false, "6 Already painting"}, {0, 1, true, nullptr}, {3, 0, true, nullptr},
        {2, 0, false, "6 Already painting"}, {4, 0, false, "6 Already painting"},
        {0, 2, false, "6 Unknown friend"},   {0, 5, false, "6 Unknown friend"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nState) + " " + std::to_string(c.nPresence));
        m_Collab.m_aContacts = Contacts(Friend(7, u"Ada", c.nPresence));
        m_Collab.m_Session = SPaintSessionState{8, c.nState};
        m_Collab.m_aInvited.clear();
        m_pApp->m_aErrors.clear();
        // The pane of an earlier invited case would still be up and make the visibility check
        // below pass or fail wrongly.
        if (CUIPanel* pane = m_pUI->GetPanel(PanelID::kPaintSession, nullptr, 0, nullptr)) {
            ASSERT_EQ(pane->Hide(0, 1, 0), kErrNone);
        }
        ASSERT_EQ(m_pUI->ExecuteCommand(ZER3AVAzoride::kCmdStartPaintingWithFriend, 7), kErrNone);
        EXPECT_EQ(m_Collab.m_aInvited, c.fInvited ? std::vector<int64_t>{7} : std::vector<int64_t>{});
        EXPECT_EQ(Visible(PanelID::kPaintSession), c.fInvited);
        EXPECT_EQ(Errors(), c.pError ? std::vector<std::string>{c.pError} : std::vector<std::string>{});
    }
}

TEST_F(CollabHooksTest, LoginStatesAskForTheLoginOrTellWhatWentWrong)
{
    // Status 2 brings up the login pane, and 3 asks a question only while that pane is down.
    // Statuses 1 and 4 ask under the title "Unusable" and leave the pane as it was; 0 and 5 do
    // nothing.
    struct SCase {
        int nStatus;
        bool fLoginUp;
        bool fLoginShown;
        uint32_t nQuestion; // 0: none
        const char* pTitle;
    } cases[] = {
        {2, false, true, 0, ""},
        {2, true, true, 0, ""},
        {3, false, false, 3000000944, "Refused"},
        {3, true, true, 0, ""},
        {1, false, false, 3000000948, "Unusable"},
        {4, true, true, 3000000948, "Unusable"},
        {0, false, false, 0, ""},
        {5, false, false, 0, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nStatus);
        Manager().m_aQuestions.clear();
        // Shown in any case so that the pane exists; the Hide below follows GetPanel's pointer
        // without a test.
        m_pUI->ShowPanel(PanelID::kLogin, 0, nullptr, 0, 1, nullptr);
        if (!c.fLoginUp) {
            ASSERT_EQ(m_pUI->GetPanel(PanelID::kLogin, nullptr, 0, nullptr)->Hide(0, 1, 0), kErrNone);
        }
        // The status travels as the size, with no data.
        ASSERT_EQ(gCCmdTarget::SetUIData(ZER3AVAzoride::kDataLoginStatus, nullptr, c.nStatus), kErrNone);
        EXPECT_EQ(Visible(PanelID::kLogin), c.fLoginShown);
        ASSERT_EQ(Manager().m_aQuestions.size(), c.nQuestion ? 1u : 0u);
        if (!c.nQuestion)
            continue;
        const CPV3YesNoDialogSetup& asked = Manager().m_aQuestions[0];
        // Asked under the id whose answer opens the account page.
        EXPECT_EQ(asked.m_nDialogID, int32_t(c.nQuestion));
        EXPECT_EQ(asked.m_sTitle.Utf8(), c.pTitle);
        EXPECT_EQ(asked.m_nButton2TextID, int32_t(3000000012u));
        EXPECT_EQ(asked.m_sMessage.Utf8().find('@'), std::string::npos);
    }
}

TEST_F(CollabHooksTest, FriendsAreAddedByNameAndRemovedAfterAsking)
{
    m_Collab.m_aContacts = Contacts(Friend(7, u"Ada", 0), Friend(8, u"", 0));
    // Without a name the user is asked for one; the answer adds the friend.
    ASSERT_EQ(m_pUI->ExecuteCommand(ZER3AVAzoride::kCmdAddFriend, 0), kErrNone);
    auto* prompt = Pane<CStringPrompt>(CStringPrompt::kPanelID);
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(prompt->GetCustomData(int32_t(ZER3AVAzoride::kKeyQuestion)), nullptr);
    // The question's id is held as a wide number, so 3000000950 is not wrapped to a negative one
    // here.
    EXPECT_EQ(prompt->GetCustomData(int32_t(ZER3AVAzoride::kKeyQuestion))->m_nValue, 3000000950);
    for (const char* c = "ada@example.org"; *c; ++c)
        Type(uint32_t(uint8_t(*c)));
    Type(13);
    EXPECT_EQ(m_Collab.m_aAdded, (std::vector<std::string>{"ada@example.org"}));

    struct SCase {
        uint32_t nFriend;
        const char* pMessage; // null: nothing asked
        const char* pError;
    } cases[] = {
        {7, "Remove Ada for good?", nullptr},
        {8, "Remove this friend for good?", nullptr},
        {99, nullptr, "6 Unknown friend"},
        {0, nullptr, nullptr},
    };
    // A friend without a name is called "this friend". The unknown 99 gives an error and no
    // question, and 0 gives neither.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nFriend);
        Manager().m_aQuestions.clear();
        m_pApp->m_aErrors.clear();
        ASSERT_EQ(m_pUI->ExecuteCommand(ZER3AVAzoride::kCmdRemoveFriend, c.nFriend), kErrNone);
        EXPECT_EQ(Errors(), c.pError ? std::vector<std::string>{c.pError} : std::vector<std::string>{});
        ASSERT_EQ(Manager().m_aQuestions.size(), c.pMessage ? 1u : 0u);
        if (!c.pMessage)
            continue;
        const CPV3YesNoDialogSetup& asked = Manager().m_aQuestions[0];
        EXPECT_EQ(asked.m_nDialogID, int32_t(ZER3AVAzoride::kDialogRemoveFriend));
        EXPECT_EQ(asked.m_sMessage.Utf8(), c.pMessage);
        ASSERT_EQ(asked.m_aCustomData.size(), 1u);
        EXPECT_EQ(asked.m_aCustomData[0].m_nKey, int32_t(ZER3AVAzoride::kKeyName));
        // The friend's id goes along with the dialog, so the answer can tell whom to remove.
        EXPECT_EQ(asked.m_aCustomData[0].m_nValue, int64_t(c.nFriend));
    }
}

TEST_F(CollabHooksTest, NotificationsAreMadeOnFirstUseAndFollowTheSession)
{
    m_Collab.m_aContacts = Contacts(Friend(7, u"Ada", 0));
    // Nobody provides them yet: 24, and a session change does nothing more.
    EXPECT_EQ(m_pUI->DoCollabNotification(2, 7, 1, 0, gCString()), kErrCreateObject);
    ZER3AVAzoride::SetCollabNotificationsMaker(&MakeNotifications);
    // A failing set-up gives 24 and keeps them.
    m_Notifications.m_nSetupAnswer = kErrFileReadWrite;
    EXPECT_EQ(m_pUI->DoCollabNotification(0, 7, 1, 0, gCString()), kErrCreateObject);
    // The object stays although its set-up failed, which is why the count of made ones is still 1
    // at the end.
    ASSERT_NE(m_pUI->CollabNotifications(), nullptr);
    m_Notifications.m_nSetupAnswer = kErrNone;

    // For a known friend state 4 adds a notification of kind 2, and 5, 0 and 6 take it away again.
    // State 2 changes nothing, and neither do friend 0 nor the unknown 99, even with state 4.
    struct SStep {
        int32_t nFriend;
        int32_t nState;
        const char* pCall; // null: nothing
    } steps[] = {
        {7, 4, "add 2 7 1 0"}, {7, 5, "remove 2 7 1 0"}, {7, 0, "remove 2 7 1 0"}, {7, 6, "remove 2 7 1 0"},
        {7, 2, nullptr},       {0, 4, nullptr},          {99, 4, nullptr},
    };
    for (const SStep& step : steps) {
        m_Notifications.m_aCalls.clear();
        SPaintSessionState session{step.nFriend, step.nState};
        ASSERT_EQ(gCCmdTarget::SetUIData(int(kDataPaintSession), &session, sizeof session), kErrNone);
        EXPECT_EQ(m_Notifications.m_aCalls,
                  step.pCall ? std::vector<std::string>{step.pCall} : std::vector<std::string>{})
            << step.nFriend << " " << step.nState;
    }
    EXPECT_EQ(m_Notifications.m_nMade, 1);

    // A lost connection and the lighting reach them too.
    m_Notifications.m_aCalls.clear();
    int32_t connected = 0;
    ASSERT_EQ(gCCmdTarget::SetUIData(int(kDataConnectCoop), &connected, sizeof connected), kErrNone);
    ASSERT_EQ(m_pUI->SetLightingMode(1, 1), kErrNone);
    // The lost connection belongs to no friend, hence the 0 after kind 3.
    EXPECT_EQ(m_Notifications.m_aCalls,
              (std::vector<std::string>{"add 3 0 1 0", "data " + std::to_string(ZER3AVAzoride::kDataLightingChanged) + " 0 0 1"}));
}

TEST_F(CollabHooksTest, ReceivedAssetGoesToTheChatWindowElseBecomesANotification)
{
    ZER3AVAzoride::SetCollabNotificationsMaker(&MakeNotifications);
    m_Collab.m_aContacts = Contacts(Friend(7, u"Ada", 0), Friend(8, u"Cy", 0));
    ASSERT_EQ(m_pUI->DoChatWindowForFriend(7), kErrNone);
    auto* chat = dynamic_cast<ChatPane*>(m_pUI->GetChatWindowForFriend(7));
    ASSERT_NE(chat, nullptr);
    CCollabChatAsset toAda{41, 7}, toCy{42, 8}, toNobody{43, 99};
    // Ada's window takes asset 41. Cy has no window, so 42 becomes a notification, and 43 is
    // dropped because nobody has the id 99.
    for (const CCollabChatAsset* asset : {&toAda, &toCy, &toNobody}) {
        CCollabAssetProgress progress{CCollabAssetProgress::kFinished, 1.0f, asset};
        ASSERT_EQ(gCCmdTarget::SetUIData(ZER3AVAzoride::kDataAssetProgress, &progress, sizeof progress), kErrNone);
    }
    // Unfinished transfers are only broadcast, to every pane.
    CCollabAssetProgress running{1, 0.5f, &toCy};
    ASSERT_EQ(gCCmdTarget::SetUIData(ZER3AVAzoride::kDataAssetProgress, &running, sizeof running), kErrNone);
    // The 42 comes from the running transfer, which every pane hears, not from the finished one
    // before it.
    EXPECT_EQ(chat->m_aHeardAssets, (std::vector<uint32_t>{41, 42}));
    EXPECT_EQ(m_Notifications.m_aCalls, (std::vector<std::string>{"add 5 8 1 42"}));
}

TEST_F(CollabHooksTest, CommandsReachThePeersOnlyWhileTheActivePaintingIsShared)
{
    FakeChannel channel;
    // Before a session installs its channel nothing goes anywhere.
    m_pUI->Script(3001000089u);
    ZER3AVAzoride::SetCollabCommandChannel(&channel);
    m_pUI->Script(3001000089u);
    EXPECT_TRUE(channel.m_aSent.empty()) << "no session live";
    // Document 1 is the active one, so sharing 2 must let nothing out.
    channel.m_nShared = 2;
    m_pUI->ScriptF(3001000414u, 5);
    EXPECT_TRUE(channel.m_aSent.empty()) << "another painting is active";

    channel.m_nShared = 1;
    m_pUI->Script(3001000089u);
    m_pUI->ScriptF(3001000414u, 5);
    m_pUI->ScriptWithUID(3001000388u, 3, 700);
    m_pUI->Script(3001000408u, 0.5f);
    m_pUI->ScriptToolSelect(4900);
    const uint8_t bytes[] = {1, 2, 3};
    m_pUI->Script(3001000506u, bytes, sizeof bytes);
    // Four entries for six calls: the tool choice and the raw bytes send nothing. ScriptF turns
    // its 5 into "true", and ScriptWithUID sends the 700 and not the 3.
    EXPECT_EQ(channel.m_aSent, (std::vector<std::string>{"3001000089  ", "3001000414 flag true",
                                                         "3001000388 uint32 700", "3001000408 real 0.5"}));
    // Sent directly, not through a script call, and it becomes the fifth entry.
    EXPECT_EQ(m_pUI->CollabSendCommandID(3001000090u, gCString(), gCString()), kErrNone);
    EXPECT_EQ(channel.m_aSent.size(), 5u);
}

TEST_F(CollabHooksTest, ChatUserIsValidWithoutThePasswordEverBeingRead)
{
    auto& keyring = static_cast<platform::HeadlessKeyring&>(platform::PlatformBackend::Get().Keyring());
    EXPECT_EQ(m_pUI->AppHasValidChatUser(), 0) << "no own user";
    m_Collab.m_aContacts = Contacts(Friend(0, u"Me", 0));
    // The own user is the contact with id 0, and with presence 0 it is enough without a stored
    // account.
    EXPECT_EQ(m_pUI->AppHasValidChatUser(), 1) << "signed in";

    // Signed out, the answer depends on the stored account, which needs both a name and a
    // password.
    m_Collab.Contact(0).m_nPresence = CCollabContact::kPresenceSignedOut;
    EXPECT_EQ(m_pUI->AppHasValidChatUser(), 0) << "no account";
    CCollabLoginCredentials account;
    account.m_sUserName = S(u"me@example.org");
    ASSERT_EQ(m_Collab.ProcessData(CCollabLogin::kDataLogin, &account, sizeof account, 1), kErrNone);
    EXPECT_EQ(m_pUI->AppHasValidChatUser(), 0) << "no password";
    account.m_sNewPassword = S(u"s3cret");
    ASSERT_EQ(m_Collab.ProcessData(CCollabLogin::kDataLogin, &account, sizeof account, 1), kErrNone);
    ASSERT_EQ(keyring.Passwords().size(), 1u);
    EXPECT_EQ(m_pUI->AppHasValidChatUser(), 1) << "name and password stored";

    // What the interface was told never held the password.
    ASSERT_FALSE(m_Collab.m_aLoginAnswers.empty());
    // Only questions were noted, so the password passed in above cannot be in the list by itself;
    // finding it would mean that the login gave it away.
    for (const CCollabLoginCredentials& told : m_Collab.m_aLoginAnswers) {
        EXPECT_TRUE(told.m_sNewPassword.IsEmpty());
        EXPECT_EQ(told.m_sUserName.Utf8().find("s3cret"), std::string::npos);
    }
}

TEST_F(CollabHooksTest, AvatarIsTheContactsOwnElseThePictureOfItsKind)
{
    CCollabContact person = Friend(7, u"Ada", 0, 0), group = Friend(8, u"Club", 0, 3);
    EXPECT_EQ(m_pUI->AvatarForContact(nullptr), nullptr);
    const CImage* personPicture = m_pUI->AvatarForContact(&person);
    const CImage* otherPicture = m_pUI->AvatarForContact(&group);
    ASSERT_NE(personPicture, nullptr);
    ASSERT_NE(otherPicture, nullptr);
    EXPECT_NE(personPicture, otherPicture);
    EXPECT_EQ(personPicture, CImage::CreateSharedFromRes(ZER3AVAzoride::kImageAvatarPerson));
    // The contact takes over the image, and from then on it is preferred to the picture of its
    // kind.
    group.SetIcon(std::make_unique<CImage>(5, 5));
    EXPECT_EQ(m_pUI->AvatarForContact(&group), group.m_pAvatar.get());
}

TEST_F(CollabHooksTest, ConnectingAsksTheCollaborationManager)
{
    ASSERT_EQ(m_pUI->AttemptToConnectToCoopSystem(), kErrNone);
    // One request with the value 1; a 0 under the same id announces a lost connection.
    EXPECT_EQ(m_Collab.m_aConnects, std::vector<int32_t>{1});
}

} // namespace
