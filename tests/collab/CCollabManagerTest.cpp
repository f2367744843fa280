// The collaboration manager: start-up, the session log, the heartbeat's
// queues and the stored account, with a client that records what it is
// asked to do.
#include "app/CPV3PersistencyManager.h"
#include "base/gCMemFile.h"
#include "collab/CCollabConnectionStatus.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessKeyring.h"
#include "collab/CollabFixture.h"
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Takes the place of the XMPP client and records log-ins, roster and chat requests and the number
// of disconnects. The records are held by shared pointer, so they can be read after a manager has
// taken the client over.
class FakeClient : public CCollabXMPPClient {
public:
    struct SCall {
        std::string user, password;
        SXMPPServer server;
    };
    int Connect(const std::string& user, const std::string& password, const SXMPPServer& server) override
    {
        calls->push_back({user, password, server});
        return answer;
    }
    // The fake never reports itself connected; a test that needs a logged-in manager calls
    // XMPPConnected on the manager itself.
    int Connected() const override { return 0; }
    // Reports the end as the XMPP library does, from inside the call.
    void Disconnect() override
    {
        // The owner is called while the manager is still inside its own call to the client, so the
        // manager must be ready for that. Clients made without an owner, as for a second manager,
        // only count the call.
        ++*disconnects;
        if (owner) {
            owner->XMPPConnected(0);
            owner->XMPPLoginFailure(1);
        }
    }
    int Heartbeat() override { return 0; }
    int AddBuddy(const std::string& address, const std::string&) override
    {
        // The request is recorded before the answer is chosen, so it can be seen even when the
        // client then says it is not connected.
        buddies->push_back("add " + address);
        return answer == 0 ? 0 : kNotConnected;
    }
    int RemoveBuddy(const std::string& address, const std::string&) override
    {
        buddies->push_back("remove " + address);
        return answer == 0 ? 0 : kNotConnected;
    }
    void AllowSubscriptionRequest(const std::string& address, int allow) override
    {
        buddies->push_back("allow " + address + " " + std::to_string(allow));
    }
    int SendPlainTextToContact(const std::string& address, const std::string& text) override
    {
        buddies->push_back("chat " + address + " " + text);
        return answer;
    }

    // What was asked of the roster, in order.
    std::shared_ptr<std::vector<std::string>> buddies = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::vector<SCall>> calls = std::make_shared<std::vector<SCall>>();
    std::shared_ptr<int> disconnects = std::make_shared<int>(0);
    // Decides how the client answers: 0 lets requests succeed, while a test sets 1 to have log-ins
    // refused and roster requests end in kNotConnected.
    int answer = 0;
    // A plain pointer back to the manager, which owns this client. It can be set only after the
    // manager has been made from the client.
    CCollabXMPPOwner* owner = nullptr;
};

// A manager whose message handler fails on messages of one type.
class FailingManager : public CCollabManager {
public:
    using CCollabManager::CCollabManager;
    std::vector<uint32_t> handled;

protected:
    int ICEMessageReceived(CCollabIncoming& message) override
    {
        // The type is noted before the result is chosen, so the failing message is in the list too
        // and the test can see where the tick ended.
        handled.push_back(message.nType);
        return message.nType == kFailing ? int(kErrBadParam) : int(kErrNone);
    }

public:
    static constexpr uint32_t kFailing = 0x6C696166; // "fail"
};

// Reads a file whole and without newline conversion. A file that cannot be opened gives an empty
// string, so callers check the size before they look at the content.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The cast is not checked at run time; it holds because these tests run on the headless platform.
platform::HeadlessKeyring& Keyring()
{
    return static_cast<platform::HeadlessKeyring&>(platform::PlatformBackend::Get().Keyring());
}

class CCollabManagerTest : public CollabTest {
protected:
    // The passwords are walked over in a copy of the map, since clearing one changes the map that
    // the keyring holds.
    CCollabManagerTest()
    {
        // The keyring lives as long as the test program: start from an empty one.
        for (const auto& [key, password] : std::map(Keyring().Passwords()))
            (void)Keyring().Clear(key.first, key.second);
        auto client = std::make_unique<FakeClient>();
        m_pCalls = client->calls;
        m_pDisconnects = client->disconnects;
        m_pBuddies = client->buddies;
        // This and the shared records are taken before the client is moved into the manager;
        // afterwards the local pointer is empty.
        m_pClient = client.get();
        m_pManager = std::make_unique<FailingManager>(std::move(client));
        // Comes last because the owner is the manager that has just been made from this client.
        m_pClient->owner = m_pManager.get();
    }
    // Logs an account in by the same message the log-in pane uses. The server and port are left at
    // their defaults, and the password is remembered unless the caller passes 0.
    void SetAccount(const char16_t* name, const char16_t* password, int32_t remember = 1)
    {
        CCollabLoginCredentials login;
        login.m_sUserName = S(name);
        login.m_sNewPassword = S(password);
        login.m_fRememberLogIn = remember;
        ASSERT_EQ(m_pManager->ProcessData(CCollabLogin::kDataLogin, &login, sizeof login, 1), kErrNone);
    }
    std::shared_ptr<std::vector<FakeClient::SCall>> m_pCalls;
    std::shared_ptr<int> m_pDisconnects;
    std::shared_ptr<std::vector<std::string>> m_pBuddies;
    // Not owned: it points at the client inside m_pManager and must not be used once a test has
    // reset the manager.
    FakeClient* m_pClient = nullptr;
    std::unique_ptr<FailingManager> m_pManager;
};

} // namespace

