// The XMPP log-in against a real server: prosody on loopback with accounts
// and a certificate authority of the test's own.
#include "collab/CCollabGLOOX.h"
#include "collab/CollabFixture.h"
#include "support/XmppService.h"
#include <chrono>
#include <gloox/resource.h>

namespace {

// Records what the client reports.
class Owner : public CCollabXMPPOwner {
public:
    // Every call is kept in order, not just the last flag, so a test can tell a log-in, a drop and
    // a new log-in apart by the number of entries.
    void XMPPConnected(int flag) override { connected.push_back(flag); }
    void XMPPLoginFailure(int status) override { statuses.push_back(status); }
    void XMPPLog(const std::string& text) override { log.push_back(text); }
    void AddBuddyToList(const std::string& address, int subscription, int presence) override
    {
        roster.push_back({"add", address, subscription, presence});
    }
    void UpdateBuddyStatus(const std::string& address, int subscription, int presence) override
    {
        roster.push_back({"update", address, subscription, presence});
    }
    void RemoveBuddyFromList(const std::string& address) override { roster.push_back({"remove", address, 0, 0}); }
    void SubUnsubRequest(const std::string& address, const std::string& message, int subscribe) override
    {
        requests.push_back({address, message, subscribe});
    }
    // Makes eve the one stranger: the server knows her account, but an owner answering 0 here
    // keeps the client from sending to her or taking up her messages.
    int HasContact(const std::string& address) override { return address != "eve@localhost"; }
    void ReceivedSDP(int type, const std::string& address, const std::string& description) override
    {
        // Descriptions, chat texts and stop requests go into one list as plain text, so a single
        // comparison covers both their content and their order of arrival.
        heard.push_back("sdp " + std::to_string(type) + " " + address + " " + description);
    }
    void PlainTextFromContact(int64_t, const std::string& address, const std::string& text, int kind) override
    {
        heard.push_back("text " + std::to_string(kind) + " " + address + " " + text);
    }
    void StopAssetTransfer(const std::string& address, uint32_t id, int flag) override
    {
        heard.push_back("stop " + std::to_string(flag) + " " + address + " " + std::to_string(id));
    }
    void VCardArrived(const std::string& address, int found, const std::string& details, const std::string& type,
                      const std::string& photo) override
    {
        // Only the photo's length is kept: 200 bytes of JPEG read as "[image/jpeg 200]", no photo
        // as "[ 0]".
        vcards.push_back(address + " " + std::to_string(found) + " " + details + " [" + type + " " +
                         std::to_string(photo.size()) + "]");
    }
    std::vector<std::string> heard, vcards;
    // One roster event, where what is "add", "update" or "remove". A removal carries 0 for both
    // numbers, which are fillers and not a reported state.
    struct SRoster {
        std::string what, address;
        int subscription, presence;
    };
    struct SRequest {
        std::string address, message;
        int subscribe;
    };
    // The last news of the address, or null.
    const SRoster* LastOf(const std::string& address) const
    {
        // Searching from the back finds the newest entry first. The pointer leads into the roster
        // vector, so it must not be kept across a heartbeat that may append another entry.
        for (auto entry = roster.rbegin(); entry != roster.rend(); ++entry)
            if (entry->address == address)
                return &*entry;
        return nullptr;
    }
    std::vector<SRoster> roster;
    std::vector<SRequest> requests;
    bool Logged(const std::string& text) const
    {
        // Matches part of a line anywhere in the log so far. A line from an earlier log-in also
        // counts unless the test clears the log first.
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::string Joined() const
    {
        std::string all;
        for (const std::string& line : log)
            all += line + "\n";
        return all;
    }
    std::vector<int> connected, statuses;
    std::vector<std::string> log;
};

class CCollabGLOOXTest : public CollabTest {
protected:
    void Serve(const std::string& certificateName = XmppService::kDomain)
    {
        // A certificate name other than the domain gives a server whose certificate does not fit
        // the address clients ask for. ASSERT_TRUE returns without a value, so this helper has to
        // stay void.
        ASSERT_TRUE(m_Server.Start(certificateName)) << m_Server.Error();
        ASSERT_TRUE(m_Server.AddAccount("ada", "s3cret ✓")) << m_Server.Error();
    }
    SXMPPServer Where() const
    {
        // Port and authority file are read from the server at the time of the call, so Serve()
        // comes first.
        return SXMPPServer{XmppService::kDomain, XmppService::kDomain, m_Server.Port(), m_Server.CAFile()};
    }
    // Polls as the heartbeat does until the condition holds (at most 30 s).
    bool PollUntil(CCollabGLOOX& client, const std::function<bool()>& done, CCollabGLOOX* other = nullptr)
    {
        // The steady clock keeps the limit at 30 seconds even if the system time is changed during
        // the wait.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            // The heartbeat moves the connection forward and lets the client report to its owner.
            // The conditions read the owner's lists without a lock, which relies on those reports
            // coming from calls made on this thread.
            client.Heartbeat();
            // Both clients advance in the same loop, because one may be waiting for something the
            // other has yet to answer.
            if (other)
                other->Heartbeat();
        }
        // Asked once more after the loop, so a condition met by the very last heartbeat still
        // counts.
        return done();
    }
    XmppService m_Server;
    Owner m_Owner;
};

} // namespace

