/*
 * Drives the application's networking calls and the framed TCP socket against real sockets on this
 * machine. A test application records the connections and messages handed to it, and the tests
 * repeat its idle tick, or one socket's heartbeat, until a condition holds or the passes run out.
 * Where the application plays both ends, one tick moves client and server together; other tests
 * put raw bytes on a socket pair or a platform socket to choose what the peer writes. The fixture
 * installs the socket layer before each test and replaces it with an empty one afterwards, so
 * connections are made only in between.
 */
#include "base/gCMemFile.h"
#include "framework/TestApp.h"
#include "net/CTCPAppSocket.h"
#include "platform/PlatformSockets.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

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
        // Zero accepts the connection and anything else refuses it. An unset answer goes to the
        // base, so a test that wants messages delivered must set the answer to 0 before the first
        // tick.
        return m_nIncomingAnswer ? *m_nIncomingAnswer : CAppBase::IncomingConnection(info);
    }
    int NetMessageReceived(CNetInfo* info, uint32_t type, gCMemFile* payload) override {
        // The payload is copied out here, so the records stay readable after the call returns. An
        // empty message gives an empty string and skips the read.
        std::string bytes(size_t(payload->Length()), '\0');
        if (!bytes.empty())
            payload->ReadBlock(bytes.data(), (long long)bytes.size());
        m_aReceived.push_back({*info, type, bytes});
        return 0;
    }
    // The pointer to member picks which of the base's lists is counted. A loopback connection
    // counts twice in the default list, since this application holds both its ends; listeners are
    // not counted.
    int Conns(int (CAppBase::*list)(gCArray<CNetInfo>&) const = &CAppBase::NetGetConns) const {
        gCArray<CNetInfo> infos;
        (this->*list)(infos);
        return infos.GetSize();
    }
    // The port of the listener opened last; 0 without one.
    uint16_t ListenerPort() const {
        // The newest listener is the last in the list, which matters when a test listens again
        // while its earlier listener is still open.
        const int n = m_aListeners.GetSize();
        return n ? m_aListeners[n - 1]->Port() : 0;
    }

    std::optional<int> m_nIncomingAnswer;
    std::vector<CNetInfo> m_aIncoming;
    std::vector<Received> m_aReceived;
};

