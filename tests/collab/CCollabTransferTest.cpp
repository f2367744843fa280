// The reliable transfer of a peer link, headless: the datagram codec, the
// acknowledgement and flow arithmetic, and whole messages and files moved
// over a link in memory that loses, repeats, reorders and damages datagrams.
#include "LossyLink.h"
#include "base/gCMemFile.h"
#include "collab/CCollabDatagram.h"
#include "collab/CCollabFlow.h"
#include "collab/CCollabMessage.h"
#include "platform/PlatformBackend.h"
#include "support/ScratchFolder.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace CCollabDatagram;
using CCollabMessage::Type;

TEST(CollabDatagram, ChecksumTypeBytesAndChunkCounts)
{
    const char* check = "123456789";
    std::vector<uint8_t> datagram = {0, 0};
    datagram.insert(datagram.end(), check, check + 9);
    Seal(datagram.data(), datagram.size());
    EXPECT_EQ(datagram[0] | datagram[1] << 8, 0x31C3);

    const std::unique_ptr<gCMemFile> pant = CCollabMessage::New(Type("pant"));
    EXPECT_EQ(std::vector<uint8_t>(pant->Data(), pant->Data() + 4), (std::vector<uint8_t>{0x74, 0x6E, 0x61, 0x70}));
    EXPECT_TRUE(CCollabMessage::ResetsLayerQueue(Type("pant")));
    EXPECT_TRUE(CCollabMessage::ResetsLayerQueue(Type("Acmd")));
    EXPECT_FALSE(CCollabMessage::ResetsLayerQueue(Type("lyrw")));
    EXPECT_FALSE(CCollabMessage::ResetsLayerQueue(Type("ping")));

    // A message's T is its length; a file's is its size plus the type's 4.
    const struct { uint64_t length; uint64_t chunks; } kCounts[] = {
        {1478, 1}, {1479, 2}, {1474 + 4, 1}, {1475 + 4, 2}, {4, 1}, {1486 * 3 - 8, 3}, {1486 * 3 - 7, 4},
    };
    for (const auto& c : kCounts)
        EXPECT_EQ(ChunkCount(c.length), c.chunks) << c.length;
}

TEST(CollabDatagram, ParseRefusesWhatIsShortLongOrDamaged)
{
    std::vector<uint8_t> data(14 + 5, 0x5A);
    WriteU32(data.data() + 2, 7);
    WriteU32(data.data() + 6, 3);
    WriteU32(data.data() + 10, 0);
    Seal(data.data(), data.size());
    SDatagram parsed;
    ASSERT_TRUE(Parse(data.data(), data.size(), parsed));
    EXPECT_EQ(parsed.nNumber, 7u);
    EXPECT_EQ(parsed.nSecond, 3u);
    EXPECT_EQ(parsed.nBody, 5u);
    EXPECT_FALSE(parsed.IsAck());

    std::vector<uint8_t> damaged = data;
    damaged[16] ^= 1;
    std::vector<uint8_t> tooLong(1501, 0);
    Seal(tooLong.data(), tooLong.size());
    std::vector<uint8_t> tooShort(9, 0);
    std::vector<uint8_t> dataWithoutIndex(12, 0);
    WriteU32(dataWithoutIndex.data() + 6, 3);
    Seal(dataWithoutIndex.data(), dataWithoutIndex.size());
    for (const auto* bad : {&damaged, &tooLong, &tooShort, &dataWithoutIndex})
        EXPECT_FALSE(Parse(bad->data(), bad->size(), parsed)) << bad->size();

    // A bare acknowledgement of 10 bytes is one.
    const auto bare = Acks(9, kAckPackets, {});
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].size(), 10u);
    ASSERT_TRUE(Parse(bare[0].data(), bare[0].size(), parsed));
    EXPECT_TRUE(parsed.IsAck());
    EXPECT_TRUE(AckEntries(parsed).empty());
}

