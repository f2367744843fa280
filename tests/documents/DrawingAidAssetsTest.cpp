// A painting's drawing aids as chat assets: the symmetry's settings, the
// grid and the guides written for a friend and used by the friend's
// painting in place of its own, with an undo; damaged or oversized ones
// change nothing.
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "documents/CDocument.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two documents stand for the two ends of a chat. An asset passes between them only as bytes, so
// nothing is shared by accident.
class DrawingAidAssetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (CDocument* document : {&m_Mine, &m_Friends}) {
            ASSERT_EQ(document->Initialize(), kErrNone);
            // The size decides which guides survive the transfer: up to 1000 across and up to 800
            // down.
            document->Info().m_nWidth = 1000;
            document->Info().m_nHeight = 800;
            ASSERT_EQ(document->CreateProject(), kErrNone);
        }
    }
    // The friend's aid of the kind, sent and used here.
    int Receive(uint32_t kind)
    {
        gCMemFile bytes;
        // A failure to write is returned as it is, so Receive reports the first error from either
        // end.
        if (const int rc = m_Friends.WriteAidAsset(kind, bytes))
            return rc;
        return m_Mine.UseAidAsset(kind, bytes);
    }
    CDrawingAidSet& Guides(CDocument& document) { return document.Live(CDrawingAidSet::kGuides); }

    CDocument m_Mine{nullptr};
    CDocument m_Friends{nullptr};
};

} // namespace

TEST_F(DrawingAidAssetsTest, AFriendsSymmetryReplacesOursAndAnUndoBringsOursBack)
{
    CPaintSymmetryManager& theirs = m_Friends.Symmetry();
    theirs.SetSymmetryType(CPaintSymmetryManager::kRotate);
    theirs.SetSegmentCount(7);
    // The values are exact in binary, so they can be compared with EXPECT_EQ after the trip
    // through the bytes.
    theirs.SetSymmetryCentre({0.25f, 0.75f});
    theirs.SetSymmetryRotation(0.125f);
    theirs.SetUseSymmetry(1);
    ASSERT_EQ(Receive(CCollabAsset::kSymmetry), kErrNone);
    const CPaintSymmetryManager& mine = m_Mine.Symmetry();
    EXPECT_EQ(mine.On(), 1);
    EXPECT_EQ(mine.Type(), CPaintSymmetryManager::kRotate);
    EXPECT_EQ(mine.Segments(), 7);
    EXPECT_EQ(mine.Centre().x, 0.25f);
    EXPECT_EQ(mine.Rotation(), 0.125f);
    // The argument 1 asks for an undo. One step has to bring back the whole symmetry, not just one
    // setting.
    ASSERT_EQ(m_Mine.Undo().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(mine.On(), 0);
    // Four is the segment count our painting had before, as this test never set one.
    EXPECT_EQ(mine.Segments(), 4);
}

TEST_F(DrawingAidAssetsTest, AFriendsGuidesReplaceOursWithoutThoseOffTheCanvas)
{
    Guides(m_Mine).AddLine(0, 10);
    Guides(m_Friends).AddLine(0, 300);
    // One past the width of 1000 and so dropped, while 800 in the other direction lies exactly on
    // the edge and is kept. The guide at -4 goes as well.
    Guides(m_Friends).AddLine(0, 1001);
    Guides(m_Friends).AddLine(1, 800);
    Guides(m_Friends).AddLine(1, -4);
    ASSERT_EQ(Receive(CCollabAsset::kGuides), kErrNone);
    // Our own guide at 10 is gone too: the friend's guides replace ours and are not added to them.
    EXPECT_EQ(Guides(m_Mine).Lines(0), std::vector<int32_t>{300});
    EXPECT_EQ(Guides(m_Mine).Lines(1), std::vector<int32_t>{800});
    ASSERT_EQ(m_Mine.Undo().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Guides(m_Mine).Lines(0), std::vector<int32_t>{10});
}

TEST_F(DrawingAidAssetsTest, AFriendsGridReplacesOurs)
{
    CDrawingAidSet& theirs = m_Friends.Live(CDrawingAidSet::kGrid);
    theirs.SetVisible(1);
    // Setting a record together with the visibility shows that the set's data travels whole.
    theirs.SetRecordValue<int32_t>(CDrawingAidSet::kGridSize, 25);
    ASSERT_EQ(Receive(CCollabAsset::kGrid), kErrNone);
    const CDrawingAidSet& mine = m_Mine.Live(CDrawingAidSet::kGrid);
    EXPECT_EQ(mine.Visible(), 1);
    EXPECT_EQ(mine.RecordOr<int32_t>(CDrawingAidSet::kGridSize, 0), 25);
    EXPECT_NE(mine.ID(), theirs.ID()) << "the set keeps its own identity";
}

// Too many guides, damaged bytes and kinds that are no aid leave the
// painting as it was.
TEST_F(DrawingAidAssetsTest, RefusedAssetsChangeNothing)
{
    Guides(m_Mine).AddLine(0, 10);
    // The <= makes one guide more than allowed. i % 700 keeps the positions inside 1000 by 800 in
    // both directions, so the number alone is the reason for refusal.
    for (int32_t i = 0; i <= CDocument::kMaxReceivedGuides; ++i)
        Guides(m_Friends).AddLine(i % 2, i % 700);
    EXPECT_EQ(Receive(CCollabAsset::kGuides), kErrInvalidFile);
    EXPECT_EQ(Guides(m_Mine).Lines(0), std::vector<int32_t>{10});

    gCMemFile damaged;
    ASSERT_EQ(m_Friends.WriteAidAsset(CCollabAsset::kGuides, damaged), kErrNone);
    damaged.SetLength(damaged.Length() - 3);
    EXPECT_NE(m_Mine.UseAidAsset(CCollabAsset::kGuides, damaged), kErrNone);
    EXPECT_EQ(Guides(m_Mine).Lines(0), std::vector<int32_t>{10});

    // 6 differs from the usual 4, so a refused asset that had reset the symmetry on its way would
    // show.
    m_Mine.Symmetry().SetSegmentCount(6);
    gCMemFile cut;
    ASSERT_EQ(m_Friends.WriteAidAsset(CCollabAsset::kSymmetry, cut), kErrNone);
    // The first child's length now claims more than there is.
    ASSERT_EQ(cut.SetFilePos(4), kErrNone);
    // Overwrites the eight-byte length with about a million, far more than the asset holds.
    ASSERT_EQ(cut.WriteInt64(1 << 20), kErrNone);
    EXPECT_NE(m_Mine.UseAidAsset(CCollabAsset::kSymmetry, cut), kErrNone);
    EXPECT_EQ(m_Mine.Symmetry().Segments(), 6);

    gCMemFile bytes;
    // A kind that is no drawing aid is turned down at both ends, when writing and when using.
    EXPECT_EQ(m_Friends.WriteAidAsset(CCollabAsset::kTracing, bytes), kErrBadParam);
    EXPECT_EQ(m_Mine.UseAidAsset(CCollabAsset::kTracing, bytes), kErrBadParam);
}