TEST_F(CCollabManagerTest, WithLivePaintingOffNothingStartsAndNoLogIsMade)
{
    CHFMApp::SetPaintLinkEnabled(0);
    SetAccount(u"ada", u"s3cret");
    CCollabLoginCredentials login;
    login.m_sUserName = S(u"ada");
    // With live painting on, a known account and this switch would log in at the start, so the
    // empty list of calls below shows that the main switch outranks it.
    login.m_fAutoConnect = 1;
    ASSERT_EQ(m_pManager->ProcessData(CCollabLogin::kDataLogin, &login, sizeof login, 1), kErrNone);
    EXPECT_EQ(m_pManager->StartAfterWindow(), kErrNone);
    EXPECT_TRUE(m_pManager->LogFileName().IsEmpty());
    // The heartbeat is what moves queued text into the log. With live painting off it succeeds but
    // leaves no line.
    m_pManager->QueueLogText(S(u"queued"));
    EXPECT_EQ(m_pManager->Heartbeat(), kErrNone);
    EXPECT_TRUE(m_pManager->LogLines().empty());
    EXPECT_TRUE(m_pCalls->empty()) << "no log-in without live painting";
    EXPECT_EQ(m_pManager->Collaborating(), 0);
}

TEST_F(CCollabManagerTest, TheLogIsMadeAnewAndKeepsTheFortyNewestLines)
{
    ASSERT_EQ(m_pManager->StartAfterWindow(), kErrNone);
    const std::string path = m_pManager->LogFileName().Utf8();
    ASSERT_FALSE(path.empty());
    for (int line = 1; line <= 41; ++line)
        ASSERT_EQ(m_pManager->AddLogText(Text("line " + std::to_string(line))), kErrNone);
    const std::vector<std::string> lines = Lines(*m_pManager);
    ASSERT_EQ(lines.size(), CCollabManager::kKeptLines);
    EXPECT_EQ(lines.front(), "line 41");
    EXPECT_EQ(lines.back(), "line 2");
    EXPECT_EQ(m_UI.Values(CCollabManager::kDataLogLines).size(), 41u) << "every line is announced";

    const std::string bytes = FileBytes(path);
    ASSERT_GE(bytes.size(), 2u);
    // The length is given explicitly because these bytes are compared as raw bytes, not as text.
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2)) << "UTF-16 with its byte-order mark";
    // Each of the 41 lines stands in the file, stamped, ending in CR LF.
    std::u16string units((bytes.size() - 2) / 2, u'\0');
    // The units are copied out of the byte string instead of being read through a cast pointer,
    // which could break alignment and aliasing rules. The two bytes of the mark are skipped.
    std::memcpy(units.data(), bytes.data() + 2, units.size() * 2);
    EXPECT_EQ(units.find(u"line 1\r\n"), units.find(u")  \tline 1\r\n") + 4);
    EXPECT_NE(units.find(u"line 41\r\n"), std::u16string::npos);
    EXPECT_EQ(units[0], u'(');

    // The next start begins a new file.
    FailingManager next(std::make_unique<FakeClient>());
    ASSERT_EQ(next.StartAfterWindow(), kErrNone);
    // The same path now holds just the byte-order mark, so the 41 lines are gone and the start
    // itself writes no line.
    EXPECT_EQ(FileBytes(path), std::string("\xFF\xFE", 2));
}

TEST_F(CCollabManagerTest, StampsShowTheDateAndTheTwelveHourTime)
{
    // The months count from 0 as in std::tm, so 2 is March and 11 December. Hour 14 becomes 02 PM,
    // and hour 0 must read 12 AM, not 00.
    struct Case {
        int month, day, hour, minute, second;
        const char* stamp;
    } cases[] = {
        {2, 5, 14, 7, 9, "(March 5, 2026 - 02:07.09 PM)  \t"},
        {11, 25, 0, 0, 0, "(December 25, 2026 - 12:00.00 AM)  \t"},
    };
    for (const Case& c : cases) {
        std::tm local{};
        // std::tm counts years from 1900, so 126 gives 2026.
        local.tm_year = 126;
        local.tm_mon = c.month;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        EXPECT_EQ(CCollabManager::LogStamp(local), c.stamp);
    }
}

