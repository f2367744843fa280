// The scratch canvas: strokes from its host's events into its own history,
// and the scrap panel around it.
#include "ScrapFixture.h"
#include "base/gCMemFile.h"
#include "raster/CImage8.h"

namespace {

using Log = std::vector<std::string>;

// Drives a scratch canvas directly and checks what reaches the tool and the undo history. Pen
// state and position travel apart: PenDown, PenMove and PenUp feed the tablet services, then
// LButtonDown, MouseMove and LButtonUp bring the canvas point, so the pen call comes first. Tools
// write their calls into m_aLog, and the fake history writes its own into the log behind
// History(). SetUp has already made the project, so that log starts with "init 400x400".
class ScrapCanvasTest : public ScrapFixture {
protected:
    void SetUp() override
    {
        // The base SetUp registers the support, without which Initialise answers
        // kErrNotImplemented. The host widget matters as well, since a canvas that has none
        // ignores presses.
        ScrapFixture::SetUp();
        m_Scrap.SetHostWidget(m_pWidget);
        ASSERT_EQ(m_Scrap.Initialise(), kErrNone);
        ASSERT_EQ(m_Scrap.CreateScrapProject(), kErrNone);
    }
    // m_pLast is the history handed out last, so once a second canvas has asked for one, this no
    // longer reads the log of m_Scrap.
    Log& History() { return m_Support.m_pLast->m_Recorder.m_aLog; }
    CScrapCanvas m_Scrap;
};

TEST_F(ScrapCanvasTest, ANewScratchCanvasIs400SquareWithAFreshHistory)
{
    EXPECT_EQ(m_Scrap.Type(), CCanvas::kScratch);
    EXPECT_EQ(m_Scrap.Width(), 400);
    EXPECT_EQ(m_Scrap.Height(), 400);
    EXPECT_EQ(History(), (Log{"init 400x400"}));
    EXPECT_FALSE(m_Scrap.CanUndo());
    EXPECT_EQ(m_Scrap.CanvasWidget(), nullptr) << "the window's canvas widget stays the document's";
}

TEST_F(ScrapCanvasTest, AStrokeGoesIntoTheScratchHistoryAlone)
{
    PenDown(0.5);
    ASSERT_EQ(m_Scrap.LButtonDown(gCRPoint{10, 20}, &m_Brush), CScrapCanvas::kPressStarted);
    EXPECT_TRUE(m_Scrap.StrokeInProgress());
    EXPECT_TRUE(m_Scrap.HasStrokeToken());
    PenMove(0.7);
    ASSERT_EQ(m_Scrap.MouseMove(gCRPoint{12, 22}), kErrNone);
    PenUp(0.2);
    ASSERT_EQ(m_Scrap.LButtonUp(gCRPoint{14, 24}), kErrNone);
    // The press alone gives two entries, a down and a move at the same point, so three calls make
    // four entries and four pressures.
    EXPECT_EQ(m_aLog, (Log{"4902 down 10,20", "4902 move1 10,20", "4902 move1 12,22", "4902 up 14,24"}));
    EXPECT_EQ(m_Brush.m_aPressures, (std::vector<float>{0.5f, 0.5f, 0.7f, 0.7f}))
        << "the release keeps the last sample";
    EXPECT_EQ(m_Brush.m_LastNavs.pCells, &static_cast<CLayer*>(m_Scrap.LayerManager().ActiveLayer())->m_Cells);
    EXPECT_EQ(History(), (Log{"init 400x400", "start 0", "end"}));
    EXPECT_TRUE(m_Undo.m_aLog.empty()) << "the document's history is not touched";
    EXPECT_TRUE(m_Scrap.CanUndo());
    EXPECT_FALSE(m_Scrap.StrokeInProgress());
    EXPECT_FALSE(m_Scrap.HasStrokeToken());
    EXPECT_EQ(m_Scrap.StrokeTool(), nullptr);
    EXPECT_EQ(m_Scrap.RightButtonEnabled(), 1);
}

TEST_F(ScrapCanvasTest, AMouseTakesThePressureCurves)
{
    CTabletServices::m_rGlobalWeight = 0.5f;
    m_Brush.m_rWeight = 0.5f;
    // An empty reading carries no pen pressure, so the values come from canvaspress::Pressure: its
    // second argument is 1 for the down and 0 for the move that follows in the same press.
    Button(true, 60, 50, platform::PenReading{});
    ASSERT_EQ(m_Scrap.LButtonDown(gCRPoint{10, 20}, &m_Brush), 0);
    Button(false, 60, 50, platform::PenReading{});
    ASSERT_EQ(m_Scrap.LButtonUp(gCRPoint{10, 20}), 0);
    ASSERT_EQ(m_Brush.m_aPressures.size(), 3u);
    EXPECT_FLOAT_EQ(m_Brush.m_aPressures[0], canvaspress::Pressure(4902, 1));
    EXPECT_FLOAT_EQ(m_Brush.m_aPressures[1], canvaspress::Pressure(4902, 0));
    EXPECT_FLOAT_EQ(m_Brush.m_aPressures[2], m_Brush.m_aPressures[1]) << "the release keeps the last pressure";
}

TEST_F(ScrapCanvasTest, APressSoonAfterAClickDoesNothing)
{
    m_pApp->Timer().StartTimer();
    m_Clock.Advance(50000);
    PenDown(0.5);
    // A press that starts a stroke returns 0 as well, so the empty log and StrokeInProgress have
    // to tell the two apart.
    EXPECT_EQ(m_Scrap.LButtonDown(gCRPoint{10, 20}, &m_Brush), 0);
    EXPECT_TRUE(m_aLog.empty());
    EXPECT_FALSE(m_Scrap.StrokeInProgress());
    EXPECT_EQ(History(), (Log{"init 400x400"}));
}

TEST_F(ScrapCanvasTest, PressesThatPaintNothing)
{
    struct SCase {
        int32_t type;
        uint32_t key;
        int expected;
    };
    const SCase cases[] = {
        {CStrokeTool::kTypeSelection, 0, 0}, {CStrokeTool::kTypeText, 0, 0},
        {4902, 143, CScrapCanvas::kPressPans}, {4902, CCanvas::m_nSampleKey, CScrapCanvas::kPressClick},
        {CStrokeTool::kTypeMove, 0, CScrapCanvas::kPressPans}, {CStrokeTool::kTypeZoom, 0, CScrapCanvas::kPressPans},
        {CStrokeTool::kTypeSampler, 0, CScrapCanvas::kPressClick},
    };
    // One canvas serves all cases, so each must leave no stroke open and no key held: an open
    // stroke would make later presses be ignored, and a held key could decide the next case in
    // place of its tool.
    for (const SCase& c : cases) {
        CRecordingTool tool(c.type, m_aLog);
        if (c.key)
            HoldKey(c.key, true);
        PenDown(0.5);
        EXPECT_EQ(m_Scrap.LButtonDown(gCRPoint{10, 20}, &tool), c.expected) << c.type << " " << c.key;
        if (c.key)
            HoldKey(c.key, false);
        EXPECT_FALSE(m_Scrap.StrokeInProgress());
        EXPECT_EQ(m_Scrap.RightButtonEnabled(), 1);
    }
    EXPECT_TRUE(m_aLog.empty());
    EXPECT_EQ(History(), (Log{"init 400x400"}));
}

TEST_F(ScrapCanvasTest, APressWithoutAHostOrDuringAStrokeDoesNothing)
{
    CScrapCanvas loose;
    ASSERT_EQ(loose.Initialise(), kErrNone);
    ASSERT_EQ(loose.CreateScrapProject(), kErrNone);
    PenDown(0.5);
    EXPECT_EQ(loose.LButtonDown(gCRPoint{1, 1}, &m_Brush), 0);
    EXPECT_FALSE(loose.StrokeInProgress());
    ASSERT_EQ(m_Scrap.LButtonDown(gCRPoint{1, 1}, &m_Brush), 0);
    m_aLog.clear();
    EXPECT_EQ(m_Scrap.LButtonDown(gCRPoint{5, 5}, &m_Brush), 0);
    EXPECT_TRUE(m_aLog.empty()) << "the second press is ignored";
    EXPECT_EQ(m_Scrap.LButtonUp(gCRPoint{5, 5}), 0);
}

TEST_F(ScrapCanvasTest, TheEraserEndPaintsWithTheEraser)
{
    CTabletPoint::m_fInverted = 1;
    PenDown(0.5, true);
    ASSERT_EQ(m_Scrap.LButtonDown(gCRPoint{3, 4}, &m_Brush), 0);
    ASSERT_EQ(m_Scrap.LButtonUp(gCRPoint{3, 4}), 0);
    // m_Brush is 4902, yet the log shows 4906: the canvas swaps in the eraser, which CToolBus
    // hands out on a request for kTypeEraser.
    EXPECT_EQ(m_aLog.front(), "4906 down 3,4");
}

TEST_F(ScrapCanvasTest, AReleaseWhoseNavigatorsFailStillEndsTheStroke)
{
    PenDown(0.5);
    // This press has to succeed before the paper is replaced, so that the failure falls on the
    // release, with a stroke and a record open.
    ASSERT_EQ(m_Scrap.LButtonDown(gCRPoint{10, 20}, &m_Brush), 0);
    // A grain without pixels cannot be navigated.
    m_Scrap.LayerManager().m_pPaperTexture = std::make_unique<CImage8>();
    PenUp(0.5);
    EXPECT_EQ(m_Scrap.LButtonUp(gCRPoint{10, 20}), CScrapCanvas::kPressNoLayer);
    EXPECT_FALSE(m_Scrap.StrokeInProgress());
    EXPECT_FALSE(m_Scrap.HasStrokeToken());
    EXPECT_EQ(m_Scrap.StrokeTool(), nullptr);
    EXPECT_EQ(m_Scrap.RightButtonEnabled(), 1);
    EXPECT_EQ(History(), (Log{"init 400x400", "start 0", "end"})) << "the record is closed";
    m_Scrap.LayerManager().m_pPaperTexture.reset();
    m_aLog.clear();
    PenDown(0.5);
    EXPECT_EQ(m_Scrap.LButtonDown(gCRPoint{1, 2}, &m_Brush), 0);
    EXPECT_EQ(m_aLog.front(), "4902 down 1,2") << "the next press paints";
    EXPECT_EQ(m_Scrap.LButtonUp(gCRPoint{1, 2}), 0);
}

TEST_F(ScrapCanvasTest, APressOnAnUnnavigablePaperIsRefused)
{
    m_Scrap.LayerManager().m_pPaperTexture = std::make_unique<CImage8>();
    PenDown(0.5);
    EXPECT_EQ(m_Scrap.LButtonDown(gCRPoint{10, 20}, &m_Brush), CScrapCanvas::kPressNoLayer);
    EXPECT_TRUE(m_aLog.empty());
    // The refusal comes before a record is opened: there is no "start 0", so no release is needed
    // to close one.
    EXPECT_EQ(History(), (Log{"init 400x400"}));
}

TEST_F(ScrapCanvasTest, AFailingMoveFreesTheTokenAndTheReleaseClosesTheRecord)
{
    PenDown(0.5);
    ASSERT_EQ(m_Scrap.LButtonDown(gCRPoint{10, 20}, &m_Brush), 0);
    m_pDesktop->Input().SetKey(9, 27, true);
    // The cancelled move gives back the token at once but leaves the stroke in progress, so the
    // host still has to send the release, which writes the "end".
    EXPECT_EQ(m_Scrap.MouseMove(gCRPoint{11, 21}), kErrCancelled);
    m_pDesktop->Input().SetKey(9, 27, false);
    EXPECT_FALSE(m_Scrap.HasStrokeToken());
    EXPECT_TRUE(m_Scrap.StrokeInProgress());
    EXPECT_EQ(m_Scrap.LButtonUp(gCRPoint{11, 21}), 0);
    EXPECT_EQ(History(), (Log{"init 400x400", "start 0", "end"}));
}

TEST_F(ScrapCanvasTest, ClearingIsOneUndoableStep)
{
    ASSERT_EQ(m_Scrap.ClearCanvas(0), kErrNone);
    EXPECT_EQ(History(), (Log{"init 400x400", "start 0", "area", "end"}));
    // The fake history counts each "end" as one step: the undo takes that count from 1 to 0 and
    // leaves 1 to redo.
    EXPECT_EQ(m_Scrap.DoUndoRedo(1, 0), kErrNone);
    EXPECT_FALSE(m_Scrap.CanUndo());
    EXPECT_TRUE(m_Scrap.CanRedo());
}

TEST_F(ScrapCanvasTest, OnlyTheTextAndSelectionToolsAreNotAllowed)
{
    CRecordingTool text(CStrokeTool::kTypeText, m_aLog), selection(CStrokeTool::kTypeSelection, m_aLog);
    EXPECT_EQ(CScrapCanvas::AllowedTool(nullptr), 0);
    EXPECT_EQ(CScrapCanvas::AllowedTool(&text), 0);
    EXPECT_EQ(CScrapCanvas::AllowedTool(&selection), 0);
    EXPECT_EQ(CScrapCanvas::AllowedTool(&m_Brush), 1);
}

TEST_F(ScrapCanvasTest, WithoutSupportThereIsNoScratchCanvas)
{
    // m_Scrap has its history already, so only the new canvas meets the null support. TearDown
    // clears the support too, so nothing has to be put back.
    CScrapCanvas::SetSupport(nullptr);
    CScrapCanvas canvas;
    EXPECT_EQ(canvas.Initialise(), kErrNotImplemented);
}

} // namespace
