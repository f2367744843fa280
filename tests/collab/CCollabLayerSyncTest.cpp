// The block checksums, their pyramid, the integrity exchange and the block
// transfer of a shared layer, between two sides fed each other's recorded
// messages.
#include "LayerSessionFixture.h"
#include "base/CCRC.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabBlockCRC.h"
#include "collab/CCollabHashMap.h"
#include "platform/PlatformBackend.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImNav16.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "canvas/CColouredPaperInfo.h"
#include <cstring>
#include <random>

using namespace layersession;
using CCollabMessage::Type;

namespace {

// The arguments run colour, height, gloss, metallic, and the defaults give flat paint without
// material. A colour whose top byte is 0 is transparent, so Cell(0x00ABCDEF) is an empty cell in
// spite of its colour bits.
CPaintCell Cell(uint32_t colour, uint16_t height = 0, uint8_t gloss = 0, uint8_t metallic = 0)
{
    return CPaintCell{colour, height, gloss, metallic};
}

// A grain of noise from the seed.
void FillWithNoise(CImage8& grain, unsigned seed)
{
    // A fixed seed repeats the same noise from run to run. Noise hardly compresses, which the
    // paper test relies on to get a PNG longer than one chunk.
    std::mt19937 random(seed);
    CImNav8 rows(&grain);
    for (int32_t y = 0; y < grain.Height(); ++y)
        for (int32_t x = 0; x < grain.Width(); ++x)
            rows.Row(y)[x] = uint8_t(random());
}

} // namespace

// Two ways to the same checksum are held against each other: CalcCellsCRC over a whole block, and
// AccumCRC folded over the cells one at a time in row order. Both sides of a session must arrive
// at the same number for the same cells, so a faster gathering may not change the result.
TEST(CollabBlockCRC, GatheredChecksumEqualsTheTableStepsCellByCell)
{
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        // Sides of 1 to 16 cells cover the partial blocks at the right and lower edges of a canvas
        // as well as full ones. The rows lie back to back, so the stride passed below is the
        // width.
        const int32_t width = 1 + int32_t(random() % 16), height = 1 + int32_t(random() % 16);
        std::vector<CPaintCell> cells(size_t(width * height));
        // The running value starts with all bits set. Empty cells leave it alone, so a block
        // without paint ends on this same value, CCollabBlockCRC::kEmpty.
        uint32_t expected = 0xFFFFFFFFu;
        for (CPaintCell& cell : cells) {
            // Empty, colour only, material only and both, in equal shares.
            const uint32_t kind = random() % 4;
            // Bit 0 of the kind makes alpha at least 1, and without it alpha is 0 while random
            // colour bits remain, which must not count. Bit 1 makes the height odd and so never 0.
            cell = Cell(kind & 1 ? uint32_t(random()) | 0x01000000u : uint32_t(random()) & 0x00FFFFFFu,
                        kind & 2 ? uint16_t(random() | 1) : 0, uint8_t(random()), uint8_t(random()));
            // Gloss and metallic were drawn for every kind. They are cleared here so that kinds 0
            // and 1 really carry no material.
            if (!(kind & 2))
                cell.m_nGlossWet = cell.m_nMetallic = 0;
            expected = CCollabBlockCRC::AccumCRC(expected, cell);
        }
        EXPECT_EQ(CCollabBlockCRC::CalcCellsCRC(cells.data(), width, height, width), expected);
    }
}

// Fixes which bytes of a cell enter the checksum and in what order, against a plain CRC32 over
// bytes written out by hand. Changing the order would make two sides disagree about equal cells
// and ask for blocks without end.
TEST(CollabBlockCRC, ContributionsOfACell)
{
    const CPaintCell empty = Cell(0x00ABCDEF);
    EXPECT_EQ(CCollabBlockCRC::AccumCRC(0xFFFFFFFFu, empty), 0xFFFFFFFFu);
    // The colour word low byte first, then height low, height high, byte 7, byte 6.
    const CPaintCell both = Cell(0x80102030, 0x0201, 0x05, 0x07);
    // Colour 0x80102030 gives 30 20 10 80 and height 0x0201 gives 01 02. Then comes metallic 0x07
    // before gloss 0x05, the reverse of the argument order of Cell.
    const unsigned char bytes[] = {0x30, 0x20, 0x10, 0x80, 0x01, 0x02, 0x07, 0x05};
    EXPECT_EQ(CCollabBlockCRC::AccumCRC(0xFFFFFFFFu, both), CCRC::CRC32(bytes, 8));
    // A transparent cell with height hashes its material, not its colour.
    const CPaintCell raised = Cell(0x00FFFFFF, 3);
    // Height 3 gives 03 00, followed by metallic 0 and gloss 0. The four colour bytes are left out
    // altogether, not hashed as zeros.
    const unsigned char material[] = {0x03, 0x00, 0x00, 0x00};
    EXPECT_EQ(CCollabBlockCRC::AccumCRC(0xFFFFFFFFu, raised), CCRC::CRC32(material, 4));
    // The same cells at other places of a block give the same checksum.
    const CPaintCell a[4] = {both, empty, empty, empty}, b[4] = {empty, empty, empty, both};
    // An empty cell adds nothing to the running value, so it makes no difference whether three of
    // them come before or after the painted one.
    EXPECT_EQ(CCollabBlockCRC::CalcCellsCRC(a, 2, 2, 2), CCollabBlockCRC::CalcCellsCRC(b, 2, 2, 2));
    EXPECT_EQ(CCollabBlockCRC::CalcCellsCRC(a + 1, 1, 1, 1), CCollabBlockCRC::kEmpty);
}

