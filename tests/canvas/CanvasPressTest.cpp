// A press on the canvas: the stroke's loop driven by a pen or a mouse
// through the headless desktop, and the presses that paint nothing.
#include "canvas/NewPainting.h"
#include "CanvasPressFixture.h"
#include "canvas/CCanvasPressHook.h"

namespace {

using Log = std::vector<std::string>;

class CanvasPressTest : public CanvasPressFixture {};

// Window points lose the widget's corner (40, 30) and are then divided by the scale: the press at
// (60, 50) is widget (20, 20) and canvas (10, 10), and the drag to (70, 56) is widget (30, 26) and
// canvas (15, 13).
TEST_F(CanvasPressTest, AStrokeReachesTheToolInOrderInCanvasCoordinates)
{
    m_Canvas.SetScale(2.0f, 0); // the view rectangle keeps its place: widget (20, 20) is canvas (10, 10)
    m_Canvas.SetVirtualCanvasPos(0, 0, 0);
    // The acts must be queued before Press, which returns only when the stroke is over. The loop
    // hands the tool a point, then runs one beat, and the beat plays one act.
    ThenDrag(64, 52, Pen(0.6));
    ThenDrag(70, 56, Pen(0.7));
    ThenRelease(72, 58, Pen(0.1));
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    EXPECT_EQ(m_aLog, (Log{"4902 down 10,10", "4902 move1 10,10", "4902 move1 12,11", "4902 move1 15,13",
                           "4902 up 15,13"}))
        << "the release leaves the last sample in place";
    // One pressure per call of the tool: down, three moves, up. The release came with 0.1 at a new
    // place, yet neither shows, because the up repeats the last sample of the loop.
    EXPECT_EQ(m_Brush.m_aPressures, (std::vector<float>{0.5f, 0.5f, 0.6f, 0.7f, 0.7f}));
    EXPECT_EQ(m_pApp->m_nBeats, 3) << "one beat per point of the loop";
    EXPECT_EQ(m_Undo.m_aLog, (Log{"start 0", "end"}));
    EXPECT_EQ(m_UI.m_aIds, (std::vector<uint32_t>{0xff000010, 0xff00000f, 0xff00000f, 0xff00000f}));
    EXPECT_EQ(m_Backbone.m_aIds, (std::vector<uint32_t>{0xff000011}));
    EXPECT_EQ(m_pCapture, m_pWidget);
    EXPECT_FLOAT_EQ(m_Canvas.CurrentPressure(), 0.7f);
    ExpectPressOver();
}

TEST_F(CanvasPressTest, AStrokeThroughTheWidgetsCallbacks)
{
    // Here the press travels through the widget's own slot. Press() clears that slot first and
    // calls CanvasLDown by hand, so the other tests don't cover this route.
    m_Canvas.SetCanvasEventHandlers(m_pWidget);
    ThenDrag(66, 55, Pen(0.8));
    ThenRelease(66, 55, Pen(0.8));
    // The whole stroke runs inside this call, so the drag and the release have to be in the script
    // already.
    Button(true, 60, 50, Pen(0.5));
    EXPECT_EQ(m_aLog, (Log{"4902 down 20,20", "4902 move1 20,20", "4902 move1 26,25", "4902 up 26,25"}));
    EXPECT_EQ(m_Undo.m_aLog, (Log{"start 0", "end"}));
    ExpectPressOver();
}

TEST_F(CanvasPressTest, TheToolGetsTheLayersNavigators)
{
    ThenRelease(60, 50, Pen(0.5));
    ASSERT_EQ(Press(60, 50, Pen(0.5)), 0);
    // The navigators are gone once Press returns. What is compared here are the addresses and
    // numbers the tool copied out of them in its last call, the up.
    const SNavsSeen& navs = m_Brush.m_LastNavs;
    EXPECT_EQ(navs.pLayer, &ActiveLayer());
    EXPECT_EQ(navs.pCells, &ActiveLayer().m_Cells);
    // Without a texture the paper navigator still exists and points at the canvas's stub, whereas
    // the mask navigators below are simply null.
    EXPECT_EQ(navs.pPaper, &m_Canvas.PaperStub()) << "no grain anywhere: the blank stand-in";
    EXPECT_EQ(navs.nPaperDepth, 0);
    EXPECT_EQ(navs.nPaperScaleStep, 65536) << "scale 0.5 is one paper pixel a cell";
    EXPECT_EQ(navs.pMaskCells, nullptr) << "no mask in force";
    EXPECT_EQ(navs.pMask, nullptr);
}

TEST_F(CanvasPressTest, AMaskInForceBringsItsNavigators)
{
    // The flag alone puts the mask in force. Its cells then come from the manager's temporary mask
    // layer and its image from the canvas, not from the active layer.
    m_Canvas.m_fHasSelectionMask = 1;
    ActiveLayer().m_pPaperTexture = std::make_unique<CImage8>(16, 16);
    ActiveLayer().m_rPaperDepth = -0.5f;
    ActiveLayer().m_rPaperScale = 1.0f;
    ActiveLayer().m_ptPaperOffset = gCRPoint{2.5f, -3.5f};
    ThenRelease(60, 50, Pen(0.5));
    ASSERT_EQ(Press(60, 50, Pen(0.5)), 0);
    const SNavsSeen& navs = m_Brush.m_LastNavs;
    EXPECT_EQ(navs.pMaskCells, &m_Canvas.LayerManager().TemporaryMaskLayer()->m_Cells);
    EXPECT_EQ(navs.pMask, m_Canvas.MaskImage());
    EXPECT_EQ(navs.pPaper, ActiveLayer().m_pPaperTexture.get());
    // The depth reaches the tool as an integer: -0.5 becomes -256, a factor of 512, and the sign
    // is kept.
    EXPECT_EQ(navs.nPaperDepth, -256);
    // Doubling the scale quarters the step: 65536 at scale 0.5 in the test above, 16384 at scale 1
    // here.
    EXPECT_EQ(navs.nPaperScaleStep, 16384) << "scale 1 is four paper pixels a cell";
    EXPECT_EQ(navs.nPaperOffsetX, 3) << "halves round away from zero";
    EXPECT_EQ(navs.nPaperOffsetY, -4);
}

TEST_F(CanvasPressTest, EscapeEndsTheStrokeAndClosesItsRecord)
{
    ThenDrag(62, 52, Pen(0.5));
    // The key goes down without the pen moving, so the tool is called once more at 22,22. That
    // call sees the key and returns kErrCancelled, which becomes the result of the press. The drag
    // to (64, 54) is never played, so 24,24 is missing from the log.
    Then([this] { m_pDesktop->Input().SetKey(9, 27, true); });
    ThenDrag(64, 54, Pen(0.5));
    EXPECT_EQ(Press(60, 50, Pen(0.5)), kErrCancelled);
    EXPECT_EQ(m_aLog, (Log{"4902 down 20,20", "4902 move1 20,20", "4902 move1 22,22", "4902 move1 22,22"}))
        << "no tool up after the tool stopped";
    EXPECT_EQ(m_Undo.m_aLog, (Log{"start 0", "end"}));
    // A stroke that ran to its end sends 0xff000011 to the backbone; a cancelled one sends nothing
    // there, though its undo record is closed all the same.
    EXPECT_EQ(m_Backbone.m_aIds, std::vector<uint32_t>{});
    ExpectPressOver();
}

TEST_F(CanvasPressTest, AStopEndsTheLoopAsAReleaseWould)
{
    // The stop is asked for during the first move, but the beat that follows still plays the drag.
    // The loop then ends with no second move, and the up carries the new point 22,22. Unlike
    // Escape, this gives the tool its up and returns 0.
    m_Brush.m_OnMove = [](CCanvas& canvas) { canvas.StopStroke(); };
    ThenDrag(62, 52, Pen(0.5));
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    EXPECT_EQ(m_aLog, (Log{"4902 down 20,20", "4902 move1 20,20", "4902 up 22,22"}));
    EXPECT_EQ(m_Undo.m_aLog, (Log{"start 0", "end"}));
    ExpectPressOver();
}

TEST_F(CanvasPressTest, AToolThatRefusesTheStartClosesTheRecord)
{
    // The record is opened before the tool is asked, so a refusal has to close it again. The loop
    // is never entered, which is why no release is scripted.
    m_Brush.m_nDownResult = kErrBadParam;
    EXPECT_EQ(Press(60, 50, Pen(0.5)), kErrBadParam);
    EXPECT_EQ(m_aLog, (Log{"4902 down 20,20"}));
    EXPECT_EQ(m_Undo.m_aLog, (Log{"start 0", "end"}));
    ExpectPressOver();
}

TEST_F(CanvasPressTest, NavigatorsThatCannotBeMadeLeaveNothingOpen)
{
    // The navigators are made before the undo record is opened and before the tool is called, so
    // this failure leaves both logs empty.
    ActiveLayer().m_pPaperTexture = std::make_unique<CImage8>(); // no pixels to lock
    EXPECT_EQ(Press(60, 50, Pen(0.5)), kErrOutOfMemory);
    EXPECT_EQ(m_aLog, Log{});
    EXPECT_EQ(m_Undo.m_aLog, Log{});
    ExpectPressOver();
    // The same canvas must paint again once the texture is gone, which shows that the failed press
    // left no stroke marked as running.
    ActiveLayer().m_pPaperTexture.reset();
    ThenRelease(60, 50, Pen(0.5));
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    EXPECT_EQ(m_Undo.m_aLog, (Log{"start 0", "end"})) << "the next press paints";
}

TEST_F(CanvasPressTest, APressRightAfterAClickOnlyCaptures)
{
    // The timer starts at the present clock time. At 99000 microseconds a press is still taken for
    // part of the click and only captures the widget; the further 1000 make 100000, and the press
    // paints. SetUp advances the clock by 200000 to keep the other tests clear of this span.
    m_pApp->Timer().StartTimer();
    m_Clock.Advance(99000);
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    EXPECT_EQ(m_pCapture, m_pWidget);
    EXPECT_EQ(m_aLog, Log{});
    EXPECT_EQ(m_Undo.m_aLog, Log{});
    m_Clock.Advance(1000);
    ThenRelease(60, 50, Pen(0.5));
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    EXPECT_EQ(m_aLog.size(), 3u) << "100 ms on, the press paints";
}

// A hook that takes presses (or not) and notes where the pen was on the canvas.
class CNotingPressHook : public CCanvasPressHook {
public:
    bool CanvasPressed(CCanvas&, const CTabletPoint& point) override
    {
        // The pressure is noted in whole tenths, so 0.5 at canvas (10, 10) reads "10,10 5".
        m_aSeen.push_back(std::to_string(int(point.x)) + "," + std::to_string(int(point.y)) + " " +
                          std::to_string(int(point.pressure * 10)));
        return m_fTakes;
    }
    bool m_fTakes = true;
    Log m_aSeen;
};

TEST_F(CanvasPressTest, AnInstalledHookSeesThePressFirstAndMayTakeIt)
{
    m_Canvas.SetScale(2.0f, 0); // widget (20, 20) is canvas (10, 10)
    m_Canvas.SetVirtualCanvasPos(0, 0, 0);
    CNotingPressHook hook;
    // The installed hook is shared by all canvases and lives on this test's stack, so it must be
    // uninstalled before the test returns.
    CCanvasPressHook::Install(&hook);
    struct {
        bool takes;
        Log strokes;
    } cases[] = {{true, Log{}}, {false, Log{"4902 down 10,10", "4902 move1 10,10", "4902 up 10,10"}}};
    for (const auto& c : cases) {
        hook.m_fTakes = c.takes;
        hook.m_aSeen.clear();
        m_aLog.clear();
        ThenRelease(60, 50, Pen(0.5));
        EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
        EXPECT_EQ(hook.m_aSeen, Log{"10,10 5"}) << "the pen in canvas coordinates";
        EXPECT_EQ(m_aLog, c.strokes) << (c.takes ? "a taken press paints nothing" : "a declined press paints");
        // A taken press runs no beat and leaves its release in the script. Clearing it lets the
        // next case start with only its own act.
        m_pApp->m_aScript.clear();
    }
    CCanvasPressHook::Install(nullptr);
}

TEST_F(CanvasPressTest, AReleaseCapturesTheWidget)
{
    gCPoint point{20, 20};
    CWidget* capture = nullptr;
    EXPECT_EQ(CCanvas::CanvasLUp(&m_Canvas, m_pWidget, capture, point), 0);
    EXPECT_EQ(capture, m_pWidget);
    // The time since a click holds back painting on a press, but it makes no difference to the
    // capture on a release.
    m_pApp->Timer().StartTimer();
    capture = nullptr;
    EXPECT_EQ(CCanvas::CanvasLUp(&m_Canvas, m_pWidget, capture, point), 0);
    EXPECT_EQ(capture, m_pWidget) << "right after a click too";
    EXPECT_EQ(m_aLog, Log{});
}

TEST_F(CanvasPressTest, AHiddenLayerIsRefusedWithoutARecord)
{
    ActiveLayer().m_fVisible = 0;
    // The visible flag was written straight into the layer, so the manager's group information is
    // rebuilt by hand to agree with it.
    m_Canvas.LayerManager().RebuildLayerGroupInfo();
    // A refusal is no error: the press returns 0 and the user learns of it through the notice sent
    // to the UI module.
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    EXPECT_EQ(m_UI.m_aIds, std::vector<uint32_t>{0xff0010d6});
    EXPECT_EQ(m_Undo.m_aLog, Log{});
    EXPECT_EQ(m_aLog, Log{});
    ExpectPressOver();
}

TEST_F(CanvasPressTest, RefusedLayersSendTheirNotices)
{
    // One way to make a layer or canvas unpaintable, and the notice expected for it. The lambdas
    // capture nothing, so they convert to plain function pointers.
    struct SCase {
        void (*change)(CCanvas&, CLayer&);
        uint32_t notice;
    };
    const SCase cases[] = {
        {[](CCanvas&, CLayer& l) { l.m_fLockAll = 1; }, 0xff0010dd},
        {[](CCanvas&, CLayer& l) { l.m_fPreservePixels = 1; }, 0xff0010dd},
        {[](CCanvas&, CLayer& l) { l.m_fOwned = 0; }, 0xff0010dd},
        {[](CCanvas& c, CLayer&) { c.m_fSelectionEmpty = 1; }, 0xff0010d7},
    };
    for (const SCase& c : cases) {
        auto& manager = m_Canvas.LayerManager();
        // Each case gets a new layer on top, so the flags set by earlier cases stay behind on the
        // layers below. The empty selection belongs to the canvas and has to be reset separately.
        AddActiveLayer(manager.LayerCount(), CLayerBase::kPaint);
        m_Canvas.m_fSelectionEmpty = 0;
        c.change(m_Canvas, ActiveLayer());
        // Cleared after the layer is set up, so that the comparison covers only what the press
        // sends. No release is scripted, as a refused press must return before the loop.
        m_UI.m_aIds.clear();
        EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
        EXPECT_EQ(m_UI.m_aIds, std::vector<uint32_t>{c.notice});
    }
    EXPECT_EQ(m_Undo.m_aLog, Log{});
    EXPECT_EQ(m_aLog, Log{});
}

TEST_F(CanvasPressTest, AnotherOwnersLayerTakesPaintWhileOwnershipIsOverridden)
{
    ActiveLayer().m_fOwned = 0;
    // The override is static and would reach later tests, so it is put back right after the press.
    // Without it a layer that isn't owned is refused with 0xff0010dd, as in the test above.
    CLayerBase::m_fOverrideOwned = 1;
    ThenRelease(60, 50, Pen(0.5));
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    CLayerBase::m_fOverrideOwned = 0;
    EXPECT_EQ(m_Undo.m_aLog, (Log{"start 0", "end"}));
}

// A tool and a layer type, with the kind number that StartProtect must receive for a stroke of
// that tool on that layer.
struct SUndoCase {
    int32_t toolType;
    int32_t placesStickers;
    int32_t layerType;
    int kind;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CanvasUndoKindTest : public CanvasPressFixture, public ::testing::WithParamInterface<SUndoCase> {};

TEST_P(CanvasUndoKindTest, TheStrokesRecordHasItsKind)
{
    const SUndoCase& c = GetParam();
    CRecordingTool tool(c.toolType, m_aLog);
    tool.m_fPlacesStickers = c.placesStickers;
    m_Canvas.SetCurrentTool(&tool);
    AddActiveLayer(1, c.layerType);
    ThenRelease(60, 50, Pen(0.5));
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    EXPECT_EQ(m_Undo.m_aLog, (Log{"start " + std::to_string(c.kind), "end"}));
}

// The kind depends on tool and layer together: the eraser opens 701 on a sticker layer but 0 on a
// paint layer, the same as the brush.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CanvasUndoKindTest,
    ::testing::Values(SUndoCase{4902, 0, CLayerBase::kPaint, 0}, SUndoCase{CStrokeTool::kTypeSelection, 0, CLayerBase::kPaint, 600},
                      SUndoCase{CStrokeTool::kTypeStickerSpray, 1, CLayerBase::kSticker, 700},
                      SUndoCase{CStrokeTool::kTypeEraser, 0, CLayerBase::kSticker, 701},
                      SUndoCase{CStrokeTool::kTypeEraser, 0, CLayerBase::kPaint, 0}));

// The eraser flag of the pen reading sends the stroke to the tool given to SetEraserPointer. The
// current tool stays the brush, so the next press with the tip logs 4902 again.
TEST_F(CanvasPressTest, TheEraserEndErasesForThatStrokeOnly)
{
    ThenRelease(60, 50, Pen(0.5, true));
    EXPECT_EQ(Press(60, 50, Pen(0.5, true)), 0);
    EXPECT_EQ(m_aLog, (Log{"4906 down 20,20", "4906 move1 20,20", "4906 up 20,20"}));
    m_aLog.clear();
    ThenRelease(60, 50, Pen(0.5));
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    EXPECT_EQ(m_aLog, (Log{"4902 down 20,20", "4902 move1 20,20", "4902 up 20,20"}));
}

TEST_F(CanvasPressTest, TheToolsWeightBecomesTheLocalWeight)
{
    // The local weight is static, so it is set to a known value before the press and put back
    // afterwards for the tests that follow.
    CTabletServices::m_rLocalWeight = 0.5f;
    m_Brush.m_rWeight = 1.7f;
    ThenRelease(60, 50, Pen(0.5));
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    EXPECT_EQ(CTabletServices::m_rLocalWeight, 1.0f) << "clamped into 0..1";
    CTabletServices::m_rLocalWeight = 0.5f;
}

TEST_F(CanvasPressTest, AMouseStrokeTakesItsPressureFromTheWeights)
{
    CRecordingTool brush(CStrokeTool::kTypeEraser, m_aLog);
    brush.m_rWeight = 0.25f; // with the global weight 0.5, a = 0.25
    m_Canvas.SetCurrentTool(&brush);
    ThenDrag(62, 52, platform::PenReading{});
    ThenRelease(62, 52, platform::PenReading{});
    EXPECT_EQ(Press(60, 50, platform::PenReading{}), 0);
    ASSERT_EQ(brush.m_aPressures.size(), 4u);
    // With a = 0.25 the first point gets 0.475 + 0.05 = 0.525, while the points of the loop get
    // 0.49 + 0.02 = 0.51. The press and the loop use different formulas, so a small step between
    // the first two samples is expected.
    EXPECT_FLOAT_EQ(brush.m_aPressures[0], 1.9f * 0.25f + 0.05f) << "first point";
    EXPECT_FLOAT_EQ(brush.m_aPressures[1], 1.96f * 0.25f + 0.02f) << "loop";
    EXPECT_FLOAT_EQ(brush.m_aPressures[2], 1.96f * 0.25f + 0.02f);
    EXPECT_FLOAT_EQ(brush.m_aPressures[3], brush.m_aPressures[2]) << "the release keeps the last pressure";
    CTabletServices::m_rLocalWeight = 0.5f;
}

TEST_F(CanvasPressTest, ABrushOnATextLayerPaintsOnANewLayerAbove)
{
    AddActiveLayer(1, CLayerBase::kText);
    ThenRelease(60, 50, Pen(0.5));
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    // The painting's own layer is 0 and the text layer 1, so the layer added for the brush is 2
    // and becomes the active one.
    ASSERT_EQ(m_Canvas.LayerManager().LayerCount(), 3);
    EXPECT_EQ(m_Canvas.LayerManager().ActiveIndex(), 2);
    EXPECT_EQ(ActiveLayer().LayerType(), CLayerBase::kPaint);
    // The navigators must be made after the switch of layers, or the tool would paint into the
    // text layer.
    EXPECT_EQ(m_Brush.m_LastNavs.pLayer, &ActiveLayer());
    // The new layer is recorded before the stroke, so that both go back together.
    ASSERT_FALSE(m_Undo.m_aLog.empty());
    EXPECT_EQ(m_Undo.m_aLog.front(), "added 2 0");
}

TEST_F(CanvasPressTest, TheEraserOnATextLayerIsTheWrongTool)
{
    m_Canvas.SetCurrentTool(&m_Eraser);
    AddActiveLayer(1, CLayerBase::kText);
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    EXPECT_EQ(m_UI.m_aIds, std::vector<uint32_t>{0xff0010db});
    // Only the two layers from before remain: the eraser gets a notice, not a new layer to work
    // on.
    EXPECT_EQ(m_Canvas.LayerManager().LayerCount(), 2);
    EXPECT_EQ(m_aLog, Log{});
}

TEST_F(CanvasPressTest, ANewLayersFirstStrokeKeepsTheWholeLayer)
{
    // The flag makes the press record the whole layer ("layer 0 0") ahead of the stroke's own
    // record, and is then cleared, so that this happens for the first stroke only.
    ActiveLayer().m_fFreshLayer = 1;
    ThenRelease(60, 50, Pen(0.5));
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    EXPECT_EQ(m_Undo.m_aLog, (Log{"layer 0 0", "start 0", "end"}));
    EXPECT_EQ(ActiveLayer().m_fFreshLayer, 0);
}

TEST_F(CanvasPressTest, ALockedNewLayerEndsThePressQuietly)
{
    // The lock is checked before the fresh layer is recorded: there is one notice, and not even
    // the "layer 0 0" entry.
    ActiveLayer().m_fFreshLayer = 1;
    ActiveLayer().m_fLockAll = 1;
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    EXPECT_EQ(m_UI.m_aIds, std::vector<uint32_t>{0xff0010dd});
    EXPECT_EQ(m_Undo.m_aLog, Log{});
}

TEST_F(CanvasPressTest, NoToolOrNoLayerPaintsNothing)
{
    m_Canvas.SetCurrentTool(nullptr);
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    CCanvas bare;
    ASSERT_EQ(NewPainting(bare, kCanvasWidth, kCanvasHeight), 0);
    // The bare canvas has a tool but no layer, so the missing layer alone must stop the press.
    // CanvasLDown is called directly because Press() works on the fixture's canvas.
    bare.LayerManager().DeleteLayerNoUndo(0);
    bare.SetCurrentTool(&m_Brush);
    gCPoint point{20, 20};
    EXPECT_EQ(CCanvas::CanvasLDown(&bare, m_pWidget, m_pCapture, point), 0);
    EXPECT_EQ(m_aLog, Log{});
}

TEST_F(CanvasPressTest, ViewGesturesAndSpecialLoopsPaintNoStroke)
{
    // Alt samples colour and Shift sizes the tool (the Control line has its own tests).
    const uint32_t modifiers[] = {platform::kInputAlt, platform::kInputShift};
    for (uint32_t modifier : modifiers) {
        m_pDesktop->Input().SetModifiers(modifier);
        // Shift runs a loop of its own that needs the button to come up; the Alt press returns
        // without one, and a release scripted for it would be left over.
        if (modifier == platform::kInputShift)
            ThenRelease(60, 50, Pen(0.5));
        EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
        EXPECT_EQ(m_Canvas.RightButtonEnabled(), 1);
    }
    m_pDesktop->Input().SetModifiers(0);
    m_pDesktop->Input().SetKey(65, 143, true);
    // With the space bar the press drags the view until the button is up.
    ThenRelease(60, 50, Pen(0.5));
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    EXPECT_EQ(m_aLog, Log{});
    EXPECT_EQ(m_Undo.m_aLog, Log{});
}

TEST_F(CanvasPressTest, APressDuringAStrokeIsIgnored)
{
    // The tool's move presses the canvas again from inside the running stroke. The inner call
    // returns 0 and leaves the capture null, unlike a press right after a click, and its point 1,1
    // never reaches the log.
    m_Brush.m_OnMove = [this](CCanvas& canvas) {
        gCPoint point{1, 1};
        CWidget* capture = nullptr;
        EXPECT_EQ(CCanvas::CanvasLDown(&canvas, m_pWidget, capture, point), 0);
        EXPECT_EQ(capture, nullptr);
    };
    ThenRelease(60, 50, Pen(0.5));
    EXPECT_EQ(Press(60, 50, Pen(0.5)), 0);
    EXPECT_EQ(m_aLog, (Log{"4902 down 20,20", "4902 move1 20,20", "4902 up 20,20"}));
}

TEST_F(CanvasPressTest, TheWidgetIsFoundByItsIdAndTakesThePresses)
{
    CCanvas canvas;
    ASSERT_EQ(NewPainting(canvas, kCanvasWidth, kCanvasHeight), 0);
    EXPECT_EQ(canvas.SetupCanvasWidget(nullptr), 0);
    // The widget is looked up by the resource ID 5 that SetUp gave it. The second canvas takes
    // over the press slot, so the handler is now this canvas and no longer the fixture's. With the
    // ID changed to 6 the lookup fails.
    EXPECT_EQ(canvas.CanvasWidget(), m_pWidget);
    EXPECT_EQ(m_pWidget->Visible(), 1);
    EXPECT_EQ(m_pWidget->EventProc(CWidget::kSlotLeftDown), CWidget::EventProcPtr(&CCanvas::CanvasLDown));
    EXPECT_EQ(m_pWidget->EventProcHandler(CWidget::kSlotLeftDown), &canvas);
    m_pWidget->SetResourceID(6);
    CCanvas without;
    EXPECT_EQ(without.SetupCanvasWidget(nullptr), kErrBadParam);
}

} // namespace