TEST_F(CCollabGLOOXTest, WithoutAClientNothingIsConnectedOrPolled)
{
    CCollabGLOOX client(m_Owner);
    EXPECT_EQ(client.Connected(), 0);
    EXPECT_EQ(client.Heartbeat(), 0);
    client.Disconnect();
    EXPECT_TRUE(m_Owner.log.empty());
}

TEST_F(CCollabGLOOXTest, TheAccountLogsInOverTLSAndASecondConnectDropsTheFirst)
{
    Serve();
    CCollabGLOOX client(m_Owner);
    ASSERT_EQ(client.Connect("ada", "s3cret ✓", Where()), 0);
    ASSERT_TRUE(PollUntil(client, [&] { return !m_Owner.connected.empty(); })) << "no answer";
    EXPECT_EQ(m_Owner.connected, std::vector<int>{1}) << m_Owner.Joined();
    EXPECT_TRUE(m_Owner.Logged("Connected"));
    EXPECT_EQ(client.Connected(), 1);
    for (const std::string& line : m_Owner.log)
        EXPECT_EQ(line.find("<"), std::string::npos) << "no XML in the log: " << line;

    // Only statuses is cleared. The connected list keeps its first 1, which is why three entries
    // are awaited below: the first log-in, its drop and the second log-in.
    m_Owner.statuses.clear();
    ASSERT_EQ(client.Connect("ada", "s3cret ✓", Where()), 0);
    // Checked without any polling in between, so the first connection must be ended and reported
    // from inside the second Connect().
    EXPECT_EQ(m_Owner.statuses, std::vector<int>{1}) << "the first client reports the user's disconnect";
    EXPECT_TRUE(m_Owner.Logged("disconnected: 17"));
    ASSERT_TRUE(PollUntil(client, [&] { return m_Owner.connected.size() == 3; }));
    EXPECT_EQ(m_Owner.connected.back(), 1);
}

TEST_F(CCollabGLOOXTest, AWrongPasswordReportsTheLogInFailedWithItsReason)
{
    Serve();
    CCollabGLOOX client(m_Owner);
    // The 0 only says that the attempt has started. The refusal comes from the server later and
    // reaches the owner while polling.
    ASSERT_EQ(client.Connect("ada", "wrong", Where()), 0);
    ASSERT_TRUE(PollUntil(client, [&] { return !m_Owner.statuses.empty(); }));
    EXPECT_EQ(m_Owner.statuses.front(), 3) << m_Owner.Joined();
    EXPECT_TRUE(m_Owner.Logged("Authentication failed. Username/password wrong or account does not exist. Reason:  "));
    EXPECT_EQ(client.Connected(), 0);
    // The list need not be empty, since a drop may have been reported as 0; what must not appear
    // is a 1.
    EXPECT_TRUE(std::find(m_Owner.connected.begin(), m_Owner.connected.end(), 1) == m_Owner.connected.end());
}

