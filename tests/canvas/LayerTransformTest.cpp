// A paint layer moved through the transform overlay: the hit test, what
// attaches, the live preview that leaves the cells alone, and the end of
// the transform applied or cancelled.
#include "LayerTransformFixture.h"
#include "canvas/CTextLayer.h"
#include <string>

using layertest::Cell;
using layertest::CellAt;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;

} // namespace

class LayerTransformTest : public LayerTransformFixture {
protected:
    void SetUp() override
    {
        LayerTransformFixture::SetUp();
        // The two cells are the layer's only content. Together they span columns 10..20 and rows
        // 5..10, which the attach test reads back as the overlay's bounds.
        CellAt(PaintLayer(0), 10, 10) = Cell(kRed, 40);
        // Dry paint whose colour went, and only height is left.
        CellAt(PaintLayer(0), 20, 5) = Cell(0, 30);
    }
};

TEST_F(LayerTransformTest, HitTestAnswersPaintAndHeightOnly)
{
    // 0 is a hit and 2 a miss. A point goes to the nearest cell: (9.6, 10.4) finds the paint at
    // (10, 10), while 10.5 rounds up to column 11, which is empty. The cell at (20, 5) is hit by
    // its height alone.
    struct SCase {
        gCRPoint point;
        int expected;
    } cases[] = {
        {{-0.1f, 5}, 2}, {{64, 5}, 2}, {{5, 48}, 2}, {{10, 10}, 0}, {{9.6f, 10.4f}, 0},
        {{20, 5}, 0},    {{11, 10}, 2}, {{40, 40}, 2}, {{10.5f, 10}, 2},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(PaintLayer(0).TestHitTransformObject(c.point), c.expected) << c.point.x << "," << c.point.y;
}

TEST_F(LayerTransformTest, AttachFlagsFollowModeAndPerspective)
{
    struct SCase {
        // Mode 0 gives 47 with or without perspective. Modes 1 and 2 give 103, and perspective in
        // mode 1 adds 8 to make 111.
        int32_t mode, perspective, flags;
    } cases[] = {{0, 0, 47}, {0, 1, 47}, {1, 0, 103}, {2, 0, 103}, {1, 1, 111}};
    for (const SCase& c : cases) {
        // The bus answers with these values when asked, so they must be in place before
        // SetXFormOverlay.
        m_Bus.m_nMode = c.mode;
        m_Bus.m_fPerspective = c.perspective;
        ASSERT_EQ(PaintLayer(0).SetXFormOverlay(), kErrNone);
        ASSERT_TRUE(m_Overlay.IsAttachedTo(&PaintLayer(0)));
        EXPECT_EQ(m_Overlay.Params().m_nFlags, c.flags) << c.mode << " " << c.perspective;
        const gCRRect& b = m_Overlay.Params().m_rcBounds;
        // Right and bottom are exclusive: the last column 20 gives 21 and the last row 10 gives
        // 11. The cell with only height counts, or the top would be 10 and the right 11.
        EXPECT_EQ(b.left, 10);
        EXPECT_EQ(b.top, 5);
        EXPECT_EQ(b.right, 21);
        EXPECT_EQ(b.bottom, 11);
        // Detached on each pass, so the next case attaches afresh with its own flags.
        m_Overlay.DetachFrom(&PaintLayer(0), 0);
    }
    EXPECT_EQ(m_Bus.Count(0xff000039, 4910), 5) << "the move tool is selected on each attach";
}

TEST_F(LayerTransformTest, EmptyOrLockedLayerAttachesNothing)
{
    AddActiveLayer(1, CLayerBase::kPaint);
    // A layer with no cells is no error: the call answers kErrNone and simply attaches nothing.
    EXPECT_EQ(PaintLayer(1).SetXFormOverlay(), kErrNone);
    EXPECT_FALSE(m_Overlay.IsAttached());
    // Layer 0 does have paint, so only the kept position can stop this attach. The notice is
    // looked for on the UI bus, not on the backbone's.
    PaintLayer(0).m_fPreservePosition = 1;
    (void)PaintLayer(0).SetXFormOverlay();
    EXPECT_FALSE(m_Overlay.IsAttached());
    EXPECT_TRUE(m_UIBus.Saw(kLockedNotice));
}

TEST_F(LayerTransformTest, PreviewMovesTheRendererNotTheCells)
{
    const std::vector<uint32_t> before = Colours(PaintLayer(0));
    ASSERT_EQ(PaintLayer(0).SetXFormOverlay(), kErrNone);
    ASSERT_EQ(Drag(0, 5, 3), kErrNone);
    ASSERT_EQ(Drag(2, 6, 4), kErrNone);
    EXPECT_EQ(Dynamic().m_nDynamicLayer, 0);
    // Each drag gives the offset from the start, not a step: after 5, 3 and then 6, 4 the renderer
    // holds 6, 4 and not 11, 7.
    EXPECT_FLOAT_EQ(Dynamic().m_Transform.m_rOffsetX, 6);
    EXPECT_FLOAT_EQ(Dynamic().m_Transform.m_rOffsetY, 4);
    EXPECT_NE(m_Canvas.DynamicDisplayImage(), nullptr);
    EXPECT_EQ(Colours(PaintLayer(0)), before);
    EXPECT_EQ(m_Bus.Count(kEndTransform, 1), 0);
}

TEST_F(LayerTransformTest, UnchangedRecordRendersNothing)
{
    ASSERT_EQ(PaintLayer(0).SetXFormOverlay(), kErrNone);
    ASSERT_EQ(Drag(0, 5, 3), kErrNone);
    // Were it rendered again, the renderer would take the layer once more.
    Dynamic().m_nDynamicLayer = 7;
    // Only the state differs from the drag before, so the marker 7 must survive. The next drag
    // changes the offset, and the renderer takes layer 0 again.
    ASSERT_EQ(Drag(2, 5, 3), kErrNone);
    EXPECT_EQ(Dynamic().m_nDynamicLayer, 7);
    ASSERT_EQ(Drag(2, 5, 4), kErrNone);
    EXPECT_EQ(Dynamic().m_nDynamicLayer, 0);
}

TEST_F(LayerTransformTest, EndGoesOutOncePerDrag)
{
    ASSERT_EQ(PaintLayer(0).SetXFormOverlay(), kErrNone);
    ASSERT_EQ(Drag(0, 5, 3), kErrNone);
    ASSERT_EQ(Drag(1, 5, 3), kErrNone);
    ASSERT_EQ(Drag(1, 5, 3), kErrNone);
    // States 1, 1 and 11 follow a single start, yet one end message goes out. The second drag,
    // which goes from 0 straight to 11, shows that 11 also ends a drag by itself.
    ASSERT_EQ(Drag(11, 5, 3), kErrNone);
    EXPECT_EQ(m_Bus.Count(kEndTransform, 1), 1);
    ASSERT_EQ(Drag(0, 6, 3), kErrNone);
    ASSERT_EQ(Drag(11, 6, 3), kErrNone);
    EXPECT_EQ(m_Bus.Count(kEndTransform, 1), 2) << "a new drag may end again";
}

// A text layer takes the overlay as text: it offers no corner handles and a
// drag moves the text's box, so nothing asks to rasterize it.
TEST_F(LayerTransformTest, TextLayerUnderTheOverlayStaysText)
{
    ASSERT_EQ(Manager().ReplaceLayerWithType(0, CLayerBase::kText), kErrNone);
    auto* text = dynamic_cast<CTextLayer*>(Manager().Layer(0));
    ASSERT_NE(text, nullptr);
    CRichText word;
    for (char c : std::string("Word"))
        word.AddCharacter(uint16_t(c));
    ASSERT_EQ(text->SetText(word), kErrNone);
    m_Bus.m_nMode = 1;
    ASSERT_EQ(text->SetXFormOverlay(), kErrNone);
    ASSERT_TRUE(m_Overlay.IsAttachedTo(text));
    EXPECT_EQ(m_Overlay.Params().m_nFlags & CXFormOverlayManager::CXFormParams::kFlagCorners, 0);
    // The overlay's origin is the box centre on the canvas.
    const float cx = float(text->Width()) / 2, cy = float(text->Height()) / 2;
    // Starting at the box centre means no movement yet, so only the further 5, 3 ends up in the
    // text's offset.
    ASSERT_EQ(Drag(0, cx, cy), kErrNone);
    ASSERT_EQ(Drag(2, cx + 5, cy + 3), kErrNone);
    ASSERT_EQ(Drag(1, cx + 5, cy + 3), kErrNone);
    EXPECT_FALSE(m_UIBus.Saw(kAskRasterize));
    EXPECT_NEAR(text->Offset().x, 5.0f, 1e-4);
    EXPECT_NEAR(text->Offset().y, 3.0f, 1e-4);
}

TEST_F(LayerTransformTest, ApplyMovesTheCellsWithOnePaintRecord)
{
    ASSERT_EQ(PaintLayer(0).SetXFormOverlay(), kErrNone);
    ASSERT_EQ(Drag(0, 5, 3), kErrNone);
    // Drops what was noted before the end, so the comparison below sees only the records of the
    // apply.
    m_XUndo.m_aLog.clear();
    // The fixture's bus only notes the end message, so the test hands it to the manager itself.
    // The choice travels in the size argument: 1 applies the transform, 0 cancels it.
    ASSERT_EQ(Manager().ProcessData(int(kEndTransform), nullptr, 1, 1), kErrNone);
    EXPECT_EQ(CellAt(PaintLayer(0), 15, 13).m_nColour, kRed);
    EXPECT_EQ(CellAt(PaintLayer(0), 15, 13).m_nHeight, 40);
    EXPECT_EQ(CellAt(PaintLayer(0), 10, 10).m_nColour, 0u);
    // A plain move is kept as one ordinary paint record; none of the transform records that
    // CXFormUndo would note, such as "layer108 0", may appear.
    EXPECT_EQ(m_XUndo.m_aLog, (std::vector<std::string>{"start 0", "area", "end"}));
    // After the end the renderer holds -2 in place of a layer index, and the canvas has given up
    // its preview image. A cancel leaves the same -2.
    EXPECT_EQ(Dynamic().m_nDynamicLayer, -2);
    EXPECT_EQ(m_Canvas.DynamicDisplayImage(), nullptr);
}

TEST_F(LayerTransformTest, CancelLeavesTheCells)
{
    const std::vector<uint32_t> before = Colours(PaintLayer(0));
    ASSERT_EQ(PaintLayer(0).SetXFormOverlay(), kErrNone);
    ASSERT_EQ(Drag(0, 5, 3), kErrNone);
    // State 10 ends the drag as a cancel, which the bus sees as the end message with the value 0.
    ASSERT_EQ(Drag(10, 5, 3), kErrNone);
    EXPECT_EQ(m_Bus.Count(kEndTransform, 0), 1);
    ASSERT_EQ(Manager().ProcessData(int(kEndTransform), nullptr, 0, 1), kErrNone);
    EXPECT_EQ(Colours(PaintLayer(0)), before);
    EXPECT_EQ(Dynamic().m_nDynamicLayer, -2);
    // The log was not cleared in this test, so attaching and dragging must not have written a
    // record either.
    EXPECT_TRUE(m_XUndo.m_aLog.empty());
}

TEST_F(LayerTransformTest, ADeletedLayerLeavesTheOverlay)
{
    AddActiveLayer(1, CLayerBase::kPaint);
    // The new layer needs one painted cell, since an empty layer would not attach and the deletion
    // would prove nothing.
    CellAt(PaintLayer(1), 3, 3) = Cell(kRed, 0);
    ASSERT_EQ(PaintLayer(1).SetXFormOverlay(), kErrNone);
    ASSERT_TRUE(m_Overlay.IsAttached());
    Manager().DeleteLayerNoUndo(1);
    // Were the overlay still attached, it would point at a layer that the manager no longer holds.
    EXPECT_FALSE(m_Overlay.IsAttached());
}
