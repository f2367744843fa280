// Groups and the whole painting transformed through the layer manager:
// attach, the rasterize question, apply and cancel with undo, a just-pasted
// layer taken away again, transforms applied by scripts and peers, and the
// move tool's hit test over the list.
#include "LayerTransformFixture.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"

using layertest::Cell;
using layertest::CellAt;

namespace {

// Tests recognise paint by these exact values after a move, so two colours are enough to tell
// neighbouring layers apart.
constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

} // namespace

// A paint layer at 0, then a group: its end marker at 1, paint layers at 2
// and 3, its start marker at 4.
class LayerGroupTransformTest : public LayerTransformFixture {
protected:
    void SetUp() override
    {
        // The base must run first: the adds below begin at index 1 and count on it having left one
        // layer at 0.
        LayerTransformFixture::SetUp();
        // Each add goes on top of the last, so the end marker lies under its members and the start
        // marker above them. Adding without undo keeps the undo log empty, which lets the tests
        // compare the whole log with what a transform alone recorded.
        ASSERT_EQ(Manager().AddLayerNoUndo(1, CLayerBase::kGroupEnd), kErrNone);
        ASSERT_EQ(Manager().AddLayerNoUndo(2, CLayerBase::kPaint), kErrNone);
        ASSERT_EQ(Manager().AddLayerNoUndo(3, CLayerBase::kPaint), kErrNone);
        ASSERT_EQ(Manager().AddLayerNoUndo(4, CLayerBase::kGroupOpen), kErrNone);
        // The markers become a group only as a set, so the group information is rebuilt once all
        // four layers are in.
        Manager().RebuildLayerGroupInfo();
        // One painted cell per layer, each at its own position, makes every expected bound and
        // destination simple arithmetic on these coordinates.
        CellAt(PaintLayer(0), 1, 1) = Cell(kBlue, 0);
        CellAt(PaintLayer(2), 10, 10) = Cell(kRed, 20);
        CellAt(PaintLayer(3), 30, 20) = Cell(kBlue, 0);
    }
    // Snapshot for before-and-after comparison. It covers the paint layers made in SetUp and skips
    // the markers at 1 and 4.
    std::vector<std::vector<uint32_t>> AllColours()
    {
        return {Colours(PaintLayer(0)), Colours(PaintLayer(2)), Colours(PaintLayer(3))};
    }
};

TEST_F(LayerGroupTransformTest, GroupAttachesOverItsMembersPaint)
{
    // With no data pointer, the size argument carries the layer index, here 4, the group's start
    // marker.
    ASSERT_EQ(Manager().ProcessData(int(CLayerManager::kDataAttachOverlay), nullptr, 4, 1), kErrNone);
    ASSERT_TRUE(m_Overlay.IsAttachedTo(&Manager()));
    EXPECT_EQ(m_Overlay.Params().m_nFlags, 0x2F);
    // Right and bottom are exclusive: cells at (10, 10) and (30, 20) give 10, 10, 31, 21.
    const gCRRect& b = m_Overlay.Params().m_rcBounds;
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.right, 31);
    EXPECT_EQ(b.bottom, 21);
    // The overlay is released before it is attached again, this time with -1, which stands for the
    // whole painting.
    m_Overlay.DetachFrom(&Manager(), 0);
    ASSERT_EQ(Manager().SetXFormOverlay(-1), kErrNone);
    EXPECT_EQ(m_Overlay.Params().m_nFlags, 0x2F | 0x80);
    // The cell at (1, 1) on layer 0 now counts too, so the left edge drops from 10 to 1.
    EXPECT_EQ(m_Overlay.Params().m_rcBounds.left, 1);
    EXPECT_EQ(m_Bus.Count(0xff001157, 0), 1) << "all layers attach without the overlay notice";
}

// Having nothing to transform is not an error: the call succeeds, so only IsAttached tells whether
// a transform began.
TEST_F(LayerGroupTransformTest, GroupOfEmptyLayersAttachesNothing)
{
    PaintLayer(2).m_Cells.Zero();
    PaintLayer(3).m_Cells.Zero();
    EXPECT_EQ(Manager().SetXFormOverlay(4), kErrNone);
    EXPECT_FALSE(m_Overlay.IsAttached());
}

