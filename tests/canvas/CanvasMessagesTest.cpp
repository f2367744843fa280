// The canvas's data messages: which it answers, the order it hands them on,
// the view, the selection's export and crop, new paintings and undo hooks.
#include "app/CDocumentHost.h"
#include "app/CHFMBackbone.h"
#include "base/gCMemory.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasTracing.h"
#include "canvas/CCanvasUndo.h"
#include "app/CProjectInfo.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/NewPainting.h"
#include "canvas/SLayerExport.h"
#include "canvas/CSelectionCutRow.h"
#include "canvas/CStrokeTool.h"
#include "framework/CAppMac.h"
#include "framework/SDocResize.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The id has its top bit set and is negative as an int, the type ProcessData takes. The tests turn
// it back into uint32_t to compare it.
constexpr int kPaperScale = int(0xff0011a7); // answered by the layer manager

// A tracing manager that draws nothing and writes down the ids that reach
// it, answering with a code.
class CListeningTracing : public CCanvasTracing {
public:
    int RenderNoRotation(const SCanvasView&, const gCRect&, CImNav&) const override { return kErrNone; }
    int RenderWithRotation(const SCanvasView&, const gCRect&, CImNav&) const override { return kErrNone; }
    CPixel GetCloneColourAtPoint(const gCPoint&, int) const override { return {}; }
    int ProcessData(int id, const void*, int64_t, int) override
    {
        // The id is noted before the answer is given, so a message this manager fails is on the
        // list too.
        m_aIds.push_back(uint32_t(id));
        return m_nAnswer;
    }
    std::vector<uint32_t> m_aIds;
    int m_nAnswer = kErrNone;
};

// The backbone as the crop meets it: the active painting, and the resizes sent.
class CCropBackbone : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // ProcessData has one const pointer for both directions, and a set of 0 means that the
        // caller wants the buffer filled. The size is checked first so that nothing is written
        // past a shorter buffer.
        if (uint32_t(id) == kCanvasProjectInfo && !set && size >= int64_t(sizeof(CProjectInfo*)))
            *static_cast<CProjectInfo**>(const_cast<void*>(data)) = m_pProject;
        // The record is copied because it belongs to the sender and need not exist after the call.
        if (uint32_t(id) == kCanvasResize && set && size >= int64_t(sizeof(SDocResize)))
            m_aResizes.push_back(*static_cast<const SDocResize*>(data));
        return kErrNone;
    }
    CProjectInfo* m_pProject = nullptr;
    std::vector<SDocResize> m_aResizes;
};

// An application that keeps the codes of the errors it shows.
class CErrorApp : public CApp {
public:
    int ShowErrorMessage(int code, gCString) override
    {
        m_aCodes.push_back(code);
        return kErrNone;
    }
    std::vector<int> m_aCodes;
};

// A canvas on a widget that fills its parent, the tracing manager listening.
class CanvasMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pParent = std::make_unique<CWidget>();
        m_pParent->SetSize(100, 80, 0);
        m_pWidget = new CWidget();
        m_pWidget->SetSize(100, 80, 0);
        ASSERT_EQ(m_pParent->AddChild(m_pWidget, 0), 0);
        ASSERT_EQ(m_Canvas.SetupCanvasWidget(m_pWidget), 0);
        ASSERT_EQ(NewPainting(m_Canvas, 40, 30), 0);
        auto tracing = std::make_unique<CListeningTracing>();
        m_pTracing = tracing.get();
        // Set last, after the painting is made, so messages from the setup are not in its list and
        // each test starts with an empty one.
        m_Canvas.SetTracingManager(std::move(tracing));
    }
    void TearDown() override
    {
        // The backbone module and the memory procs are global. Resetting them here also covers a
        // test that an ASSERT ended early, so that the next test doesn't inherit them.
        gCCmdTarget::SetBackboneModule(nullptr);
        gCMemory::ResetProcs();
    }
    // The size sent is that of T, so the caller has to pass the exact type of the message's
    // record, such as int32_t(1) for a flag.
    template <class T> int Set(uint32_t id, T value) { return m_Canvas.ProcessData(int(id), &value, sizeof(T), 1); }
    template <class T> T Get(uint32_t id)
    {
        T value{};
        EXPECT_EQ(m_Canvas.ProcessData(int(id), &value, sizeof(T), 0), kErrNone);
        return value;
    }
    // Selects the rectangle fully and nothing else.
    void Select(const gCRect& rect, uint16_t value = 0)
    {
        // The mask runs the other way round from what one might expect: 0xFFFF is unselected and 0
        // is fully selected. Everything is therefore filled with 0xFFFF first and the rectangle
        // with the lower value after it.
        CImNav16 all(m_Canvas.MaskImage());
        all.Fill(0xFFFF);
        CImNav16 part(m_Canvas.MaskImage(), &rect);
        part.Fill(value);
        // Written directly and not through SetHasSelectionMask, so no selection message is sent
        // from here.
        m_Canvas.m_fHasSelectionMask = 1;
    }
    // The image a layer export makes; null when it made none.
    std::unique_ptr<CImage> Export()
    {
        SLayerExport request;
        EXPECT_EQ(m_Canvas.ProcessData(int(kCanvasExportLayer), &request, sizeof(request), 1), kErrNone);
        // The image in the request belongs to whoever asked for it, so the unique_ptr takes it
        // over. A null pointer passes through unchanged.
        return std::unique_ptr<CImage>(request.m_pImage);
    }
    bool Reached(uint32_t id) const
    {
        return std::find(m_pTracing->m_aIds.begin(), m_pTracing->m_aIds.end(), id) != m_pTracing->m_aIds.end();
    }

    std::unique_ptr<CWidget> m_pParent;
    CWidget* m_pWidget = nullptr;
    CListeningTracing* m_pTracing = nullptr; // the canvas's
    CCanvas m_Canvas;
};