TEST_F(CCollabGLOOXTest, ACertificateForAnotherNameOrAnUnknownAuthorityIsRefused)
{
    // Here the authority is the one the client is given and only the name is wrong. The second
    // half turns this round: right name, wrong authority.
    Serve("other.example");
    CCollabGLOOX client(m_Owner);
    ASSERT_EQ(client.Connect("ada", "s3cret ✓", Where()), 0);
    ASSERT_TRUE(PollUntil(client, [&] { return !m_Owner.statuses.empty(); }));
    EXPECT_EQ(m_Owner.statuses.front(), 4);
    EXPECT_TRUE(m_Owner.Logged("The server's certificate is not trusted for this server."));

    XmppService second;
    ASSERT_TRUE(second.Start()) << second.Error();
    Owner owner;
    CCollabGLOOX stranger(owner);
    // Port of the second server but authority file of the first, so the certificate's name fits
    // and its issuer is unknown to the client.
    SXMPPServer where{XmppService::kDomain, XmppService::kDomain, second.Port(), m_Server.CAFile()};
    ASSERT_EQ(stranger.Connect("ada", "s3cret ✓", where), 0);
    ASSERT_TRUE(PollUntil(stranger, [&] { return !owner.statuses.empty(); }));
    EXPECT_EQ(owner.statuses.front(), 4) << "an authority the client was not given";
    EXPECT_TRUE(owner.connected.empty() || owner.connected.back() == 0);
}

TEST_F(CCollabGLOOXTest, ErrorsReportTheirStatusAndErrorsBeyondTheTableNothing)
{
    CCollabGLOOX client(m_Owner);
    // A status of -1 marks errors for which the owner must hear nothing at all; it is not a value
    // the client reports. Errors 18 and 19 sit on either side of the table's end.
    struct Case {
        int error, status;
    } cases[] = {{0, 0}, {1, 4}, {8, 4}, {9, 1}, {10, 4}, {13, 4}, {16, 3}, {17, 1}, {18, 1}, {19, -1}, {200, -1}};
    for (const Case& c : cases) {
        m_Owner.statuses.clear();
        m_Owner.log.clear();
        client.ReportConnectionError(gloox::ConnectionError(c.error));
        EXPECT_EQ(m_Owner.statuses, c.status < 0 ? std::vector<int>{} : std::vector<int>{c.status}) << c.error;
        // Error 0 reports status 0 without a log line, and the other errors in the table give a
        // status and one line. So 9 gives status 1 and one line, while 19 gives neither.
        EXPECT_EQ(m_Owner.log.size(), c.error > 0 && c.status >= 0 ? 1u : 0u) << c.error;
    }
    // The domain is added only to a bare user name; an account that already has an @ keeps its own
    // domain.
    EXPECT_EQ(CCollabGLOOX::AccountAddress("ada", "example.org"), "ada@example.org");
    EXPECT_EQ(CCollabGLOOX::AccountAddress("ada@other.org", "example.org"), "ada@other.org");
}