TEST_F(LayerGroupTransformTest, ApplyMovesEveryMemberWithOneGroupRecord)
{
    ASSERT_EQ(Manager().SetXFormOverlay(4), kErrNone);
    ASSERT_EQ(Drag(0, 4, 2), kErrNone);
    ASSERT_EQ(Drag(11, 4, 2), kErrNone);
    ASSERT_EQ(m_Bus.Count(kEndTransform, 1), 1);
    // The bus only counted the end message, so the test hands it to the manager itself. Size 1
    // applies the transform and size 0 cancels it.
    ASSERT_EQ(Manager().ProcessData(int(kEndTransform), nullptr, 1, 1), kErrNone);
    // The offset (4, 2) takes (10, 10) to (14, 12) and (30, 20) to (34, 22).
    EXPECT_EQ(CellAt(PaintLayer(2), 14, 12).m_nColour, kRed);
    EXPECT_EQ(CellAt(PaintLayer(3), 34, 22).m_nColour, kBlue);
    EXPECT_EQ(CellAt(PaintLayer(0), 1, 1).m_nColour, kBlue) << "outside the group";
    // Two layers moved, yet the log holds a single entry, filed under the start marker's index, so
    // one undo step covers the group.
    EXPECT_EQ(m_XUndo.m_aLog, (std::vector<std::string>{"group201 4"}));
    EXPECT_EQ(Manager().m_nTransformReturnLayer, -1);
}

TEST_F(LayerGroupTransformTest, CancelLeavesEveryLayerAndRefreshesThumbnails)
{
    const auto before = AllColours();
    // Emptied beforehand, so a right edge of 64 at the end proves the thumbnail area was marked
    // again along the way.
    PaintLayer(0).m_rcThumbnailChange = gCRect{0, 0, 0, 0};
    ASSERT_EQ(Manager().SetXFormOverlay(-1), kErrNone);
    ASSERT_EQ(Drag(0, 7, -3, 2, 1), kErrNone);
    ASSERT_EQ(Drag(10, 7, -3, 2, 1), kErrNone);
    ASSERT_EQ(Manager().ProcessData(int(kEndTransform), nullptr, 0, 1), kErrNone);
    EXPECT_EQ(AllColours(), before);
    EXPECT_EQ(PaintLayer(0).m_rcThumbnailChange.right, 64);
    EXPECT_TRUE(m_XUndo.m_aLog.empty());
}

TEST_F(LayerGroupTransformTest, WholePaintingApplyRecordsTheDocument)
{
    ASSERT_EQ(Manager().SetXFormOverlay(-1), kErrNone);
    // No closing drag follows; the apply below works from the offset this one left behind.
    ASSERT_EQ(Drag(0, 2, 0), kErrNone);
    ASSERT_EQ(Manager().ProcessData(int(kEndTransform), nullptr, 1, 1), kErrNone);
    EXPECT_EQ(CellAt(PaintLayer(0), 3, 1).m_nColour, kBlue);
    EXPECT_EQ(CellAt(PaintLayer(2), 12, 10).m_nColour, kRed);
    // The whole painting is logged as one document entry without a layer index, in place of an
    // entry per layer or group.
    EXPECT_EQ(m_XUndo.m_aLog, (std::vector<std::string>{"document302"}));
}