// Runs step until done answers true, for a bounded number of short passes.
bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done) {
    // The step runs before the check, so even a condition that already holds gets one pass. With a
    // pause of 1 ms after each failed pass, a condition that never comes true costs at least two
    // seconds before the answer is false.
    for (int i = 0; i < 2000; ++i) {
        step();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The bytes of one framed message as a peer writes it.
std::string Frame(uint32_t type, const std::string& payload, uint32_t length) {
    // Five fields of four bytes make a header of 20 bytes, lowest byte first: type 0x01020304 goes
    // out as 04 03 02 01. The length is a separate argument, so a test can announce more than it
    // sends.
    std::string bytes;
    for (uint32_t field : {CTCPAppSocket::kMarkerType, type, CTCPAppSocket::kMarkerLength, length,
                           CTCPAppSocket::kMarkerPayload})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(char(field >> (8 * i)));
    return bytes + payload;
}
std::string Frame(uint32_t type, const std::string& payload) {
    return Frame(type, payload, uint32_t(payload.size()));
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
    // The layer is set through a static call and would outlast this fixture. The application is a
    // member, so it is destroyed only after this has run.
    void TearDown() override { CAppSocket::InstallLayer({}); }
    // The tick runs the sockets even though the heartbeat is stopped.
    bool Pump(const std::function<bool()>& done) {
        // Each pass also checks the tick's own answer, so a tick that reports anything but handled
        // fails the test even if the condition is met later.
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
    // A failed assertion inside Listen only returns from Listen; this wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(Listen());
    int client = 0;
    ASSERT_EQ(m_App.NetConnect(client, Text("127.0.0.1:" + std::to_string(m_nPort))), 0);
    gCMemFile hello;
    Fill(hello, "hello");
    // No tick has run yet, so the send has to be accepted before the listener has taken the
    // connection; the message arrives during the pump below.
    ASSERT_EQ(m_App.NetMessageSend(uint32_t(client), 0x1234, &hello), 0);

    ASSERT_TRUE(Pump([&] { return !m_App.m_aReceived.empty(); }));
    ASSERT_EQ(m_App.m_aIncoming.size(), 1u);
    EXPECT_EQ(m_App.m_aIncoming[0].m_nPeer, platform::kLoopbackAddress);
    const uint32_t server = m_App.m_aIncoming[0].m_nConnID;
    // Both ends live in one application and need different ids, because an id alone says which end
    // sends or disconnects.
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
    // The first stop removed the listener, so a second one for the same port finds nothing to
    // stop.
    EXPECT_EQ(m_App.NetListenStop(m_nPort), kErrGeneric);
}

TEST_F(NetworkingEntryTest, ListenerRefusesWhatTheCheckRefuses) {
    for (std::optional<int> answer : {std::optional<int>(), std::optional<int>(1)}) {
        SCOPED_TRACE(answer ? "refused by the application" : "the base's answer");
        m_App.m_nIncomingAnswer = answer;
        // Without this the first round's record would satisfy the wait below at once and spoil the
        // count of one.
        m_App.m_aIncoming.clear();
        ASSERT_NO_FATAL_FAILURE(Listen());
        int client = 0;
        ASSERT_EQ(m_App.NetConnect(client, platform::kLoopbackAddress, m_nPort), 0);
        gCMemFile hello;
        Fill(hello, "let me in");
        ASSERT_EQ(m_App.NetMessageSend(uint32_t(client), 1, &hello), 0);
        // Both conditions are needed: the first shows that the application was asked, the second
        // that the refusal has also reached the client's end.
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
    // Only the 20 header bytes are ever sent. The connection must therefore close on the announced
    // length alone, not after waiting for a payload.
    const std::string header = Frame(1, "", 0xFFFFFFFFu);
    bool sent = false;
    int peerClosed = 0;
    // The application and the raw peer take turns in one thread. The send is tried again each pass
    // until the whole header has gone in one call, and the one-byte receive is there to notice the
    // close.
    auto step = [&] {
        m_App.OnIdle(0);
        size_t n = 0;
        if (!sent)
            sent = platform::SocketSend(peer, header.data(), header.size(), n) == 0 && n == header.size();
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
    // One byte over the limit and the largest 32-bit value both fail with 12 and start closing;
    // the limit itself leaves the socket open and waiting.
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
        const std::string header = Frame(9, "", c.length);
        // This count is used twice. It holds the 20 bytes sent, then goes on as the pass counter
        // below, so the accepted length, which never ends the wait by itself, stops after 181
        // passes.
        size_t n = 0;
        ASSERT_EQ(platform::SocketSend(server, header.data(), header.size(), n), 0);
        ASSERT_EQ(n, header.size());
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
    // In turn: a port above 65535, a port with a letter in it, a port without a host, and nothing
    // at all.
    const char* badHosts[] = {"127.0.0.1:99999", "127.0.0.1:8x", ":80", ""};
    for (const char* host : badHosts) {
        EXPECT_EQ(m_App.NetConnect(id, Text(host)), kErrBadParam) << host;
    }
    EXPECT_EQ(m_App.NetMulticastConnect(id, second, platform::kLoopbackAddress, m_nPort), kErrNotImplemented);
    EXPECT_EQ(m_App.NetDisconnect(123456), kErrGeneric);
    // Listen has not run yet, so the port is still 0 and no listener exists.
    EXPECT_EQ(m_App.NetListenStop(m_nPort), kErrGeneric);
    EXPECT_EQ(m_App.NetMessageSend(123456, 1, nullptr), kErrBadParam);

    // Too large to send: refused before anything is queued.
    ASSERT_NO_FATAL_FAILURE(Listen());
    ASSERT_EQ(m_App.NetConnect(id, platform::kLoopbackAddress, m_nPort), 0);
    gCMemFile big;
    // Setting the length is enough, as the refusal goes by size and not by content. The 64-bit
    // constant keeps the sum from wrapping.
    ASSERT_EQ(big.SetLength(CTCPAppSocket::kMaxMessageBytes + 1ull), 0);
    EXPECT_EQ(m_App.NetMessageSend(uint32_t(id), 1, &big), kErrOutOfRange);

    // The sockets of failed attempts go with the next tick; the good one stays.
    EXPECT_EQ(m_App.Conns(), 6);
    m_App.OnIdle(0);
    EXPECT_EQ(m_App.Conns(), 1);
}

// An address without a port (or with port 0) reaches the default port.
TEST_F(NetworkingEntryTest, AddressWithoutPortUsesTheDefaultPort) {
    m_App.m_nIncomingAnswer = 0;
    // This port is fixed, unlike the one Listen gets from the system, so the test depends on its
    // being free.
    ASSERT_EQ(m_App.NetListen(CTCPAppSocket::kDefaultPort), 0) << "port 52990 is taken on this machine";
    for (const char* host : {"127.0.0.1", "127.0.0.1:0"}) {
        int client = 0;
        ASSERT_EQ(m_App.NetConnect(client, Text(host)), 0) << host;
    }
    EXPECT_TRUE(Pump([&] { return m_App.m_aIncoming.size() == 2; }));
    EXPECT_EQ(m_App.NetListenStop(CTCPAppSocket::kDefaultPort), 0);
}

// The frame as it leaves: the three markers around the type and the length.
TEST_F(NetworkingEntryTest, SentFramesCarryTheMarkers) {
    int fds[2];
    // A connected pair needs no listener and no port. Being non-blocking, neither end can hang the
    // test; fds[0] goes to the socket and the test itself closes only fds[1].
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0);
    {
        CTCPAppSocket socket(fds[0], platform::kLoopbackAddress);
        gCMemFile payload;
        Fill(payload, "abc");
        ASSERT_EQ(socket.SendMessage(0x01020304, &payload), 0);
        ASSERT_EQ(socket.SendMessage(5, nullptr), 0);
        // A single heartbeat has to write both queued messages, since the socket is gone before
        // the read below.
        ASSERT_EQ(socket.Heartbeat(m_App), 0);
    }
    // The two frames take 23 and 20 bytes, so 64 hold them with room to show any extra bytes. A
    // failed read counts as zero bytes and fails the comparison.
    char bytes[64];
    const ssize_t n = read(fds[1], bytes, sizeof bytes);
    EXPECT_EQ(std::string(bytes, size_t(std::max<ssize_t>(n, 0))), Frame(0x01020304, "abc") + Frame(5, ""));
    close(fds[1]);
}

// Every way a peer's writes may cut three messages (one empty, one large)
// delivers them whole and in order; the markers are not checked.
TEST_F(NetworkingEntryTest, FramesSplitAtEveryByteAreDeliveredWhole) {
    std::string large(150000, '\0');
    // The pattern repeats only every 256 bytes, so a piece that is lost or out of place shows up
    // in the comparison.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = char(i * 7);
    std::string odd = Frame(3, "xyz");
    odd[0] = 'Q';
    const std::string small = Frame(1, "hello") + Frame(2, "") + odd;
    for (const std::string& stream : {small, small + Frame(4, large)}) {
        // The small stream is 68 bytes and is cut at every position, 0 and 68 included, which
        // makes 69 runs. The large one is 150088 bytes, so it is cut only every 9973 bytes, in 16
        // runs.
        const size_t step = stream.size() > small.size() ? 9973 : 1;
        for (size_t cut = 0; cut <= stream.size(); cut += step) {
            SCOPED_TRACE(cut);
            m_App.m_aReceived.clear();
            int fds[2];
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0);
            CTCPAppSocket socket(fds[0], platform::kLoopbackAddress);
            size_t written = 0;
            // Sends what the pair will take and returns when it is full; the next pass goes on
            // from there after a heartbeat has made room. The flag turns a write to a closed end
            // into an error instead of a signal that would end the program.
            const auto write = [&](size_t end) {
                while (written < end) {
                    const ssize_t n = send(fds[1], stream.data() + written, end - written, MSG_NOSIGNAL);
                    if (n <= 0)
                        return;
                    written += size_t(n);
                }
            };
            const size_t messages = stream.size() > small.size() ? 4 : 3;
            // The bytes up to the cut go first, followed by a heartbeat, so the socket meets the
            // partial frame before the rest is written. Only the second round waits for the
            // messages.
            for (size_t end : {cut, stream.size()}) {
                ASSERT_TRUE(PumpUntil(
                    [&] {
                        write(end);
                        EXPECT_EQ(socket.Heartbeat(m_App), 0);
                    },
                    [&] { return written == end && (end < stream.size() || m_App.m_aReceived.size() == messages); }));
            }
            ASSERT_EQ(m_App.m_aReceived.size(), messages);
            EXPECT_EQ(m_App.m_aReceived[0].payload, "hello");
            EXPECT_EQ(m_App.m_aReceived[1].type, 2u);
            EXPECT_EQ(m_App.m_aReceived[1].payload, "");
            EXPECT_EQ(m_App.m_aReceived[2].type, 3u);
            EXPECT_EQ(m_App.m_aReceived[2].payload, "xyz");
            if (messages == 4) {
                // Compared as a plain truth value, so a failure does not print 150000 bytes.
                EXPECT_TRUE(m_App.m_aReceived[3].payload == large);
            }
            close(fds[1]);
        }
    }
}

// A peer that ends in the middle of a message: no delivery, the socket closes.
TEST_F(NetworkingEntryTest, CloseInTheMiddleOfAMessageDeliversNothing) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0);
    CTCPAppSocket socket(fds[0], platform::kLoopbackAddress);
    // The header announces 100 bytes and only 10 follow. They stay readable after the close, so
    // the socket meets the end of the stream with 90 still missing.
    const std::string partial = Frame(8, std::string(10, 'a'), 100);
    ASSERT_EQ(write(fds[1], partial.data(), partial.size()), ssize_t(partial.size()));
    close(fds[1]);
    EXPECT_TRUE(PumpUntil([&] { socket.Heartbeat(m_App); }, [&] { return socket.IsClosing() != 0; }));
    EXPECT_TRUE(m_App.m_aReceived.empty());
}

TEST_F(NetworkingEntryTest, FactoriesAreListed) {
    // The list is static and may already hold entries, so the test counts from its present size.
    const int before = CAppBase::m_aObjectFactoryList.GetSize();
    auto create = []() -> gCResourceObject* { return nullptr; };
    ASSERT_EQ(CAppBase::RegisterFactory("brush", create), 0);
    ASSERT_EQ(CAppBase::m_aObjectFactoryList.GetSize(), before + 1);
    EXPECT_EQ(CAppBase::m_aObjectFactoryList[before].m_sTypeName.Utf8(), "brush");
    // The plus sign turns the lambda into a plain function pointer, which can be compared with the
    // stored one.
    EXPECT_EQ(CAppBase::m_aObjectFactoryList[before].m_pCreate, +create);
}

} // namespace