TEST_F(CCollabGLOOXTest, AFriendIsAskedAndAnswersAndBothRostersFollow)
{
    Serve();
    ASSERT_TRUE(m_Server.AddAccount("bob", "b0b")) << m_Server.Error();
    Owner friendOwner;
    CCollabGLOOX ada(m_Owner), bob(friendOwner);
    EXPECT_EQ(ada.AddBuddy("bob@localhost", "hello"), CCollabXMPPClient::kNotConnected) << "not connected";
    ASSERT_EQ(ada.Connect("ada", "s3cret ✓", Where()), 0);
    ASSERT_EQ(bob.Connect("bob", "b0b", Where()), 0);
    // Both rosters must be on their way before the request goes out, so that ada and bob are
    // logged in and each can hear the other.
    ASSERT_TRUE(PollUntil(ada, [&] { return m_Owner.Logged("roster arriving") && friendOwner.Logged("roster arriving"); },
                          &bob))
        << m_Owner.Joined() << friendOwner.Joined();

    ASSERT_EQ(ada.AddBuddy("bob@localhost", "Paint with me? ✓"), 0);
    ASSERT_TRUE(PollUntil(ada, [&] { return !friendOwner.requests.empty(); }, &bob)) << friendOwner.Joined();
    EXPECT_EQ(friendOwner.requests[0].address, "ada@localhost");
    EXPECT_EQ(friendOwner.requests[0].message, "Paint with me? ✓");
    EXPECT_EQ(friendOwner.requests[0].subscribe, 1);
    EXPECT_TRUE(friendOwner.Logged("subscription: ada@localhost"));

    // Bob accepts and asks back, ada accepts: both end with a friendship
    // both ways, and each sees the other online.
    bob.AllowSubscriptionRequest("ada@localhost", 1);
    // A subscription runs one way only: bob's yes lets ada see him, and he needs his own request
    // and ada's yes to see her.
    ASSERT_EQ(bob.AddBuddy("ada@localhost", ""), 0);
    ASSERT_TRUE(PollUntil(ada, [&] { return !m_Owner.requests.empty(); }, &bob)) << m_Owner.Joined();
    EXPECT_EQ(m_Owner.requests[0].address, "bob@localhost");
    ada.AllowSubscriptionRequest("bob@localhost", 1);
    auto both = [](const Owner& owner, const std::string& address) {
        const Owner::SRoster* last = owner.LastOf(address);
        // There may be no news of the address yet, hence the null check. 8 stands for a
        // subscription both ways, and a presence of 5 is what a contact without any resource has,
        // so below 5 means online.
        return last && last->subscription == 8 && last->presence < 5;
    };
    ASSERT_TRUE(PollUntil(ada, [&] { return both(m_Owner, "bob@localhost") && both(friendOwner, "ada@localhost"); },
                          &bob))
        << m_Owner.Joined() << friendOwner.Joined();
    int subscription = 0, status = 0;
    EXPECT_EQ(ada.GetBuddyStatus("bob@localhost", subscription, status), 1);
    EXPECT_EQ(subscription, 8);
    // An address outside the roster is answered with 0, so callers must look at the result before
    // using the two numbers.
    EXPECT_EQ(ada.GetBuddyStatus("carol@localhost", subscription, status), 0);

    // Removing ends the friendship on both sides.
    ASSERT_EQ(ada.RemoveBuddy("bob@localhost", ""), 0);
    ASSERT_TRUE(PollUntil(ada, [&] {
        // The earlier add and update entries for bob stay in the list, so only the newest one can
        // show that he is gone.
        const Owner::SRoster* last = m_Owner.LastOf("bob@localhost");
        return last && last->what == "remove";
    }, &bob)) << m_Owner.Joined();
}