namespace {

// Pen events queued on the desktop reach the tool one by one, in order, each
// read by the stroke's loop before the next arrives: whether they come at
// 200 Hz (each beat of the loop lets 5 ms pass) or all at once.
TEST_F(CanvasPressTest, QueuedPenEventsAllReachTheToolInOrder)
{
    constexpr int kEvents = 12;
    for (const int64_t spacing : {int64_t(5000), int64_t(0)}) {
        m_aLog.clear();
        m_Canvas.SetCanvasEventHandlers(m_pWidget);
        const int64_t start = platform::PlatformBackend::Get().Clock().MonotonicMicros();
        Log expected{"4902 down 20,20", "4902 move1 20,20"};
        for (int i = 1; i <= kEvents; ++i) {
            platform::MotionEvent e;
            e.x = 60 + 3 * i;
            e.y = 50 + i;
            e.buttons = 1;
            // At a spacing of 5000 the events fall due from start to start + 55000 and the release
            // at start + 60000, which the twelve beats of 5000 just reach. At spacing 0 everything
            // is due at once, and still no two moves may be merged into one.
            m_pDesktop->QueueMotion(m_pWindow, start + spacing * (i - 1), e, Pen(0.5));
            expected.push_back("4902 move1 " + std::to_string(20 + 3 * i) + "," + std::to_string(20 + i));
            Then([this] { m_Clock.Advance(5000); });
        }
        // The release is queued at the place of the last motion, so the up is expected at 56,32.
        expected.push_back("4902 up " + std::to_string(20 + 3 * kEvents) + "," + std::to_string(20 + kEvents));
        platform::ButtonEvent release;
        release.down = false;
        release.x = 60 + 3 * kEvents;
        release.y = 50 + kEvents;
        m_pDesktop->QueueButton(m_pWindow, start + spacing * kEvents, release, Pen(0.5));
        Button(true, 60, 50, Pen(0.5));
        EXPECT_EQ(m_aLog, expected) << "spacing " << spacing;
        // Nothing may be left in the queue, or it would be delivered into the next round's stroke.
        EXPECT_EQ(m_pDesktop->QueuedPointerCount(), 0u);
        ExpectPressOver();
        m_pApp->m_aScript.clear();
    }
}

} // namespace