TEST_F(CCollabManagerTest, StatusTextsAndTheMessageBudget)
{
    EXPECT_EQ(CCollabConnectionStatus::StatusMessage(0).Utf8(), "Successful Connection");
    EXPECT_EQ(CCollabConnectionStatus::StatusMessage(2).Utf8(), "Login details are blank or dont exist.");
    EXPECT_EQ(CCollabConnectionStatus::StatusMessage(4).Utf8(), "There was a problem connecting to the server.");
    // The codes on either side of the known ones give an empty text, so an unexpected number does
    // not read past the list.
    EXPECT_TRUE(CCollabConnectionStatus::StatusMessage(5).IsEmpty());
    EXPECT_TRUE(CCollabConnectionStatus::StatusMessage(-1).IsEmpty());

    // The budget is a hundredth of what waits, rounded down and held between 100 and 2000. So
    // 10099 still gives 100, 10100 gives 101, 150000 gives 1500, and ten million is cut from
    // 100000 to 2000.
    const std::pair<size_t, uint32_t> budgets[] = {{0, 100},     {10099, 100},   {10100, 101},
                                                   {150000, 1500}, {200000, 2000}, {10000000, 2000}};
    for (const auto& [waiting, budget] : budgets)
        EXPECT_EQ(CCollabManager::MessageBudget(waiting), budget) << waiting << " waiting";
}

TEST_F(CCollabManagerTest, AFailingHandlerEndsTheTickAndLinesFromOtherThreadsWaitForIt)
{
    ASSERT_EQ(m_pManager->StartAfterWindow(), kErrNone);
    // The failing message stands between two good ones, so the test can tell the messages before
    // the failure from those after it.
    for (uint32_t type : {0x31u, FailingManager::kFailing, 0x32u}) {
        auto message = std::make_unique<CCollabIncoming>();
        message->nType = type;
        m_pManager->QueueNetMessage(std::move(message));
    }
    m_pManager->QueueLogText(S(u"from the link's thread"));
    EXPECT_TRUE(Lines(*m_pManager).empty());
    // The heartbeat hands on the handler's error and leaves the rest for the next tick: 0x32 has
    // not been handled yet, and the queued log line is still waiting.
    EXPECT_EQ(m_pManager->Heartbeat(), kErrBadParam);
    EXPECT_EQ(m_pManager->handled, (std::vector<uint32_t>{0x31u, FailingManager::kFailing}));
    EXPECT_TRUE(Lines(*m_pManager).empty()) << "the failing tick skipped the log queue";
    EXPECT_EQ(m_pManager->Heartbeat(), kErrNone);
    // The second tick goes on with 0x32. The failed message was taken off the queue and is not
    // tried again, or this tick would fail as well.
    EXPECT_EQ(m_pManager->handled.back(), 0x32u);
    // NetSend takes the pointer by reference and empties it even when there is no session to send
    // to, so the caller has nothing left to free.
    auto message = std::make_unique<gCMemFile>();
    EXPECT_EQ(m_pManager->NetSend(message), kErrHandled) << "no paint session";
    EXPECT_FALSE(message) << "a message that was not sent is freed";
    EXPECT_EQ(m_pManager->Collaborating(), 0);
    EXPECT_EQ(Lines(*m_pManager), std::vector<std::string>{"from the link's thread"});
}

TEST_F(CCollabManagerTest, ALogInWithoutDetailsSaysSoAndOneWithThemGoesToTheClient)
{
    ASSERT_EQ(m_pManager->StartAfterWindow(), kErrNone);
    // Missing details are no error of the call: it returns kErrNone, and the interface learns of
    // them through status 2.
    EXPECT_EQ(m_pManager->XMPPConnect(), kErrNone);
    EXPECT_TRUE(Logged(*m_pManager, "Connecting XMPP session."));
    EXPECT_EQ(m_UI.Values(CCollabManager::kDataLoginStatus), std::vector<int64_t>{2});
    EXPECT_TRUE(m_pCalls->empty());

    SetAccount(u"ada", u"s3cret ✓");
    // The variables are set before the connection is switched on, since the account names neither
    // a domain nor a server and the environment has to supply them.
    setenv("PICTOVA_XMPP_DOMAIN", "example.org", 1);
    setenv("PICTOVA_XMPP_SERVER", "127.0.0.1:5299", 1);
    const int32_t on = 1;
    ASSERT_EQ(m_pManager->ProcessData(CCollabManager::kDataConnected, &on, sizeof on, 1), kErrNone);
    ASSERT_EQ(m_pCalls->size(), 1u);
    EXPECT_EQ(m_pCalls->at(0).user, "ada");
    EXPECT_EQ(m_pCalls->at(0).password, "s3cret ✓") << "the password as UTF-8";
    EXPECT_EQ(m_pCalls->at(0).server.sDomain, "example.org");
    EXPECT_EQ(m_pCalls->at(0).server.sHost, "127.0.0.1");
    EXPECT_EQ(m_pCalls->at(0).server.nPort, 5299);

    // From here on the client refuses, which reaches the interface as status 1 while the call
    // itself still succeeds.
    m_pClient->answer = 1;
    EXPECT_EQ(m_pManager->XMPPConnect(), kErrNone);
    EXPECT_EQ(m_UI.Values(CCollabManager::kDataLoginStatus), (std::vector<int64_t>{2, 1})) << "the client refused";
    const int32_t off = 0;
    ASSERT_EQ(m_pManager->ProcessData(CCollabManager::kDataConnected, &off, sizeof off, 1), kErrNone);
    // During this one disconnect the fake has also reported a log-in failure from inside the call.
    // The status list must stay as it was, because the user asked for the end.
    EXPECT_EQ(*m_pDisconnects, 1);
    EXPECT_EQ(m_UI.Values(CCollabManager::kDataLoginStatus), (std::vector<int64_t>{2, 1}))
        << "logging out is no failure to report";
    EXPECT_EQ(m_UI.Values(CCollabManager::kDataConnected).back(), 0);
    // Starts at 1, so a read that left the buffer untouched would be noticed. The final 0 in the
    // call asks for the value instead of setting it.
    int32_t connected = 1;
    ASSERT_EQ(m_pManager->ProcessData(CCollabManager::kDataConnected, &connected, sizeof connected, 0), kErrNone);
    EXPECT_EQ(connected, 0);
}

