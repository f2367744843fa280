// The scrap panel: its picture, its buttons and menu, and its canvas block.
#include "ScrapFixture.h"
#include "base/gCMemFile.h"
#include "raster/CImage.h"

namespace {

using Ids = std::vector<int64_t>;

// Runs the scrap panel between a fake window and a fake backbone and checks what it asks of each.
// PrepareForShow makes the scratch canvas; after that ButtonDown, Heartbeat and ButtonUp take
// frame points and pass strokes on to it, with the tool coming from m_ToolBus and the pressure
// from the fixture's pen. Buttons, areas and menus land in m_Window, tool calls in m_aLog.
// m_ToolBus only writes notices down, so a test has to hand an undo notice to the panel itself.
class ScrapReferenceTest : public ScrapFixture {
protected:
    void SetUp() override
    {
        ScrapFixture::SetUp();
        m_Panel.SetWindow(&m_Window);
        ASSERT_EQ(m_Panel.PrepareForShow(0, 0, 0), kErrNone);
    }
    // A stroke on the picture through the frame's procedures.
    void PaintStroke()
    {
        PenDown(0.5);
        ASSERT_EQ(m_Panel.ButtonDown(gCPoint{10, 20}), kErrNone);
        // ButtonDown answers kErrNone for presses that do not paint too, so the open stroke is
        // checked separately. A failed ASSERT here leaves only this helper, and the calling test
        // goes on.
        ASSERT_TRUE(m_Panel.ScratchCanvas()->StrokeInProgress());
        PenUp(0.5);
        ASSERT_EQ(m_Panel.ButtonUp(gCPoint{12, 22}), kErrNone);
    }
    // operator[] gives {0, 0} for a button that was not set, so a result of {0, 60} proves that
    // the panel did set it.
    std::pair<int, int> Button(int32_t id) { return m_Window.m_aButtons[id]; }
    CScrapReference m_Panel;
};

TEST_F(ScrapReferenceTest, TheFirstShowMakesThePicture)
{
    ASSERT_NE(m_Panel.ScratchCanvas(), nullptr);
    EXPECT_EQ(m_Panel.Kind(), CScrapReference::kScrapPanel);
    EXPECT_EQ(m_Panel.TrayLayout(), 151033);
    EXPECT_EQ(m_Panel.Picture(), m_Panel.ScratchCanvas()->CanvasImage());
    EXPECT_EQ(m_Panel.ContentSize(), (gCPoint{400, 400}));
    EXPECT_EQ(Button(CScrapReference::kButtonUndo), (std::pair{0, 60}));
    EXPECT_EQ(Button(CScrapReference::kButtonRedo), (std::pair{0, 60}));
    EXPECT_EQ(m_Panel.FileHeaderBlockID(), 0xFF003580u);
    EXPECT_EQ(m_Panel.MenuID(), 100914);
    EXPECT_EQ(m_Panel.FrameColour(), 0xFFFFFFFFu);
    EXPECT_STREQ(m_Panel.Name(), "");
}

TEST_F(ScrapReferenceTest, AStrokeOnThePictureTurnsTheUndoButtonOn)
{
    PaintStroke();
    EXPECT_EQ(m_aLog.front(), "4902 down 10,20");
    const auto& sent = m_ToolBus.m_aSent;
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], (std::pair<uint32_t, const void*>{0xFF000011, m_Panel.ScratchCanvas()}));
    EXPECT_EQ(sent.back(), (std::pair<uint32_t, const void*>{0xFF0010C4, &m_Panel}));
    ASSERT_EQ(m_Panel.ProcessLocalData(CScrapReference::kIdUndoStateChanged, &m_Panel, 0, 1), kErrNone);
    EXPECT_EQ(Button(CScrapReference::kButtonUndo), (std::pair{1, 160}));
    EXPECT_EQ(Button(CScrapReference::kButtonRedo), (std::pair{0, 60}));
    EXPECT_EQ(m_Window.m_nTrayRedraws, 1);
    EXPECT_TRUE(m_Undo.m_aLog.empty()) << "the document's history is not touched";

    ASSERT_EQ(m_Panel.HandleLocalButtonClick(CScrapReference::kButtonUndo), kErrNone);
    ASSERT_EQ(m_Panel.ProcessLocalData(CScrapReference::kIdUndoStateChanged, &m_Panel, 0, 1), kErrNone);
    EXPECT_EQ(Button(CScrapReference::kButtonUndo), (std::pair{0, 60})) << "nothing left to undo";
    EXPECT_EQ(Button(CScrapReference::kButtonRedo), (std::pair{1, 160}));
}

