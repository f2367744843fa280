// The preview canvas: clearing for a tool, the sample stroke's path and time
// limit, the crayon stroke, its messages and its widget's render procedure.
#include "app/CHFMBackbone.h"
#include "app/CProjectInfo.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "canvas/CProxyCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav.h"
#include "widgets/CImWidget.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The only setting id for which CPathTool reports a size; a request for another id gets m_rOther,
// which the knife test uses to choose between its two surfaces.
constexpr uint32_t kSettingSize = 3000000100u;
// The expected stroke positions below are worked out from this size, in SampleAt and in the crayon
// test, and change with it.
constexpr int32_t kPreviewWidth = 120, kPreviewHeight = 82;

// A tool that writes down the points of its strokes.
class CPathTool : public CStrokeTool {
public:
    explicit CPathTool(int32_t type = 4902) : CStrokeTool(type) {}
    struct SStep {
        char kind;
        CTabletPoint point;
    };
    int ToolDown(CCanvas*, CLayerNavs* navs, CTabletPoint& point) override { return Note('d', navs, point); }
    int ToolMove(CCanvas*, CLayerNavs* navs, CTabletPoint& point, int) override
    {
        // Makes each move take a set time on the manual clock, so the time limit can be tested
        // without waiting.
        if (m_pClock)
            m_pClock->Advance(m_nMoveMicros);
        return Note('m', navs, point);
    }
    int ToolUp(CCanvas*, CLayerNavs* navs, CTabletPoint& point) override
    {
        // Read during the release, because the watchdog is off again by the time the stroke call
        // returns.
        m_fWatchdogAtUp = m_fUseWatchdog;
        return Note('u', navs, point);
    }
    float ToolWeight() const override { return m_rWeight; }
    int HasToolProp(uint32_t id) const override { return m_fHasSize && id == kSettingSize; }
    float ToolSetting(uint32_t id) override { return id == kSettingSize ? m_rSize : m_rOther; }
    void BeginSampleStroke(int32_t reversed) override { m_nReversed = reversed, ++m_nBegun; }
    void EndSampleStroke() override { ++m_nEnded; }
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // Keeps the colours in the order they were sent, including the 0 that cleans the head.
        if (id == CProxyCanvas::kIdToolColour && data && size >= 4)
            m_aColours.push_back(*static_cast<const uint32_t*>(data));
        if (id == int(0xFF00002A) && data && set)
            m_rSize = *static_cast<const float*>(data);
        return kErrNone;
    }

    std::vector<SStep> m_aSteps;
    // Where the steps go: the tool's own list unless set (a tool that lives for one call).
    std::vector<SStep>* m_pSteps = &m_aSteps;
    std::vector<uint32_t> m_aColours;
    CLayerNavs m_Navs;
    float m_rWeight = 0.5f, m_rSize = 1.0f, m_rOther = 0;
    // The fields starting at -1 tell "never called" from a 0 that was passed in.
    int32_t m_fHasSize = 1, m_nReversed = -1, m_nBegun = 0, m_nEnded = 0, m_fWatchdogAtUp = -1;
    int m_nDownResult = kErrNone;
    platform::ManualClock* m_pClock = nullptr;
    int64_t m_nMoveMicros = 0;

private:
    int Note(char kind, CLayerNavs* navs, const CTabletPoint& point)
    {
        m_pSteps->push_back({kind, point});
        // Copied at each step so that a test can look at the navigators' values after the stroke.
        // The pointers inside the copy should only be compared, not followed.
        m_Navs = *navs;
        // Only the press can be made to fail; moves and releases succeed.
        return kind == 'd' ? m_nDownResult : kErrNone;
    }
};

// Makes the test's tool for every type the backbone asks for.
class CPathToolParts : public CBackboneParts {
public:
    // Holds a reference, so the list must outlive the backbone that owns these parts.
    explicit CPathToolParts(std::vector<CPathTool::SStep>& steps) : m_Steps(steps) {}
    std::unique_ptr<CBackboneTool> NewTool(int32_t type) override
    {
        auto tool = std::make_unique<CPathTool>(type);
        // With a start at 0, any other size seen later must have come in through ProcessData.
        tool->m_rSize = 0;
        tool->m_pSteps = &m_Steps;
        return tool;
    }

private:
    std::vector<CPathTool::SStep>& m_Steps;
};