// --- Routing ---

struct SRouteCase {
    uint32_t id;
    int64_t value; // the value of a direct id, else ignored
    int set;
    // Whether the tracing manager is expected to see the id. The call itself has to succeed either
    // way.
    bool handedOn;
};

class CanvasRouting : public CanvasMessages, public ::testing::WithParamInterface<SRouteCase> {};

TEST_P(CanvasRouting, HandsOnEveryIdButThoseItReturnsOn)
{
    const SRouteCase& c = GetParam();
    float value = 0.5f;
    CCanvas* self = nullptr;
    // This id carries its value in the size argument and has no data, so it is sent with a null
    // pointer. The other ids get a real buffer with its true size.
    const bool direct = c.id == kCanvasHoverOnce;
    void* data = c.id == kCanvasItself ? static_cast<void*>(&self) : static_cast<void*>(&value);
    const int64_t size = direct ? c.value : c.id == kCanvasItself ? int64_t(sizeof(self)) : int64_t(sizeof(value));
    EXPECT_EQ(m_Canvas.ProcessData(int(c.id), direct ? nullptr : data, size, c.set), kErrNone);
    EXPECT_EQ(Reached(c.id), c.handedOn) << std::hex << c.id;
}

// The hover id is handed on for the value 1 but not for 0 or 2. The canvas's own id stops at the
// canvas for reading and for setting. The last id is none of the named ones and has to be passed
// along too.
INSTANTIATE_TEST_SUITE_P(
    Ids, CanvasRouting,
    ::testing::Values(SRouteCase{kCanvasItself, 0, 0, false}, SRouteCase{kCanvasItself, 0, 1, false},
                      SRouteCase{kCanvasHoverOnce, 0, 1, false}, SRouteCase{kCanvasHoverOnce, 2, 1, false},
                      SRouteCase{kCanvasHoverOnce, 1, 1, true}, SRouteCase{kCanvasCropToSelection, 0, 1, false},
                      SRouteCase{kCanvasScale, 0, 1, true}, SRouteCase{kCanvasRotation, 0, 0, true},
                      SRouteCase{kCanvasToolCleared, 0, 1, true}, SRouteCase{kCanvasHalfTurn, 0, 1, true},
                      SRouteCase{kCanvasFitView, 0, 1, true}, SRouteCase{0xff00abcdu, 0, 1, true}));

TEST_F(CanvasMessages, TheCanvasAnswersWithItself)
{
    EXPECT_EQ(Get<CCanvas*>(kCanvasItself), &m_Canvas);
}

TEST_F(CanvasMessages, TheLayerManagerAnswersAfterTheTracingManager)
{
    const float scale = Get<float>(uint32_t(kPaperScale));
    EXPECT_EQ(scale, m_Canvas.LayerManager().m_ColouredPaper.m_rScale);
    // The tracing manager saw the id and answered kErrNone without filling in a value. Such an
    // answer must not end the search, or the scale would stay 0.
    EXPECT_TRUE(Reached(uint32_t(kPaperScale)));
}

TEST_F(CanvasMessages, AFailureOfTheTracingManagerIsReturnedWithoutAskingTheLayerManager)
{
    m_pTracing->m_nAnswer = kErrBusy;
    // -7 is a marker: if the layer manager were still asked after the failure, it would overwrite
    // it with the paper's scale.
    float scale = -7.0f;
    EXPECT_EQ(m_Canvas.ProcessData(kPaperScale, &scale, sizeof(scale), 0), kErrBusy);
    EXPECT_EQ(scale, -7.0f);
}

TEST_F(CanvasMessages, ARecordShorterThanItsTypeIsRefusedAndNotHandedOn)
{
    const uint32_t ids[] = {kCanvasScale, kCanvasRotation, kCanvasMirrorH, kCanvasViewPosition, kCanvasExportLayer,
                            kCanvasNewPainting, kCanvasLightParameter};
    // Two bytes are fewer than each of these records needs, so a canvas that didn't check the size
    // would read past the buffer.
    char bytes[2] = {};
    for (uint32_t id : ids)
        EXPECT_EQ(m_Canvas.ProcessData(int(id), bytes, sizeof(bytes), 1), kErrBadParam) << std::hex << id;
    EXPECT_TRUE(m_pTracing->m_aIds.empty());
    // The new painting id was among those refused, so the painting still has its width of 40.
    EXPECT_EQ(m_Canvas.Width(), 40);
}