TEST(CollabAckLedger, CumulativeNumberEntriesAndSplitting)
{
    CCollabFlow::CAckLedger ledger;
    for (uint32_t n : {1u, 2u, 4u, 5u})
        EXPECT_TRUE(ledger.Accrue(n));
    EXPECT_FALSE(ledger.Accrue(2)) << "a copy";
    auto acks = ledger.Take();
    ASSERT_EQ(acks.size(), 1u);
    SDatagram parsed;
    ASSERT_TRUE(Parse(acks[0].data(), acks[0].size(), parsed));
    EXPECT_EQ(parsed.nNumber, 2u);
    EXPECT_EQ(AckEntries(parsed), (std::vector<uint32_t>{4, 5}));
    EXPECT_FALSE(ledger.Pending());

    ledger.Accrue(3);
    acks = ledger.Take();
    ASSERT_TRUE(Parse(acks[0].data(), acks[0].size(), parsed));
    EXPECT_EQ(parsed.nNumber, 5u);
    EXPECT_TRUE(AckEntries(parsed).empty());

    // 372 packets above a gap go out as 371 and 1, each with the cumulative number.
    for (uint32_t n = 7; n < 7 + 372; ++n)
        ledger.Accrue(n);
    ledger.Complete(44);
    acks = ledger.Take();
    ASSERT_EQ(acks.size(), 3u);
    EXPECT_EQ(acks[0].size(), 10u + 4 * 371);
    EXPECT_EQ(acks[1].size(), 10u + 4);
    ASSERT_TRUE(Parse(acks[2].data(), acks[2].size(), parsed));
    EXPECT_EQ(parsed.nSecond, kAckComplete);
    EXPECT_EQ(parsed.nNumber, 5u);
    EXPECT_EQ(AckEntries(parsed), (std::vector<uint32_t>{44}));
}

TEST(CollabFlow, TimeoutWindowAndFlowDelayTables)
{
    using namespace CCollabFlow;
    EXPECT_EQ(AdjustPacketTimeout(1000000, 50000), 1000000u - (1000000 - 500000) / 32);
    uint32_t timeout = 1000000;
    for (int i = 0; i < 500; ++i)
        timeout = AdjustPacketTimeout(timeout, 50000);
    EXPECT_EQ(timeout / 1000, 500u) << "it settles at ten round trips";
    EXPECT_EQ(AdjustPacketTimeout(351000, 10000), kMinTimeout);
    EXPECT_EQ(AdjustPacketTimeout(400000, 1000000), 1700000u);
    EXPECT_EQ(AdjustPacketTimeout(4000000, 3000000), kMaxTimeout);

    const struct { uint32_t before, after; } kLoss[] = {{1000, 1125}, {10, 12}, {0, 10}, {14000, 15000}};
    for (const auto& c : kLoss)
        EXPECT_EQ(FlowDelayAfterLoss(c.before), c.after) << c.before;

    bool newPeriod = false;
    EXPECT_EQ(NextWindow(100, 3, 0, 5, false, 1000, newPeriod), 100u);
    EXPECT_TRUE(newPeriod);
    EXPECT_EQ(NextWindow(400, 3, 0, 5, false, 1000, newPeriod), 300u);
    EXPECT_EQ(NextWindow(400, 0, 50, 20, true, 1000, newPeriod), 400u);
    EXPECT_FALSE(newPeriod) << "a period shorter than 21 ms goes on";
    // 10,000 datagrams a second at 100 ms round trip: a target of 1,000.
    EXPECT_EQ(NextWindow(100, 0, 1000, 100, true, 100000, newPeriod), (1000u + 700) / 8);
    EXPECT_TRUE(newPeriod);

    CFlowDelay::Set(1000);
    CFlowDelay::Adjust(-1);
    CFlowDelay::Adjust(-1);
    EXPECT_EQ(CFlowDelay::Get(), 1125u) << "a second loss within the delay raises nothing";
    CFlowDelay::Adjust(400);
    EXPECT_EQ(CFlowDelay::Get(), 200u);
    CFlowDelay::Set(kStartFlowDelay);
}

namespace {

// A message of the type whose payload is `length` bytes counting from the seed.
std::unique_ptr<gCMemFile> Numbered(uint32_t type, size_t length, uint8_t seed)
{
    auto message = CCollabMessage::New(type);
    std::vector<uint8_t> payload(length);
    for (size_t i = 0; i < length; ++i)
        payload[i] = uint8_t(seed + i * 31);
    if (length)
        message->WriteBlock(payload.data(), int64_t(length));
    return message;
}

std::vector<uint8_t> Payload(const gCMemFile& message)
{
    return {message.Data() + 4, message.Data() + message.GetSize()};
}

} // namespace