// The UI data sent: ids with their sender and value.
class CNoticeBus : public gCCmdTarget {
public:
    // The notice carries its values in unusual places: the data pointer is the sender and the size
    // is a number, not a length.
    struct SNotice {
        uint32_t id;
        const void* sender;
        int64_t value;
    };
    int ProcessData(int id, const void* data, int64_t size, int) override
    {
        m_aNotices.push_back({uint32_t(id), data, size});
        return kErrNone;
    }
    std::vector<SNotice> m_aNotices;
};

// Sets up a 120 x 82 preview of a fixed subject on a headless desktop, with a manual clock and a
// UI module that records the notices. Tests that need a backbone make their own, and TearDown
// clears the pointer.
class ProxyCanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        // The plain pointer is taken before the ownership moves to PlatformBackend in the next
        // step; it is needed for the clock.
        m_pDesktop = backend.get();
        platform::PlatformBackend::Select(std::move(backend));
        m_pDesktop->UseClock(&m_Clock);
        gCCmdTarget::SetUIModule(&m_UI);
        // At this global weight the preview's pressure curve depends on the local weight alone.
        CTabletServices::m_rGlobalWeight = 0.5f;
        ASSERT_EQ(m_Renderer.SetupRenderer(), kErrNone);
        // The proxy gets its renderer and its type before SetupPreview.
        m_Proxy.SetRenderer(&m_Renderer);
        m_Proxy.SetType(CCanvas::kPreviewFixed);
        ASSERT_EQ(m_Proxy.SetupPreview(kPreviewWidth, kPreviewHeight, nullptr), kErrNone);
    }
    void TearDown() override
    {
        gCCmdTarget::SetUIModule(nullptr);
        gCCmdTarget::SetBackboneModule(nullptr);
        // The clock is a member of the fixture and dies with it, so the desktop must let go of it
        // first.
        m_pDesktop->UseClock(nullptr);
    }
    CLayer& Layer() { return *static_cast<CLayer*>(m_Proxy.LayerManager().Layer(0)); }
    CPaintCell CellAt(int32_t x, int32_t y)
    {
        CPaintCellNav nav(&Layer().m_Cells, nullptr);
        nav.StartAt(x, y);
        // A null result means that there is no tile at this place; it is read as a blank cell, so
        // the tests need not tell the two apart.
        const CPaintCell* cell = nav.GetNext();
        return cell ? *cell : CPaintCell{};
    }
    // Where the sample stroke is at t percent of its path (a tool other than the knife and the ink pen).
    static gCRPoint SampleAt(float t)
    {
        // The path starts at x = 93.6, y = 30 and moves 2.4 pixels left and down per percent: at t
        // = 3 it is at (86.4, 37.2). Values above 100 lie on the same line beyond the canvas.
        return gCRPoint{kPreviewWidth * 0.78f - 2.4f * t, 30.0f + 2.4f * t};
    }

    platform::ManualClock m_Clock;
    platform::HeadlessBackend* m_pDesktop = nullptr;
    CNoticeBus m_UI;
    // Declared before the proxy that uses it, so it is destroyed after it.
    CPV3Renderer m_Renderer;
    CProxyCanvas m_Proxy;
};

TEST_F(ProxyCanvasTest, TheEraserStartsFromDarkenedStrokeColourAtAlpha110)
{
    struct SCase {
        uint32_t stroke, cell;
    };
    // The channels fall to about three eighths, 0x60 = 96 to 0x24 = 36 for example, and the alpha
    // is 110 = 0x6E. Black stays black and only gets the alpha.
    for (const SCase c : {SCase{0xFF6070A0u, 0x6E242A3Bu}, SCase{0xFF000000u, 0x6E000000u}}) {
        CPathTool eraser(CStrokeTool::kTypeEraser);
        m_Proxy.SetStrokeColour(CPixel(c.stroke), 0);
        ASSERT_EQ(m_Proxy.ClearCanvas(&eraser), kErrNone);
        // Two opposite corners and the middle, to show that the whole preview is covered.
        for (const gCPoint p : {gCPoint{0, 0}, gCPoint{119, 81}, gCPoint{60, 40}}) {
            EXPECT_EQ(CellAt(p.x, p.y).m_nColour, c.cell);
            EXPECT_EQ(CellAt(p.x, p.y).SecondWord(), 0u);
        }
    }
}

