// The version check's transfers, against servers on this machine only.
#include "net/CPVUTransferManager.h"
#include "platform/PlatformFileOps.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// A TCP listener on 127.0.0.1 at a free port; it accepts nobody unless asked.
class Listener {
public:
    Listener() {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(m_fd, 4) != 0 ||
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ADD_FAILURE() << "no listener";
        m_nPort = ntohs(address.sin_port);
    }
    ~Listener() {
        if (m_Server.joinable())
            m_Server.join();
        Close();
    }
    void Close() {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }
    // Answers one connection in plain text, as a server without TLS would.
    void AnswerInPlainText() {
        m_Server = std::thread([fd = m_fd] {
            const int peer = accept(fd, nullptr, nullptr);
            if (peer < 0)
                return;
            char buffer[512];
            (void)!read(peer, buffer, sizeof buffer);
            const std::string reply = "HTTP/1.0 200 OK\r\n\r\nnewer";
            (void)!write(peer, reply.data(), reply.size());
            close(peer);
        });
    }
    std::string Request() const { return "https://127.0.0.1:" + std::to_string(m_nPort) + "|/check?lang=EN"; }

private:
    int m_fd = -1;
    uint16_t m_nPort = 0;
    std::thread m_Server;
};

// Runs the manager's heartbeat until its transfer ends (or a minute passes).
void WaitForEnd(CPVUTransferManager& transfers) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (transfers.State() == CTransferManagerBase::kBusy && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        transfers.Heartbeat();
    }
    ASSERT_EQ(transfers.State(), CTransferManagerBase::kIdle);
}

std::vector<std::vector<std::string>> g_spawned;
int RecordSpawn(const std::vector<std::string>& argv) {
    g_spawned.push_back(argv);
    return 0;
}

} // namespace

TEST(CPVUTransferManagerTest, TheServerAndTheQueryAreTrimmedAndJoined) {
    std::string url, server;
    EXPECT_EQ(CPVUTransferManager::VersionCheckAddress(S(u" https://u.example \t| /check?lang=EN\r\n"), url, server),
              kErrNone);
    EXPECT_EQ(url, "https://u.example/check?lang=EN");
    EXPECT_EQ(server, "https://u.example");
    EXPECT_EQ(CPVUTransferManager::VersionCheckAddress(S(u"https://u.example/check?lang=EN"), url, server),
              kErrBadParam);
}

TEST(CPVUTransferManagerTest, PlainHttpIsNeverSpoken) {
    CPVUTransferManager transfers;
    EXPECT_EQ(transfers.StartVersionCheck(S(u"http://127.0.0.1:1|/check")), kErrBadParam);
    EXPECT_EQ(transfers.State(), CTransferManagerBase::kIdle);
}

TEST(CPVUTransferManagerTest, WithoutAServerTheCheckEndsWithANetworkError) {
    Listener closed;
    const std::string request = closed.Request();
    closed.Close();
    CPVUTransferManager transfers;
    gCString text;
    text.CopyStringUtf8(request);
    ASSERT_EQ(transfers.StartVersionCheck(text), kErrNone);
    EXPECT_EQ(transfers.State(), CTransferManagerBase::kBusy);
    WaitForEnd(transfers);
    EXPECT_EQ(transfers.LastResult(), kErrNetworkNonFatal);
    EXPECT_TRUE(transfers.LastReply().empty());
}

TEST(CPVUTransferManagerTest, AServerWithoutAValidCertificateIsNotBelieved) {
    Listener plain;
    plain.AnswerInPlainText();
    CPVUTransferManager transfers;
    gCString text;
    text.CopyStringUtf8(plain.Request());
    ASSERT_EQ(transfers.StartVersionCheck(text), kErrNone);
    WaitForEnd(transfers);
    EXPECT_EQ(transfers.LastResult(), kErrNetworkFatal);
    EXPECT_TRUE(transfers.LastReply().empty());
}

TEST(CPVUTransferManagerTest, ASecondCheckWhileBusyIsRefusedAndAnAbortEndsTheFirst) {
    Listener silent; // takes the connection but never answers
    CPVUTransferManager transfers;
    gCString text;
    text.CopyStringUtf8(silent.Request());
    ASSERT_EQ(transfers.StartVersionCheck(text), kErrNone);
    transfers.Heartbeat();
    EXPECT_EQ(transfers.State(), CTransferManagerBase::kBusy) << "the heartbeat never waits for the network";
    EXPECT_EQ(transfers.StartVersionCheck(text), kErrBusy);
    EXPECT_EQ(transfers.AbortTransfers(), kErrNone);
    WaitForEnd(transfers);
    EXPECT_EQ(transfers.LastResult(), kErrCancelled);
}

TEST(CPVUTransferManagerTest, TheDownloadOpensTheServersPageAndRunsNothing) {
    g_spawned.clear();
    const platform::SpawnHook previous = platform::SetSpawnHook(RecordSpawn);
    CPVUTransferManager transfers;
    EXPECT_EQ(transfers.DoInstallerDownload(), kErrNone);
    EXPECT_TRUE(g_spawned.empty()) << "before a check there is no server to point at";
    Listener closed;
    const std::string request = closed.Request();
    closed.Close();
    gCString text;
    text.CopyStringUtf8(request);
    ASSERT_EQ(transfers.StartVersionCheck(text), kErrNone);
    WaitForEnd(transfers);
    EXPECT_EQ(transfers.DoInstallerDownload(), kErrNone);
    ASSERT_EQ(g_spawned.size(), 1u);
    EXPECT_EQ(g_spawned[0], (std::vector<std::string>{"xdg-open", request.substr(0, request.find('|'))}));
    platform::SetSpawnHook(previous);
}
