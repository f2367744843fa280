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
#include <cstring>
#include <filesystem>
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

// A message of the type whose payload is its id and then `extra` bytes
// counting from the id.
std::unique_ptr<gCMemFile> Tagged(uint32_t type, uint32_t id, size_t extra)
{
    auto message = CCollabMessage::New(type);
    std::vector<uint8_t> payload(4 + extra);
    WriteU32(payload.data(), id);
    for (size_t i = 0; i < extra; ++i)
        payload[4 + i] = uint8_t(id + i * 31);
    message->WriteBlock(payload.data(), int64_t(payload.size()));
    return message;
}

std::vector<uint8_t> Payload(const gCMemFile& message)
{
    return {message.Data() + 4, message.Data() + message.GetSize()};
}

// The ids of what arrived, in the order it arrived.
std::vector<uint32_t> ArrivedIDs(const LossySide& side)
{
    std::vector<uint32_t> ids;
    for (const auto& message : side.m_aArrived)
        ids.push_back(message->aPayload.size() >= 4 ? ReadU32(message->aPayload.data()) : UINT32_MAX);
    return ids;
}

// A message of the type whose payload is `length` bytes counting from the seed.
std::unique_ptr<gCMemFile> Numbered(uint32_t type, size_t length, uint8_t seed)
{
    auto message = CCollabMessage::New(type);
    std::vector<uint8_t> payload(length);
    for (size_t i = 0; i < length; ++i)
        payload[i] = uint8_t(seed + i * 31);
    if (length)
        message->WriteBlock(payload.data(), int64_t(payload.size()));
    return message;
}

} // namespace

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

struct LossCase {
    const char* name;
    LossyOdds odds;
};

class CollabTransferUnderLoss : public ::testing::TestWithParam<LossCase> {};