TEST_F(CCollabManagerTest, WhileTheApplicationClosesTheInterfaceIsToldNothing)
{
    SetAccount(u"ada", u"s3cret");
    ASSERT_EQ(m_pManager->StartAfterWindow(), kErrNone);
    m_pManager->SetShuttingDown();
    // Messages from the log-in and the start are dropped here, so the list shows just what comes
    // after the shutdown was announced.
    m_UI.seen.clear();
    EXPECT_EQ(m_pManager->XMPPConnect(), kErrNone);
    // The accepted log-in, the refused one and the disconnect are each tried, as these are the
    // calls that otherwise report to the interface.
    m_pClient->answer = 1;
    EXPECT_EQ(m_pManager->XMPPConnect(), kErrNone);
    EXPECT_EQ(m_pManager->XMPPDisconnect(), kErrNone);
    EXPECT_TRUE(m_UI.seen.empty());
}

TEST_F(CCollabManagerTest, TheServerComesFromTheEnvironment)
{
    // A port of -1 means that none was given. 99999 is above the highest port, 65535, and "12x" is
    // not wholly a number; in both cases the host is kept and the port dropped.
    struct Case {
        const char* server;
        const char* host;
        int port;
    } cases[] = {{"", "", -1}, {"xmpp.example:5223", "xmpp.example", 5223}, {"host", "host", -1},
                 {"host:99999", "host", -1}, {"host:12x", "host", -1}};
    for (const Case& c : cases) {
        setenv("PICTOVA_XMPP_SERVER", c.server, 1);
        const SXMPPServer server = CCollabManager::ServerOfEnvironment();
        EXPECT_EQ(server.sDomain, CCollabManager::kDefaultDomain);
        EXPECT_EQ(server.sHost, c.host) << c.server;
        EXPECT_EQ(server.nPort, c.port) << c.server;
    }
}

// The account names its domain (after "@") and the server typed with it;
// the tests' environment only fills in what the account leaves open. The
// server comes back with the stored account at the next start.
TEST_F(CCollabManagerTest, TheAccountNamesItsDomainAndServerAndTheyComeBackAfterARestart)
{
    // The environment names other values than the account does, so each check below shows which of
    // the two was used.
    setenv("PICTOVA_XMPP_DOMAIN", "example.org", 1);
    setenv("PICTOVA_XMPP_SERVER", "env.example:5299", 1);
    CCollabLoginCredentials login;
    login.m_sUserName = S(u"ada@other.example");
    login.m_sServer = S(u"127.0.0.1");
    login.m_nPort = 5300;
    login.m_sNewPassword = S(u"pw");
    ASSERT_EQ(m_pManager->ProcessData(CCollabLogin::kDataLogin, &login, sizeof login, 1), kErrNone);
    SXMPPServer server = m_pManager->Server();
    // The domain comes from the part of the user name after "@", while OwnName gives the part
    // before it.
    EXPECT_EQ(server.sDomain, "other.example");
    EXPECT_EQ(server.sHost, "127.0.0.1");
    EXPECT_EQ(server.nPort, 5300);
    EXPECT_EQ(m_pManager->OwnName(), "ada") << "friends know the account by its name";
    gCMemFile records;
    // The preferences are written before the second manager starts, as between two runs. The test
    // does not look into the records themselves.
    ASSERT_EQ(m_pManager->WritePreferences(records), kErrNone);

    FailingManager next(std::make_unique<FakeClient>());
    ASSERT_EQ(next.StartAfterWindow(), kErrNone);
    EXPECT_EQ(next.UserName().Utf8(), "ada@other.example");
    server = next.Server();
    EXPECT_EQ(server.sDomain, "other.example");
    EXPECT_EQ(server.sHost, "127.0.0.1");
    EXPECT_EQ(server.nPort, 5300);
    CCollabLoginCredentials shown;
    // With a final 0 the structure is filled by the manager, as the log-in pane does when it
    // opens.
    ASSERT_EQ(next.ProcessData(CCollabLogin::kDataLogin, &shown, sizeof shown, 0), kErrNone);
    EXPECT_EQ(shown.m_sServer.Utf8(), "127.0.0.1") << "the log-in pane shows the stored server";
    EXPECT_EQ(shown.m_nPort, 5300);

    // A bare name without a server: the environment's domain and server.
    SetAccount(u"bea", u"pw2");
    // The new log-in left the server and port open. The address given with the former account must
    // not linger, so both come from the environment again.
    server = m_pManager->Server();
    EXPECT_EQ(server.sDomain, "example.org");
    EXPECT_EQ(server.sHost, "env.example");
    EXPECT_EQ(server.nPort, 5299);
}