// A selection's coming and going is told once per change, with the canvas and the flag.
class CSelectionBus : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int) override
    {
        if (uint32_t(id) == kCanvasSelectionChanged)
            m_aTold.push_back({data, size});
        return kErrNone;
    }
    std::vector<std::pair<const void*, int64_t>> m_aTold;
};

TEST_F(CanvasMessages, ASelectionChangeIsToldOnceWithTheCanvas)
{
    CSelectionBus bus;
    gCCmdTarget::SetBackboneModule(&bus);
    m_Canvas.SetHasSelectionMask(1);
    // Setting the same value again is no change and must add no second message.
    m_Canvas.SetHasSelectionMask(1);
    EXPECT_EQ(Get<int32_t>(kCanvasHasSelection), 1);
    // A new painting drops the selection, which accounts for the second message, with the flag 0.
    ASSERT_EQ(NewPainting(m_Canvas, 20, 10), 0);
    EXPECT_EQ(Get<int32_t>(kCanvasHasSelection), 0);
    const std::vector<std::pair<const void*, int64_t>> expected = {{&m_Canvas, 1}, {&m_Canvas, 0}};
    EXPECT_EQ(bus.m_aTold, expected);
}

// --- The current tool ---

class CStillTool : public CStrokeTool {
public:
    using CStrokeTool::CStrokeTool;
    int ToolDown(CCanvas*, CLayerNavs*, CTabletPoint&) override { return kErrNone; }
    int ToolMove(CCanvas*, CLayerNavs*, CTabletPoint&, int) override { return kErrNone; }
    int ToolUp(CCanvas*, CLayerNavs*, CTabletPoint&) override { return kErrNone; }
};

class CStillToolParts : public CBackboneParts {
public:
    // The same kind of tool is made for whatever type is asked, as the test needs only a tool it
    // can recognise by its address.
    std::unique_ptr<CBackboneTool> NewTool(int32_t type) override { return std::make_unique<CStillTool>(type); }
};

TEST_F(CanvasMessages, TheCanvasTakesTheBackbonesCurrentToolAndDropsItWhenCleared)
{
    CHFMBackbone backbone(std::make_unique<CStillToolParts>());
    gCCmdTarget::SetBackboneModule(&backbone);
    ASSERT_EQ(backbone.InitBackbone(), kErrNone);
    int32_t type = CStrokeTool::kTypePencil;
    // The backbone has to hear of the change first so that it has a tool. The canvas then gets the
    // same message and takes the tool from the backbone, which is why the two pointers must be
    // equal.
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kCanvasToolChanged), &type, sizeof(type)), kErrNone);
    ASSERT_NE(backbone.CurrentTool(), nullptr);
    ASSERT_EQ(m_Canvas.ProcessData(int(kCanvasToolChanged), &type, sizeof(type), 1), kErrNone);
    EXPECT_EQ(m_Canvas.CurrentTool(), backbone.CurrentTool());
    ASSERT_EQ(m_Canvas.ProcessData(int(kCanvasToolCleared), nullptr, 0, 1), kErrNone);
    EXPECT_EQ(m_Canvas.CurrentTool(), nullptr);
    // The backbone is a local and is destroyed before TearDown runs, so the global pointer is
    // cleared while it still exists.
    gCCmdTarget::SetBackboneModule(nullptr);
}

// --- The view ---

TEST_F(CanvasMessages, ScaleRotationAndMirrorsAreReadAndSet)
{
    ASSERT_EQ(Set(kCanvasScale, 0.5f), kErrNone);
    EXPECT_EQ(Get<float>(kCanvasScale), 0.5f);
    // Rotation is counted in full turns and kept below one: 1.25 turns is stored as 0.25.
    ASSERT_EQ(Set(kCanvasRotation, 1.25f), kErrNone);
    EXPECT_FLOAT_EQ(Get<float>(kCanvasRotation), 0.25f);
    ASSERT_EQ(Set(kCanvasMirrorV, int32_t(1)), kErrNone);
    EXPECT_EQ(m_Canvas.MirrorV(), 1);
    EXPECT_EQ(Get<int32_t>(kCanvasMirrorH), 0);
    // A scale that is not a number is refused, and the earlier 0.5 must survive the attempt.
    EXPECT_EQ(Set(kCanvasScale, std::numeric_limits<float>::quiet_NaN()), kErrBadParam);
    EXPECT_EQ(m_Canvas.Scale(), 0.5f);
}

TEST_F(CanvasMessages, ViewAndCanvasPointsConvertBothWays)
{
    ASSERT_EQ(Set(kCanvasScale, 2.0f), kErrNone);
    ASSERT_EQ(Set(kCanvasMirrorH, int32_t(1)), kErrNone);
    gCRPoint p{10.0f, 7.0f};
    // Both messages change the point in place, so the second call starts from the first one's
    // result. Rounding on the way there and back is why the comparison allows a small difference.
    ASSERT_EQ(m_Canvas.ProcessData(int(kCanvasCanvasToView), &p, sizeof(p), 1), kErrNone);
    ASSERT_EQ(m_Canvas.ProcessData(int(kCanvasViewToCanvas), &p, sizeof(p), 1), kErrNone);
    EXPECT_NEAR(p.x, 10.0f, 1e-3f);
    EXPECT_NEAR(p.y, 7.0f, 1e-3f);
}