// Every message arrives exactly once, whole and in order, each way at
// once, over several seeds, and nothing more arrives however long the link
// goes on repeating and reordering; sizes straddle the chunk boundaries.
TEST_P(CollabTransferUnderLoss, MessagesArriveOnceWholeInOrder)
{
    const size_t kExtras[] = {0, 1470, 1471, 1486 + 1470, 1486 + 1471, 20000, 7, 90000, 3};
    const uint32_t kTypes[] = {Type("pant"), Type("lyrw"), Type("Acmd"), Type("ping")};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        LossyPair pair(eICEPaintConnection, GetParam().odds, seed);
        std::vector<std::vector<uint8_t>> sent;
        std::vector<uint32_t> ids;
        for (uint32_t id = 0; id < 3 * std::size(kExtras); ++id) {
            auto message = Tagged(kTypes[id % 4], id, kExtras[id % std::size(kExtras)]);
            sent.push_back(Payload(*message));
            ids.push_back(id);
            auto copy = Tagged(kTypes[id % 4], id, kExtras[id % std::size(kExtras)]);
            ASSERT_EQ(pair.a.m_cTransfer.NetSend(message), kErrNone);
            ASSERT_EQ(pair.b.m_cTransfer.NetSend(copy), kErrNone);
        }
        const std::string run = std::string(GetParam().name) + " seed " + std::to_string(seed);
        EXPECT_TRUE(pair.RunUntil([&] { return pair.a.m_aArrived.size() >= sent.size() && pair.b.m_aArrived.size() >= sent.size(); }))
            << run << ": a got " << pair.a.m_aArrived.size() << ", b got " << pair.b.m_aArrived.size();
        pair.RunFor(30000000);
        for (LossySide* side : {&pair.a, &pair.b}) {
            EXPECT_EQ(ArrivedIDs(*side), ids) << run;
            for (size_t i = 0; i < std::min(sent.size(), side->m_aArrived.size()); ++i) {
                EXPECT_EQ(side->m_aArrived[i]->nType, kTypes[i % 4]) << run << " message " << i;
                EXPECT_EQ(side->m_aArrived[i]->aPayload, sent[i]) << run << " message " << i;
                EXPECT_EQ(side->m_aArrived[i]->nContact, side == &pair.a ? 1 : 2);
            }
            EXPECT_EQ(side->m_cTransfer.OutQueueLength(), 0u) << run << ": a transfer never finished";
            EXPECT_FALSE(side->m_fGaveUp) << run;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Links, CollabTransferUnderLoss,
                         ::testing::Values(LossCase{"clean", {}}, LossCase{"lossy", {0.15, 0, 0, 0}},
                                           LossCase{"repeating", {0, 0.2, 0, 0}},
                                           LossCase{"reordering", {0, 0, 0.25, 0}},
                                           LossCase{"repeatingAndReordering", {0, 0.3, 0.3, 0}},
                                           LossCase{"damaging", {0, 0, 0, 0.1}},
                                           LossCase{"everything", {0.08, 0.08, 0.1, 0.05}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A transfers-complete acknowledgement also acknowledges, by its cumulative
// number, packets of other transfers. Here it is all that acknowledges the
// first chunk of a two-chunk message (the packets acknowledgement that
// covered it is lost, and so is the message's own completion): the message
// still counts as sent and leaves the queue.
TEST(CollabTransfer, ChunksClearedByAnotherTransfersCompletionStillCount)
{
    LossyPair pair(eICEPaintConnection, {}, 1);
    pair.fnFate = [](int from, const SDatagram& datagram) {
        if (from == 0)
            return datagram.nNumber == 3 ? EFate::kLate : EFate::kDeliver;
        const bool packetsUpToTwo = datagram.nSecond == kAckPackets && datagram.nNumber == 2;
        const bool secondComplete = datagram.nSecond == kAckComplete && datagram.nNumber == 3;
        return packetsUpToTwo || secondComplete ? EFate::kLose : EFate::kDeliver;
    };
    auto small = Tagged(Type("lyrw"), 0, 10), large = Tagged(Type("lyrw"), 1, 2000);
    ASSERT_EQ(pair.a.m_cTransfer.NetSend(small), kErrNone);
    ASSERT_EQ(pair.a.m_cTransfer.NetSend(large), kErrNone);
    ASSERT_TRUE(pair.RunUntil([&] { return pair.b.m_aArrived.size() == 2; }, 5000000));
    EXPECT_TRUE(pair.RunUntil([&] { return pair.a.m_cTransfer.OutQueueLength() == 0; }, 60000000))
        << "the two-chunk message waits forever";
    EXPECT_EQ(ArrivedIDs(pair.b), (std::vector<uint32_t>{0, 1}));
}

// Files cross the file link both ways, exactly once each, into names this
// side makes; a missing file is refused.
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
    ASSERT_TRUE(pair.RunUntil([&] { return pair.a.m_aArrived.size() >= contents.size() && pair.b.m_aArrived.size() >= contents.size(); }));
    pair.RunFor(30000000);
    for (LossySide* side : {&pair.a, &pair.b}) {
        ASSERT_EQ(side->m_aArrived.size(), contents.size());
        for (size_t i = 0; i < contents.size(); ++i) {
            EXPECT_EQ(side->m_aArrived[i]->nType, Type("ASST"));
            const std::string path(side->m_aArrived[i]->aPayload.begin(), side->m_aArrived[i]->aPayload.end());
            EXPECT_EQ(path.rfind(side == &pair.a ? folder / "a/" : folder / "b/", 0), 0u) << path;
            std::ifstream file(path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), contents[i]) << i;
        }
    }
    uint32_t id = 0;
    EXPECT_EQ(pair.a.m_cTransfer.SendFile(folder / "missing", Type("ASST"), id), kErrFileOpen);
}

// An asset's announcement goes right before its file and names the file's
// transfer: the peer has it, with that id, before the file arrives.
TEST(CollabTransfer, AnAnnouncementArrivesBeforeItsFileAndNamesIt)
{
    ScratchFolder folder;
    (void)mkdir((folder / "a").c_str(), 0700);
    (void)mkdir((folder / "b").c_str(), 0700);
    LossyPair pair(eICEFileConnection, {0.05, 0.05, 0.05, 0.02}, 5, folder / "a", folder / "b");
    const std::string path = folder / "asset";
    const std::string content(5000, 'x');
    std::ofstream(path, std::ios::binary) << content;
    const std::vector<uint8_t> announcement{0, 0, 0, 0, 'n', 'a', 'm', 'e'};
    uint32_t id = 0;
    ASSERT_EQ(pair.a.m_cTransfer.SendAnnouncedFile(path, Type("imge"), announcement, id), kErrNone);
    EXPECT_EQ(pair.a.m_cTransfer.SendAnnouncedFile(path, Type("imge"), {1, 2, 3}, id), kErrBadParam);
    ASSERT_TRUE(pair.RunUntil([&] { return pair.b.m_aArrived.size() >= 2; }));
    ASSERT_EQ(pair.b.m_aArrived.size(), 2u);
    const CCollabIncoming& notice = *pair.b.m_aArrived[0];
    const CCollabIncoming& file = *pair.b.m_aArrived[1];
    EXPECT_EQ(notice.nType, Type("ASpv"));
    EXPECT_EQ(file.nType, Type("imge"));
    EXPECT_EQ(file.nTransfer, id);
    const auto read = [](const CCollabIncoming& arrived) {
        std::ifstream in(std::string(arrived.aPayload.begin(), arrived.aPayload.end()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string announced = read(notice);
    ASSERT_EQ(announced.size(), announcement.size());
    uint32_t named = 0;
    std::memcpy(&named, announced.data(), 4);
    EXPECT_EQ(named, id) << "the announcement carries the file's transfer id";
    EXPECT_EQ(announced.substr(4), "name");
    EXPECT_EQ(read(file), content);
}

// A file the receiver stops, before its first chunk or half way, ends on
// both sides: nothing of it stays or arrives, and the sender sends no more.
TEST(CollabTransfer, AFileTheReceiverStopsEndsOnBothSidesAndLeavesNothing)
{
    for (const bool halfWay : {false, true}) {
        SCOPED_TRACE(halfWay ? "half way" : "before it begins");
        ScratchFolder folder;
        (void)mkdir((folder / "a").c_str(), 0700);
        (void)mkdir((folder / "b").c_str(), 0700);
        LossyPair pair(eICEFileConnection, {0.02, 0.02, 0.02, 0.01}, 7, folder / "a", folder / "b");
        const std::string path = folder / "asset";
        std::ofstream(path, std::ios::binary) << std::string(400000, 'y');
        uint32_t id = 0;
        ASSERT_EQ(pair.a.m_cTransfer.SendAnnouncedFile(path, Type("imge"), {0, 0, 0, 0, 'n'}, id), kErrNone);
        ASSERT_TRUE(pair.RunUntil([&] {
            const float done = pair.b.m_cTransfer.FileProgressByID(id, 1);
            return !pair.b.m_aArrived.empty() && (!halfWay || (done > 0.3f && done < 0.9f));
        }));
        ASSERT_EQ(pair.b.m_cTransfer.StopTransfer(id, 1), kErrNone);
        ASSERT_TRUE(pair.RunUntil([&] { return pair.a.m_cTransfer.OutQueueLength() == 0; }))
            << "the sender hears the transfer is done with";
        pair.RunFor(30000000);
        ASSERT_EQ(pair.b.m_aArrived.size(), 1u) << "only the announcement came";
        const std::string announced(pair.b.m_aArrived[0]->aPayload.begin(), pair.b.m_aArrived[0]->aPayload.end());
        for (const auto& entry : std::filesystem::directory_iterator(folder / "b"))
            EXPECT_EQ(entry.path().string(), announced) << "no part of the file stays";
    }
}