TEST_F(CCollabManagerTest, TheStoredAccountKeepsOnlyTheNameOnDiskAndClearingForgetsBoth)
{
    // The keyring files a password under the service and the user name together, so this pair
    // finds the one entry of the account.
    const platform::HeadlessKeyring::Key account{CCollabLogin::kKeyringService, "ada"};
    SetAccount(u"ada", u"s3cret");
    gCMemFile records;
    ASSERT_EQ(m_pManager->WritePreferences(records), kErrNone);
    ASSERT_EQ(Keyring().Passwords().count(account), 1u);

    // A new run finds the name on disk and the password in the keyring, and logs in at start.
    auto client = std::make_unique<FakeClient>();
    // A second reference to the call list, taken before the client moves into the manager.
    auto calls = client->calls;
    FailingManager next(std::move(client));
    // The name is left empty on purpose. Setting the switch this way must not wipe the stored
    // account, which the start below still finds as "ada".
    CCollabLoginCredentials login;
    login.m_fAutoConnect = 1;
    ASSERT_EQ(next.ProcessData(CCollabLogin::kDataLogin, &login, sizeof login, 1), kErrNone);
    ASSERT_EQ(next.StartAfterWindow(), kErrNone);
    EXPECT_EQ(next.UserName().Utf8(), "ada");
    EXPECT_EQ(next.OwnContact().m_sName.Utf8(), "ada");
    ASSERT_EQ(calls->size(), 1u) << "auto-connect with a stored account";
    EXPECT_EQ(calls->at(0).password, "s3cret");

    // Clearing forgets the name on disk and the password.
    ASSERT_EQ(next.ProcessData(CCollabLogin::kDataClearAccount, nullptr, 0, 1), kErrNone);
    // The keyring is shared by the managers of this program, so an empty one here means that a
    // later run finds no password either.
    EXPECT_TRUE(Keyring().Passwords().empty());
    EXPECT_TRUE(next.OwnContact().m_sName.IsEmpty());
    // A third manager stands for the run after the clearing and shows that the name has gone from
    // the disk as well.
    FailingManager after(std::make_unique<FakeClient>());
    ASSERT_EQ(after.StartAfterWindow(), kErrNone);
    EXPECT_TRUE(after.UserName().IsEmpty()) << "cleared details do not come back";
}

TEST_F(CCollabManagerTest, TheSwitchesComeBackFromThePreferences)
{
    CCollabLoginCredentials login;
    login.m_fAutoConnect = 1;
    login.m_fRememberLogIn = 0;
    ASSERT_EQ(m_pManager->ProcessData(CCollabLogin::kDataLogin, &login, sizeof login, 1), kErrNone);
    gCMemFile records;
    ASSERT_EQ(m_pManager->WritePreferences(records), kErrNone);
    CPV3PersistencyManager prefs;
    prefs.SetupManager();
    // The records are now really stored and read back by a second persistency manager, so the
    // values make the way through the preferences file.
    ASSERT_EQ(prefs.SavePreferences(records), kErrNone);

    // Switched off after the saving, so only reading the preferences can bring it back to 1.
    // Without this line the last check would pass whatever was stored.
    CHFMApp::SetPaintLinkEnabled(0);
    CPV3PersistencyManager stored;
    stored.SetupManager();
    FailingManager next(std::make_unique<FakeClient>());
    next.ReadPreferences(stored);
    EXPECT_EQ(next.AutoConnect(), 1);
    EXPECT_EQ(next.RememberLogIn(), 0) << "not remembering stays chosen";
    EXPECT_EQ(CHFMApp::PaintLinkEnabled(), 1);
}