TEST_F(ScrapReferenceTest, ThePopupMenusIdLists)
{
    ASSERT_EQ(m_Panel.HandleLocalButtonClick(CScrapReference::kButtonMenu), kErrNone);
    EXPECT_EQ(m_Window.m_nMenu, 100914);
    EXPECT_EQ(m_Window.m_aFirst, Ids{});
    // The second list holds undo (3000000763) and redo (3000000764) while they are impossible.
    // After a stroke undo leaves it and redo stays.
    EXPECT_EQ(m_Window.m_aSecond, (Ids{3000000764, 3000000763}));
    PaintStroke();
    m_Window.m_fVisible = false;
    ASSERT_EQ(m_Panel.DoReferencePopupMenu(), kErrNone);
    EXPECT_EQ(m_Window.m_aFirst, Ids{3000000317});
    EXPECT_EQ(m_Window.m_aSecond, Ids{3000000764});
}

TEST_F(ScrapReferenceTest, TheMenusItemsUndoRedoOnlyWhenTheyCan)
{
    CFakeScrapHistory& history = *m_Support.m_pLast;
    ASSERT_EQ(m_Panel.HandleLocalPopupSelection(100914, 3000000763), kErrNone);
    ASSERT_EQ(m_Panel.HandleLocalPopupSelection(100914, 3000000764), kErrNone);
    // The fake logs "undo" or "redo" before it decides whether it can, so a size of 1, the "init"
    // alone, proves that no request reached it.
    EXPECT_EQ(history.m_Recorder.m_aLog.size(), 1u) << "nothing to undo or redo: the history is not asked";
    PaintStroke();
    ASSERT_EQ(m_Panel.HandleLocalPopupSelection(100915, 3000000763), kErrNone);
    EXPECT_TRUE(m_Panel.ScratchCanvas()->CanUndo()) << "another menu's item";
    ASSERT_EQ(m_Panel.HandleLocalPopupSelection(100914, 3000000763), kErrNone);
    EXPECT_FALSE(m_Panel.ScratchCanvas()->CanUndo());
    ASSERT_EQ(m_Panel.HandleLocalPopupSelection(100914, 3000000764), kErrNone);
    EXPECT_TRUE(m_Panel.ScratchCanvas()->CanUndo());
}

TEST_F(ScrapReferenceTest, PressesThatDoNotPaint)
{
    m_pDesktop->Input().SetKey(65, 143, true);
    PenDown(0.5);
    EXPECT_EQ(m_Panel.ButtonDown(gCPoint{10, 20}), kErrNone);
    // The key is released so that the next press is judged by its point: x = 450 lies past the 400
    // wide picture.
    m_pDesktop->Input().SetKey(65, 143, false);
    EXPECT_EQ(m_Window.m_nPans, 1) << "the space bar pans the view";
    EXPECT_EQ(m_Panel.ButtonDown(gCPoint{450, 20}), kErrNone);
    EXPECT_EQ(m_Window.m_nClicks, 1) << "outside the picture: a click";
    CRecordingTool selection(CStrokeTool::kTypeSelection, m_aLog);
    m_ToolBus.m_pTool = &selection;
    EXPECT_EQ(m_Panel.ButtonDown(gCPoint{10, 20}), kErrNone);
    EXPECT_FALSE(m_Panel.ScratchCanvas()->StrokeInProgress());
    EXPECT_TRUE(m_aLog.empty());
}

TEST_F(ScrapReferenceTest, TheHeartbeatGrowsARestingStroke)
{
    PenDown(0.5);
    ASSERT_EQ(m_Panel.ButtonDown(gCPoint{10, 20}), kErrNone);
    // The press logs a down and a move of its own; dropping them leaves just the heartbeat's
    // entry.
    m_aLog.clear();
    ASSERT_EQ(m_Panel.Heartbeat(gCPoint{10, 20}), kErrNone);
    EXPECT_EQ(m_aLog, (std::vector<std::string>{"4902 move1 10,20"}));
    PenUp(0.5);
    ASSERT_EQ(m_Panel.ButtonUp(gCPoint{10, 20}), kErrNone);
    m_aLog.clear();
    ASSERT_EQ(m_Panel.Heartbeat(gCPoint{10, 20}), kErrNone);
    EXPECT_TRUE(m_aLog.empty()) << "no stroke: nothing";
}