TEST_F(ProxyCanvasTest, TheKnifePushesABandOrAWetRidge)
{
    CPathTool knife(CStrokeTool::kTypePaletteKnife);
    // At 2.0 the layer gets a band on rows 20 to 39, with half alpha on its first and last row and
    // full alpha between them.
    knife.m_rOther = 2.0f;
    ASSERT_EQ(m_Proxy.ClearCanvas(&knife), kErrNone);
    EXPECT_EQ(CellAt(5, 19).m_nColour, 0u);
    EXPECT_EQ(CellAt(5, 20).m_nColour, 0x806070A0u);
    EXPECT_EQ(CellAt(5, 30).m_nColour, 0xFF6070A0u);
    EXPECT_EQ(CellAt(5, 39).m_nColour, 0x806070A0u);
    EXPECT_EQ(CellAt(5, 40).m_nColour, 0u);

    // At 1.4 it gets a ridge on rows 0 to 29 instead. The heights fit 16 * sin(pi * y / 30): 0 at
    // row 0, 8 at row 5 and 16 at row 15.
    knife.m_rOther = 1.4f;
    ASSERT_EQ(m_Proxy.ClearCanvas(&knife), kErrNone);
    EXPECT_EQ(CellAt(5, 0).m_nHeight, 0);
    EXPECT_EQ(CellAt(5, 15).m_nHeight, 16);
    EXPECT_EQ(CellAt(5, 5).m_nHeight, 8);
    EXPECT_EQ(CellAt(5, 5).m_nGlossWet, 0xFF);
    EXPECT_EQ(CellAt(5, 29).m_nColour, 0xFF6070A0u);
    EXPECT_EQ(CellAt(5, 30).m_nColour, 0u);
}

TEST_F(ProxyCanvasTest, OtherToolsStartFromAnEmptyLayer)
{
    // The eraser fills the layer first, so that the crayon's clear has something to remove.
    CPathTool eraser(CStrokeTool::kTypeEraser);
    ASSERT_EQ(m_Proxy.ClearCanvas(&eraser), kErrNone);
    CPathTool crayon;
    ASSERT_EQ(m_Proxy.ClearCanvas(&crayon), kErrNone);
    EXPECT_TRUE(Layer().m_Cells.IsBlank());
}

TEST_F(ProxyCanvasTest, TheTailOfTheSampleStrokeFollowsTheToolSize)
{
    struct SCase {
        float size;
        std::vector<float> tail;
    };
    // Size 2 gives a tail far outside the canvas, at 902 to 904 percent; sizes 1 and 0.5 end at
    // 102 percent.
    for (const SCase& c : {SCase{2.0f, {902, 903, 904}}, SCase{1.0f, {102}}, SCase{0.5f, {102}}}) {
        CPathTool tool;
        tool.m_rSize = c.size;
        ASSERT_EQ(m_Proxy.RenderBrushProxy(&tool, gCRPoint{0, 0}, 0), kErrNone);
        // The press, a move at the press, the nine path points, then the tail.
        ASSERT_EQ(tool.m_aSteps.size(), 11 + c.tail.size());
        EXPECT_EQ(tool.m_aSteps.front().kind, 'd');
        EXPECT_EQ(tool.m_aSteps.back().kind, 'u');
        for (size_t i = 0; i < c.tail.size(); ++i) {
            // Eleven steps come before the tail, so it starts at index 11, and its last point is
            // the release.
            const CTabletPoint& p = tool.m_aSteps[11 + i].point;
            // The tail is some two thousand pixels away, where a float has fewer decimals left, so
            // the tolerance is wider than for the first path point.
            EXPECT_NEAR(p.x, SampleAt(c.tail[i]).x, 1e-2f);
            EXPECT_NEAR(p.y, SampleAt(c.tail[i]).y, 1e-2f);
        }
        EXPECT_NEAR(tool.m_aSteps[2].point.x, SampleAt(3).x, 1e-4f);
        EXPECT_EQ(tool.m_aSteps[2].point.tilt, 1.0f);
        EXPECT_EQ(tool.m_aSteps[2].point.wheel, 1.0f);
        EXPECT_EQ(tool.m_aSteps[2].point.direction, 0.0f);
    }
}

