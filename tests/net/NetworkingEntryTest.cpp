#include "base/gCMemFile.h"
#include "framework/TestApp.h"
#include "net/CTCPAppSocket.h"
#include "platform/PlatformSockets.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace {

struct Received {
    CNetInfo info;
    uint32_t type;
    std::string payload;
};

// An application that answers IncomingConnection as told (the base's answer
// when told nothing) and records what the networking handed it.
class NetTestApp : public TestApp {
public:
    int IncomingConnection(CNetInfo* info) override {
        m_aIncoming.push_back(*info);
        return m_nIncomingAnswer ? *m_nIncomingAnswer : CAppBase::IncomingConnection(info);
    }
    int NetMessageReceived(CNetInfo* info, uint32_t type, gCMemFile* payload) override {
        std::string bytes(size_t(payload->Length()), '\0');
        if (!bytes.empty())
            payload->ReadBlock(bytes.data(), (long long)bytes.size());
        m_aReceived.push_back({*info, type, bytes});
        return 0;
    }
    int Conns(int (CAppBase::*list)(gCArray<CNetInfo>&) const = &CAppBase::NetGetConns) const {
        gCArray<CNetInfo> infos;
        (this->*list)(infos);
        return infos.GetSize();
    }
    // The port of the listener opened last; 0 without one.
    uint16_t ListenerPort() const {
        const int n = m_aListeners.GetSize();
        return n ? m_aListeners[n - 1]->Port() : 0;
    }

    std::optional<int> m_nIncomingAnswer;
    std::vector<CNetInfo> m_aIncoming;
    std::vector<Received> m_aReceived;
};

// Runs step until done answers true, for a bounded number of short passes.
bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
        step();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void Fill(gCMemFile& file, const std::string& text) {
    file.WriteBlock(text.data(), (long long)text.size());
}

class NetworkingEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHeadlessBackend();
        CTCPAppSocket::InstallLayer();
    }
    void TearDown() override { CAppSocket::InstallLayer({}); }
    // The tick runs the sockets even though the heartbeat is stopped.
    bool Pump(const std::function<bool()>& done) {
        return PumpUntil([this] { EXPECT_EQ(m_App.OnIdle(0), kErrHandled); }, done);
    }
    // Listens on a port that the system picks (asked for port 0), kept in
    // m_nPort: no other program can take it between choosing and listening.
    void Listen() {
        ASSERT_EQ(m_App.NetListen(0), 0);
        m_nPort = m_App.ListenerPort();
        ASSERT_NE(m_nPort, 0);
    }
    NetTestApp m_App;
    uint16_t m_nPort = 0;
};

TEST_F(NetworkingEntryTest, LoopbackMessagesBothWaysThenClose) {
    m_App.m_nIncomingAnswer = 0;
    ASSERT_NO_FATAL_FAILURE(Listen());
    int client = 0;
    ASSERT_EQ(m_App.NetConnect(client, Text("127.0.0.1:" + std::to_string(m_nPort))), 0);
    gCMemFile hello;
    Fill(hello, "hello");
    ASSERT_EQ(m_App.NetMessageSend(uint32_t(client), 0x1234, &hello), 0);

    ASSERT_TRUE(Pump([&] { return !m_App.m_aReceived.empty(); }));
    ASSERT_EQ(m_App.m_aIncoming.size(), 1u);
    EXPECT_EQ(m_App.m_aIncoming[0].m_nPeer, platform::kLoopbackAddress);
    const uint32_t server = m_App.m_aIncoming[0].m_nConnID;
    EXPECT_NE(server, uint32_t(client));
    EXPECT_EQ(m_App.m_aReceived[0].info.m_nConnID, server);
    EXPECT_EQ(m_App.m_aReceived[0].type, 0x1234u);
    EXPECT_EQ(m_App.m_aReceived[0].payload, "hello");
    EXPECT_EQ(m_App.Conns(&CAppBase::NetGetInwardConns), 1);
    EXPECT_EQ(m_App.Conns(&CAppBase::NetGetOutwardConns), 1);

    // An empty message back to the client.
    ASSERT_EQ(m_App.NetMessageSend(server, 7, nullptr), 0);
    ASSERT_TRUE(Pump([&] { return m_App.m_aReceived.size() == 2; }));
    EXPECT_EQ(m_App.m_aReceived[1].info.m_nConnID, uint32_t(client));
    EXPECT_EQ(m_App.m_aReceived[1].type, 7u);
    EXPECT_EQ(m_App.m_aReceived[1].payload, "");

    // Closing one end closes the other.
    ASSERT_EQ(m_App.NetDisconnect(client), 0);
    EXPECT_TRUE(Pump([&] { return m_App.Conns() == 0; }));
    EXPECT_EQ(m_App.NetListenStop(m_nPort), 0);
    EXPECT_EQ(m_App.NetListenStop(m_nPort), kErrGeneric);
}

TEST_F(NetworkingEntryTest, ListenerRefusesWhatTheCheckRefuses) {
    for (std::optional<int> answer : {std::optional<int>(), std::optional<int>(1)}) {
        SCOPED_TRACE(answer ? "refused by the application" : "the base's answer");
        m_App.m_nIncomingAnswer = answer;
        m_App.m_aIncoming.clear();
        ASSERT_NO_FATAL_FAILURE(Listen());
        int client = 0;
        ASSERT_EQ(m_App.NetConnect(client, platform::kLoopbackAddress, m_nPort), 0);
        gCMemFile hello;
        Fill(hello, "let me in");
        ASSERT_EQ(m_App.NetMessageSend(uint32_t(client), 1, &hello), 0);
        EXPECT_TRUE(Pump([&] { return !m_App.m_aIncoming.empty() && m_App.Conns() == 0; }));
        EXPECT_EQ(m_App.m_aIncoming.size(), 1u);
        EXPECT_TRUE(m_App.m_aReceived.empty());
    }
}