// The levels count how often a side is halved, rounding up, until at most two entries remain: 9
// goes to 5, 3 and 2, which is three levels, and 256 takes seven. Sides of 1 and 2 need none.
TEST(CollabHashMap, LevelsRowAndColumnHashes)
{
    struct SCase {
        int32_t width, height;
        size_t widthLevels, heightLevels;
    };
    for (const SCase& c : {SCase{1, 1, 0, 0}, SCase{2, 2, 0, 0}, SCase{3, 1, 1, 0}, SCase{5, 9, 2, 3},
                           SCase{256, 1, 7, 0}}) {
        CCollabHashMap map;
        ASSERT_EQ(map.SetSize(c.width, c.height), kErrNone);
        EXPECT_EQ(map.WidthLevels(), c.widthLevels) << c.width;
        EXPECT_EQ(map.HeightLevels(), c.heightLevels) << c.height;
        // One block at a time equals the whole rebuild.
        CCollabHashMap whole;
        ASSERT_EQ(whole.SetSize(c.width, c.height), kErrNone);
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                // The unsigned products wrap around and spread the values over all 32 bits, so
                // blocks swapped or missed in the pyramid would show up in the row and column
                // hashes.
                const uint32_t crc = uint32_t(x * 2654435761u + y * 40503u + 1);
                map.SetHash(x, y, crc);
                // Writing through Base() fills only the lowest level, in row order. The levels
                // above are out of date until RebuildAll runs, whereas SetHash keeps them up to
                // date with every call.
                whole.Base()[size_t(y * c.width + x)] = crc;
            }
        whole.RebuildAll();
        EXPECT_EQ(map.RowHashes(), whole.RowHashes());
        EXPECT_EQ(map.ColumnHashes(), whole.ColumnHashes());
    }
    CCollabHashMap single;
    ASSERT_EQ(single.SetSize(1, 1), kErrNone);
    // With a single block there is nothing to combine, so its checksum comes out unchanged as both
    // the row hash and the column hash.
    single.SetHash(0, 0, 0x12345678);
    single.SetHash(1, 0, 1); // outside: ignored
    EXPECT_EQ(single.RowHashes()[0], 0x12345678u);
    EXPECT_EQ(single.ColumnHashes()[0], 0x12345678u);
    // A side of 0 is refused, not taken as an empty map.
    EXPECT_EQ(single.SetSize(0, 4), kErrBadParam);
}

// Two sides share layer 0: the host owns it and the guest holds it under the same UID. The tests
// paint the host's cells directly, start an exchange through Sync or m_cLayers and carry the
// recorded messages across with Deliver. Queued blocks leave on Heartbeat, so a step that expects
// block messages has to call it first.
class LayerSync : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_cHost.m_cLayers.CreateCollabLayerData(0), kErrNone);
        ASSERT_EQ(m_cGuest.m_cLayers.CreateCollabLayerData(0), kErrNone);
        // The guest's layer 0 is the host's: the same UID, owned there.
        m_cGuest.Layers().SetLayerUID(0, m_cHost.Layers().LayerUID(0));
        // Without this the guest would count the layer as its own and leave the host's blocks
        // unapplied.
        m_cGuest.Layers().Layer(0)->m_fOwned = 0;
    }
    // Runs both sides until neither has anything to say.
    void Settle()
    {
        // All twenty rounds run, well more than hashes, request and blocks need. A failed ASSERT
        // in here leaves only this helper, so the tests check the cells themselves afterwards.
        for (int round = 0; round < 20; ++round) {
            ASSERT_EQ(m_cHost.m_cLayers.Heartbeat(), kErrNone);
            ASSERT_EQ(Deliver(m_cHost, m_cGuest, m_nTransfer), kErrNone);
            ASSERT_EQ(m_cGuest.m_cLayers.Heartbeat(), kErrNone);
            ASSERT_EQ(Deliver(m_cGuest, m_cHost, m_nTransfer), kErrNone);
        }
    }

    // With blocks of 16 by 16 cells, 70 by 50 makes a grid of 5 by 4. The last column is 6 cells
    // wide and the last row 2 cells high, so partial blocks take part in the exchange.
    CSide m_cHost{true, 70, 50};
    CSide m_cGuest{false, 70, 50};
    uint32_t m_nTransfer = 0;
};