TEST_F(ProxyCanvasTest, TheSampleStrokePreparesAndRestoresTheTool)
{
    CPathTool pencil(CStrokeTool::kTypePencil);
    pencil.m_rWeight = 0.25f;
    ASSERT_EQ(m_Proxy.RenderBrushProxy(&pencil, gCRPoint{0, 0}, 0), kErrNone);
    EXPECT_EQ(pencil.m_nReversed, 1);
    EXPECT_EQ(pencil.m_nBegun, 1);
    EXPECT_EQ(pencil.m_nEnded, 1);
    // The tool's weight becomes the local weight and stays set after the stroke; it is not put
    // back.
    EXPECT_EQ(CTabletServices::m_rLocalWeight, 0.25f);
    // The pencil's head takes black, then is cleaned.
    EXPECT_EQ(pencil.m_aColours, (std::vector<uint32_t>{0xFF000000u, 0u}));
    // Its own paper: the blank stand-in at the layer's depth, unscaled.
    EXPECT_EQ(pencil.m_Navs.m_nPaperDepth, int32_t(std::lround(Layer().m_rPaperDepth * 512.0f)));
    EXPECT_EQ(pencil.m_Navs.m_nPaperScaleStep, 65536);
    EXPECT_EQ(pencil.m_Navs.m_pMaskNav, nullptr);
    EXPECT_EQ(CStrokeTool::m_fUseWatchdog, 0);
    EXPECT_EQ(pencil.m_fWatchdogAtUp, 1);
    // The pressure: P = min(1, 1.5 w) + 0.2 through the preview's curve.
    EXPECT_FLOAT_EQ(pencil.m_aSteps[0].point.pressure, CProxyCanvas::WeightedPressure(0.575f));
}

TEST_F(ProxyCanvasTest, ASampleStrokeOverTheTimeLimitIsCutShortAndReportedAsTimedOut)
{
    struct SCase {
        int64_t moveMicros;
        int64_t timedOut;
        size_t steps;
    };
    // 300 ms a move: the limit is passed after the fourth point of the path.
    for (const SCase c : {SCase{0, 0, 12}, SCase{300000, 1, 7}}) {
        m_UI.m_aNotices.clear();
        CPathTool tool;
        tool.m_pClock = &m_Clock;
        tool.m_nMoveMicros = c.moveMicros;
        tool.m_rSize = 2.0f;
        ASSERT_EQ(m_Proxy.RenderBrushProxy(&tool, gCRPoint{0, 0}, 0), kErrNone);
        ASSERT_FALSE(m_UI.m_aNotices.empty());
        // The ready notice must be the last one sent, after the stroke is complete.
        const CNoticeBus::SNotice& ready = m_UI.m_aNotices.back();
        EXPECT_EQ(ready.id, uint32_t(CProxyCanvas::kIdPreviewReady));
        EXPECT_EQ(ready.sender, &m_Proxy);
        EXPECT_EQ(ready.value, c.timedOut);
        if (!c.timedOut)
            continue;
        // Seven steps are the press, the move at the press, four path points and the release.
        // Those five moves take 1.5 seconds.
        ASSERT_EQ(tool.m_aSteps.size(), c.steps);
        // The tool still gets its release, at the end of the tail.
        EXPECT_EQ(tool.m_aSteps.back().kind, 'u');
        EXPECT_NEAR(tool.m_aSteps.back().point.x, SampleAt(904).x, 1e-2f);
        EXPECT_EQ(CStrokeTool::m_fUseWatchdog, 0);
    }
}

