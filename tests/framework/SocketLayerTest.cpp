/*
 * Checks that the application's network calls reach sockets supplied by an installable layer,
 * which consists of a start-up function and a socket factory. The recording sockets write each
 * request to a global log, which the tests compare as a whole. The layer is static state, so the
 * fixture installs it on demand and takes it out after each test.
 */
#include "TestApp.h"
#include "base/ErrorCodes.h"
#include "framework/CAppSocket.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Global because the factory lambda captures nothing, and because the log has to outlive the
// sockets to show their deletion.
std::vector<std::string> g_Calls;

// A socket that records what the application object asks of it.
class RecordingSocket : public CAppSocket {
public:
    ~RecordingSocket() override { g_Calls.push_back("deleted"); }
    int InitialiseNewSession(const gCString& host) override { return Note("session " + host.Utf8()); }
    int InitialiseNewSession(uint32_t, uint16_t port, int mode) override {
        return Note("session " + std::to_string(port) + " mode " + std::to_string(mode));
    }
    int Listen(uint16_t port, int fAll) override {
        m_nPort = port;
        return Note("listen " + std::to_string(port) + " all " + std::to_string(fAll));
    }
    void StopListening() override {
        m_nPort = 0;
        Note("stop");
    }
    uint16_t Port() const override { return m_nPort; }
    int SendMessage(uint32_t type, gCMemFile*) override { return Note("send " + std::to_string(type)); }
    int Heartbeat(CAppBase&) override { return Note("beat " + std::to_string(ID())); }

private:
    // Answers 0, so each recorded request counts as a success.
    int Note(const std::string& call) {
        g_Calls.push_back(call);
        return 0;
    }
    uint16_t m_nPort = 0;
};

int g_nInitialised = 0;

class SocketLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHeadlessBackend();
        g_Calls.clear();
        g_nInitialised = 0;
    }
    // An empty layer removes the installed one; otherwise it would still serve the test that
    // expects none.
    void TearDown() override { CAppSocket::InstallLayer({}); }
    static void InstallRecordingLayer() {
        CAppSocket::SLayer layer;
        layer.m_pInitialiseNetworking = [] {
            ++g_nInitialised;
            return 0;
        };
        layer.m_pNewSocket = []() -> CAppSocket* { return new RecordingSocket; };
        CAppSocket::InstallLayer(layer);
    }
    TestApp m_App;
};

// Listing connections succeeds with an empty list, while the calls that need a socket fail.
TEST_F(SocketLayerTest, WithoutALayerTheEntryPointsAnswer10) {
    int id = 0;
    EXPECT_EQ(m_App.NetListen(4000), kErrNotImplemented);
    EXPECT_EQ(m_App.NetConnect(id, 0x7F000001, 4000), kErrNotImplemented);
    EXPECT_EQ(m_App.NetMessageSend(1, 2, nullptr), kErrNotImplemented);
    gCArray<CNetInfo> infos;
    EXPECT_EQ(m_App.NetGetConns(infos), kErrNone);
    EXPECT_EQ(infos.GetSize(), 0);
}

TEST_F(SocketLayerTest, TheApplicationDrivesTheLayersSockets) {
    InstallRecordingLayer();
    // Read before any socket exists. The listener takes no number from the counter, so the
    // connection opened after it still gets this value.
    const uint32_t first = CAppSocket::m_snGenUniqueID;
    int id = 0;
    ASSERT_EQ(m_App.NetListen(4000), kErrNone);
    ASSERT_EQ(m_App.NetConnect(id, 0x7F000001, 4001), kErrNone);
    EXPECT_EQ(uint32_t(id), first) << "ids come from the shared counter";
    EXPECT_EQ(m_App.NetMessageSend(uint32_t(id), 7, nullptr), kErrNone);
    EXPECT_EQ(m_App.NetListenStop(4000), kErrNone);
    m_App.OnIdle(0);
    // Two sockets were made, but networking is started once. In the log, the tick beats both
    // sockets, and one is deleted after its beat.
    EXPECT_EQ(g_nInitialised, 1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"listen 4000 all 0", "session 4001 mode 0", "send 7", "stop",
                                                 "beat " + std::to_string(first), "beat 0", "deleted"}));
}

} // namespace
