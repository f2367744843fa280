// Two real ICE links in one process on loopback: the candidate text each
// writes for the other, negotiation, and messages and files both ways,
// directly and through a TURN relay (coturn, started here on 127.0.0.1).
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "collab/CCollabCandidateText.h"
#include "collab/CCollabFlow.h"
#include "collab/CCollabICE.h"
#include "collab/CCollabICEConnection.h"
#include "collab/CCollabICETCP.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabMessage.h"
#include "LoopbackICE.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>
#include <unistd.h>

using CCollabMessage::Type;
namespace Text = CCollabCandidateText;

TEST(CollabCandidateText, WrittenTextReadsBack)
{
    Text::SDescription own;
    own.sFragment = "fragA";
    own.sPassword = "secretpasswordofenoughletters";
    own.sDefaultAddress = "127.0.0.1";
    own.nDefaultPort = 40000;
    // 2130706431 is the usual ICE priority of a host candidate: 126 * 2^24 + 65535 * 2^8 + 255.
    // With type preference 0 for a relay the first term falls away and 16777215 is left. The
    // second candidate also tries an IPv6 address and a foundation of 32 characters, the longest
    // length tested that is accepted.
    own.aCandidates = {{"1", 1, 2130706431, "127.0.0.1", 40000, "host"},
                       {"abcdefghijklmnopqrstuvwxyz012345", 1, 16777215, "::1", 5, "relay"}};
    const std::string text = Text::Write(own);
    EXPECT_NE(text.find("m=0 40000  127.0.0.1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("a=cand:1 1 UDP 2130706431 127.0.0.1 40000 typ host\n"), std::string::npos) << text;
    Text::SDescription read;
    std::string error;
    ASSERT_EQ(Text::Read(text, read, error), kErrNone) << error;
    EXPECT_EQ(read.sFragment, own.sFragment);
    EXPECT_EQ(read.sPassword, own.sPassword);
    EXPECT_EQ(read.nComponents, 1u);
    ASSERT_EQ(read.aCandidates.size(), 2u);
    EXPECT_EQ(read.aCandidates[1].sFoundation, own.aCandidates[1].sFoundation);
    EXPECT_EQ(read.aCandidates[1].sAddress, "::1");
}

TEST(CollabCandidateText, RefusedTexts)
{
    // These two lines are the credentials a text cannot do without. Cases that start from them
    // differ from a readable text in just one point, so the error can be put down to it.
    const std::string head = "u=f\np=p\n";
    const std::string host = "a=cand:1 1 UDP 1 127.0.0.1 9 typ host\n";
    std::string nine = head;
    for (int i = 0; i < 9; ++i)
        nine += host;
    // Errors are compared word for word, including their uneven capitals. Port 99999 does not fit
    // into 16 bits and spoils the whole line, and a foundation of 33 characters is one longer than
    // the one read back above.
    const struct { std::string text, error; } kCases[] = {
        {"p=p\n" + host, "Error: not enough info"},
        {"u=f\n" + host, "Error: not enough info"},
        {head, "Error: not enough info"},
        {head + "m=1 9  127.0.0.1\n" + host, "Invalid component index in c= line"},
        {head + "m=0 9  nowhere\n" + host, "Invalid IP address in m= line"},
        {head + "a=cand:1 1 UDP 1 127.0.0.1 9 typ prflx\n", "Error: invalid candidate type 'prflx'"},
        {head + "a=cand:1 1 UDP 1 127.0.0.1.5 9 typ host\n", "Error: invalid IP address '127.0.0.1.5'"},
        {head + "a=cand:1 1 UDP 1 127.0.0.1 99999 typ host\n", "error: Invalid ICE candidate line"},
        {head + "a=cand:1 1 UDP 1 127.0.0.1\n", "error: Invalid ICE candidate line"},
        {head + "a=cand:" + std::string(33, 'f') + " 1 UDP 1 127.0.0.1 9 typ host\n", "error: Invalid ICE candidate line"},
        {"u=" + std::string(80, 'u') + "\np=p\n" + host, "Error: credential too long"},
        {nine, "Error: too many candidates"},
    };
    for (const auto& c : kCases) {
        Text::SDescription read;
        std::string error;
        EXPECT_EQ(Text::Read(c.text, read, error), kErrNetworkNonFatal) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // A refused text must leave no candidates behind, even when valid lines came before the
        // bad one, as in the case with nine.
        EXPECT_TRUE(read.aCandidates.empty());
    }
}

namespace {

// What one link hands on, kept for the test.
struct Inbox {
    // Guards messages, which the links fill from other threads while the test thread searches it.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::unique_ptr<CCollabIncoming>> messages;
    CCollabICEConnection::Sink Sink()
    {
        // The function keeps a pointer to this inbox, so the inbox must neither move nor end
        // before the link that holds it.
        return [this](std::unique_ptr<CCollabIncoming> message) {
            std::lock_guard lock(mutex);
            messages.push_back(std::move(message));
            arrived.notify_all();
        };
    }
    // The first `count` messages of the type (waiting up to a minute).
    std::vector<const CCollabIncoming*> Of(uint32_t type, size_t count)
    {
        // The pointers returned stay valid while the vector grows, because each message has its
        // own allocation and none is removed. After a timeout fewer than count come back, so
        // callers check the size before indexing.
        std::unique_lock lock(mutex);
        std::vector<const CCollabIncoming*> found;
        arrived.wait_for(lock, std::chrono::seconds(60), [&] {
            // The condition runs again at each wake-up and would otherwise list earlier finds
            // twice.
            found.clear();
            for (const auto& message : messages)
                if (message->nType == type)
                    found.push_back(message.get());
            return found.size() >= count;
        });
        return found;
    }
};

// Beats both links' hearts until it ends.
class Heart {
public:
    Heart(CCollabICEConnection& a, CCollabICEConnection& b)
        : m_Thread([this, &a, &b] {
              while (m_fBeating) {
                  (void)a.Heartbeat();
                  (void)b.Heartbeat();
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~Heart()
    {
        // The flag has to fall before the join, or the loop would never end. The join in turn
        // makes sure that neither link is used once the Heart is gone.
        m_fBeating = false;
        m_Thread.join();
    }

private:
    // Declared before the thread, since members are initialised in this order and the new thread
    // reads the flag at once.
    std::atomic<bool> m_fBeating{true};
    std::thread m_Thread;
};

using loopbackice::WaitUntil;

class CollabICELinks : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The links use the library instance they were created with, so they go before it is shut
        // down.
        alice.reset();
        bob.reset();
        CCollabICE::Instance().Shutdown();
    }
    // Starts the library and two paint links, alice offering, and lets them
    // negotiate over the texts they write for each other.
    void Link(SICESettings settings, EICEConnectionType kind = eICEPaintConnection)
    {
        // Restricting the links to loopback keeps the machine's other addresses out of the
        // candidate texts, which the loop below confirms.
        settings.aLocalAddresses = {"127.0.0.1"};
        settings.sReceiveFolder = folder.Path();
        ASSERT_EQ(CCollabICE::Instance().Initialize(settings), kErrNone);
        alice = std::make_unique<CCollabICEConnection>(kind, CCollabICE::Instance(), aliceInbox.Sink());
        bob = std::make_unique<CCollabICEConnection>(kind, CCollabICE::Instance(), bobInbox.Sink());
        ASSERT_EQ(alice->CreateFor(1), kErrNone);
        ASSERT_EQ(bob->CreateFor(2), kErrNone);
        std::string offer, answer;
        ASSERT_TRUE(loopbackice::Negotiate(*alice, *bob, offer, answer)) << offer << answer;
        // Only loopback is offered.
        for (const std::string* text : {&offer, &answer}) {
            Text::SDescription read;
            std::string error;
            ASSERT_EQ(Text::Read(*text, read, error), kErrNone);
            for (const auto& candidate : read.aCandidates)
                EXPECT_EQ(candidate.sAddress, "127.0.0.1") << *text;
        }
        // Negotiation continues in the background after the texts are exchanged, so the test waits
        // for both ends.
        ASSERT_TRUE(WaitUntil([&] { return alice->ConnectionEstablished() && bob->ConnectionEstablished(); }));
    }
    // Messages both ways arrive whole and in order, heartbeats going.
    void Exchange()
    {
        // An empty message, two neighbouring sizes and one far beyond the 1501 bytes that
        // NetSendChunk() refuses to take at once. Each payload is filled with its index plus one,
        // so the third is 1479 bytes of 3 and a swap would be noticed.
        const size_t kSizes[] = {0, 1478, 1479, 30000};
        for (size_t i = 0; i < std::size(kSizes); ++i)
            for (CCollabICEConnection* link : {alice.get(), bob.get()}) {
                auto message = CCollabMessage::New(Type("lyrw"));
                const std::vector<uint8_t> payload(kSizes[i], uint8_t(i + 1));
                if (!payload.empty())
                    message->WriteBlock(payload.data(), int64_t(payload.size()));
                ASSERT_EQ(link->NetSend(message), kErrNone);
                // A successful send takes the message over and leaves the caller's pointer empty.
                EXPECT_FALSE(message);
            }
        // Started after all sends, and beating until the function returns, so it covers the
        // waiting for both inboxes.
        const Heart heart(*alice, *bob);
        for (Inbox* inbox : {&aliceInbox, &bobInbox}) {
            const auto arrived = inbox->Of(Type("lyrw"), std::size(kSizes));
            ASSERT_EQ(arrived.size(), std::size(kSizes)) << (inbox == &aliceInbox ? "alice" : "bob");
            for (size_t i = 0; i < std::size(kSizes); ++i)
                EXPECT_EQ(arrived[i]->aPayload, std::vector<uint8_t>(kSizes[i], uint8_t(i + 1))) << i;
        }
    }

    // Members are destroyed in reverse order, so the inboxes and the folder outlast the links that
    // write to them.
    ScratchFolder folder;
    Inbox aliceInbox, bobInbox;
    std::unique_ptr<CCollabICEConnection> alice, bob;
};

} // namespace

TEST_F(CollabICELinks, DirectLinkCarriesMessagesBothWays)
{
    Link({});
    EXPECT_EQ(alice->IsRelayed(), 0);
    // The offering side asks to paint once its link is up; both learn the route.
    EXPECT_EQ(aliceInbox.Of(Type("ICE+"), 1).size(), 1u);
    EXPECT_EQ(bobInbox.Of(Type("rely"), 1).size(), 1u);
    Exchange();
    const uint8_t big[1501] = {};
    EXPECT_EQ(alice->NetSendChunk(big, sizeof big, false), kErrBadParam);
    alice->Shutdown();
    EXPECT_EQ(alice->ConnectionEstablished(), 0);
    // After Shutdown() a chunk of acceptable size is dropped quietly; kErrNone here does not mean
    // that it was sent.
    EXPECT_EQ(alice->NetSendChunk(big, 100, false), kErrNone) << "nothing to send on";
}

TEST_F(CollabICELinks, FileLinkCarriesFilesBothWays)
{
    Link({}, eICEFileConnection);
    // The pattern k * 13 repeats only every 256 bytes, as 13 is odd, so a piece put in the wrong
    // place shows up unless it is off by a multiple of 256.
    std::string bytes(200000, '\0');
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = char(k * 13);
    const std::string path = folder / "picture.bin";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is sent.
    std::ofstream(path, std::ios::binary) << bytes;
    uint32_t id = 0;
    ASSERT_EQ(alice->SendFile(path, Type("ASST"), id), kErrNone);
    ASSERT_EQ(bob->SendFile(path, Type("ASST"), id), kErrNone);
    const Heart heart(*alice, *bob);
    for (Inbox* inbox : {&aliceInbox, &bobInbox}) {
        const auto arrived = inbox->Of(Type("ASST"), 1);
        ASSERT_EQ(arrived.size(), 1u);
        // The payload of a received file message is the path where the file was stored, not its
        // bytes, so the content has to be read from there.
        std::ifstream file(std::string(arrived[0]->aPayload.begin(), arrived[0]->aPayload.end()), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), bytes);
    }
}

// coturn on loopback, relay-only links: the relay path is the only one.
TEST_F(CollabICELinks, RelayOnlyLinkGoesThroughTurn)
{
    ChildProcess turn;
    uint16_t port = 0;
    ASSERT_TRUE(loopbackice::Start(turn, folder, port)) << "coturn did not start";
    Link(loopbackice::RelayOnly(port));
    // The route may become known after the link is established, so it is waited for and not read
    // just once.
    EXPECT_TRUE(WaitUntil([&] { return alice->IsRelayed() == 1 && bob->IsRelayed() == 1; }));
    Exchange();
}
