/*
 * Paints strokes on a small canvas through an undo manager and checks the cells, the record sizes
 * and the undo files that result. A stroke runs from StartProtect through ProtectArea to
 * EndProtect: blocks are saved before they are painted, and the closing call turns them into one
 * record framed by two equal headers. DoUndoRedo(1) then steps back and DoUndoRedo(0) steps
 * forward by swapping cells with that record. Snapshots of the colours taken between strokes serve
 * as the expected states. Later tests make writes fail or damage records, and two tests without
 * the fixture check the record reader and the naming of undo files.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "canvas/NewPainting.h"
#include "cells/CPaintCellNav.h"
#include "documents/CHFMUndoManager.h"
#include "documents/CStrokeUnits.h"
#include "documents/CUndoRecordReader.h"
#include "raster/CRegion.h"

namespace {

std::string FileBytes(const gCString& path)
{
    std::ifstream in(path.Utf8(), std::ios::binary);
    // A file that can't be opened gives an empty string, which the caller's check of the size then
    // catches.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A canvas of 40 x 40 cells (its last blocks are clipped to 8 cells) with
// one paint layer and an undo manager over it.
class UndoManagerTest : public ::testing::Test {
protected:
    // With blocks of 16 cells a side of 40 gives 3 x 3 blocks, starting at 0, 16 and 32, so a
    // stroke can save nine at most.
    static constexpr int32_t kSide = 40;

    void SetUp() override
    {
        ASSERT_EQ(NewPainting(m_Canvas, kSide, kSide), kErrNone);
        // The cast gives null if the active layer is not a CLayer, and the check below then ends
        // the setup before a test can use it.
        m_pLayer = dynamic_cast<CLayer*>(m_Canvas.LayerManager().Layer(m_Canvas.LayerManager().ClampedActiveIndex()));
        ASSERT_NE(m_pLayer, nullptr);
        ASSERT_EQ(m_Undo.Initialise(kSide, kSide, &m_Canvas), kErrNone);
        m_Canvas.SetUndo(&m_Undo);
    }

    // One stroke: every rectangle is protected, then filled with the colour.
    int Stroke(const std::vector<gCRect>& rects, uint32_t colour)
    {
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(m_Undo.StartProtect(0), kErrNone);
        CPaintCellNav nav(&m_pLayer->m_Cells, nullptr);
        CLayerNavs navs;
        navs.m_pLayer = m_pLayer;
        navs.m_pCellNav = &nav;
        for (const gCRect& rc : rects) {
            // Protecting must come before the fill, since the block is copied as it stands. Where
            // rectangles overlap, a later call finds cells this stroke has already painted, and
            // undo is right only because the first copy of the block is kept.
            if (int rc2 = m_Undo.ProtectArea(&navs, rc))
                return rc2;
            const CPaintCell cell{colour, 7, 1, 0};
            for (int32_t y = rc.top; y < rc.bottom; ++y)
                for (int32_t x = rc.left; x < rc.right; ++x)
                    nav.SetRandomCell(x, y, &cell);
        }
        nav.Unlock();
        return m_Undo.EndProtect();
    }

    // The colour words of every cell, 0 where there is no paint.
    std::vector<uint32_t> Cells()
    {
        std::vector<uint32_t> cells;
        CPaintCellNav nav(&m_pLayer->m_Cells, nullptr);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                // Missing paint and a colour of 0 look the same here. Reading must not create
                // tiles either: a test below expects a tile to be gone right after such a
                // snapshot. Cell x, y lands at index y * 40 + x.
                const CPaintCell* p = nav.PeekCell(x, y);
                cells.push_back(p ? p->m_nColour : 0);
            }
        return cells;
    }

    // Members are destroyed in reverse order, so the undo manager goes while the canvas it was
    // given still exists. Keep it declared after the canvas.
    CCanvas m_Canvas;
    CLayer* m_pLayer = nullptr;
    CHFMUndoManager m_Undo;
};

TEST_F(UndoManagerTest, EachBlockIsSavedOncePerStroke)
{
    // The first rectangle touches blocks 0 and 1 both ways, which makes four. The repeat, the one
    // from 10 to 30 and the one clipped at the corner stay within those four.
    ASSERT_EQ(Stroke({{0, 0, 20, 20}, {0, 0, 20, 20}, {10, 10, 30, 30}, {-5, -5, 3, 3}}, 0xFF102030), kErrNone);
    ASSERT_EQ(m_Undo.FileCount(), 1);
    // Four units plus a leading and a trailing header of 20 bytes.
    EXPECT_EQ(m_Undo.FileEnd(0), 4 * CStrokeUnits::kUnitBytes + 40);
    // The next stroke saves the same blocks again.
    ASSERT_EQ(Stroke({{0, 0, 20, 20}}, 0xFF405060), kErrNone);
    EXPECT_EQ(m_Undo.FileEnd(0), 8 * CStrokeUnits::kUnitBytes + 80);
}

TEST_F(UndoManagerTest, BandsOnSeveralThreadsSaveEachBlockOnce)
{
    ASSERT_EQ(m_Undo.StartProtect(0), kErrNone);
    std::vector<std::thread> bands;
    // The bands start at rows 0, 4, 8 and 12 and are 24 high, so they overlap heavily. The first
    // three reach block rows 0 and 1 and the last, ending at 36, also row 2: 27 requests for nine
    // different blocks.
    for (int i = 0; i < 4; ++i)
        bands.emplace_back([this, i] {
            // Each thread has its own navigator and navs; what the bands share is the undo manager
            // and the layer's cells.
            CPaintCellNav nav(&m_pLayer->m_Cells, nullptr);
            CLayerNavs navs;
            navs.m_pCellNav = &nav;
            EXPECT_EQ(m_Undo.ProtectAreaSafe(&navs, {0, i * 4, kSide, i * 4 + 24}), kErrNone);
        });
    for (std::thread& band : bands)
        band.join();
    ASSERT_EQ(m_Undo.EndProtect(), kErrNone);
    // A block saved by two threads would push the count above 9, a lost one below it.
    EXPECT_EQ(m_Undo.CurrentHeader().m_nSize, 9);
}

TEST_F(UndoManagerTest, AStrokeThatSavedNoBlockMakesNoRecord)
{
    // The rectangle lies wholly outside the 40 x 40 canvas, so protecting it succeeds without
    // saving a block.
    ASSERT_EQ(Stroke({{100, 100, 120, 120}}, 0xFF102030), kErrNone);
    EXPECT_EQ(m_Undo.FileCount(), 0);
    EXPECT_FALSE(m_Undo.CanUndo());
    // With nothing to undo the answer is kErrHandled, not kErrNone.
    EXPECT_EQ(m_Undo.DoUndoRedo(1), kErrHandled);
}

TEST_F(UndoManagerTest, TheRecordIsHeaderUnitsHeaderWithClippedBlocks)
{
    ASSERT_EQ(Stroke({{34, 2, 36, 3}}, 0xFF112233), kErrNone);
    const std::string bytes = FileBytes(m_Undo.FileName(0));
    ASSERT_EQ(bytes.size(), size_t(CStrokeUnits::kUnitBytes + 40));
    CUndoBlockHeader lead;
    CUndoBlockHeader trail;
    std::memcpy(&lead, bytes.data(), 20);
    // The trailing header is found from the end of the file, which works here because the file
    // holds a single record.
    std::memcpy(&trail, bytes.data() + bytes.size() - 20, 20);
    EXPECT_EQ(lead.m_nKind, 0);
    EXPECT_EQ(uint32_t(lead.m_nLayer), m_Canvas.LayerManager().LayerUID(m_Canvas.LayerManager().ClampedActiveIndex()));
    EXPECT_EQ(lead.m_nSize, 1);
    EXPECT_EQ(std::memcmp(&lead, &trail, 20), 0);
    SStrokeUnit unit;
    std::memcpy(&unit, bytes.data() + 20, sizeof unit);
    // Cell 34, 2 lies in block column 34 / 16 = 2 and row 2 / 16 = 0.
    EXPECT_EQ(unit.m_nColumn, 2);
    EXPECT_EQ(unit.m_nRow, 0);
    // The block is 8 cells wide after clipping, and was empty before the stroke.
    for (int i = 0; i < 8 * 16; ++i)
        EXPECT_TRUE(unit.m_aCells[i].IsEmpty()) << i;
}

// Undo and redo swap cells with the record, so a second undo depends on the redo having put the
// old cells back into it. One wrong swap would show up at the third step.
TEST_F(UndoManagerTest, UndoRedoUndoEqualsTheFirstUndo)
{
    ASSERT_EQ(Stroke({{0, 0, 40, 40}}, 0xFF0000FF), kErrNone);
    const std::vector<uint32_t> first = Cells();
    ASSERT_EQ(Stroke({{30, 30, 40, 40}, {5, 5, 9, 9}}, 0xFFFF0000), kErrNone);
    const std::vector<uint32_t> second = Cells();

    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cells(), first);
    EXPECT_TRUE(m_Undo.CanRedo());
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Cells(), second);
    EXPECT_FALSE(m_Undo.CanRedo());
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cells(), first);

    // Back to the blank layer: the tiles that became empty are freed.
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cells(), std::vector<uint32_t>(kSide * kSide, 0));
    EXPECT_EQ(m_pLayer->m_Cells.GetTile(0, 1), nullptr);
    EXPECT_EQ(m_Undo.DoUndoRedo(1), kErrHandled);
    // After an even number of swaps the record holds what the stroke wrote.
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Cells(), first);
}

TEST_F(UndoManagerTest, RestoringTheStrokeBufferPutsBackTheCellsSoFar)
{
    ASSERT_EQ(m_Undo.StartProtect(0), kErrNone);
    CPaintCellNav nav(&m_pLayer->m_Cells, nullptr);
    CLayerNavs navs;
    navs.m_pCellNav = &nav;
    // Saves four blocks; the later call for 40 x 20 cells covers six, of which two are new.
    ASSERT_EQ(m_Undo.ProtectArea(&navs, {0, 0, 20, 20}), kErrNone);
    const CPaintCell cell{0xFF00FF00, 0, 0, 0};
    nav.SetRandomCell(3, 3, &cell);
    nav.Unlock();
    CRegion region;
    ASSERT_EQ(m_Undo.RestoreLayerDataFromStrokeBuffer(&navs, region), kErrNone);
    EXPECT_EQ(Cells(), std::vector<uint32_t>(kSide * kSide, 0));
    EXPECT_FALSE(region.IsEmpty());
    // The stroke goes on, its blocks still saved once.
    ASSERT_EQ(m_Undo.ProtectArea(&navs, {0, 0, 40, 20}), kErrNone);
    ASSERT_EQ(m_Undo.EndProtect(), kErrNone);
    // Restoring must keep the marks of the saved blocks. Had it cleared them, the first four would
    // be saved again and the count would be 10.
    EXPECT_EQ(m_Undo.CurrentHeader().m_nSize, 6);
}

TEST_F(UndoManagerTest, ANewRecordAfterUndosDropsTheRedoFiles)
{
    m_Undo.SetFileSplit(3000); // every record of two blocks gets its own file
    const std::vector<uint32_t> blank = Cells();
    ASSERT_EQ(Stroke({{0, 0, 20, 10}}, 0xFF000001), kErrNone);
    const std::vector<uint32_t> one = Cells();
    ASSERT_EQ(Stroke({{16, 16, 40, 20}}, 0xFF000002), kErrNone);
    const std::vector<uint32_t> two = Cells();
    ASSERT_EQ(Stroke({{0, 30, 20, 40}}, 0xFF000003), kErrNone);
    const std::vector<uint32_t> three = Cells();
    ASSERT_EQ(m_Undo.FileCount(), 3);

    // Entry i is the picture after i strokes, so undo counts down from 2 to 0 and redo up from 1
    // to 3.
    const std::vector<std::vector<uint32_t>> states{blank, one, two, three};
    for (int i = 2; i >= 0; --i) {
        ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
        EXPECT_EQ(Cells(), states[size_t(i)]) << "undo to " << i;
    }
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
        EXPECT_EQ(Cells(), states[size_t(i)]) << "redo to " << i;
    }
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    ASSERT_EQ(Stroke({{0, 0, 4, 4}}, 0xFF000004), kErrNone);
    // Two undos leave the first record as the last one done. The new stroke drops the two files
    // after it and adds its own, which makes two.
    EXPECT_EQ(m_Undo.FileCount(), 2);
    EXPECT_FALSE(m_Undo.CanRedo());
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cells(), one);
}

// Writes past the limit fail as on a full disk (EFBIG instead of the signal).
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t nBytes)
    {
        m_pOld = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limit = m_Old;
        // Just the soft limit is lowered. The hard limit keeps its old value, so the destructor
        // may raise the soft one again without special rights.
        limit.rlim_cur = nBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit()
    {
        // The limit is lifted before the signal handler comes back, so no write can meet the limit
        // with the old handler in place.
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_pOld);
    }

private:
    rlimit m_Old{};
    void (*m_pOld)(int) = nullptr;
};

TEST_F(UndoManagerTest, AFailedWriteIsReportedAndTheNextStrokeSavesEveryBlock)
{
    ASSERT_EQ(Stroke({{0, 0, 40, 10}}, 0xFF000001), kErrNone); // three blocks
    const int64_t nEnd = m_Undo.FileEnd(0);
    {
        // The stroke buffer's two blocks fit below the limit, the record does not.
        CFileSizeLimit limit(rlim_t(nEnd + 100));
        // The cells are painted before EndProtect tries to write the record, so the error comes
        // back with the new colour already on the layer.
        EXPECT_EQ(Stroke({{0, 16, 20, 20}}, 0xFF000002), kErrFileReadWrite);
    }
    // The end of the file stays where the last complete record ends, so a partly written one is
    // not counted.
    EXPECT_EQ(m_Undo.FileEnd(0), nEnd);
    EXPECT_FALSE(m_Undo.CanRedo());
    const std::vector<uint32_t> failed = Cells();
    ASSERT_EQ(Stroke({{0, 16, 20, 20}}, 0xFF000003), kErrNone);
    // These are the same two blocks as in the failed stroke. If their saved marks had survived the
    // failure, they would be skipped here and the old cells lost.
    EXPECT_EQ(m_Undo.CurrentHeader().m_nSize, 2);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cells(), failed);
    // Only the first stroke is left to undo; the failed one stays painted.
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cells()[0], 0u);
    // Index 16 * 40 is the first cell of row 16. The first stroke saved only the block row above
    // it, so undoing that stroke leaves the failed stroke's colour.
    EXPECT_EQ(Cells()[16 * kSide], 0xFF000002u);
    EXPECT_FALSE(m_Undo.CanUndo());
}

TEST_F(UndoManagerTest, ADamagedUndoFileStopsTheWalkWithoutHarm)
{
    ASSERT_EQ(Stroke({{0, 0, 20, 20}}, 0xFF000001), kErrNone);
    ASSERT_EQ(Stroke({{0, 0, 4, 4}}, 0xFF000002), kErrNone);
    const std::vector<uint32_t> two = Cells();
    {
        // The last record's trailing size now reaches before the file's start.
        std::fstream file(m_Undo.FileName(0).Utf8(), std::ios::in | std::ios::out | std::ios::binary);
        // The size is the last field of the trailing header, hence the last four bytes of the
        // record.
        file.seekp(m_Undo.FileEnd(0) - 4);
        const int32_t nHuge = 0x7FFFFFFF;
        file.write(reinterpret_cast<const char*>(&nHuge), 4);
    }
    EXPECT_EQ(m_Undo.DoUndoRedo(1), kErrHandled);
    EXPECT_EQ(Cells(), two);
    // The first stroke's record is intact but lies behind the damaged one, and a walk back has to
    // pass through that one to reach it.
    EXPECT_FALSE(m_Undo.CanUndo());
    // The history goes on from there.
    ASSERT_EQ(Stroke({{0, 0, 4, 4}}, 0xFF000003), kErrNone);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cells(), two);
}

TEST(UndoRecordReader, RefusesRecordsThatDoNotFitOrAgree)
{
    // Each case breaks one rule; apart from that the two headers agree and the payload suits a
    // size of 1.
    struct Case {
        const char* name;
        CUndoBlockHeader lead;
        CUndoBlockHeader trail;
        int64_t payload;
    };
    const CUndoBlockHeader good{0, 5, 0, 9, 1};
    const Case cases[] = {
        {"unknown kind", {42, 5, 0, 9, 1}, {42, 5, 0, 9, 1}, 2056},
        {"negative size", {0, 5, 0, 9, -1}, {0, 5, 0, 9, -1}, 2056},
        {"size past the file", {0, 5, 0, 9, 2}, {0, 5, 0, 9, 2}, 2056},
        {"headers disagree", good, {0, 6, 0, 9, 1}, 2056},
        {"cut short", good, good, 100},
    };
    for (const Case& c : cases) {
        gCFile file;
        gCString path;
        // The call hands back the file already open, so the record can be written straight into
        // it.
        ASSERT_EQ(CHFMUndoManager::CreateUniqueUndoFileName(file, path), kErrNone);
        std::vector<char> payload(size_t(c.payload), 0);
        ASSERT_EQ(file.WriteBlock(&c.lead, 20), kErrNone);
        ASSERT_EQ(file.WriteBlock(payload.data(), c.payload), kErrNone);
        ASSERT_EQ(file.WriteBlock(&c.trail, 20), kErrNone);
        const int64_t nEnd = c.payload + 40;
        CUndoBlockHeader header;
        int64_t nStart = 0;
        // The same record is read from its end and from its start, because neither direction may
        // accept what the other refuses.
        EXPECT_EQ(CUndoRecordReader::ReadBefore(file, nEnd, header, nStart), kErrDamagedObject) << c.name;
        EXPECT_EQ(CUndoRecordReader::ReadAt(file, 0, nEnd, header), kErrDamagedObject) << c.name;
        (void)file.Close();
        std::remove(path.Utf8().c_str());
    }
}

TEST(UndoFileNames, AreNewPrivateFilesOfTheScratchFolder)
{
    gCFile a;
    gCFile b;
    gCString pathA;
    gCString pathB;
    ASSERT_EQ(CHFMUndoManager::CreateUniqueUndoFileName(a, pathA), kErrNone);
    ASSERT_EQ(CHFMUndoManager::CreateUniqueUndoFileName(b, pathB), kErrNone);
    // The first file still exists and is open while the second name is chosen.
    EXPECT_NE(pathA.Utf8(), pathB.Utf8());
    const std::string name = pathA.Utf8().substr(pathA.Utf8().rfind('/') + 1);
    EXPECT_EQ(name.size(), 14u);
    EXPECT_EQ(name.substr(0, 4), "PVU_");
    // After the four characters of the prefix come ten more, none of them a letter or digit that
    // is easily mistaken for another.
    EXPECT_EQ(name.find_first_of("IO01", 4), std::string::npos);
    (void)a.Close();
    (void)b.Close();
    std::remove(pathA.Utf8().c_str());
    std::remove(pathB.Utf8().c_str());
}

} // namespace