TEST_F(CCollabManagerTest, ALogInNotRememberedLeavesNothingBehind)
{
    // The 0 asks for the log-in not to be remembered: the password stays with the running manager
    // but does not enter the keyring.
    SetAccount(u"bea", u"pw", 0);
    EXPECT_TRUE(Keyring().Passwords().empty()) << "kept for this run only";
    EXPECT_TRUE(m_pManager->HasPassword());
    gCMemFile records;
    ASSERT_EQ(m_pManager->WritePreferences(records), kErrNone);
    FailingManager next(std::make_unique<FakeClient>());
    ASSERT_EQ(next.StartAfterWindow(), kErrNone);
    EXPECT_TRUE(next.UserName().IsEmpty());

    // Turning remembering off takes a remembered password out of the keyring.
    SetAccount(u"cy", u"pw2", 1);
    ASSERT_EQ(Keyring().Passwords().size(), 1u);
    // No new password is given here. An empty field leaves the known password as it is, so "pw2"
    // can still be read from the manager while the keyring has let it go.
    CCollabLoginCredentials login;
    login.m_sUserName = S(u"cy");
    login.m_fRememberLogIn = 0;
    ASSERT_EQ(m_pManager->ProcessData(CCollabLogin::kDataLogin, &login, sizeof login, 1), kErrNone);
    EXPECT_TRUE(Keyring().Passwords().empty());
    std::string password;
    ASSERT_EQ(m_pManager->Password(password), kErrNone);
    EXPECT_EQ(password, "pw2");
}

TEST_F(CCollabManagerTest, ADamagedLoginFileIsReportedAndAnEmptyOneHoldsNoAccount)
{
    const std::string path = m_pManager->LoginFileName().Utf8();
    ASSERT_FALSE(path.empty());
    std::ofstream(path, std::ios::binary) << "\x01\x4C\x00\xFF\x50";
    EXPECT_EQ(m_pManager->LoadAccount(), kErrFileReadWrite);
    // The unreadable file also stops the log-in with the same error, before the client is asked
    // for anything.
    EXPECT_EQ(m_pManager->XMPPConnect(), kErrFileReadWrite);
    EXPECT_TRUE(m_pCalls->empty());

    // Opening with trunc leaves a file of no bytes. That counts as no account, not as damage, so
    // the log-in ends in status 2 with kErrNone.
    std::ofstream(path, std::ios::binary | std::ios::trunc).flush();
    EXPECT_EQ(m_pManager->LoadAccount(), kErrNone);
    EXPECT_EQ(m_pManager->XMPPConnect(), kErrNone);
    EXPECT_EQ(m_UI.Values(CCollabManager::kDataLoginStatus), std::vector<int64_t>{2});
}

TEST_F(CCollabManagerTest, FriendsAreAskedByAddressAndABareNameBelongsToTheDomain)
{
    setenv("PICTOVA_XMPP_DOMAIN", "example.org", 1);
    // Blanks around the name are dropped and the address becomes lower case; a bare name gets the
    // domain from the environment. With nothing before the "@" there is no one to ask, so that is
    // refused like an empty name.
    struct SCase {
        const char16_t* name;
        const char* asked; // null: refused
    } cases[] = {
        {u"bob", "add bob@example.org"},
        {u"  Bob@Other.example ", "add bob@other.example"},
        {u"", nullptr},
        {u"@example.org", nullptr},
    };
    for (const SCase& c : cases) {
        m_pBuddies->clear();
        const gCString name = S(c.name);
        const int rc = m_pManager->ProcessData(int(kDataAddFriend), &name, sizeof name, 1);
        EXPECT_EQ(rc, c.asked ? kErrNone : kErrBadParam) << name.Utf8();
        // Comparing the whole list also proves that a refused name sends nothing to the server.
        EXPECT_EQ(*m_pBuddies, c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{}) << name.Utf8();
    }
    ASSERT_NE(m_pManager->ContactByAddress("bob@example.org", true), nullptr) << "pending until the roster lists it";
    // With true, the search covers the friends still pending, where one we have asked carries
    // subscription 1; the next check, without it, looks among the accepted friends and finds no
    // one.
    EXPECT_EQ(m_pManager->ContactByAddress("bob@example.org", true)->m_nSubscription, 1);
    EXPECT_EQ(m_pManager->ContactByAddress("bob@example.org"), nullptr);

    // Without a connection the user is told there is none.
    m_pClient->answer = 1;
    const gCString name = S(u"carol");
    // The client answers kNotConnected, yet the call succeeds; the interface is told by status 1.
    EXPECT_EQ(m_pManager->ProcessData(int(kDataAddFriend), &name, sizeof name, 1), kErrNone);
    EXPECT_EQ(m_UI.Values(CCollabManager::kDataLoginStatus), std::vector<int64_t>{1});
}