struct LossCase {
    const char* name;
    LossyOdds odds;
};

// A receiving side fed datagrams by hand on a clock of the test's: what a
// partly received message may lose to the link's silence.
class CollabTransferSilence : public ::testing::Test, public CCollabLinkPort {
protected:
    void SetUp() override
    {
        platform::PlatformBackend::Get().UseClock(&m_Clock);
        m_Clock.Advance(100000000);
        m_cSender.Init(1, "");
        m_cReceiver.Init(2, "");
    }
    void TearDown() override { platform::PlatformBackend::Get().UseClock(nullptr); }
    int NetSendChunk(const uint8_t*, size_t, bool) override { return kErrNone; }
    void Deliver(std::unique_ptr<CCollabIncoming> message) override { m_aArrived.push_back(std::move(message)); }
    void GaveUp() override {}
    // The sender's next chunk, numbered and sealed, into the receiver.
    void PassNextChunk()
    {
        uint8_t datagram[kMaxLength];
        size_t length = 0;
        bool reset = false;
        ASSERT_EQ(m_cSender.BufferDataCallback(datagram + 6, sizeof datagram - 6, length, reset), kErrNone);
        WriteU32(datagram + 2, ++m_nNumber);
        Seal(datagram, length + 6);
        ASSERT_EQ(m_cReceiver.RXData(datagram, length + 6), kErrNone);
    }

    platform::ManualClock m_Clock;
    CCollabICETCP m_cSender{eICEPaintConnection, *this}, m_cReceiver{eICEPaintConnection, *this};
    std::vector<std::unique_ptr<CCollabIncoming>> m_aArrived;
    uint32_t m_nNumber = 0;
};

// A heartbeat whose clock reading is older than the last datagram (another
// thread noted it meanwhile) sees no silence; a minute of real silence drops
// the partial message, and its remaining chunk alone then makes nothing.
TEST_F(CollabTransferSilence, OnlyAMinuteWithoutDataDropsAPartialMessage)
{
    const struct { int64_t step; bool arrives; } kCases[] = {
        {-1, true},
        {int64_t(CCollabICETCP::kInTimeout), true},
        {int64_t(CCollabICETCP::kInTimeout) + 1, false},
    };
    for (const auto& c : kCases) {
        m_aArrived.clear();
        auto message = Numbered(Type("pant"), 2000, uint8_t(c.step));
        const std::vector<uint8_t> sent = Payload(*message);
        ASSERT_EQ(m_cSender.NetSend(message), kErrNone);
        PassNextChunk();
        m_Clock.Advance(c.step);
        ASSERT_EQ(m_cReceiver.Heartbeat(), kErrNone);
        PassNextChunk();
        ASSERT_EQ(m_aArrived.size(), c.arrives ? 1u : 0u) << c.step;
        if (c.arrives)
            EXPECT_EQ(m_aArrived[0]->aPayload, sent);
        m_Clock.Advance(1000);
        ASSERT_EQ(m_cSender.Heartbeat(), kErrNone);
    }
}

class CollabTransferUnderLoss : public ::testing::TestWithParam<LossCase> {};