TEST_F(CanvasMessages, TheViewPositionMovesTheViewKeepingItsSize)
{
    const gCRect before = m_Canvas.ViewRect();
    ASSERT_EQ(Set(kCanvasViewPosition, gCPoint{20, 10}), kErrNone);
    const gCPoint at = Get<gCPoint>(kCanvasViewPosition);
    EXPECT_EQ(at.x, 20);
    EXPECT_EQ(at.y, 10);
    EXPECT_EQ(m_Canvas.ViewRect().right - m_Canvas.ViewRect().left, before.right - before.left);
}

// Both values are in turns.
struct STurnCase {
    float start;
    float afterOne;
};

class HalfTurn : public CanvasMessages, public ::testing::WithParamInterface<STurnCase> {};

TEST_P(HalfTurn, TwiceBringsTheRotationBack)
{
    m_Canvas.SetRotation(GetParam().start, 0);
    ASSERT_EQ(m_Canvas.ProcessData(int(kCanvasHalfTurn), nullptr, 0, 1), kErrNone);
    EXPECT_FLOAT_EQ(m_Canvas.Rotation(), GetParam().afterOne);
    ASSERT_EQ(m_Canvas.ProcessData(int(kCanvasHalfTurn), nullptr, 0, 1), kErrNone);
    EXPECT_FLOAT_EQ(m_Canvas.Rotation(), GetParam().start);
}

// A half turn adds 0.5 and wraps at 1: 0.75 becomes 1.25 and is kept as 0.25, and 0.5 becomes a
// whole turn, kept as 0.
INSTANTIATE_TEST_SUITE_P(Turns, HalfTurn,
                         ::testing::Values(STurnCase{0.0f, 0.5f}, STurnCase{0.3f, 0.8f}, STurnCase{0.75f, 0.25f},
                                           STurnCase{0.5f, 0.0f}));

TEST(FitScale, FitsWithoutEverEnlarging)
{
    // The available size comes first, then the painting's. The smaller ratio wins: 1000 / 4000 =
    // 0.25 against 800 / 3000 = 0.267.
    EXPECT_EQ(CCanvas::FitScale(1000, 800, 4000, 3000), 0.25f);
    // Both ratios are 2 here and are held at 1.
    EXPECT_EQ(CCanvas::FitScale(1000, 800, 500, 400), 1.0f);
    EXPECT_EQ(CCanvas::FitScale(1000, 800, 4000, 1000), 0.25f);
    // An empty painting has no ratio to work out and gets a scale of 1.
    EXPECT_EQ(CCanvas::FitScale(1000, 800, 0, 0), 1.0f);
}

TEST_F(CanvasMessages, FittingTheViewScalesCentresAndStraightens)
{
    ASSERT_EQ(NewPainting(m_Canvas, 400, 300), 0);
    m_Canvas.SetRotation(0.2f, 0);
    m_Canvas.SetMirrors(1, 1);
    ASSERT_EQ(m_Canvas.ProcessData(int(kCanvasFitView), nullptr, 0, 1), kErrNone);
    // The parent is 100 x 80, so the ratios are 100 / 400 = 0.25 and 80 / 300 = 0.267. At 0.25 the
    // painting is drawn 100 x 75, which fills the width and leaves 5 rows to share.
    EXPECT_EQ(m_Canvas.Scale(), 0.25f);
    EXPECT_EQ(m_Canvas.Rotation(), 0.0f);
    EXPECT_EQ(m_Canvas.MirrorH() | m_Canvas.MirrorV(), 0);
    const gCRect& view = m_Canvas.ViewRect();
    EXPECT_EQ(view.left, 0);
    EXPECT_EQ(view.right, 100);
    // 40 - 37.5, the half rounded away from the centre.
    EXPECT_EQ(view.top, 2);
    EXPECT_EQ(view.bottom, 77);
    ASSERT_EQ(NewPainting(m_Canvas, 50, 40), 0);
    ASSERT_EQ(m_Canvas.ProcessData(int(kCanvasFitView), nullptr, 0, 1), kErrNone);
    // 50 x 40 would fit at twice its size, but fitting doesn't enlarge, so the scale goes back to
    // 1.
    EXPECT_EQ(m_Canvas.Scale(), 1.0f);
}

// The interface answers the part of the window it leaves free: a bar along
// the top keeps the fitted view below it, centred in what is left, and an
// answer outside the parent falls back to the whole parent.
class FreeAreaUI : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // The buffer is filled only for a read of exactly one rectangle; other messages get
        // kErrNone with their data untouched.
        if (id == int(kCanvasFreeArea) && !set && size == int64_t(sizeof(gCRect)))
            *static_cast<gCRect*>(const_cast<void*>(data)) = m_rcFree;
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    gCRect m_rcFree;
};