TEST_F(CCollabManagerTest, TheRosterMakesUpdatesAndCullsFriends)
{
    ASSERT_EQ(m_pManager->StartAfterWindow(), kErrNone);
    const gCString name = S(u"bob@example.org");
    ASSERT_EQ(m_pManager->ProcessData(int(kDataAddFriend), &name, sizeof name, 1), kErrNone);
    // A roster is taken in three steps that depend on their order: all friends are marked
    // inactive, each one listed is made active again, and those still inactive are culled. Culling
    // without the middle step would remove everyone.
    m_pManager->SetBuddyListInactive();
    m_pManager->AddBuddyToList("bob@example.org", 8, 0);
    m_pManager->AddBuddyToList("bob@other.example", 4, 5);
    m_pManager->CullInactiveBuddies();
    CCollabContact* bob = m_pManager->ContactByAddress("bob@example.org");
    CCollabContact* otherBob = m_pManager->ContactByAddress("bob@other.example");
    ASSERT_TRUE(bob && otherBob);
    // Friends are told apart by their full address, not by the name shown, which is "bob" for
    // both.
    EXPECT_NE(bob->m_nID, otherBob->m_nID) << "one name on two servers is two friends";
    EXPECT_EQ(bob->m_sName.Utf8(), "bob");
    EXPECT_EQ(bob->m_nSubscription, 8);
    EXPECT_EQ(m_pManager->ContactByAddress("bob@example.org", true), nullptr) << "both ways ends the pending";
    EXPECT_TRUE(Logged(*m_pManager, "Added contact: B: bob@example.org"));

    // A roster without a friend removes it; the interface lists anew.
    const int32_t otherID = otherBob->m_nID;
    m_pManager->SetBuddyListInactive();
    // An update of the status counts as being listed, so bob survives the culling although he is
    // not added again.
    m_pManager->UpdateBuddyStatus("bob@example.org", 8, 2);
    m_pManager->CullInactiveBuddies();
    EXPECT_EQ(m_pManager->ContactByAddress("bob@other.example"), nullptr);
    EXPECT_EQ(m_pManager->ContactBySessionID(otherID), nullptr);
    EXPECT_EQ(bob->m_nPresence, 2);
    EXPECT_EQ(m_UI.Values(int(kDataFriendRemoved)).size(), 1u);

    // Removing a friend asks the server, which then pushes the removal.
    ASSERT_EQ(m_pManager->ProcessData(int(kDataRemoveFriend), nullptr, bob->m_nID, 1), kErrNone);
    EXPECT_EQ(m_pBuddies->back(), "remove bob@example.org");
    // Plays the server's part. The record is gone after this call, so bob is looked up by address
    // and the old pointer is not used.
    m_pManager->RemoveBuddyFromList("bob@example.org");
    EXPECT_EQ(m_pManager->ContactByAddress("bob@example.org"), nullptr);
}

TEST_F(CCollabManagerTest, AFriendsRequestIsAnsweredAtOnceAndAStrangersWaitsForTheUser)
{
    ASSERT_EQ(m_pManager->StartAfterWindow(), kErrNone);
    m_pManager->AddBuddyToList("bob@example.org", 4, 0);
    // Bob is already on the roster, so his request is allowed without a question to the user.
    m_pManager->SubUnsubRequest("bob@example.org", "hi", 1);
    EXPECT_EQ(*m_pBuddies, std::vector<std::string>{"allow bob@example.org 1"});

    m_pBuddies->clear();
    // The request comes twice, but the second must find the pending record and not ask the user
    // again.
    for (int twice = 0; twice < 2; ++twice)
        m_pManager->SubUnsubRequest("bob@evil.example", "it's me, bob", 1);
    EXPECT_TRUE(m_pBuddies->empty()) << "a stranger of the same name is not answered";
    const CCollabContact* stranger = m_pManager->ContactByAddress("bob@evil.example", true);
    ASSERT_NE(stranger, nullptr);
    // Subscription 2 marks a pending person who asked us, as against 1 for someone we asked.
    EXPECT_EQ(stranger->m_nSubscription, 2);
    EXPECT_EQ(m_UI.Values(int(kDataFriendRequest)).size(), 1u) << "the user is asked once";
    EXPECT_TRUE(Logged(*m_pManager, "Person wants to add us as buddy: bob@evil.example"));

    // The user's yes lets the stranger see our presence; a record that is
    // not a pending friend's is no answer.
    CCollabContact other;
    other.m_sAddress = "mallory@example.org";
    // Three answers are given: one with a record the manager does not know, one with no record and
    // one with the pending stranger. Only the last may reach the server, so exactly one line is
    // expected.
    for (CCollabContactQuery answer : {CCollabContactQuery{1, &other}, CCollabContactQuery{0, nullptr},
                                       CCollabContactQuery{1, const_cast<CCollabContact*>(stranger)}})
        (void)m_pManager->ProcessData(int(kDataAnswerFriend), &answer, sizeof answer, 1);
    EXPECT_EQ(*m_pBuddies, std::vector<std::string>{"allow bob@evil.example 1"});

    // Withdrawn before the answer, the request goes.
    m_pManager->SubUnsubRequest("bob@evil.example", "", 0);
    EXPECT_EQ(m_pManager->ContactByAddress("bob@evil.example", true), nullptr);
}