TEST_F(ProxyCanvasTest, NothingIsDrawnWithoutALayerOrWithoutASizeSetting)
{
    CPathTool tool;
    tool.m_fHasSize = 0;
    CPathTool eraser(CStrokeTool::kTypeEraser);
    eraser.m_fHasSize = 0;
    ASSERT_EQ(m_Proxy.RenderBrushProxy(&eraser, gCRPoint{0, 0}, 0), kErrNone);
    EXPECT_TRUE(eraser.m_aSteps.empty());
    // The layer was still cleared for the eraser; only the stroke was left out.
    EXPECT_EQ(CellAt(3, 3).m_nColour, 0x6E242A3Bu);

    CProxyCanvas bare;
    EXPECT_EQ(bare.ClearCanvas(&tool), kErrNone);
    EXPECT_EQ(bare.RenderBrushProxy(&tool, gCRPoint{0, 0}, 0), kErrNone);
    // No backbone is set here, yet this is no error: the missing layer ends the call before a
    // crayon is asked for. Compare TheCrayonStrokeNeedsABackboneThatMakesCrayons.
    EXPECT_EQ(bare.RenderCrayonProxy(gCRPoint{10, 10}, CPixel(0xFF000000u)), kErrNone);
    EXPECT_TRUE(tool.m_aSteps.empty());
}

TEST_F(ProxyCanvasTest, AToolErrorEndsTheStrokeAndSwitchesTheWatchdogOff)
{
    CPathTool tool;
    tool.m_nDownResult = kErrOutOfMemory;
    EXPECT_EQ(m_Proxy.RenderBrushProxy(&tool, gCRPoint{0, 0}, 0), kErrOutOfMemory);
    EXPECT_EQ(tool.m_aSteps.size(), 1u);
    // The end call is made after a failed press too, so a tool can rely on it to undo what the
    // begin call did.
    EXPECT_EQ(tool.m_nEnded, 1);
    EXPECT_EQ(CStrokeTool::m_fUseWatchdog, 0);
}

TEST_F(ProxyCanvasTest, TheCrayonStrokeLeavesTheCanvasBelowItsBottomEdge)
{
    std::vector<CPathTool::SStep> steps;
    CHFMBackbone backbone(std::make_unique<CPathToolParts>(steps));
    gCCmdTarget::SetBackboneModule(&backbone);
    ASSERT_EQ(backbone.InitBackbone(), kErrNone);
    const CColourHi before = backbone.CurrentColour();
    // A value the crayon does not have, so the check below shows that the stroke replaced it.
    CTabletServices::m_rLocalWeight = 0.9f;
    ASSERT_EQ(m_Proxy.RenderCrayonProxy(gCRPoint{90, 10}, CPixel(0x00336699u)), kErrNone);
    // The press and a move at the start, the nine path points, the release at 102 %.
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_EQ(steps.front().kind, 'd');
    EXPECT_EQ(steps.front().point.x, 90.0f);
    const CPathTool::SStep& up = steps.back();
    EXPECT_EQ(up.kind, 'u');
    // The path runs to 50 pixels below the canvas, so dy = (82 + 50 - 10) / 100 = 1.22 per
    // percent. At 102 percent y = 10 + 124.44 = 134.44, past the 132 checked below.
    const float dy = (kPreviewHeight + 50 - 10) / 100.0f;
    EXPECT_NEAR(up.point.x, 90.0f - 0.58f * 102.0f, 1e-3f);
    EXPECT_NEAR(up.point.y, 10.0f + dy * 102.0f, 1e-3f);
    EXPECT_GT(up.point.y, kPreviewHeight + 50.0f);
    // The crayon's weight (0.5) is the local weight; P = 0.75, no 0.2 added.
    EXPECT_EQ(CTabletServices::m_rLocalWeight, 0.5f);
    EXPECT_FLOAT_EQ(steps.front().point.pressure, CProxyCanvas::WeightedPressure(0.75f));
    // The pressure has faded to a tenth at the release, 0.075 instead of 0.75.
    EXPECT_FLOAT_EQ(up.point.pressure, CProxyCanvas::WeightedPressure(0.075f));
    // The backbone's colour is put back.
    EXPECT_EQ(backbone.CurrentColour(), before);
}

TEST_F(ProxyCanvasTest, TheCrayonStrokeNeedsABackboneThatMakesCrayons)
{
    EXPECT_EQ(m_Proxy.RenderCrayonProxy(gCRPoint{90, 10}, CPixel(0xFF000000u)), kErrCreateObject);
}

