// The sub-canvas panel: the document canvas shown fitted, its refreshes,
// and strokes painted on the document through the panel.
#include "ScrapFixture.h"
#include "base/gCMemFile.h"
#include "canvas/CSubCanvasReference.h"
#include "canvas/CUICommandHost.h"
#include "raster/CImage8.h"

namespace {

using Log = std::vector<std::string>;

// The user interface's commands, written down.
class CRecordingCommands : public CUICommandHost {
public:
    // Only the command number is kept; the two pointers are ignored, and kErrNone lets the caller
    // go on as if the interface had carried the command out.
    int ExecuteCommand(uint32_t command, void*, void*) override
    {
        m_aCommands.push_back(command);
        return kErrNone;
    }
    std::vector<uint32_t> m_aCommands;
};

// Each test starts with the panel already prepared on m_Canvas, its refreshes collected by
// m_Window and its commands by m_Commands. The base SetUp has to run first, and TearDown undoes
// the steps in reverse.
class SubCanvasReferenceTest : public ScrapFixture {
protected:
    void SetUp() override
    {
        ScrapFixture::SetUp();
        m_Panel.SetWindow(&m_Window);
        // The canvas travels as an integer: the third argument is its address cast to int64_t,
        // which the panel turns back into the pointer that Canvas() returns.
        ASSERT_EQ(m_Panel.PrepareForShow(0, 0, reinterpret_cast<int64_t>(&m_Canvas)), kErrNone);
        CUICommandHost::Install(&m_Commands);
    }
    void TearDown() override
    {
        // The installed host is global while m_Commands is a member of the fixture, so the pointer
        // is taken out before the member is destroyed.
        CUICommandHost::Install(nullptr);
        ScrapFixture::TearDown();
    }
    CSubCanvasReference m_Panel;
    CRecordingCommands m_Commands;
};

TEST(SubCanvasFit, TheContentIsTheImageFittedInto320)
{
    struct SCase {
        int32_t width, height;
        gCPoint expected;
    };
    // The longer side is brought down to 320 and the other follows, rounded: 3000x1000 gives 1000
    // * 320 / 3000 = 106.7, so 107. A picture that already fits, such as 200x150, is not enlarged,
    // and 321x10 keeps its height because 9.97 rounds to 10.
    const SCase cases[] = {
        {3000, 1000, {320, 107}}, {200, 150, {200, 150}}, {320, 320, {320, 320}}, {1000, 3000, {107, 320}},
        {321, 10, {320, 10}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CSubCanvasReference::FittedSize(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

TEST_F(SubCanvasReferenceTest, ThePanelShowsTheDocumentCanvas)
{
    EXPECT_EQ(m_Panel.Kind(), CScrapReference::kSubCanvasPanel);
    EXPECT_EQ(m_Panel.TrayLayout(), 151034);
    EXPECT_EQ(m_Panel.Canvas(), &m_Canvas);
    EXPECT_EQ(m_Panel.Picture(), m_Canvas.CanvasImage());
    EXPECT_EQ(m_Panel.ContentSize(), (gCPoint{kCanvasWidth, kCanvasHeight}));
    EXPECT_EQ(m_Panel.ScratchCanvas(), nullptr);
    EXPECT_EQ(m_Panel.FileHeaderBlockID(), 0xFF0035D0u);
}

TEST_F(SubCanvasReferenceTest, RendersWithoutFlushGatherIntoOneRefresh)
{
    // A last argument of 0 only adds the area to the pending one; a 1 sends the union to the
    // window and empties it.
    ASSERT_EQ(m_Panel.UpdateSubCanvasReferences(&m_Canvas, gCRect{1, 2, 5, 6}, 0), kErrNone);
    ASSERT_EQ(m_Panel.UpdateSubCanvasReferences(&m_Canvas, gCRect{10, 0, 12, 3}, 0), kErrNone);
    EXPECT_TRUE(m_Window.m_aAreas.empty());
    CCanvas other;
    // The area of the other canvas must not be gathered either: with 60x40 added, the final
    // refresh would be wider than the one expected below.
    ASSERT_EQ(m_Panel.UpdateSubCanvasReferences(&other, gCRect{0, 0, 60, 40}, 1), kErrNone);
    EXPECT_TRUE(m_Window.m_aAreas.empty()) << "another canvas is not this panel's";
    ASSERT_EQ(m_Panel.UpdateSubCanvasReferences(&m_Canvas, gCRect{3, 4, 7, 9}, 1), kErrNone);
    // The union of the three areas of m_Canvas: left 1 from the first, top 0 and right 12 from the
    // second, bottom 9 from the third.
    EXPECT_EQ(m_Window.m_aAreas, (std::vector<gCRect>{{1, 0, 12, 9}}));
    EXPECT_EQ(m_Panel.PendingArea(), gCRect{});
}

TEST_F(SubCanvasReferenceTest, TheDocumentCanvasRendersIntoThePanel)
{
    gCRect area{2, 3, 9, 7};
    ASSERT_EQ(m_Canvas.Render(area, 0), kErrNone);
    EXPECT_TRUE(m_Window.m_aAreas.empty());
    gCRect more{20, 1, 24, 4};
    ASSERT_EQ(m_Canvas.Render(more, 1), kErrNone);
    // The plain union is {2, 1, 24, 7}. Only the right and bottom edges grow by one, which makes
    // it {2, 1, 25, 8}.
    EXPECT_EQ(m_Window.m_aAreas, (std::vector<gCRect>{{2, 1, 25, 8}})) << "the rendered areas grow by a pixel";
}

TEST_F(SubCanvasReferenceTest, AResizedCanvasGivesThePanelItsNewImage)
{
    ASSERT_EQ(m_Canvas.ResizeBase(3000, 1000), kErrNone);
    // The panel must follow the canvas to its present image; an image pointer kept from before the
    // resize would fail here.
    EXPECT_EQ(m_Panel.Picture(), m_Canvas.CanvasImage());
    EXPECT_EQ(m_Panel.ContentSize(), (gCPoint{320, 107}));
    EXPECT_EQ(m_ToolBus.m_aSent.back(), (std::pair<uint32_t, const void*>{0xFF0010C4, &m_Panel}));
}

TEST_F(SubCanvasReferenceTest, ALayerChangeFlushesThePendingArea)
{
    ASSERT_EQ(m_Panel.UpdateSubCanvasReferences(&m_Canvas, gCRect{1, 2, 5, 6}, 0), kErrNone);
    // This message, sent with the panel's own canvas, flushes what the earlier call with 0 left
    // pending.
    ASSERT_EQ(m_Panel.ProcessLocalData(int(0xFF000011), &m_Canvas, -1, 1), kErrNone);
    EXPECT_EQ(m_Window.m_aAreas, (std::vector<gCRect>{{1, 2, 5, 6}}));
    // The second message refreshes the whole content, although the pending area has just been
    // sent.
    ASSERT_EQ(m_Panel.ProcessLocalData(int(0xFF001001), nullptr, 0, 1), kErrNone);
    EXPECT_EQ(m_Window.m_aAreas.back(), (gCRect{0, 0, kCanvasWidth, kCanvasHeight}));
}

TEST_F(SubCanvasReferenceTest, AStrokeInThePanelPaintsIntoTheDocumentsHistory)
{
    PenDown(0.5);
    // The panel shows this canvas at its own size, so panel points and canvas points are the same
    // numbers in the log below.
    ASSERT_EQ(m_Panel.ButtonDown(gCPoint{10, 20}), kErrNone);
    EXPECT_TRUE(m_Canvas.StrokeInProgress());
    EXPECT_TRUE(m_Panel.HasStrokeToken());
    PenMove(0.6);
    ASSERT_EQ(m_Panel.MouseMove(gCPoint{11, 21}), kErrNone);
    PenUp(0.6);
    ASSERT_EQ(m_Panel.ButtonUp(gCPoint{12, 22}), kErrNone);
    // The press gives the tool a down and a first move at the same point. The release point
    // arrives only with the up, without a move of its own.
    EXPECT_EQ(m_aLog, (Log{"4902 down 10,20", "4902 move1 10,20", "4902 move1 11,21", "4902 up 12,22"}));
    // The whole stroke is one undo step: opened once by the press and closed once by the release.
    EXPECT_EQ(m_Undo.m_aLog, (Log{"start 0", "end"}));
    EXPECT_FALSE(m_Canvas.StrokeInProgress());
    EXPECT_FALSE(m_Panel.HasStrokeToken());
    EXPECT_EQ(m_Canvas.RightButtonEnabled(), 1);
    EXPECT_EQ(m_ToolBus.m_aSent.back(), (std::pair<uint32_t, const void*>{0xFF000011, &m_Canvas}));
}

TEST_F(SubCanvasReferenceTest, APressDuringACanvasStrokeDoesNothing)
{
    // The flag stands for a stroke begun on the canvas itself. The press in the panel must then
    // return without error and leave tool, undo and token alone.
    m_Canvas.SetStrokeInProgress(1);
    PenDown(0.5);
    EXPECT_EQ(m_Panel.LButtonDown(gCRPoint{10, 20}), kErrNone);
    EXPECT_TRUE(m_aLog.empty());
    EXPECT_TRUE(m_Undo.m_aLog.empty());
    EXPECT_FALSE(m_Panel.HasStrokeToken());
    m_Canvas.SetStrokeInProgress(0);
}

TEST_F(SubCanvasReferenceTest, PressesThatDoNotPaint)
{
    struct SCase {
        int32_t type;
        uint32_t key;
        int expected;
    };
    // Each case is a tool type, a key held during the press (0 for none) and the expected result.
    // The painting type 4902 appears twice, to show that a held key alone turns a paint press into
    // a pan or a click.
    const SCase cases[] = {
        {4902, 143, CScrapCanvas::kPressPans}, {4902, CCanvas::m_nSampleKey, CScrapCanvas::kPressClick},
        {CStrokeTool::kTypeSampler, 0, CScrapCanvas::kPressClick}, {CStrokeTool::kTypeRotate, 0, CScrapCanvas::kPressPans},
    };
    for (const SCase& c : cases) {
        CRecordingTool tool(c.type, m_aLog);
        m_Canvas.SetCurrentTool(&tool);
        if (c.key)
            HoldKey(c.key, true);
        PenDown(0.5);
        EXPECT_EQ(m_Panel.LButtonDown(gCRPoint{10, 20}), c.expected) << c.type;
        if (c.key)
            HoldKey(c.key, false);
        EXPECT_FALSE(m_Canvas.StrokeInProgress());
        EXPECT_EQ(m_Canvas.RightButtonEnabled(), 1);
    }
    // The loop's tools live for one pass each, so the canvas must not be left pointing at the last
    // of them.
    m_Canvas.SetCurrentTool(&m_Brush);
    EXPECT_TRUE(m_aLog.empty());
    EXPECT_TRUE(m_Undo.m_aLog.empty());
}

TEST_F(SubCanvasReferenceTest, AHiddenLayerIsRefusedWithItsNotice)
{
    m_Canvas.LayerManager().ActiveLayer()->m_fEffectivelyVisible = 0;
    PenDown(0.5);
    // The refusal is told by the notice alone; the return value is still kErrNone.
    EXPECT_EQ(m_Panel.LButtonDown(gCRPoint{10, 20}), kErrNone);
    EXPECT_EQ(m_UI.m_aIds, (std::vector<uint32_t>{0xFF0010D6}));
    EXPECT_TRUE(m_aLog.empty());
}

TEST_F(SubCanvasReferenceTest, AReleaseWhoseNavigatorsFailStillEndsTheStroke)
{
    PenDown(0.5);
    ASSERT_EQ(m_Panel.LButtonDown(gCRPoint{10, 20}), kErrNone);
    // An image without a size makes the navigators fail. It is put in after the press, so that the
    // stroke begins normally and only the release meets the failure.
    m_Canvas.LayerManager().m_pPaperTexture = std::make_unique<CImage8>();
    EXPECT_EQ(m_Panel.LButtonUp(gCRPoint{10, 20}), CScrapCanvas::kPressNoLayer);
    EXPECT_FALSE(m_Canvas.StrokeInProgress());
    // The undo step is closed in spite of the error; left open, it would take in whatever is
    // painted next.
    EXPECT_EQ(m_Undo.m_aLog, (Log{"start 0", "end"}));
    EXPECT_EQ(m_Canvas.RightButtonEnabled(), 1);
    m_Canvas.LayerManager().m_pPaperTexture.reset();
}

TEST_F(SubCanvasReferenceTest, UndoFromTheMenuOnlyWhenTheDocumentCan)
{
    ASSERT_EQ(m_Panel.HandleLocalPopupSelection(100915, 3000000763), kErrNone);
    ASSERT_EQ(m_Panel.HandleLocalPopupSelection(100915, 3000000764), kErrNone);
    EXPECT_TRUE(m_Commands.m_aCommands.empty());
    // Undo alone becomes possible, so of the next two choices only the first sends a command. Of
    // the six choices in this test two get through: the undo here and the redo after m_fCanRedo is
    // set. The last one names another menu, 100914, and is ignored.
    m_ToolBus.m_fCanUndo = 1;
    ASSERT_EQ(m_Panel.HandleLocalPopupSelection(100915, 3000000763), kErrNone);
    ASSERT_EQ(m_Panel.HandleLocalPopupSelection(100915, 3000000764), kErrNone);
    m_ToolBus.m_fCanRedo = 1;
    ASSERT_EQ(m_Panel.HandleLocalPopupSelection(100915, 3000000764), kErrNone);
    ASSERT_EQ(m_Panel.HandleLocalPopupSelection(100914, 3000000764), kErrNone);
    EXPECT_EQ(m_Commands.m_aCommands, (std::vector<uint32_t>{3001000110u, 3001000111u}));
}

TEST_F(SubCanvasReferenceTest, ThePanelSavesNoPicture)
{
    gCMemFile file;
    ASSERT_EQ(m_Panel.PersistReferenceSource(file), kErrNone);
    EXPECT_EQ(file.Length(), 0);
    uint64_t length = 40;
    // ParseBlock lowers length by what it has used up. The old block leaves all 40 bytes for the
    // caller to skip, while the panel's own header block takes them all, even though this file is
    // empty.
    EXPECT_EQ(m_Panel.ParseBlock(file, 0xFF0035D1, length), kErrNone);
    EXPECT_EQ(length, 40u) << "an old source block is skipped";
    EXPECT_EQ(m_Panel.ParseBlock(file, 0xFF0035D0, length), kErrNone);
    EXPECT_EQ(length, 0u);
}

} // namespace