TEST_F(ScrapReferenceTest, InvalidatedAreasFollowTheView)
{
    m_Panel.InvalidateArea(gCRect{10, 20, 30, 40}, 1);
    m_Panel.SetContentView(2.0f, gCRPoint{4.4f, 5.5f}, 1.0f);
    m_Panel.InvalidateArea(gCRect{10, 20, 30, 40}, 1);
    // The first area was sent before the view changed and passes one to one. For the second the
    // offset is rounded, 4.4 to 4 and 5.5 to 6, then scaled by 2: left is (10 - 4) * 2 = 12, top
    // is (20 - 6) * 2 = 28.
    EXPECT_EQ(m_Window.m_aAreas, (std::vector<gCRect>{{10, 20, 30, 40}, {12, 28, 52, 68}}));
    gCRPoint picture;
    EXPECT_EQ(m_Panel.GetHitLocation(gCPoint{10, 20}, picture), CScrapReference::kHitPicture);
    // The hit keeps the exact offset: 10 / 2 + 4.4 = 9.4, and below 20 / 2 + 5.5 = 15.5.
    EXPECT_FLOAT_EQ(picture.x, 9.4f);
    EXPECT_FLOAT_EQ(picture.y, 15.5f);
}

TEST_F(ScrapReferenceTest, TheCanvasBlockRoundTrips)
{
    gCMemFile file;
    ASSERT_EQ(m_Panel.PersistReferenceSource(file), kErrNone);
    ASSERT_EQ(file.SetFilePos(0), kErrNone);
    unsigned int tag = 0;
    long long length = 0;
    ASSERT_EQ(file.ReadUint32(tag), kErrNone);
    ASSERT_EQ(file.ReadInt64(length), kErrNone);
    EXPECT_EQ(tag, 0xFF003581u);
    // The tag takes 4 bytes and the length 8, and the length counts only what follows those 12.
    EXPECT_EQ(length, file.Length() - 12);

    CScrapReference restored;
    restored.SetWindow(&m_Window);
    uint64_t size = uint64_t(length);
    // The header has been read above, so ParseBlock starts at the body and has to consume it
    // exactly to the end of the file.
    ASSERT_EQ(restored.ParseBlock(file, tag, size), kErrNone);
    EXPECT_EQ(file.GetFilePos(), file.Length());
    ASSERT_EQ(restored.PrepareForShow(0, 0, 0), kErrNone);
    ASSERT_NE(restored.ScratchCanvas(), nullptr);
    EXPECT_EQ(restored.ScratchCanvas()->Width(), 400);
    EXPECT_EQ(restored.Picture(), restored.ScratchCanvas()->CanvasImage());
    // The 99 shows that the call overwrites the length: the header block succeeds with the file at
    // its end and brings it to 0.
    uint64_t header = 99;
    EXPECT_EQ(restored.ParseBlock(file, 0xFF003580, header), kErrNone);
    EXPECT_EQ(header, 0u);
}

TEST_F(ScrapReferenceTest, MalformedCanvasBlocksLeaveThePanelAsItWas)
{
    struct SCase {
        const char* what;
        std::vector<int32_t> words;
        uint64_t length;
        int expected;
    };
    // Two words are 8 bytes, so a length of 9 is one too many; ~uint64_t(0) read as signed is -1
    // and would slip past a signed comparison. The fake reader needs 8 bytes, so 4 fall short. The
    // last two blocks are complete, and their sizes alone are refused, with kErrBadParam.
    const SCase cases[] = {
        {"longer than the stream", {300, 200}, 9, kErrInvalidFile},
        {"far longer than the stream", {300, 200}, ~uint64_t(0), kErrInvalidFile},
        {"too short for the painting", {300}, 4, kErrInvalidFile},
        {"a size no canvas has", {0, 200}, 8, kErrBadParam},
        {"a side too large", {40000, 10}, 8, kErrBadParam},
    };
    CScrapCanvas* before = m_Panel.ScratchCanvas();
    for (const SCase& c : cases) {
        gCMemFile file;
        for (int32_t word : c.words)
            ASSERT_EQ(file.WriteInt32(word), kErrNone);
        ASSERT_EQ(file.SetFilePos(0), kErrNone);
        uint64_t length = c.length;
        EXPECT_EQ(m_Panel.ParseBlock(file, 0xFF003581, length), c.expected) << c.what;
        // The same panel goes through all cases, so an equal pointer after each one shows that the
        // failed block did not replace the canvas, and Picture() still has to be that canvas's
        // image.
        EXPECT_EQ(m_Panel.ScratchCanvas(), before) << c.what;
        EXPECT_EQ(m_Panel.Picture(), before->CanvasImage()) << c.what;
    }
}

} // namespace