// Follows the whole path: the host sends row and column hashes, the guest finds a difference and
// asks for blocks, and the owner queues them and sends them on its heartbeat.
TEST_F(LayerSync, AskingWithHashesBringsTheOwnersCellsAcross)
{
    CLayer& painted = m_cHost.Paint(0);
    // The three cells lie in the full block (0, 0), the partial corner block (4, 3) and block (2,
    // 1). Between them they cover full material, the lowest alpha that still counts as paint, and
    // height without colour.
    CellAt(painted, 0, 0) = Cell(0xFF102030, 9, 0x81, 3);
    CellAt(painted, 69, 49) = Cell(0x01000000);
    CellAt(painted, 33, 17) = Cell(0x00000000, 4); // transparent with height
    // The cells were written directly, past the stored checksums. Without this step the host would
    // announce the hashes of a blank layer and the guest would see no difference.
    ASSERT_EQ(m_cHost.Sync(0).RecalcAllLocalCRC(), kErrNone);
    // The guest hears of a change and asks; the host sends the blocks.
    ASSERT_EQ(m_cHost.Sync(0).SendRowColIntegrityData(0), kErrNone);
    Settle();
    EXPECT_TRUE(SameCells(painted, m_cGuest.Paint(0)));
    EXPECT_EQ(m_cHost.Sync(0).Hashes().RowHashes(), m_cGuest.Sync(0).Hashes().RowHashes());
    // Equal hashes ask for nothing.
    ASSERT_EQ(m_cGuest.Sync(0).SendRowColIntegrityData(0), kErrNone);
    ASSERT_EQ(Deliver(m_cGuest, m_cHost, m_nTransfer), kErrNone);
    EXPECT_TRUE(m_cHost.m_aSent.empty());
}

// Row and column hashes tell which rows and columns differ but not which crossings. The guest
// therefore asks for every crossing, four blocks here although just two have changed.
TEST_F(LayerSync, RequestCoversOnlyCrossingsOfDifferingRowsAndColumns)
{
    CLayer& painted = m_cHost.Paint(0);
    // Blocks (0, 1) and (2, 3) differ: rows {1, 3} x columns {0, 2}.
    CellAt(painted, 1, 17) = Cell(0xFF000001);
    // Cell (33, 49) lies in block column 33 / 16 = 2 and block row 49 / 16 = 3.
    CellAt(painted, 33, 49) = Cell(0xFF000002);
    ASSERT_EQ(m_cHost.Sync(0).RecalcAllLocalCRC(), kErrNone);
    ASSERT_EQ(m_cHost.Sync(0).SendRowColIntegrityData(0), kErrNone);
    ASSERT_EQ(Deliver(m_cHost, m_cGuest, m_nTransfer), kErrNone);
    const auto requests = m_cGuest.Sent(Type("rqbk"));
    ASSERT_EQ(requests.size(), 1u);
    CCollabMessage::CReader reader(requests[0]);
    // Steps over the 8 bytes of project preamble and the three layer fields of 4 bytes each:
    // index, UID and type.
    ASSERT_TRUE(reader.Skip(8 + 12));
    uint32_t count = 0;
    ASSERT_TRUE(reader.U32(count));
    ASSERT_EQ(count, 4u);
    const uint32_t expected[4][2] = {{1, 0}, {1, 2}, {3, 0}, {3, 2}};
    for (const auto& entry : expected) {
        uint32_t y = 0, x = 0, crc = 0;
        // An entry is three words with the row before the column, followed by the asking side's
        // own checksum. The guest's layer is still blank, so that is kEmpty each time.
        ASSERT_TRUE(reader.U32(y) && reader.U32(x) && reader.U32(crc));
        EXPECT_EQ(y, entry[0]);
        EXPECT_EQ(x, entry[1]);
        EXPECT_EQ(crc, CCollabBlockCRC::kEmpty);
    }
}