// Every message arrives once, whole and in order, each way at once, over
// several seeds; sizes straddle the chunk boundaries.
TEST_P(CollabTransferUnderLoss, MessagesArriveOnceWholeInOrder)
{
    const size_t kSizes[] = {0, 1, 1474, 1475, 1486 + 1474, 1486 + 1475, 20000, 7, 90000, 3};
    const uint32_t kTypes[] = {Type("pant"), Type("lyrw"), Type("Acmd"), Type("ping")};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        LossyPair pair(eICEPaintConnection, GetParam().odds, seed);
        std::vector<std::vector<uint8_t>> sent;
        for (size_t i = 0; i < 3 * std::size(kSizes); ++i) {
            auto message = Numbered(kTypes[i % 4], kSizes[i % std::size(kSizes)], uint8_t(i));
            sent.push_back(Payload(*message));
            auto copy = Numbered(kTypes[i % 4], kSizes[i % std::size(kSizes)], uint8_t(i));
            ASSERT_EQ(pair.a.m_cTransfer.NetSend(message), kErrNone);
            ASSERT_EQ(pair.b.m_cTransfer.NetSend(copy), kErrNone);
        }
        for (LossySide* side : {&pair.a, &pair.b}) {
            ASSERT_TRUE(side->WaitFor(sent.size()))
                << GetParam().name << " seed " << seed << ": " << side->Arrived().size() << " arrived, a sends "
                << pair.a.m_cTransfer.OutQueueLength() << " (" << pair.a.m_cTransfer.SendThread().InFlight()
                << " in flight, running " << pair.a.m_cTransfer.SendThread().Running() << "), b sends "
                << pair.b.m_cTransfer.OutQueueLength() << " (" << pair.b.m_cTransfer.SendThread().InFlight()
                << " in flight, running " << pair.b.m_cTransfer.SendThread().Running() << ")";
            const auto arrived = side->Arrived();
            ASSERT_EQ(arrived.size(), sent.size());
            for (size_t i = 0; i < sent.size(); ++i) {
                EXPECT_EQ(arrived[i]->nType, kTypes[i % 4]) << i;
                EXPECT_EQ(arrived[i]->aPayload, sent[i]) << GetParam().name << " seed " << seed << " message " << i;
                EXPECT_EQ(arrived[i]->nContact, side == &pair.a ? 1 : 2);
            }
        }
        // Nothing arrives twice, however long the links go on.
        EXPECT_FALSE(pair.a.WaitFor(sent.size() + 1, std::chrono::seconds(1)));
        EXPECT_FALSE(pair.a.m_fGaveUp || pair.b.m_fGaveUp);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, CollabTransferUnderLoss,
                         ::testing::Values(LossCase{"clean", {}}, LossCase{"lossy", {0.15, 0, 0, 0}},
                                           LossCase{"repeating", {0, 0.2, 0, 0}},
                                           LossCase{"reordering", {0, 0, 0.25, 0}},
                                           LossCase{"damaging", {0, 0, 0, 0.1}},
                                           LossCase{"everything", {0.08, 0.08, 0.1, 0.05}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Files cross the file link both ways into names this side makes; a peer's
// "transfers stopped" removes what it had only partly sent.
TEST(CollabTransfer, FilesCrossTheFileLinkWhole)
{
    ScratchFolder folder;
    (void)mkdir((folder / "a").c_str(), 0700);
    (void)mkdir((folder / "b").c_str(), 0700);
    LossyPair pair(eICEFileConnection, {0.05, 0.05, 0.05, 0.02}, 11, folder / "a", folder / "b");
    const size_t kSizes[] = {0, 1474, 1475, 250000};
    std::vector<std::string> contents;
    for (size_t i = 0; i < std::size(kSizes); ++i) {
        std::string bytes(kSizes[i], '\0');
        for (size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = char(k * 7 + i);
        const std::string path = folder / ("send" + std::to_string(i));
        std::ofstream(path, std::ios::binary) << bytes;
        contents.push_back(bytes);
        uint32_t id = 0;
        ASSERT_EQ(pair.a.m_cTransfer.SendFile(path, Type("ASST"), id), kErrNone);
        ASSERT_EQ(pair.b.m_cTransfer.SendFile(path, Type("ASST"), id), kErrNone);
        EXPECT_NE(id, 0u);
    }
    for (LossySide* side : {&pair.a, &pair.b}) {
        ASSERT_TRUE(side->WaitFor(contents.size()));
        const auto arrived = side->Arrived();
        for (size_t i = 0; i < contents.size(); ++i) {
            EXPECT_EQ(arrived[i]->nType, Type("ASST"));
            const std::string path(arrived[i]->aPayload.begin(), arrived[i]->aPayload.end());
            EXPECT_EQ(path.rfind(side == &pair.a ? folder / "a/" : folder / "b/", 0), 0u) << path;
            std::ifstream file(path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), contents[i]) << i;
        }
    }
    uint32_t id = 0;
    EXPECT_EQ(pair.a.m_cTransfer.SendFile(folder / "missing", Type("ASST"), id), kErrFileOpen);
}