// A raw peer that the application's listener accepts.
TEST_F(NetworkingEntryTest, OversizedIncomingLengthClosesTheConnection) {
    m_App.m_nIncomingAnswer = 0;
    ASSERT_NO_FATAL_FAILURE(Listen());
    int peer = -1;
    ASSERT_EQ(platform::SocketCreate(peer), 0);
    ASSERT_EQ(platform::SocketConnect(peer, platform::kLoopbackAddress, m_nPort), 0);
    const unsigned char header[8] = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    bool sent = false;
    int peerClosed = 0;
    auto step = [&] {
        m_App.OnIdle(0);
        size_t n = 0;
        if (!sent)
            sent = platform::SocketSend(peer, header, sizeof header, n) == 0 && n == sizeof header;
        char byte = 0;
        platform::SocketReceive(peer, &byte, 1, n, peerClosed);
    };
    EXPECT_TRUE(PumpUntil(step, [&] { return peerClosed != 0; }));
    EXPECT_EQ(m_App.m_aIncoming.size(), 1u);
    EXPECT_EQ(m_App.Conns(), 0);
    EXPECT_TRUE(m_App.m_aReceived.empty());
    platform::SocketClose(peer);
}

// The socket itself reports why it closed; the limit is inclusive.
TEST_F(NetworkingEntryTest, AnnouncedLengthIsCheckedBeforeAllocating) {
    struct Case {
        uint32_t length;
        int result, closing;
    };
    const Case cases[] = {{CTCPAppSocket::kMaxMessageBytes + 1, 12, 1},
                          {0xFFFFFFFFu, 12, 1},
                          {CTCPAppSocket::kMaxMessageBytes, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        int listener = -1, server = -1;
        uint32_t address = 0, peerAddress = 0;
        uint16_t port = 0;
        platform::SocketCreate(listener);
        platform::SocketBind(listener, platform::kLoopbackAddress, 0);
        platform::SocketListen(listener);
        platform::SocketLocalAddress(listener, address, port);
        CTCPAppSocket socket;
        ASSERT_EQ(socket.InitialiseNewSession(platform::kLoopbackAddress, port, 0), 0);
        ASSERT_TRUE(PumpUntil([&] { platform::SocketAccept(listener, server, peerAddress); },
                              [&] { return server >= 0; }));
        unsigned char header[8] = {9, 0, 0, 0};
        for (int i = 0; i < 4; ++i)
            header[4 + i] = (unsigned char)(c.length >> (8 * i));
        size_t n = 0;
        ASSERT_EQ(platform::SocketSend(server, header, sizeof header, n), 0);
        ASSERT_EQ(n, sizeof header);
        int result = 0;
        // Until the header is in: the socket either fails or starts waiting for the payload.
        PumpUntil([&] { result = socket.Heartbeat(m_App); },
                  [&] { return result != 0 || socket.IsClosing() || ++n > 200; });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(socket.IsClosing(), c.closing);
        EXPECT_TRUE(m_App.m_aReceived.empty());
        platform::SocketClose(server);
        platform::SocketClose(listener);
    }
}

TEST_F(NetworkingEntryTest, BadRequestsGiveErrorCodes) {
    int id = 0, second = 0;
    const char* badHosts[] = {"127.0.0.1", "127.0.0.1:0", "127.0.0.1:99999", "127.0.0.1:8x", ":80"};
    for (const char* host : badHosts) {
        EXPECT_EQ(m_App.NetConnect(id, Text(host)), kErrBadParam) << host;
    }
    EXPECT_EQ(m_App.NetMulticastConnect(id, second, platform::kLoopbackAddress, m_nPort), kErrNotImplemented);
    EXPECT_EQ(m_App.NetDisconnect(123456), kErrGeneric);
    EXPECT_EQ(m_App.NetListenStop(m_nPort), kErrGeneric);
    EXPECT_EQ(m_App.NetMessageSend(123456, 1, nullptr), kErrBadParam);

    // Too large to send: refused before anything is queued.
    ASSERT_NO_FATAL_FAILURE(Listen());
    ASSERT_EQ(m_App.NetConnect(id, platform::kLoopbackAddress, m_nPort), 0);
    gCMemFile big;
    ASSERT_EQ(big.SetLength(CTCPAppSocket::kMaxMessageBytes + 1ull), 0);
    EXPECT_EQ(m_App.NetMessageSend(uint32_t(id), 1, &big), kErrOutOfRange);

    // The sockets of failed attempts go with the next tick; the good one stays.
    EXPECT_EQ(m_App.Conns(), 7);
    m_App.OnIdle(0);
    EXPECT_EQ(m_App.Conns(), 1);
}

TEST_F(NetworkingEntryTest, FactoriesAreListed) {
    const int before = CAppBase::m_aObjectFactoryList.GetSize();
    auto create = []() -> gCResourceObject* { return nullptr; };
    ASSERT_EQ(CAppBase::RegisterFactory("brush", create), 0);
    ASSERT_EQ(CAppBase::m_aObjectFactoryList.GetSize(), before + 1);
    EXPECT_EQ(CAppBase::m_aObjectFactoryList[before].m_sTypeName.Utf8(), "brush");
    EXPECT_EQ(CAppBase::m_aObjectFactoryList[before].m_pCreate, +create);
}

} // namespace