// The request is put together by hand to ask for more blocks than one message holds. It shows how
// the owner splits its answer, how it treats a repeated request and an entry outside the grid, and
// what a side answers that does not own the layer.
TEST_F(LayerSync, OwnerQueuesRequestedBlocksThirtyToAMessageAndOthersAskBack)
{
    // A strip of 65 blocks in a single row, so the column alone tells the blocks apart.
    CSide wide(true, 16 * 65, 16);
    ASSERT_EQ(wide.m_cLayers.CreateCollabLayerData(0), kErrNone);
    std::vector<uint8_t> request;
    wide.m_cProject.WritePreamble(request);
    for (uint32_t v : {0u, wide.Layers().LayerUID(0), 0u})
        CCollabMessage::AppendU32(request, v);
    CCollabMessage::AppendU32(request, 66);
    // For x up to 64 the entry is row 0, column x and checksum 1. For x = 65 it is row 0, column
    // 9999 and checksum 0xFFFFFFFF, a column that must be dropped without refusing the rest of the
    // request.
    for (uint32_t x = 0; x < 66; ++x)
        for (uint32_t v : {0u, x, x == 65 ? 0xFFFFFFFFu : 1u}) // the 66th lies outside the grid
            CCollabMessage::AppendU32(request, x == 65 && v == x ? 9999u : v);
    ASSERT_EQ(wide.m_cLayers.Receive(Type("rqbk"), request, 1), kErrNone);
    // The 65 blocks inside the grid make messages of 30, 30 and 5.
    EXPECT_EQ(wide.m_cLayers.PendingMessages(), 3u);
    // Pending blocks are not queued again.
    ASSERT_EQ(wide.m_cLayers.Receive(Type("rqbk"), request, 2), kErrNone);
    EXPECT_EQ(wide.m_cLayers.PendingMessages(), 3u);
    ASSERT_EQ(wide.m_cLayers.Heartbeat(), kErrNone);
    const auto blocks = wide.Sent(Type("lyrw"));
    ASSERT_EQ(blocks.size(), 3u);
    std::vector<size_t> counts;
    // Byte 20 holds the number of blocks, right behind the 8 bytes of preamble and the 12 bytes of
    // layer fields.
    for (const auto& message : blocks)
        counts.push_back(message[20]);
    EXPECT_EQ(counts, (std::vector<size_t>{30, 30, 5}));
    // Empty blocks travel as headers only.
    EXPECT_EQ(blocks[2].size(), 20u + 1u + 5u * 4u + 2u);

    // The side that does not own the layer answers with its own checksums.
    wide.Layers().Layer(0)->m_fOwned = 0;
    ASSERT_EQ(wide.m_cLayers.Receive(Type("rqbk"), request, 3), kErrNone);
    EXPECT_EQ(wide.Sent(Type("rqbk")).size(), 1u);
}

// Transfer numbers are compared block by block, not message by message. An older message arriving
// late may still bring a block that the newer one did not contain, so it cannot be thrown away
// whole.
TEST_F(LayerSync, StaleTransfersAreSteppedOverAndNewerOnesApplied)
{
    CLayer& painted = m_cHost.Paint(0);
    CellAt(painted, 3, 3) = Cell(0xFF0000FF);
    CellAt(painted, 20, 3) = Cell(0xFF00FF00);
    // Queues row 0 from block 0 to block 1, which holds both painted cells: x = 3 is in block 0
    // and x = 20 in block 1.
    ASSERT_EQ(m_cHost.Sync(0).QueueRow(0, 0, 1), kErrNone);
    ASSERT_EQ(m_cHost.m_cLayers.Heartbeat(), kErrNone);
    const std::vector<uint8_t> first = m_cHost.Sent(Type("lyrw")).at(0);
    CellAt(painted, 3, 3) = Cell(0xFFFF0000);
    // Only block 0 is queued again, so the second message says nothing about block 1.
    ASSERT_EQ(m_cHost.Sync(0).QueueRow(0, 0, 0), kErrNone);
    ASSERT_EQ(m_cHost.m_cLayers.Heartbeat(), kErrNone);
    const std::vector<uint8_t> second = m_cHost.Sent(Type("lyrw")).at(1);
    // The newer transfer arrives first; the older one writes only block 1.
    ASSERT_EQ(m_cGuest.m_cLayers.Receive(Type("lyrw"), second, 10), kErrNone);
    // Block 1 starts from a known empty cell, so the green found there at the end can only have
    // come from the older message.
    CellAt(m_cGuest.Paint(0), 20, 3) = Cell(0);
    ASSERT_EQ(m_cGuest.m_cLayers.Receive(Type("lyrw"), first, 9), kErrNone);
    // Transfer 10 has already written block 0, so the blue of transfer 9 must not replace its red.
    EXPECT_EQ(CellAt(m_cGuest.Paint(0), 3, 3).m_nColour, 0xFFFF0000u);
    EXPECT_EQ(CellAt(m_cGuest.Paint(0), 20, 3).m_nColour, 0xFF00FF00u);
}

