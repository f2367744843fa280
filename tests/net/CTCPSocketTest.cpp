// The socket's address helpers, its events and its name resolution, against
// listeners on this machine only.
#include "base/ErrorCodes.h"
#include "net/CTCPSocket.h"
#include "net/NetPump.h"
#include "support/HttpsService.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

// Exercises the TCP socket class, from its static address helpers up to live connections on the
// loopback interface. Addresses are numbers with the first field in the highest byte, which is how
// Address builds the expected values. RecordingSocket turns callbacks into words in events, and
// the live tests step Process through PumpUntil until the wanted words have arrived, then compare
// the sequence. The last test puts the class on both ends: a listener hands over accepted sockets,
// which then receive and close like any other.
constexpr uint32_t Address(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return a << 24 | b << 16 | c << 8 | d;
}

// A socket that records its callbacks; a connect callback may refuse a few times.
class RecordingSocket : public CTCPSocket {
public:
    // A nonzero answer refuses the connection for now, and the socket asks again in a later pass,
    // so one refusal gives two "connect" events before "bind".
    int ConnectCallBackProc(uint32_t code, int32_t connected) override
    {
        events.push_back("connect");
        // The comma expression uses up one refusal and yields 1; once refusals is 0 the callback
        // accepts.
        return refusals > 0 ? (--refusals, 1) : 0;
    }
    // push_back returns nothing, so the comma supplies the 0 that the callback must return.
    int BindCallBackProc(uint32_t) override { return events.push_back("bind"), 0; }
    int ReadCallBackProc(uint32_t) override { return events.push_back("read"), 0; }
    int CloseCallBackProc(uint32_t code) override
    {
        // Kept so that a failed connection attempt, which also ends in "close", can be told by its
        // code.
        closeCode = code;
        return events.push_back("close"), 0;
    }
    int ConnectResolveFailed(uint32_t) override { return events.push_back("unresolved"), 0; }
    std::vector<std::string> events;
    int refusals = 0;
    uint32_t closeCode = 0;
};

// A listener on 127.0.0.1 at a free port.
struct Listener {
    Listener() { EXPECT_GE(fd, 0); }
    ~Listener() { close(fd); }
    // Must stay declared before fd: members are initialised in this order, and fd's initialiser
    // writes the chosen port here. The other way round, the 0 would overwrite it.
    uint16_t port = 0;
    int fd = ListenOnLoopback(port);
};

} // namespace