TEST_F(CanvasMessages, FittingTheViewKeepsToTheAreaTheInterfaceLeavesFree)
{
    FreeAreaUI ui;
    gCCmdTarget::SetUIModule(&ui);
    ASSERT_EQ(NewPainting(m_Canvas, 400, 300), 0);
    // In the first case 60 free rows for 300 give 0.2, so the view is 80 x 60, centred across the
    // width at 10 to 90 and set in rows 20 to 80. The third area shares nothing with the parent
    // and must give the same result as the second.
    const struct {
        gCRect free;
        float scale;
        gCRect view;
    } cases[] = {
        {{0, 20, 100, 80}, 0.2f, {10, 20, 90, 80}},   // a bar 20 high: 60 rows left
        {{0, 0, 100, 80}, 0.25f, {0, 2, 100, 77}},    // nothing taken
        {{0, 200, 100, 300}, 0.25f, {0, 2, 100, 77}}, // below the parent: the whole parent
    };
    for (const auto& c : cases) {
        ui.m_rcFree = c.free;
        ASSERT_EQ(m_Canvas.ProcessData(int(kCanvasFitView), nullptr, 0, 1), kErrNone);
        EXPECT_FLOAT_EQ(m_Canvas.Scale(), c.scale) << c.free.top;
        const gCRect& view = m_Canvas.ViewRect();
        // Put into arrays so that all four edges are compared at once and printed together when
        // they differ.
        EXPECT_EQ((std::array{view.left, view.top, view.right, view.bottom}),
                  (std::array{c.view.left, c.view.top, c.view.right, c.view.bottom}))
            << c.free.top;
    }
    // TearDown clears the backbone module but not this one, and ui is a local, so the pointer has
    // to be cleared here.
    gCCmdTarget::SetUIModule(nullptr);
}

struct SLightCase {
    float value;
    float stored;
};

class LightParameter : public CanvasMessages, public ::testing::WithParamInterface<SLightCase> {};

// The same values go through the light's angle as well, since both settings keep to the same
// range.
TEST_P(LightParameter, IsKeptWithinZeroToOne)
{
    ASSERT_EQ(Set(kCanvasLightParameter, GetParam().value), kErrNone);
    EXPECT_EQ(Get<float>(kCanvasLightParameter), GetParam().stored);
    ASSERT_EQ(Set(kCanvasLightAngle, GetParam().value), kErrNone);
    EXPECT_EQ(m_Canvas.LightAngle(), GetParam().stored);
}

// Finite values go to the nearer end, 1.5 to 1 and -2 to 0. Infinity is not treated as a large
// number: like NaN it is stored as 0.
INSTANTIATE_TEST_SUITE_P(Values, LightParameter,
                         ::testing::Values(SLightCase{0.25f, 0.25f}, SLightCase{1.5f, 1.0f}, SLightCase{-2.0f, 0.0f},
                                           SLightCase{std::numeric_limits<float>::infinity(), 0.0f},
                                           SLightCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}));

// --- Export through the selection ---

// Paints the canvas image's pixel (as a layer's render into it would).
void PaintCanvasPixel(CCanvas& canvas, int32_t x, int32_t y, uint32_t value)
{
    // The navigator covers just this one pixel, so its row 0 and column 0 are the canvas's (x, y).
    gCRect at{x, y, x + 1, y + 1};
    CImNav nav(canvas.CanvasImage(), &at);
    // An ASSERT leaves only this helper and not the test that called it, but it does keep the
    // write below from using a null pointer.
    ASSERT_NE(nav.m_pData, nullptr);
    nav.Row(0)[0] = CPixel(value);
}

struct SExportCase {
    // What the mask holds at the pixel: 0 is fully selected, and a higher value takes more of the
    // alpha away.
    uint16_t mask;
    uint32_t exported;
};

class SinglePixelExport : public CanvasMessages, public ::testing::WithParamInterface<SExportCase> {};

TEST_P(SinglePixelExport, GivesOnePixelWithItsAlphaWeightedByTheMask)
{
    PaintCanvasPixel(m_Canvas, 3, 4, 0x80112233u);
    Select(gCRect{3, 4, 4, 5}, GetParam().mask);
    std::unique_ptr<CImage> image = Export();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 1);
    EXPECT_EQ(image->Height(), 1);
    CImNav nav(image.get());
    EXPECT_EQ(nav.Row(0)[0].m_nValue, GetParam().exported);
    // A first row greater than the last is how an empty range is told.
    EXPECT_GT(m_Canvas.FirstRow(), m_Canvas.LastRow()) << "the range is left empty";
    EXPECT_TRUE(Reached(kCanvasExportLayer));
}

// Only the alpha changes; the colour bytes stay as painted. 0x8000 leaves half, so 128 becomes 64,
// or 0x40. 0xFEFF leaves 256 of 65535, and 128 x 256 / 65535 is just over 0.5, which rounds up to
// 1.
INSTANTIATE_TEST_SUITE_P(Masks, SinglePixelExport,
                         ::testing::Values(SExportCase{0x0000, 0x80112233u}, SExportCase{0x8000, 0x40112233u},
                                           SExportCase{0xFEFF, 0x01112233u}));