// Three ways for block data to be turned away. Blocks for a layer the receiver owns are passed
// over without an error, while a message cut short and one whose headers promise too much give two
// different error codes.
TEST_F(LayerSync, DamagedBlockDataIsRefusedWithoutTouchingCells)
{
    CellAt(m_cHost.Paint(0), 5, 5) = Cell(0xFF123456);
    ASSERT_EQ(m_cHost.Sync(0).QueueRow(0, 0, 0), kErrNone);
    ASSERT_EQ(m_cHost.m_cLayers.Heartbeat(), kErrNone);
    const std::vector<uint8_t> good = m_cHost.Sent(Type("lyrw")).at(0);
    // Blocks of the local user's own layer are never written by the peer.
    m_cGuest.Layers().Layer(0)->m_fOwned = 1;
    // Not an error: the message itself is sound and the session goes on, but the cells stay blank.
    EXPECT_EQ(m_cGuest.m_cLayers.Receive(Type("lyrw"), good, 7), kErrNone);
    EXPECT_TRUE(m_cGuest.Paint(0).m_Cells.IsBlank());
    m_cGuest.Layers().Layer(0)->m_fOwned = 0;
    // A compressed size beyond what follows.
    std::vector<uint8_t> cut(good.begin(), good.end() - 3);
    EXPECT_EQ(m_cGuest.m_cLayers.Receive(Type("lyrw"), cut, 6), kErrFileReadWrite);
    EXPECT_TRUE(m_cGuest.Paint(0).m_Cells.IsBlank());
    // A second header claims a painted block whose bytes never arrived.
    std::vector<uint8_t> claim(good.begin(), good.begin() + 20);
    // Replaces the block count of 1 by 2. The first block's four header bytes are copied after it,
    // then comes an invented second header, and the data of the single real block closes the
    // message.
    claim.push_back(2);
    claim.insert(claim.end(), good.begin() + 21, good.begin() + 25);
    for (uint8_t b : {0, 0, 1, 0})
        claim.push_back(b);
    claim.insert(claim.end(), good.begin() + 25, good.end());
    // The data is complete this time, so it is no read error. It just holds too little for two
    // painted blocks, which makes the content invalid.
    EXPECT_EQ(m_cGuest.m_cLayers.Receive(Type("lyrw"), claim, 5), kErrInvalidFile);
}

// The sender keeps the header and the chunks until each is answered: ppr0 is confirmed by ppr1,
// and each ppr2 by a ppr3. Whatever has no answer after the resend time goes out again on a
// heartbeat.
TEST_F(LayerSync, PaperGrainTravelsInChunksAndIsSentAgainUntilConfirmed)
{
    // Time moves only through Advance. The clock has to be in place before SendPaper so that the
    // wait is measured on it from the start.
    platform::ManualClock clock;
    platform::PlatformBackend::Get().UseClock(&clock);
    CLayerManager& paper = m_cHost.Layers();
    CImage8 grain(300, 220);
    FillWithNoise(grain, 3);
    CImNav8 grainRows(&grain);
    paper.SetPaperTexture(&grain);
    paper.m_PaperColour = CPixel(0xFF807060);
    ASSERT_EQ(m_cHost.m_cLayers.SendPaper(), kErrNone);
    // Header and two chunks: the grain's PNG is larger than one.
    const auto chunks = m_cHost.Sent(Type("ppr2"));
    ASSERT_EQ(chunks.size(), 2u);
    ASSERT_EQ(m_cHost.Sent(Type("ppr0")).size(), 1u);
    // Nothing answered: both go again after two seconds, not before.
    m_cHost.m_aSent.clear();
    // Exactly the resend time is not yet enough. The microsecond added further down makes the wait
    // longer than the limit and sets off the resend.
    clock.Advance(CCollabImageExchange::kResendMicros);
    ASSERT_EQ(m_cHost.m_cLayers.Heartbeat(), kErrNone);
    EXPECT_TRUE(m_cHost.m_aSent.empty());
    clock.Advance(1);
    ASSERT_EQ(m_cHost.m_cLayers.Heartbeat(), kErrNone);
    EXPECT_EQ(m_cHost.SentTypes(), (std::vector<uint32_t>{Type("ppr0"), Type("ppr2"), Type("ppr2")}));
    // A chunk that claims more than it brings is dropped unanswered.
    ASSERT_EQ(Deliver(m_cHost, m_cGuest, m_nTransfer), kErrNone);
    // Keeps the first 20 bytes of a real chunk and writes a length of 58000 at offset 16, with no
    // data behind it. The receiver has to compare the length with what is left before it copies.
    std::vector<uint8_t> claim(chunks[1].begin(), chunks[1].begin() + 20);
    CCollabMessage::PutU32(claim, 16, 58000);
    ASSERT_EQ(m_cGuest.m_cLayers.Receive(Type("ppr2"), claim, 99), kErrNone);
    // One answer to the header and one per chunk index.
    EXPECT_EQ(m_cGuest.SentTypes(), (std::vector<uint32_t>{Type("ppr1"), Type("ppr3"), Type("ppr3")}));
    ASSERT_EQ(Deliver(m_cGuest, m_cHost, m_nTransfer), kErrNone);
    const CImage8* received = m_cGuest.Layers().m_pPaperTexture.get();
    ASSERT_NE(received, nullptr);
    ASSERT_EQ(received->Width(), 300);
    CImNav8 receivedRows(const_cast<CImage8*>(received));
    // Compared row by row over the 300 cells in use, so nothing is assumed about how far apart the
    // rows lie in memory.
    for (int32_t y = 0; y < 220; ++y)
        ASSERT_EQ(std::memcmp(receivedRows.Row(y), grainRows.Row(y), 300), 0) << y;
    EXPECT_EQ(m_cGuest.Layers().m_PaperColour.m_nValue, 0xFF807060u);
    // Confirmed: nothing more goes out.
    m_cHost.m_aSent.clear();
    clock.Advance(3 * CCollabImageExchange::kResendMicros);
    ASSERT_EQ(m_cHost.m_cLayers.Heartbeat(), kErrNone);
    EXPECT_TRUE(m_cHost.m_aSent.empty());
    // The clock is a local variable, so the backend has to let go of its address before the test
    // returns.
    platform::PlatformBackend::Get().UseClock(nullptr);
}