TEST(CTCPSocketTest, DottedTextAndNumbersConvertWithoutRangeChecks)
{
    // Fields are summed without a range check, so 256 carries into its neighbour: 0x01020300 +
    // 0x100 = 0x01020400, which is 1.2.4.0. A missing last field counts as 0.
    struct Case {
        const char16_t* text;
        uint32_t address;
    } cases[] = {
        {u"192.168.1.2", Address(192, 168, 1, 2)},
        {u"", 0},
        {u"1.2.3.256", Address(1, 2, 4, 0)},
        {u"10.0.0", Address(10, 0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTCPSocket::ConvertIPAddress(S(c.text)), c.address) << S(c.text).Utf8();
    EXPECT_EQ(CTCPSocket::ConvertIPAddress(Address(192, 168, 1, 2)), S(u"192.168.1.2"));
    EXPECT_EQ(CTCPSocket::ConvertIPAddress(0u), S(u"0.0.0.0"));
}

TEST(CTCPSocketTest, HostAndPortTextsSplitAtTheFirstColon)
{
    // The port is cut to 16 bits, so 70000 becomes 70000 - 65536 = 4464. Text without a colon
    // gives port 0.
    struct Case {
        const char16_t* text;
        const char16_t* host;
        uint16_t port;
    } cases[] = {
        {u"server.example:8080", u"server.example", 8080},
        {u"server.example", u"server.example", 0},
        {u"10.0.0.1:70000", u"10.0.0.1", 4464},
    };
    for (const Case& c : cases) {
        gCString host;
        // Starts at 1 so that the case without a port proves that 0 is written, not merely left in
        // place.
        uint16_t port = 1;
        CTCPSocket::SplitIPPort(S(c.text), host, port);
        EXPECT_EQ(host, S(c.host));
        EXPECT_EQ(port, c.port);
    }
    uint32_t address = 0;
    uint16_t port = 0;
    // This overload converts the host part to a number as well, so it suits dotted addresses.
    CTCPSocket::SplitIPPort(S(u"10.0.0.5:80"), address, port);
    EXPECT_EQ(address, Address(10, 0, 0, 5));
    EXPECT_EQ(port, 80);
}

TEST(CTCPSocketTest, SegmentsAndTheLocalAndLegalRanges)
{
    const uint32_t a = Address(192, 168, 1, 2);
    // Segments count from 1 at the highest byte; 0 gives the same one as 4.
    EXPECT_EQ(CTCPSocket::GetSegmentFromIPAddress(a, 1), 192u);
    EXPECT_EQ(CTCPSocket::GetSegmentFromIPAddress(a, 4), 2u);
    EXPECT_EQ(CTCPSocket::GetSegmentFromIPAddress(a, 0), 2u);
    struct Case {
        uint32_t address, local;
        int32_t isLocal, isLegal;
    } cases[] = {
        {Address(127, 0, 0, 1), Address(8, 8, 8, 8), 1, 0},
        {Address(10, 1, 1, 1), Address(10, 9, 9, 9), 1, 1},
        {Address(10, 1, 1, 1), Address(192, 168, 0, 2), 0, 0},
        {Address(172, 32, 0, 1), Address(172, 32, 0, 2), 0, 1},
        {Address(1, 2, 3, 4), Address(10, 0, 0, 2), 0, 0},
        {Address(8, 8, 8, 8), Address(10, 0, 0, 2), 0, 1},
        {Address(192, 168, 1, 9), Address(10, 0, 0, 2), 0, 0},
        {Address(172, 15, 0, 1), Address(10, 0, 0, 2), 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CTCPSocket::IsIPLocal(c.address, c.local), c.isLocal) << CTCPSocket::ConvertIPAddress(c.address).Utf8();
        EXPECT_EQ(CTCPSocket::IsIPLegal(c.address, c.local), c.isLegal) << CTCPSocket::ConvertIPAddress(c.address).Utf8();
    }
}

TEST(CTCPSocketTest, OnlyFourDottedIntegerFieldsAreANumericAddress)
{
    // A fifth field does no harm, while a missing, empty or non-numeric one among the first four
    // makes the text a name to be resolved.
    for (const char16_t* numeric : {u"10.0.0.7", u"10.0.0.7.9"})
        EXPECT_TRUE(CTCPSocket::IsNumericAddress(S(numeric))) << S(numeric).Utf8();
    for (const char16_t* name : {u"localhost", u"10.0.0", u"10..0.7", u"10.0.0.", u"a.b.c.d"})
        EXPECT_FALSE(CTCPSocket::IsNumericAddress(S(name))) << S(name).Utf8();
}

TEST(CTCPSocketTest, AChunkIsHandedOutAgainUntilTheNextAndAnEmptyOneCloses)
{
    RecordingSocket socket;
    const std::string chunk(25, 'x');
    // Puts bytes into the socket as if they had arrived, so no connection is needed; the read
    // callback runs within the call.
    socket.ReceiveChunk(chunk.data(), chunk.size());
    EXPECT_EQ(socket.events, (std::vector<std::string>{"read"}));
    char block[10];
    for (int pass = 0; pass < 2; ++pass) {
        // Goes in as the room in block and comes back as the bytes copied, so it is set anew for
        // each pass.
        uint32_t count = 10;
        EXPECT_EQ(socket.ReadData(count, block), kErrNone);
        EXPECT_EQ(count, 10u);
    }
    // An empty chunk stands for the peer's end of the stream: it leads to "close", not to a second
    // "read".
    socket.ReceiveChunk(nullptr, 0);
    EXPECT_EQ(socket.Process(), kErrNone);
    EXPECT_EQ(socket.events, (std::vector<std::string>{"read", "close"}));

    RecordingSocket empty;
    uint32_t count = 10;
    // Reading before a chunk has arrived fails and also sets count to 0, so no old count is left
    // standing.
    EXPECT_EQ(empty.ReadData(count, block), kErrNetworkFatal);
    EXPECT_EQ(count, 0u);
}

TEST(CTCPSocketTest, AConnectionIsReportedOnceMadeAndARefusedCallbackComesAgain)
{
    // Declared before the socket and so destroyed after it, which keeps the port open as long as
    // the socket lives.
    Listener listener;
    RecordingSocket socket;
    socket.refusals = 1;
    // Success here means that the attempt has begun; the outcome comes through callbacks during
    // Process.
    ASSERT_EQ(socket.ConnectToSocket(S(u"127.0.0.1"), listener.port), kErrNone);
    EXPECT_EQ(socket.State(), CTCPSocket::eSocketConnecting) << "a dotted address connects at once";
    ASSERT_TRUE(PumpUntil([&] { socket.Process(); }, [&] { return socket.events.size() >= 3; }));
    EXPECT_EQ(socket.events, (std::vector<std::string>{"connect", "connect", "bind"}));
    EXPECT_EQ(socket.GetPeerIPAddressString(), Text("127.0.0.1:" + std::to_string(listener.port)));
}

TEST(CTCPSocketTest, AConnectionThatFailsIsReportedAsAFailure)
{
    // Nothing listens on this port, so the system refuses the connection.
    const uint16_t closedPort = FreeLoopbackPort();
    RecordingSocket socket;
    ASSERT_EQ(socket.ConnectToSocket(S(u"127.0.0.1"), closedPort), kErrNone);
    ASSERT_TRUE(PumpUntil([&] { socket.Process(); }, [&] { return !socket.events.empty(); }));
    EXPECT_EQ(socket.events, (std::vector<std::string>{"close"}));
    EXPECT_EQ(socket.closeCode, uint32_t(kErrNetworkNonFatal));
    EXPECT_EQ(socket.Connected(), 0);
}

TEST(CTCPSocketTest, ANameIsResolvedOffTheMainThreadAndACancelledAnswerIsDropped)
{
    Listener listener;
    RecordingSocket socket;
    ASSERT_EQ(socket.ConnectToSocket(S(u"localhost"), listener.port), kErrNone);
    ASSERT_TRUE(PumpUntil([&] { socket.Process(); }, [&] { return socket.events.size() >= 2; }));
    EXPECT_EQ(socket.events, (std::vector<std::string>{"connect", "bind"}));

    // A name that resolves to nothing (asked of no outside name server here).
    RecordingSocket unresolved;
    // Hands the socket an answer directly, with address 0 for "not found". The call itself still
    // succeeds; the failure shows in the callback and the state.
    EXPECT_EQ(unresolved.ConnResolveDone(S(u"nowhere"), 0, 0), kErrNone);
    EXPECT_EQ(unresolved.events, (std::vector<std::string>{"unresolved"}));
    EXPECT_EQ(unresolved.State(), CTCPSocket::eSocketFailed);

    {
        // Leaves scope while its name request may still be under way.
        RecordingSocket gone;
        ASSERT_EQ(gone.ConnectToSocket(S(u"localhost"), listener.port), kErrNone);
    }
    ASSERT_TRUE(PumpUntil([] { CTCPSocket::Resolver().Deliver(); }, [] { return CTCPSocket::Resolver().Pending() == 0; }))
        << "the request of a socket that is gone ends without calling it";
}

namespace {

// A listener that keeps the sockets it accepts.
class KeepingListener : public CTCPSocket {
public:
    // Decides the class of accepted sockets, which is what makes the cast to RecordingSocket
    // further down valid.
    std::unique_ptr<CTCPSocket> NewInstance() override { return std::make_unique<RecordingSocket>(); }
    int AcceptCallBackProc(std::unique_ptr<CTCPSocket> socket) override
    {
        // The listener takes ownership; a socket not stored here would be destroyed when the
        // callback returns.
        accepted.push_back(std::move(socket));
        return 0;
    }
    std::vector<std::unique_ptr<CTCPSocket>> accepted;
};

} // namespace

TEST(CTCPSocketTest, AListenerHandsOverAcceptedConnectionsThatReceiveAndClose)
{
    KeepingListener listener;
    // Port 0 lets the system pick a free port, which Port() then tells the client.
    ASSERT_EQ(listener.ListenOnLoopback(0), kErrNone);
    EXPECT_EQ(listener.State(), CTCPSocket::eSocketListening);
    RecordingSocket client;
    ASSERT_EQ(client.ConnectToSocket(S(u"127.0.0.1"), listener.Port()), kErrNone);
    // Both ends need their passes: the listener to accept, the client to notice that it is
    // connected.
    ASSERT_TRUE(PumpUntil([&] { listener.Process(); client.Process(); },
                          [&] { return !listener.accepted.empty() && client.Connected(); }));
    // A borrowed pointer, valid while listener.accepted holds the socket.
    auto* accepted = static_cast<RecordingSocket*>(listener.accepted.front().get());
    EXPECT_EQ(accepted->State(), CTCPSocket::eSocketConnected);
    EXPECT_EQ(accepted->PeerIP(), 0x7F000001u);
    ASSERT_EQ(client.SendData(5, "hello"), kErrNone);
    ASSERT_TRUE(PumpUntil([&] { client.Process(); accepted->Process(); },
                          [&] { return !accepted->events.empty(); }));
    char block[16];
    uint32_t count = sizeof block;
    ASSERT_EQ(accepted->ReadData(count, block), kErrNone);
    // The bytes carry no terminating zero, so the count, 16 going in and 5 coming back, bounds the
    // text.
    EXPECT_EQ(std::string(block, count), "hello");
    client.CloseConnection();
    // back() needs a non-empty list, which the "read" awaited above guarantees.
    ASSERT_TRUE(PumpUntil([&] { accepted->Process(); }, [&] { return accepted->events.back() == "close"; }));
}
