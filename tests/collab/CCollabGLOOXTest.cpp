// The XMPP log-in against a real server: prosody on loopback with accounts
// and a certificate authority of the test's own.
#include "collab/CCollabGLOOX.h"
#include "collab/CollabFixture.h"
#include "support/XmppService.h"
#include <chrono>

namespace {

// Records what the client reports.
class Owner : public CCollabXMPPOwner {
public:
    void XMPPConnected(int flag) override { connected.push_back(flag); }
    void XMPPLoginFailure(int status) override { statuses.push_back(status); }
    void XMPPLog(const std::string& text) override { log.push_back(text); }
    bool Logged(const std::string& text) const
    {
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
        ASSERT_TRUE(m_Server.Start(certificateName)) << m_Server.Error();
        ASSERT_TRUE(m_Server.AddAccount("ada", "s3cret ✓")) << m_Server.Error();
    }
    SXMPPServer Where() const
    {
        return SXMPPServer{XmppService::kDomain, XmppService::kDomain, m_Server.Port(), m_Server.CAFile()};
    }
    // Polls as the heartbeat does until the condition holds (at most 30 s).
    bool PollUntil(CCollabGLOOX& client, const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < limit)
            client.Heartbeat();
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

    m_Owner.statuses.clear();
    ASSERT_EQ(client.Connect("ada", "s3cret ✓", Where()), 0);
    EXPECT_EQ(m_Owner.statuses, std::vector<int>{1}) << "the first client reports the user's disconnect";
    EXPECT_TRUE(m_Owner.Logged("disconnected: 17"));
    ASSERT_TRUE(PollUntil(client, [&] { return m_Owner.connected.size() == 3; }));
    EXPECT_EQ(m_Owner.connected.back(), 1);
}

TEST_F(CCollabGLOOXTest, AWrongPasswordReportsTheLogInFailedWithItsReason)
{
    Serve();
    CCollabGLOOX client(m_Owner);
    ASSERT_EQ(client.Connect("ada", "wrong", Where()), 0);
    ASSERT_TRUE(PollUntil(client, [&] { return !m_Owner.statuses.empty(); }));
    EXPECT_EQ(m_Owner.statuses.front(), 3) << m_Owner.Joined();
    EXPECT_TRUE(m_Owner.Logged("Authentication failed. Username/password wrong or account does not exist. Reason:  "));
    EXPECT_EQ(client.Connected(), 0);
    EXPECT_TRUE(std::find(m_Owner.connected.begin(), m_Owner.connected.end(), 1) == m_Owner.connected.end());
}

TEST_F(CCollabGLOOXTest, ACertificateForAnotherNameOrAnUnknownAuthorityIsRefused)
{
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
    SXMPPServer where{XmppService::kDomain, XmppService::kDomain, second.Port(), m_Server.CAFile()};
    ASSERT_EQ(stranger.Connect("ada", "s3cret ✓", where), 0);
    ASSERT_TRUE(PollUntil(stranger, [&] { return !owner.statuses.empty(); }));
    EXPECT_EQ(owner.statuses.front(), 4) << "an authority the client was not given";
    EXPECT_TRUE(owner.connected.empty() || owner.connected.back() == 0);
}

TEST_F(CCollabGLOOXTest, ErrorsReportTheirStatusAndErrorsBeyondTheTableNothing)
{
    CCollabGLOOX client(m_Owner);
    struct Case {
        int error, status;
    } cases[] = {{0, 0}, {1, 4}, {8, 4}, {9, 1}, {10, 4}, {13, 4}, {16, 3}, {17, 1}, {18, 1}, {19, -1}, {200, -1}};
    for (const Case& c : cases) {
        m_Owner.statuses.clear();
        m_Owner.log.clear();
        client.ReportConnectionError(gloox::ConnectionError(c.error));
        EXPECT_EQ(m_Owner.statuses, c.status < 0 ? std::vector<int>{} : std::vector<int>{c.status}) << c.error;
        EXPECT_EQ(m_Owner.log.size(), c.error > 0 && c.status >= 0 ? 1u : 0u) << c.error;
    }
    EXPECT_EQ(CCollabGLOOX::AccountAddress("ada", "example.org"), "ada@example.org");
    EXPECT_EQ(CCollabGLOOX::AccountAddress("ada@other.org", "example.org"), "ada@other.org");
}