// Coloured paper has messages of its own, clp0 to clp3, which follow the same pattern of header,
// chunks and answers as the grain. Scale and strength travel along with the image.
TEST_F(LayerSync, ColouredPaperTravelsWithItsSettingsAndAnEmptyOneTakesTheGuestsImageAway)
{
    platform::ManualClock clock;
    platform::PlatformBackend::Get().UseClock(&clock);
    CImage colour(210, 190);
    std::mt19937 random(7);
    CImNav colourRows(&colour);
    for (int32_t y = 0; y < colour.Height(); ++y)
        for (int32_t x = 0; x < colour.Width(); ++x)
            colourRows.Row(y)[x] = CPixel(0xFF000000u | (random() & 0xFFFFFFu));
    CColouredPaperInfo info;
    info.m_pImage = &colour;
    info.m_rScale = 0.75f;
    info.m_rStrength = 0.4f;
    // With both flags set the call stores the settings in the layer manager. With both 0, as
    // further down, it fills the structure from what the manager holds.
    m_cHost.Layers().ColourPaperBitmapInfo(&info, 1, 1);
    ASSERT_EQ(m_cHost.m_cLayers.SendColouredPaper(), kErrNone);
    ASSERT_EQ(m_cHost.Sent(Type("clp0")).size(), 1u);
    const size_t chunks = m_cHost.Sent(Type("clp2")).size();
    ASSERT_GE(chunks, 2u) << "the noise's PNG is larger than one chunk";
    EXPECT_TRUE(m_cHost.Sent(Type("ppr0")).empty());
    ASSERT_EQ(Deliver(m_cHost, m_cGuest, m_nTransfer), kErrNone);
    // One answer to the header and one per chunk.
    EXPECT_EQ(m_cGuest.Sent(Type("clp1")).size(), 1u);
    EXPECT_EQ(m_cGuest.Sent(Type("clp3")).size(), chunks);
    ASSERT_EQ(Deliver(m_cGuest, m_cHost, m_nTransfer), kErrNone);
    CColouredPaperInfo got;
    m_cGuest.Layers().ColourPaperBitmapInfo(&got, 0, 0);
    EXPECT_FLOAT_EQ(got.m_rScale, 0.75f);
    EXPECT_FLOAT_EQ(got.m_rStrength, 0.4f);
    auto* received = dynamic_cast<CImage*>(got.m_pImage);
    ASSERT_NE(received, nullptr);
    ASSERT_EQ(received->Width(), 210);
    ASSERT_EQ(received->Height(), 190);
    {
        // The inner scope lets go of the navigator before the guest's image is taken away later in
        // the test.
        CImNav receivedRows(received);
        for (int32_t y = 0; y < 190; ++y)
            ASSERT_EQ(std::memcmp(receivedRows.Row(y), colourRows.Row(y), 210 * sizeof(CPixel)), 0) << y;
    }
    // Confirmed: nothing goes again.
    m_cHost.m_aSent.clear();
    clock.Advance(3 * CCollabImageExchange::kResendMicros);
    ASSERT_EQ(m_cHost.m_cLayers.Heartbeat(), kErrNone);
    EXPECT_TRUE(m_cHost.Sent(Type("clp0")).empty());
    EXPECT_TRUE(m_cHost.Sent(Type("clp2")).empty());

    // The host's coloured paper without an image: the guest's goes too.
    info.m_pImage = nullptr;
    m_cHost.Layers().ColourPaperBitmapInfo(&info, 1, 1);
    ASSERT_EQ(m_cHost.m_cLayers.SendColouredPaper(), kErrNone);
    // Without an image there is no data to cut into chunks, and the guest must still learn that
    // its own image has to go.
    EXPECT_TRUE(m_cHost.Sent(Type("clp2")).empty());
    ASSERT_EQ(Deliver(m_cHost, m_cGuest, m_nTransfer), kErrNone);
    m_cGuest.Layers().ColourPaperBitmapInfo(&got, 0, 0);
    EXPECT_EQ(got.m_pImage, nullptr);
    platform::PlatformBackend::Get().UseClock(nullptr);
}