TEST(SelectionCutRow, TheVectorFormEqualsThePixelByPixelForm)
{
    std::mt19937 random(7);
    // Starting at 0 covers the empty row, and going one by one to 67 covers rows shorter than a
    // vector and the leftovers after full ones.
    for (int32_t n = 0; n <= 67; ++n) {
        // One pixel more than the row needs: the comparison below runs to x = n, so a vector form
        // that writes past the end shows up there.
        std::vector<CPixel> from(size_t(n) + 1), vector(size_t(n) + 1), scalar(size_t(n) + 1);
        std::vector<uint16_t> mask(size_t(n) + 1);
        for (int32_t x = 0; x < n; ++x) {
            from[size_t(x)] = CPixel(uint32_t(random()));
            // Mostly any value, sometimes the ends of the range.
            const uint32_t r = uint32_t(random());
            mask[size_t(x)] = r % 5 == 0 ? 0 : r % 5 == 1 ? 0xFFFF : uint16_t(r >> 8);
        }
        CutRowToSelection(from.data(), mask.data(), vector.data(), n);
        CutRowToSelectionScalar(from.data(), mask.data(), scalar.data(), n);
        for (int32_t x = 0; x <= n; ++x)
            ASSERT_EQ(vector[size_t(x)].m_nValue, scalar[size_t(x)].m_nValue) << "n " << n << " x " << x;
    }
}

TEST_F(CanvasMessages, ASelectionOfNothingExportsTheWholeCanvasTransparent)
{
    PaintCanvasPixel(m_Canvas, 0, 0, 0xFF445566u);
    // An empty rectangle leaves the mask at 0xFFFF throughout with the selection flag set. There
    // is then no box to cut to, so the export keeps the canvas's size.
    Select(gCRect{});
    std::unique_ptr<CImage> image = Export();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->Width(), 40);
    ASSERT_EQ(image->Height(), 30);
    CImNav nav(image.get());
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_EQ(nav.Row(y)[x].Alpha(), 0u) << x << "," << y;
    // The colour stays under an alpha of 0, as the cut touches the alpha and nothing else.
    EXPECT_EQ(nav.Row(0)[0].m_nValue, 0x00445566u);
}

TEST_F(CanvasMessages, WithoutASelectionTheExportCoversTheCanvasAndKeepsItsRange)
{
    std::unique_ptr<CImage> image = Export();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 40);
    EXPECT_EQ(image->Height(), 30);
    // The rows stay 0 to 29, in contrast to the export through a selection, which leaves the range
    // empty.
    EXPECT_EQ(m_Canvas.FirstRow(), 0);
    EXPECT_EQ(m_Canvas.LastRow(), 29);
}

TEST_F(CanvasMessages, AnExportThatCannotMakeItsImageLeavesTheRequestEmpty)
{
    // Small blocks are still served so that ordinary objects can be made. The 40 x 30 image needs
    // 4800 bytes for its pixels and is refused.
    gCMemory::m_pAllocProc = [](uint64_t bytes) { return bytes >= 1000 ? nullptr : gCMemory::MallocProc(bytes); };
    SLayerExport request;
    EXPECT_EQ(m_Canvas.ProcessData(int(kCanvasExportLayer), &request, sizeof(request), 1), kErrOutOfMemory);
    EXPECT_EQ(request.m_pImage, nullptr);
    // A failed export stops at the canvas and is not handed on.
    EXPECT_FALSE(Reached(kCanvasExportLayer));
}

// --- Crop to the selection ---

struct SCropCase {
    // The edges are half open, so the width is right - left.
    gCRect selection;
    bool resized;
};

class CropToSelection : public CanvasMessages, public ::testing::WithParamInterface<SCropCase> {};

TEST_P(CropToSelection, ResizesToTheSelectionOnlyWhenItIsWiderAndHigherThanFour)
{
    CProjectInfo project;
    project.m_rResolution = 150.0f;
    project.m_nUnit = 2;
    CCropBackbone backbone;
    backbone.m_pProject = &project;
    // The crop asks the backbone for the active painting and sends its resize there, so the
    // backbone has to be in place before the message.
    gCCmdTarget::SetBackboneModule(&backbone);
    const gCRect& s = GetParam().selection;
    Select(s);
    EXPECT_EQ(m_Canvas.ProcessData(int(kCanvasCropToSelection), nullptr, 0, 1), kErrNone);
    EXPECT_FALSE(Reached(kCanvasCropToSelection));
    ASSERT_EQ(backbone.m_aResizes.size(), GetParam().resized ? 1u : 0u);
    if (!GetParam().resized)
        return;
    const SDocResize& r = backbone.m_aResizes[0];
    EXPECT_EQ(r.m_nWidth, s.right - s.left);
    EXPECT_EQ(r.m_nHeight, s.bottom - s.top);
    // The offset moves the old content, so it is negative: for a selection starting at (10, 20) it
    // is (-10, -20), which brings that corner to the origin.
    EXPECT_EQ(r.m_nOffsetX, -s.left);
    EXPECT_EQ(r.m_nOffsetY, -s.top);
    // The crop changes the size without scaling, and the resolution and unit are carried over from
    // the active painting.
    EXPECT_EQ(r.m_fScale, 0);
    EXPECT_EQ(r.m_rResolution, 150.0f);
    EXPECT_EQ(r.m_nUnit, 2);
}