TEST_F(ProxyCanvasTest, APreviewOfAFixedSubjectIgnoresToolChanges)
{
    std::vector<CPathTool::SStep> steps;
    CHFMBackbone backbone(std::make_unique<CPathToolParts>(steps));
    gCCmdTarget::SetBackboneModule(&backbone);
    ASSERT_EQ(backbone.InitBackbone(), kErrNone);
    int32_t type = CStrokeTool::kTypePencil;
    // Sent to the backbone with a type, the message makes a tool of that type; the preview gets
    // the same id without data and then looks the tool up.
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kCanvasToolChanged), &type, sizeof type), kErrNone);
    ASSERT_NE(backbone.CurrentTool(), nullptr);
    CPathTool fixed;
    m_Proxy.SetCurrentTool(&fixed);
    EXPECT_EQ(m_Proxy.ProcessData(int(kCanvasToolChanged), nullptr, 0, 1), kErrNone);
    EXPECT_EQ(m_Proxy.ProcessData(int(kCanvasToolCleared), nullptr, 0, 1), kErrNone);
    // Both messages report success although nothing changed, so the result does not tell whether a
    // preview followed them.
    EXPECT_EQ(m_Proxy.CurrentTool(), &fixed);

    m_Proxy.SetType(CCanvas::kPreviewFollowing);
    EXPECT_EQ(m_Proxy.ProcessData(int(kCanvasToolChanged), nullptr, 0, 1), kErrNone);
    EXPECT_EQ(m_Proxy.CurrentTool(), backbone.CurrentTool());
    EXPECT_EQ(m_Proxy.ProcessData(int(kCanvasToolCleared), nullptr, 0, 1), kErrNone);
    EXPECT_EQ(m_Proxy.CurrentTool(), nullptr);
}

TEST_F(ProxyCanvasTest, ThePreviewsPressureCurveFollowsTheWeights)
{
    struct SCase {
        float local, x, expected;
    };
    // With the global weight 0.5, a equals the local weight.
    for (const SCase c : {SCase{0.25f, 1.0f, 0.35f}, SCase{0.75f, 1.0f, 0.825f}, SCase{0.75f, 2.0f, 1.0f}}) {
        // The curve reads static weights, so the local weight must be set before the call.
        CTabletServices::m_rLocalWeight = c.local;
        // The last row shows the upper limit: an input of 2 still gives no more than 1.
        EXPECT_NEAR(CProxyCanvas::WeightedPressure(c.x), c.expected, 1e-5f);
    }
}

TEST_F(ProxyCanvasTest, TheWidgetShowsTheCompositeThroughItsShape)
{
    // A 3 x 1 shape: transparent, half, opaque.
    auto* shape = new CImage();
    ASSERT_EQ(shape->Create(3, 1), kErrNone);
    {
        CImNav nav(shape);
        nav.Row(0)[0] = CPixel(0x00000000u);
        nav.Row(0)[1] = CPixel(0x80000000u);
        nav.Row(0)[2] = CPixel(0xFF000000u);
    }
    CImWidget widget;
    // The widget has the size of the shape, so each shape pixel falls on one target pixel.
    widget.SetSize(3, 1, 0);
    ASSERT_EQ(widget.SetImage(shape, 0, 0), kErrNone);
    {
        CImNav composite(m_Proxy.CanvasImage());
        for (int x = 0; x < 3; ++x)
            composite.Row(0)[x] = CPixel(0xFFFFFFFFu);
    }
    CImage target;
    ASSERT_EQ(target.Create(3, 1), kErrNone);
    {
        CImNav nav(&target);
        // The target starts as black with alpha 0x40, a value that shows whether a pixel's alpha
        // was kept or replaced.
        nav.Fill(CPixel(0x40000000u));
    }
    ASSERT_EQ(CProxyCanvas::CanvasRenderProc(&m_Proxy, &widget, gCRect{0, 0, 3, 1}, &target, 255), kErrNone);
    CImNav out(&target);
    // Where the shape is transparent the target is not touched.
    EXPECT_EQ(out.Row(0)[0].m_nValue, 0x40000000u);
    // s = 129: each channel moves 129/256 of the way, the alpha stays.
    EXPECT_EQ(out.Row(0)[1].m_nValue, 0x40808080u);
    // Under an opaque shape pixel the composite replaces the target completely, its alpha
    // included.
    EXPECT_EQ(out.Row(0)[2].m_nValue, 0xFFFFFFFFu);
}

} // namespace