TEST_F(LayerGroupTransformTest, NonUniformScaleOfTextAsksToRasterize)
{
    ASSERT_EQ(Manager().ReplaceLayerWithType(3, CLayerBase::kText), kErrNone);
    // Painted after the swap, so the test does not rely on the replacement carrying cells over.
    CellAt(PaintLayer(3), 30, 20) = Cell(kBlue, 0);
    ASSERT_EQ(Manager().SetXFormOverlay(4), kErrNone);
    ASSERT_EQ(Drag(0, 0, 0, 1.5f, 1.5f), kErrNone);
    ASSERT_EQ(Drag(1, 0, 0, 1.5f, 1.5f), kErrNone);
    EXPECT_FALSE(m_UIBus.Saw(kAskRasterize)) << "a uniform scale";
    // This first end message is counted but not passed to the manager, so the overlay can be
    // dragged again below.
    EXPECT_EQ(m_Bus.Count(kEndTransform, 1), 1);
    ASSERT_EQ(Drag(0, 0, 0, 2, 1), kErrNone);
    ASSERT_EQ(Drag(1, 0, 0, 2, 1), kErrNone);
    EXPECT_TRUE(m_UIBus.Saw(kAskRasterize));
    // The user answers: rasterize, then apply.
    ASSERT_EQ(Manager().ProcessData(int(CLayerManager::kDataRasterizeAnswer), nullptr, 1, 1), kErrNone);
    // The answer is kept as a flag for the apply still to come, and the end message count goes
    // from 1 to 2.
    EXPECT_EQ(Dynamic().m_fRasterize, 1);
    EXPECT_EQ(m_Bus.Count(kEndTransform, 1), 2);
}

TEST_F(LayerGroupTransformTest, CancelOfAPastedLayerRemovesItAndItsUndo)
{
    ASSERT_EQ(Manager().AddLayerNoUndo(5, CLayerBase::kPaint), kErrNone);
    Manager().SetActiveLayer(5);
    CellAt(PaintLayer(5), 2, 2) = Cell(kRed, 0);
    // The state a paste leaves is set by hand: the layer to go back to, the layer being moved and
    // the whole-layer flag.
    Manager().m_nTransformReturnLayer = 0;
    Dynamic().m_nDynamicLayer = 5;
    Dynamic().m_fWholeLayer = 1;
    ASSERT_EQ(Manager().ProcessData(int(kEndTransform), nullptr, 0, 1), kErrNone);
    // Layer 5 is gone, leaving the five from the setup, and layer 0 is active again as the return
    // layer asked.
    EXPECT_EQ(Manager().LayerCount(), 5);
    EXPECT_EQ(Manager().ActiveIndex(), 0);
    EXPECT_EQ(m_XUndo.m_aLog, (std::vector<std::string>{"rollback"}));
    EXPECT_EQ(Manager().m_nTransformReturnLayer, -1);
    EXPECT_EQ(Dynamic().m_fWholeLayer, 0);
}

TEST_F(LayerGroupTransformTest, ApplyOfAPastedLayerRecordsItsAddition)
{
    ASSERT_EQ(Manager().AddLayerNoUndo(5, CLayerBase::kPaint), kErrNone);
    CellAt(PaintLayer(5), 2, 2) = Cell(kRed, 0);
    Dynamic().m_nDynamicLayer = 5;
    Dynamic().m_fWholeLayer = 1;
    // No overlay is attached here, so the offset is written straight into the pending transform;
    // the cell goes from (2, 2) to (5, 2).
    Dynamic().m_Transform.m_rOffsetX = 3;
    ASSERT_EQ(Manager().ProcessData(int(kEndTransform), nullptr, 1, 1), kErrNone);
    EXPECT_EQ(CellAt(PaintLayer(5), 5, 2).m_nColour, kRed);
    EXPECT_EQ(Manager().ActiveIndex(), 5);
    // The new layer and its move share one entry, so undoing it takes away both.
    EXPECT_EQ(m_XUndo.m_aLog, (std::vector<std::string>{"added101 5"}));
}

TEST_F(LayerGroupTransformTest, LockedLayerThroughTheMessageRecordsNothing)
{
    PaintLayer(2).m_fLockAll = 1;
    CDynamicTransformInfo info;
    info.m_rOffsetX = 5;
    SLayerProp prop;
    prop.m_nLayerIndex = 2;
    prop.m_pValue = &info;
    const auto before = AllColours();
    (void)Manager().ProcessData(int(CLayerManager::kDataTransformAtIndex), &prop, sizeof prop, 1);
    EXPECT_TRUE(m_UIBus.Saw(kLockedNotice));
    EXPECT_TRUE(m_XUndo.m_aLog.empty());
    EXPECT_EQ(AllColours(), before);
}