// 5 x 5 is just large enough. 4 x 30 fails on its width and 28 x 4 on its height, so both sides
// have to be more than four. The empty selection sends nothing either.
INSTANTIATE_TEST_SUITE_P(Selections, CropToSelection,
                         ::testing::Values(SCropCase{gCRect{10, 20, 15, 25}, true}, SCropCase{gCRect{0, 0, 40, 30}, true},
                                           SCropCase{gCRect{2, 0, 6, 30}, false}, SCropCase{gCRect{2, 3, 30, 7}, false},
                                           SCropCase{gCRect{}, false}));

TEST_F(CanvasMessages, CroppingWithoutAPaintingDoesNothing)
{
    CCropBackbone backbone;
    // The backbone's project pointer is still null, so it answers the crop's question with no
    // painting.
    gCCmdTarget::SetBackboneModule(&backbone);
    Select(gCRect{0, 0, 10, 10});
    EXPECT_EQ(m_Canvas.ProcessData(int(kCanvasCropToSelection), nullptr, 0, 1), kErrNone);
    EXPECT_TRUE(backbone.m_aResizes.empty());
}

// --- New paintings ---

// Image blocks larger than an 800 x 600 painting's cannot be had.
void* SmallMemory(uint64_t bytes)
{
    // The limit is 1,920,000 bytes and a block of exactly that size is allowed, so the fallback
    // size can be made while 4000 x 3000, at 48,000,000 bytes, is refused.
    return bytes > 800ull * 600 * 4 ? nullptr : gCMemory::MallocProc(bytes);
}

// Refuses image blocks even at the fallback size, while blocks under 1000 bytes still work.
void* NoMemory(uint64_t bytes)
{
    return bytes >= 1000 ? nullptr : gCMemory::MallocProc(bytes);
}

class NewPaintingMessage : public CanvasMessages {
protected:
    int Send(CProjectInfo& project) { return m_Canvas.ProcessData(int(kCanvasNewPainting), &project, sizeof(project), 1); }
    // No test hands this object to the canvas: its being there is enough for the errors shown to
    // reach it.
    CErrorApp m_App;
};

TEST_F(NewPaintingMessage, ALargePaintingThatCannotBeMadeComesUpAt800By600)
{
    gCMemory::m_pAllocProc = SmallMemory;
    CProjectInfo project;
    project.m_nWidth = 4000;
    project.m_nHeight = 3000;
    // The message succeeds because the second try does, although the first failure has been shown
    // to the user.
    EXPECT_EQ(Send(project), kErrNone);
    EXPECT_EQ(m_App.m_aCodes, std::vector<int>{kErrCreateObject});
    EXPECT_EQ(m_Canvas.Width(), 800);
    EXPECT_EQ(m_Canvas.Height(), 600);
    // The project is updated in place, so the sender learns the size that was really made.
    EXPECT_EQ(project.m_nWidth, 800);
    // The message is handed on once for the painting that was made, not once per try.
    EXPECT_EQ(std::count(m_pTracing->m_aIds.begin(), m_pTracing->m_aIds.end(), kCanvasNewPainting), 1);
}

TEST_F(NewPaintingMessage, AFailureAtOrBelow800By600IsShownAndNotRetried)
{
    gCMemory::m_pAllocProc = NoMemory;
    const gCPoint sizes[] = {{800, 600}, {900, 600}};
    for (const gCPoint& size : sizes) {
        m_App.m_aCodes.clear();
        CProjectInfo project;
        project.m_nWidth = size.x;
        project.m_nHeight = size.y;
        EXPECT_EQ(Send(project), kErrCreateObject);
        // 900 x 600 is retried once at 800 x 600, which fails too.
        EXPECT_EQ(m_App.m_aCodes.size(), size.x > 800 ? 2u : 1u);
    }
    // Neither failure may harm the painting that was there before, so the canvas keeps its width
    // of 40.
    EXPECT_EQ(m_Canvas.Width(), 40);
    EXPECT_FALSE(Reached(kCanvasNewPainting));
}

TEST_F(NewPaintingMessage, AFailureOtherThanMemoryIsNotRetried)
{
    CProjectInfo project;
    project.m_nWidth = 40000;
    project.m_nHeight = 10;
    // A width of 40000 is refused as a bad value, not for lack of memory. The smaller size is
    // therefore not tried, and the project keeps the width it was sent with.
    EXPECT_EQ(Send(project), kErrBadParam);
    EXPECT_EQ(m_App.m_aCodes, std::vector<int>{kErrBadParam});
    EXPECT_EQ(project.m_nWidth, 40000);
}

// --- Undo hooks ---