TEST_F(CCollabGLOOXTest, AnItemsStatusIsItsFirstResourcesPresence)
{
    // The first resource is the first by name, as the map is sorted, and not the one with the
    // highest priority. "a" (away, priority 0) wins over "b" (available, priority 5) and gives 2.
    // The maps hold pointers to these two locals.
    gloox::Resource away(0, "", gloox::Presence::Away), available(5, "", gloox::Presence::Available);
    struct SCase {
        gloox::RosterItem::ResourceMap resources;
        int status;
    } cases[] = {
        {{}, 5},
        {{{"a", &away}, {"b", &available}}, 2},
        {{{"desk", &available}, {"phone", &away}}, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CCollabGLOOX::StatusOfResources(c.resources), c.status) << c.resources.size();
    // The resource after the slash is dropped and letters become lower case, so different
    // spellings compare equal. An address without a user part gives an empty string.
    EXPECT_EQ(CCollabGLOOX::BareAddress("Bob@LocalHost/desk"), "bob@localhost");
    EXPECT_EQ(CCollabGLOOX::BareAddress("localhost"), "");
}

TEST_F(CCollabGLOOXTest, FriendsMessagesAreToldApartBySubject)
{
    Serve();
    ASSERT_TRUE(m_Server.AddAccount("bob", "b0b")) << m_Server.Error();
    ASSERT_TRUE(m_Server.AddAccount("eve", "3ve")) << m_Server.Error();
    Owner bobOwner, eveOwner;
    CCollabGLOOX ada(m_Owner), bob(bobOwner), eve(eveOwner);
    // Unlike AddBuddy(), which answers kNotConnected, sending a text while offline returns 0, so
    // this result does not prove delivery.
    EXPECT_EQ(ada.SendPlainTextToContact("bob@localhost", "hi"), 0) << "nothing is sent without a connection";
    ASSERT_EQ(ada.Connect("ada", "s3cret ✓", Where()), 0);
    ASSERT_EQ(bob.Connect("bob", "b0b", Where()), 0);
    ASSERT_EQ(eve.Connect("eve", "3ve", Where()), 0);
    ASSERT_TRUE(PollUntil(ada, [&] {
        // PollUntil() takes two clients at most, so the third gets its heartbeat from inside the
        // condition.
        eve.Heartbeat();
        return m_Owner.Logged("roster arriving") && bobOwner.Logged("roster arriving") &&
               eveOwner.Logged("roster arriving");
    }, &bob));

    EXPECT_EQ(ada.SendCandidateData(1, "bob@localhost", "a=candidate ✓"), 0);
    EXPECT_EQ(ada.SendPlainTextToContact("bob@localhost", "Shall we paint? ✓"), 0);
    // The id 0x2A arrives as 42, since the owner writes it in decimal. The flag 1 makes it a "stop
    // 1" entry.
    EXPECT_EQ(ada.StopAssetTransfer("bob@localhost", 0x2A, 1), 0);
    EXPECT_EQ(ada.SendPlainTextToContact("eve@localhost", "no"), CCollabXMPPClient::kNoSession) << "no friend";
    // Sending works on eve's side, because her owner has ada as a contact. The message is turned
    // away only at ada's end, where HasContact() answers 0.
    EXPECT_EQ(eve.SendPlainTextToContact("ada@localhost", "let me in"), 0);
    const std::vector<std::string> expected{"sdp 1 ada@localhost a=candidate ✓", "text 0 ada@localhost Shall we paint? ✓",
                                            "stop 1 ada@localhost 42"};
    // Eve keeps beating during this wait too, so her message can travel while the three from ada
    // arrive.
    ASSERT_TRUE(PollUntil(ada, [&] { eve.Heartbeat(); return bobOwner.heard.size() >= 3; }, &bob)) << bobOwner.Joined();
    EXPECT_EQ(bobOwner.heard, expected);
    for (const std::string& line : bobOwner.log)
        EXPECT_EQ(line.find("Shall we paint"), std::string::npos) << "no chat words in the log";
    EXPECT_TRUE(m_Owner.heard.empty()) << "a stranger's session is not taken up";
}

TEST_F(CCollabGLOOXTest, SubjectsAndDelayStamps)
{
    // The link number counts only for SDP subjects. A 0 or 1 in the brackets is taken as it is,
    // with or without a space before them; 7, -1 and a missing number all become 0.
    struct SSubject {
        const char* subject;
        CCollabGLOOX::ESubject kind;
        int link;
    } subjects[] = {
        {"SDP List(1)", CCollabGLOOX::kSubjectSDP, 1},   {"SDP List (1)", CCollabGLOOX::kSubjectSDP, 1},
        {"SDP List(0)", CCollabGLOOX::kSubjectSDP, 0},   {"SDP List(7)", CCollabGLOOX::kSubjectSDP, 0},
        {"SDP List(-1)", CCollabGLOOX::kSubjectSDP, 0},  {"SDP List", CCollabGLOOX::kSubjectSDP, 0},
        {"Avatar Update", CCollabGLOOX::kSubjectAvatar, 0}, {"Stop Asset Send", CCollabGLOOX::kSubjectStopSend, 0},
        {"Stop Asset Receive", CCollabGLOOX::kSubjectStopReceive, 0}, {"", CCollabGLOOX::kSubjectChat, 0},
        {"Hello", CCollabGLOOX::kSubjectChat, 0},
    };
    for (const SSubject& c : subjects) {
        EXPECT_EQ(CCollabGLOOX::KindOfSubject(c.subject), c.kind) << c.subject;
        if (c.kind == CCollabGLOOX::kSubjectSDP) {
            EXPECT_EQ(CCollabGLOOX::LinkTypeOfSubject(c.subject), c.link) << c.subject;
        }
    }
    struct SStamp {
        const char* stamp;
        int64_t time;
    } stamps[] = {
        {"2016-03-01T10:20:30Z", 1456827630},
        {"2016-03-01", 1456790400},
        {"1970-01-01T00:00:00Z", 0},
    };
    // A date alone means midnight UTC: 1456827630 - 1456790400 is 37230 seconds, which is
    // 10:20:30. The -5 equals none of the expected times, so the epoch's real 0 cannot be mistaken
    // for it.
    for (const SStamp& c : stamps)
        EXPECT_EQ(CCollabGLOOX::TimeOfStamp(c.stamp, -5), c.time) << c.stamp;
}

// A stored profile is what a friend fetches: its details and its photo, a
// photo too short to be a picture not passed on.
TEST_F(CCollabGLOOXTest, TheStoredProfileIsWhatAFriendFetches)
{
    Serve();
    ASSERT_TRUE(m_Server.AddAccount("bob", "b0b")) << m_Server.Error();
    Owner bobOwner;
    CCollabGLOOX ada(m_Owner), bob(bobOwner);
    EXPECT_EQ(ada.UpdateMyVCard("x", "y"), CCollabXMPPClient::kNotConnected);
    ASSERT_EQ(ada.Connect("ada", "s3cret ✓", Where()), 0);
    ASSERT_EQ(bob.Connect("bob", "b0b", Where()), 0);
    ASSERT_TRUE(PollUntil(ada, [&] { return m_Owner.Logged("roster arriving") && bobOwner.Logged("roster arriving"); },
                          &bob));

    // These bytes are no real image, yet they arrive as image/jpeg, so the content is not
    // examined. The three bytes of "abc" are dropped for their length.
    const std::string photo(200, '\x42');
    ASSERT_EQ(ada.UpdateMyVCard("Paints at night ✓", "abc"), 0);
    // Bob asks again, every half second, until the store has reached the
    // server (a fetch before it may fail, which reaches no handler).
    const auto fetchUntil = [&](const std::string& text) {
        // Cleared so that an answer to an earlier fetch cannot satisfy the new search.
        bobOwner.vcards.clear();
        // Set one second back, beyond the half-second interval, so the first round of polling
        // already asks.
        auto asked = std::chrono::steady_clock::now() - std::chrono::seconds(1);
        return PollUntil(ada, [&] {
            if (!bobOwner.vcards.empty() && bobOwner.vcards.back().find(text) != std::string::npos)
                return true;
            if (std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(500)) {
                asked = std::chrono::steady_clock::now();
                bob.FetchVCard("ada@localhost");
            }
            return false;
        }, &bob);
    };
    ASSERT_TRUE(fetchUntil("Paints at night")) << bobOwner.Joined();
    EXPECT_EQ(bobOwner.vcards.back(), "ada@localhost 1 Paints at night ✓ [ 0]") << "three bytes are no picture";

    ASSERT_EQ(ada.UpdateMyVCard("", photo), 0);
    ASSERT_TRUE(fetchUntil("[image/jpeg")) << bobOwner.Joined();
    // Nothing stands between the two spaces: storing empty details replaced the earlier ones
    // instead of keeping them.
    EXPECT_EQ(bobOwner.vcards.back(), "ada@localhost 1  [image/jpeg 200]");
}