TEST_F(CCollabManagerTest, FriendsAreKeptAcrossRunsUntilTheRosterDropsThemAndOnlyFriendsChatIsKept)
{
    ASSERT_EQ(m_pManager->StartAfterWindow(), kErrNone);
    m_pManager->AddBuddyToList("bob@example.org", 8, 0);
    // The 0 at the end marks a line that came in, and the stored entry shows it as not outgoing.
    m_pManager->PlainTextFromContact(1714737600, "bob@example.org", "hello ✓", 0);
    m_pManager->PlainTextFromContact(1714737600, "eve@example.org", "psst", 0);
    const CCollabContact* bob = m_pManager->ContactByAddress("bob@example.org");
    ASSERT_NE(bob, nullptr);
    ASSERT_EQ(bob->m_aHistory.size(), 1u);
    EXPECT_EQ(bob->m_aHistory.front().m_sText.Utf8(), "hello ✓");
    EXPECT_EQ(bob->m_aHistory.front().m_fOutgoing, 0);
    EXPECT_TRUE(Logged(*m_pManager, "Chat from someone who is no friend dropped: eve@example.org"));
    EXPECT_EQ(m_UI.Values(int(kDataChatAdded)).size(), 1u) << "only the friend's line is announced";
    // The first run has to end before the next manager is made, since the friends are handed from
    // one to the other through what is on disk.
    m_pManager.reset();

    // Each call makes a new manager with a new client and starts it, as a new run of the
    // application would.
    const auto nextRun = [] {
        auto manager = std::make_unique<FailingManager>(std::make_unique<FakeClient>());
        EXPECT_EQ(manager->StartAfterWindow(), kErrNone);
        return manager;
    };
    std::unique_ptr<FailingManager> next = nextRun();
    const CCollabContact* kept = next->ContactByAddress("bob@example.org");
    ASSERT_NE(kept, nullptr) << "the friend of the last run is back before the roster";
    // The subscription comes back as stored, but the presence does not: until the roster reports,
    // a kept friend counts as signed out.
    EXPECT_EQ(kept->m_nPresence, CCollabContact::kPresenceSignedOut);
    EXPECT_EQ(kept->m_nSubscription, 8);
    // A roster without bob ends the friendship here and on disk.
    next->SetBuddyListInactive();
    // Nothing was added since the friends were marked inactive, which is what an empty roster
    // looks like, so bob is culled.
    next->CullInactiveBuddies();
    EXPECT_EQ(next->ContactByAddress("bob@example.org"), nullptr);
    next.reset();
    // The temporary manager lives until the end of the statement, long enough for the lookup to be
    // compared.
    EXPECT_EQ(nextRun()->ContactByAddress("bob@example.org"), nullptr);
}

// A line the user types goes to the friend, into the friend's history as
// the user's own and to the interface; nothing goes while logged out, to a
// stranger or without text.
TEST_F(CCollabManagerTest, AChatLineGoesToTheFriendAndIntoItsHistory)
{
    ASSERT_EQ(m_pManager->StartAfterWindow(), kErrNone);
    m_pManager->AddBuddyToList("bob@example.org", 8, 0);
    const CCollabContact* bob = m_pManager->ContactByAddress("bob@example.org");
    ASSERT_NE(bob, nullptr);
    // The line names its friend by number, and the manager finds the address to send to.
    CCollabManager::SChatLine line{bob->m_nID, S(u"hi bob ✓")};
    ASSERT_EQ(m_pManager->ProcessData(CCollabManager::kDataSendChat, &line, sizeof line, 1), kErrNone);
    // The call gives no error while logged out, and the line is not kept for later: after the
    // log-in below the history holds one entry, not two.
    EXPECT_TRUE(m_pBuddies->empty()) << "nothing goes while logged out";

    // Logs the manager in through the callback, as the fake client does not do so by itself.
    m_pManager->XMPPConnected(1);
    ASSERT_EQ(m_pManager->ProcessData(CCollabManager::kDataSendChat, &line, sizeof line, 1), kErrNone);
    EXPECT_EQ(*m_pBuddies, std::vector<std::string>{"chat bob@example.org hi bob ✓"});
    ASSERT_EQ(bob->m_aHistory.size(), 1u);
    EXPECT_EQ(bob->m_aHistory.back().m_fOutgoing, 1);
    EXPECT_EQ(bob->m_aHistory.back().m_sText.Utf8(), "hi bob ✓");
    EXPECT_EQ(m_UI.Values(int(kDataChatAdded)).size(), 1u);

    // The refused lines are one without text, one for a number that belongs to no friend, and one
    // for number 0. Each returns kErrNone, so the unchanged counts below are what prove that
    // nothing was sent or filed.
    for (CCollabManager::SChatLine refused : {CCollabManager::SChatLine{bob->m_nID, gCString()},
                                              CCollabManager::SChatLine{bob->m_nID + 100, S(u"who?")},
                                              CCollabManager::SChatLine{0, S(u"me")}})
        EXPECT_EQ(m_pManager->ProcessData(CCollabManager::kDataSendChat, &refused, sizeof refused, 1), kErrNone);
    EXPECT_EQ(m_pBuddies->size(), 1u);
    EXPECT_EQ(bob->m_aHistory.size(), 1u);
}