// Writes down every hook that reaches it; the closing can be made to fail.
class CLoggingUndo : public CCanvasUndo {
public:
    int StartProtect(int kind) override { return Note("start " + std::to_string(kind)); }
    // The call is logged even when it is told to fail, so a test can count the attempts.
    int EndProtect() override { return Note("end", m_nEndAnswer); }
    int ProtectArea(CLayerNavs*, const gCRect& r) override { return Note("area " + Box(r)); }
    int ProtectLayer(int32_t index, int kind) override { return Note("layer " + std::to_string(index)); }
    int RestoreLayerDataFromStrokeBuffer(CLayerNavs*, CRegion&) override { return Note("restore"); }
    int ProtectAreaSafe(CLayerNavs*, const gCRect& r) override { return Note("safe " + Box(r)); }
    int ProtectLayerParamData(int32_t index) override { return Note("params " + std::to_string(index)); }
    int ProtectStickerAdded(int32_t index, int32_t, CStickerInstance*) override
    {
        return Note("sticker added " + std::to_string(index));
    }
    int ProtectStickerZOrderChanged(int32_t index, int32_t from, int32_t to, CStickerInstance*) override
    {
        return Note("sticker order " + std::to_string(index) + " " + std::to_string(from) + ">" + std::to_string(to));
    }
    std::vector<std::string> m_aLog;
    int m_nEndAnswer = kErrNone;

private:
    static std::string Box(const gCRect& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
    // The one way into the log: it writes the text first and then gives the answer, which is
    // success unless the caller passes another.
    int Note(const std::string& what, int answer = kErrNone)
    {
        m_aLog.push_back(what);
        return answer;
    }
};

TEST_F(CanvasMessages, UndoHooksReachTheRecorderInOrderAndCloseOnce)
{
    CLoggingUndo undo;
    m_Canvas.SetUndo(&undo);
    CLayerBase* layer = m_Canvas.LayerManager().Layer(0);
    // This layer is not among the canvas's, so looking up its index gives -1. The hook is still
    // passed on with that index.
    CLayerBase stranger;
    {
        ASSERT_EQ(m_Canvas.StartProtect(600), kErrNone);
        // The protector does not open the step: the log's one start comes from StartProtect above,
        // and the protector's part is to close it.
        CCanvas::CCanvasUndoProtector protector(&m_Canvas);
        EXPECT_EQ(m_Canvas.ProtectArea(nullptr, gCRect{1, 2, 3, 4}), kErrNone);
        EXPECT_EQ(m_Canvas.ProtectAreaSafe(nullptr, gCRect{5, 6, 7, 8}), kErrNone);
        EXPECT_EQ(m_Canvas.ProtectStickerAdded(layer, 0, nullptr), kErrNone);
        EXPECT_EQ(m_Canvas.ProtectStickerZOrderChanged(&stranger, 2, 3, nullptr), kErrNone);
        EXPECT_EQ(m_Canvas.ProtectLayerParamData(0), kErrNone);
        // End closes the step here, and the destructor at the end of the block must not close it
        // again, so the log has a single end.
        EXPECT_EQ(protector.End(), kErrNone);
    }
    const std::vector<std::string> expected = {"start 600",       "area 1,2,3,4",          "safe 5,6,7,8",
                                               "sticker added 0", "sticker order -1 2>3", "params 0",
                                               "end"};
    EXPECT_EQ(undo.m_aLog, expected);
}

TEST_F(CanvasMessages, AFailedClosingIsReturnedAndAProtectorClosesOnAnyWayOut)
{
    CLoggingUndo undo;
    undo.m_nEndAnswer = kErrFileReadWrite;
    m_Canvas.SetUndo(&undo);
    {
        CCanvas::CCanvasUndoProtector protector(&m_Canvas);
        // Even a failed closing counts as done: the destructor that follows doesn't try again,
        // which would add another end to the log.
        EXPECT_EQ(protector.End(), kErrFileReadWrite);
    }
    { CCanvas::CCanvasUndoProtector protector(&m_Canvas); }
    { CCanvas::CCanvasUndoProtector none(nullptr); }
    // One end comes from the explicit call and one from the destructor of the second protector.
    // The protector without a canvas adds none.
    EXPECT_EQ(undo.m_aLog, (std::vector<std::string>{"end", "end"}));
}

// A recorder that knows only the first hooks.
class CPlainUndo : public CCanvasUndo {
public:
    // The hooks left out here fall to the base class, and the test below expects them to answer
    // kErrNotImplemented.
    int StartProtect(int) override { return kErrNone; }
    int EndProtect() override { return kErrNone; }
    int ProtectArea(CLayerNavs*, const gCRect&) override { return kErrNone; }
    int ProtectLayer(int32_t, int) override { return kErrNone; }
    int RestoreLayerDataFromStrokeBuffer(CLayerNavs*, CRegion&) override { return kErrNone; }
};

TEST_F(CanvasMessages, AHookTheRecorderLacksIsAFailureAndNoRecorderIsNone)
{
    // With no recorder set there is nothing to protect for, so the hooks succeed, even with null
    // arguments.
    EXPECT_EQ(m_Canvas.ProtectAreaSafe(nullptr, gCRect{}), kErrNone);
    EXPECT_EQ(m_Canvas.ProtectStickerDeleted(nullptr, 0, nullptr), kErrNone);
    CPlainUndo undo;
    m_Canvas.SetUndo(&undo);
    // Once a recorder is set, a hook it can't record has to fail, so that the caller doesn't go on
    // to a change that could not be undone.
    EXPECT_EQ(m_Canvas.ProtectAreaSafe(nullptr, gCRect{}), kErrNotImplemented);
    EXPECT_EQ(m_Canvas.ProtectStickerChanged(nullptr, 0, nullptr), kErrNotImplemented);
    EXPECT_EQ(m_Canvas.ProtectLayerParamData(0), kErrNotImplemented);
}

} // namespace