TEST_F(LayerGroupTransformTest, TransformRecordsFromOutsideAreChecked)
{
    CDynamicTransformInfo info;
    SLayerProp prop;
    prop.m_nLayerIndex = 2;
    prop.m_pValue = nullptr;
    EXPECT_EQ(Manager().ProcessData(int(CLayerManager::kDataTransformAtIndex), &prop, sizeof prop, 1), kErrBadParam);
    EXPECT_EQ(Manager().ProcessData(int(CLayerManager::kDataTransformAtIndex), nullptr, 0, 1), kErrBadParam);
    // A zero scale would flatten the layer to nothing, so it is refused. It is set back to 1 below
    // so that the index alone is at fault in the next two calls.
    info.m_rScaleX = 0;
    EXPECT_EQ(Manager().TransformLayerAtIndex(2, &info), kErrBadParam);
    info.m_rScaleX = 1;
    EXPECT_EQ(Manager().TransformLayerAtIndex(5, &info), kErrBadParam) << "past the end";
    EXPECT_EQ(Manager().TransformLayerAtIndex(4, &info), kErrBadParam) << "a group marker";
    EXPECT_TRUE(m_XUndo.m_aLog.empty());
    info.m_rOffsetY = 2;
    EXPECT_EQ(Manager().TransformLayerAtIndex(2, &info), kErrNone);
    EXPECT_EQ(CellAt(PaintLayer(2), 10, 12).m_nColour, kRed);
    // The refused calls left no trace: the single entry belongs to the accepted move.
    EXPECT_EQ(m_XUndo.m_aLog, (std::vector<std::string>{"layer108 2"}));
}

TEST_F(LayerGroupTransformTest, HitTestFindsTheTopmostPaint)
{
    // Layer 0 now has paint under layer 2's cell, so the hit has two candidates and the higher
    // index must win.
    CellAt(PaintLayer(0), 10, 10) = Cell(kBlue, 0);
    int32_t index = 0;
    EXPECT_EQ(Manager().TestHitTransformObject(gCRPoint{10, 10}, index), kErrNone);
    EXPECT_EQ(index, 2);
    PaintLayer(2).m_fVisible = 0;
    // Visibility was changed directly on the field, so the group information is rebuilt before the
    // next hit test.
    Manager().RebuildLayerGroupInfo();
    EXPECT_EQ(Manager().TestHitTransformObject(gCRPoint{10, 10}, index), kErrNone);
    EXPECT_EQ(index, 0);
    // A miss shows both ways: a nonzero result, and the index overwritten with -1 so the earlier
    // hit does not linger.
    EXPECT_EQ(Manager().TestHitTransformObject(gCRPoint{50, 40}, index), 2);
    EXPECT_EQ(index, -1);
}

// Applied transforms and paper changes are announced, so that a recording
// script notes them; refused ones are not.
TEST_F(LayerGroupTransformTest, AppliedTransformsAndPapersAreAnnounced)
{
    CDynamicTransformInfo info;
    info.m_rOffsetX = 3;
    // Messages from the setup are dropped, so the counts below belong to this test's calls.
    m_Bus.m_aSeen.clear();
    EXPECT_EQ(Manager().TransformLayerAtIndex(4, &info), kErrBadParam);
    EXPECT_FALSE(m_Bus.Saw(kLayerMsgTransformApplied));
    EXPECT_EQ(Manager().TransformLayerAtIndex(2, &info), kErrNone);
    // The second argument matches the message size, so this also checks that a full record was
    // sent.
    EXPECT_EQ(m_Bus.Count(kLayerMsgTransformApplied, int64_t(sizeof(SLayerTransformApplied))), 1);

    CCanvasInfo paper;
    // The last argument picks the direction: 0 reads the paper settings, 1 writes them. Reading
    // first means only the shine differs in the write below.
    EXPECT_EQ(Manager().ProcessData(int(kLayerMsgCanvasInfo), &paper, -1, 0), kErrNone);
    EXPECT_FALSE(m_Bus.Saw(kLayerMsgPaperApplied)) << "a read announces nothing";
    paper.m_rShine = 0.75f;
    EXPECT_EQ(Manager().ProcessData(int(kLayerMsgCanvasInfo), &paper, -1, 1), kErrNone);
    EXPECT_EQ(m_Bus.Count(kLayerMsgPaperApplied, int64_t(sizeof(SLayerPaperApplied))), 1);
}