// While a mask is in force the active layer's strokes lie in a temporary layer and are shown
// through the mask. GetSingleBlock therefore has to send the blended result, not the stored cells,
// or the friend would see something else than the painter.
TEST_F(LayerSync, UnderASelectionMaskTheFriendGetsTheCellsAsTheMaskShowsThem)
{
    CCanvas& canvas = m_cHost.m_cCanvas;
    CLayerManager& layers = m_cHost.Layers();
    ASSERT_NE(canvas.MaskImage(), nullptr);
    ASSERT_EQ(layers.ResizeTempMaskLayer(canvas.Width(), canvas.Height()), kErrNone);
    layers.SetActiveLayer(0);
    CLayer& painted = m_cHost.Paint(0);
    // A is the paint already on the layer and P the stroke in the temporary layer. Cells 0 to 2
    // hold A, cells 1 and 3 hold P, and the mask covers 1 to 3, which gives each combination of
    // the table one cell.
    const CPaintCell A = Cell(0xFF204080, 500, 0x33, 9), P = Cell(0xFF80C000, 40, 0x80, 100);
    for (int32_t x = 0; x < 3; ++x)
        CellAt(painted, x, 0) = A;
    CellAt(*layers.TemporaryMaskLayer(), 1, 0) = P;
    CellAt(*layers.TemporaryMaskLayer(), 3, 0) = P;
    CImNav16 mask(canvas.MaskImage());
    for (int32_t x = 1; x < 4; ++x)
        mask.Row(0)[x] = 0x8080;
    // Takes a cell of row 0 out of the block's eight planes of 256 bytes: the colour from its high
    // byte down to its low byte, height low, height high, metallic, then gloss.
    const auto gathered = [&](int32_t x) {
        std::vector<uint8_t> planes(8 * 256);
        EXPECT_EQ(m_cHost.Sync(0).GetSingleBlock(0, 0, planes.data()), planes.size());
        return Cell(uint32_t(planes[x]) << 24 | uint32_t(planes[256 + x]) << 16 | uint32_t(planes[512 + x]) << 8 |
                        planes[768 + x],
                    uint16_t(planes[1024 + x] | planes[1280 + x] << 8), planes[1792 + x], planes[1536 + x]);
    };
    canvas.m_fHasSelectionMask = 1;
    // Mask 0x8080: o = 127 x 127 / 255 = 63, so the cell moves 193 of 256 toward P.
    struct SCase {
        int32_t x;
        CPaintCell expected;
        const char* what;
    };
    // Alpha shows the weights: only P gives 255 x 193 / 256 = 192, which is 0xC0, and only A gives
    // 255 x 63 / 256 = 62, which is 0x3E. Height is 0 in all three masked cells.
    const SCase cases[] = {
        {0, A, "no mask there: the cell as it is"},
        {1, Cell(CPixel::LerpPixel256(A.Colour(), P.Colour(), 193).m_nValue, 0, 109, 78), "blended toward P"},
        {2, Cell(0x3E204080, 0, 12, 2), "an empty P: the paint, partly"},
        {3, Cell(0xC080C000, 0, 96, 75), "only P: its colour, partly"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(gathered(c.x), c.expected) << c.what;
    // Without the temporary layer's tile: the paint without height or wetness.
    CellAt(*layers.TemporaryMaskLayer(), 1, 0) = CPaintCell{};
    CellAt(*layers.TemporaryMaskLayer(), 3, 0) = CPaintCell{};
    (void)layers.TemporaryMaskLayer()->m_Cells.CullEmptyBlock(0);
    // Makes sure that the tile is really gone. If it were still there, the next check would go
    // through the blend once more and not through the case without a tile.
    ASSERT_EQ(layers.TemporaryMaskLayer()->m_Cells.PeekTile(0), nullptr);
    // Height 500 becomes 0 and gloss 0x33 loses its lowest bit, the wetness, while colour and
    // metallic stay. The mask value plays no part here.
    EXPECT_EQ(gathered(1), Cell(0xFF204080, 0, 0x32, 9));
    // Another layer active, or no mask in force: the cells as they are.
    canvas.m_fHasSelectionMask = 0;
    EXPECT_EQ(gathered(1), A);
    // The stencil mask alone has the same effect as the selection mask, and either flag is enough.
    canvas.m_fStencilMask = 1;
    EXPECT_EQ(gathered(1), Cell(0xFF204080, 0, 0x32, 9));
    ASSERT_EQ(layers.AddLayerNoUndo(1, CLayerBase::kPaint), kErrNone);
    // Sync(0) still gathers layer 0, but the temporary layer belongs to the active layer. Layer 0
    // is therefore sent as stored although the stencil flag is set.
    layers.SetActiveLayer(1);
    EXPECT_EQ(gathered(1), A);
    canvas.m_fStencilMask = 0;
}

// Paper goes one way, from the host to the guest. If the guest offered its own, it would replace
// the host's grain and the same stroke would be lit differently on the two sides.
TEST_F(LayerSync, TheFriendOffersNoPaperSoTheStrokeIsLitAlikeOverTheHostsGrain)
{
    platform::ManualClock clock;
    platform::PlatformBackend::Get().UseClock(&clock);
    CImage8 grain(64, 64);
    FillWithNoise(grain, 5);
    m_cHost.Layers().SetPaperTexture(&grain);
    ASSERT_EQ(m_cHost.m_cLayers.SendPaper(), kErrNone);
    ASSERT_EQ(Deliver(m_cHost, m_cGuest, m_nTransfer), kErrNone);
    // The guest only answers; long after, its heartbeat has nothing of its
    // own to send again, and the host keeps its grain.
    clock.Advance(3 * CCollabImageExchange::kResendMicros);
    ASSERT_EQ(m_cGuest.m_cLayers.Heartbeat(), kErrNone);
    EXPECT_TRUE(m_cGuest.Sent(Type("ppr0")).empty());
    ASSERT_EQ(Deliver(m_cGuest, m_cHost, m_nTransfer), kErrNone);
    ASSERT_NE(m_cHost.Layers().m_pPaperTexture, nullptr) << "the friend's heartbeat took the host's grain away";

    // A stroke with ridges on the host reaches the guest and is lit alike.
    CLayer& painted = m_cHost.Paint(0);
    for (int32_t y = 10; y < 40; ++y)
        for (int32_t x = 8; x < 60; ++x)
            CellAt(painted, x, y) = Cell(0xFFA0C040, uint16_t(300 + 200 * ((y / 3) % 2)), 0x40);
    ASSERT_EQ(m_cHost.Sync(0).RecalcAllLocalCRC(), kErrNone);
    ASSERT_EQ(m_cHost.Sync(0).SendRowColIntegrityData(0), kErrNone);
    Settle();
    // Equal cells come first, so a difference in the rendered rows below can only stem from the
    // paper or the lighting.
    ASSERT_TRUE(SameCells(painted, m_cGuest.Paint(0)));
    for (CSide* side : {&m_cHost, &m_cGuest}) {
        side->m_cCanvas.m_fLighting = 1;
        ASSERT_EQ(side->m_cCanvas.InvalidateAndRender(gCRect{0, 0, 70, 50}, 1), kErrNone);
    }
    CImNav host(m_cHost.m_cCanvas.CanvasImage()), guest(m_cGuest.m_cCanvas.CanvasImage());
    ASSERT_TRUE(host.m_fLocked && guest.m_fLocked);
    // Byte for byte, since both sides run the same rendering over the same cells and grain and no
    // tolerance is needed.
    for (int32_t y = 0; y < 50; ++y)
        ASSERT_EQ(std::memcmp(host.Row(y), guest.Row(y), 70 * sizeof(CPixel)), 0) << "row " << y;
    platform::PlatformBackend::Get().UseClock(nullptr);
}
