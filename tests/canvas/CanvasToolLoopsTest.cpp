// The special loops of a press: the Control-drag line, Shift-drag sizing,
// the text tool's click, and what a sample does to the current colour.
#include "CanvasPressFixture.h"
#include "canvas/CSampledColour.h"
#include "canvas/CTextLayer.h"
#include <cmath>
#include <cstring>
#include <string>

namespace {

using Log = std::vector<std::string>;

// A backbone that notes the ids set on it, answers the tool's size and
// keeps the size settings written to it.
class CSizeBus : public gCCmdTarget {
public:
    // Every id is noted, whether the call reads or writes. For a read the answer is copied into
    // the caller's buffer, which is why the const has to be cast away.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        m_aIds.push_back(uint32_t(id));
        if (id == int(0xFF00002A) && !set)
            std::memcpy(const_cast<void*>(data), &m_rSize, sizeof m_rSize);
        if (id == int(0xFF001078) && set) {
            float value = 0;
            // The size follows the first four bytes of the block. It is copied out bytewise, so
            // the block needs no particular alignment.
            std::memcpy(&value, static_cast<const uint8_t*>(data) + 4, sizeof value);
            m_aSizes.push_back(value);
        }
        return kErrNone;
    }
    std::vector<uint32_t> m_aIds;
    float m_rSize = 0.5f;
    std::vector<float> m_aSizes;
};

class CanvasToolLoopsTest : public CanvasPressFixture {
protected:
    void SetUp() override
    {
        CanvasPressFixture::SetUp();
        // Widget pixels are canvas pixels.
        m_Canvas.SetVirtualCanvasPos(0, 0, 0);
    }
    // The window point of a canvas point.
    static double X(double x) { return x + kWidgetLeft; }
    static double Y(double y) { return y + kWidgetTop; }
    // Counts the entries of the form "4902 move0 50,10"; the down and up entries at either end of
    // a stroke are left out.
    int Moves() const
    {
        return int(std::count_if(m_aLog.begin(), m_aLog.end(),
                                 [](const std::string& s) { return s.find(" move0 ") != std::string::npos; }));
    }
};

TEST_F(CanvasToolLoopsTest, AControlDragPaintsAStraightLineAfterTheRelease)
{
    m_pDesktop->Input().SetModifiers(platform::kInputCommand);
    // The steps are queued before Press, because Press runs the drag loop itself and returns only
    // when the line is finished. The modifiers must be set beforehand for the same reason.
    ThenDrag(X(400), Y(10), Pen(0.5));
    Then([this] { EXPECT_EQ(m_aLog, Log{}) << "nothing is painted while the line is dragged"; });
    ThenDrag(X(1000), Y(10), Pen(0.9));
    ThenRelease(X(1000), Y(10), Pen(0.9));
    EXPECT_EQ(Press(X(0), Y(10), Pen(0.5)), 0);
    m_pDesktop->Input().SetModifiers(0);
    // One down, 30 moves and one up.
    ASSERT_EQ(m_aLog.size(), 32u);
    EXPECT_EQ(m_aLog.front(), "4902 down 0,10");
    EXPECT_EQ(m_aLog[1], "4902 move0 50,10") << "the first 19 moves are 50 pixels apart";
    EXPECT_EQ(m_aLog[19], "4902 move0 950,10");
    EXPECT_EQ(Moves(), 30) << "19 moves, then 11 across the last 50 pixels (n = 50 / 5 + 2)";
    // The 19 wide moves end at 950, with 50 pixels left. Those are divided by 12, about 4.17 each,
    // so the first point is 954.17 and the eleventh 995.83, cut to 954 and 995.
    EXPECT_EQ(m_aLog[20], "4902 move0 954,10");
    EXPECT_EQ(m_aLog[30], "4902 move0 995,10");
    EXPECT_EQ(m_aLog.back(), "4902 up 1000,10");
    // The drag and the release came with 0.9, but the line was pressed with 0.5, so a varying
    // pressure would show that later pen values had leaked in.
    for (float pressure : m_Brush.m_aPressures)
        EXPECT_FLOAT_EQ(pressure, m_Brush.m_aPressures.front()) << "every point keeps the start's values";
    EXPECT_EQ(m_Undo.m_aLog, (Log{"start 0", "end"}));
    ExpectPressOver();
}

// A tool whose every press is a line, as the fill tool's drag modes are.
class CLineTool : public CRecordingTool {
public:
    using CRecordingTool::CRecordingTool;
    // Answering 1 is enough to send a press into the line loop without any modifier key.
    int DrawsLineOnPress() const override { return 1; }
};

TEST_F(CanvasToolLoopsTest, AToolThatDrawsLinesDragsALineWithoutControl)
{
    CLineTool tool(4921, m_aLog);
    m_Canvas.SetCurrentTool(&tool);
    ThenDrag(X(400), Y(10), Pen(0.5));
    ThenDrag(X(1000), Y(10), Pen(0.9));
    ThenRelease(X(1000), Y(10), Pen(0.9));
    EXPECT_EQ(Press(X(0), Y(10), Pen(0.5)), 0);
    ASSERT_EQ(m_aLog.size(), 32u);
    EXPECT_EQ(m_aLog.front(), "4921 down 0,10");
    EXPECT_EQ(m_aLog.back(), "4921 up 1000,10");
    EXPECT_EQ(m_Undo.m_aLog, (Log{"start 0", "end"}));
    // The tool is a local of this test, so the brush is put back before the canvas is left
    // pointing to a destroyed object.
    m_Canvas.SetCurrentTool(&m_Brush);
}

TEST_F(CanvasToolLoopsTest, ShiftTurnsTheLineToTheNearestFifteenDegrees)
{
    m_pDesktop->Input().SetModifiers(platform::kInputCommand | platform::kInputShift);
    ThenDrag(X(110), Y(32), Pen(0.5));
    ThenRelease(X(110), Y(32), Pen(0.5));
    EXPECT_EQ(Press(X(10), Y(10), Pen(0.5)), 0);
    m_pDesktop->Input().SetModifiers(0);
    // (100, 22) lies at 12.4 degrees: the line goes at 15 degrees with its length.
    const double length = std::hypot(100.0, 22.0), angle = 15.0 * M_PI / 180.0;
    // The length is about 102.39. At 15 degrees that is 98.90 across and 26.50 down, so from 10,10
    // the line ends at 108.90 and 36.50, cut to 108,36.
    const int x = int(10 + length * std::cos(angle)), y = int(10 + length * std::sin(angle));
    ASSERT_FALSE(m_aLog.empty());
    EXPECT_EQ(m_aLog.back(), "4902 up " + std::to_string(x) + "," + std::to_string(y));
}

TEST_F(CanvasToolLoopsTest, TheLineRefusesLayersItCannotPaint)
{
    AddActiveLayer(1, CLayerBase::kText);
    CLayer* text = static_cast<CLayer*>(m_Canvas.LayerManager().ActiveLayer());
    // The loop is called directly, so its own result shows. A text layer or no layer gives 6 and
    // no message, while a locked paint layer gives 0 and tells the user interface. None of the
    // three may open an undo record.
    EXPECT_EQ(m_Canvas.HandleLineDrawLoop(&m_Brush, text), 6);
    EXPECT_EQ(m_Canvas.HandleLineDrawLoop(&m_Brush, nullptr), 6);
    CLayer* paint = static_cast<CLayer*>(m_Canvas.LayerManager().Layer(0));
    paint->m_fLockAll = 1;
    EXPECT_EQ(m_Canvas.HandleLineDrawLoop(&m_Brush, paint), 0);
    EXPECT_EQ(m_UI.m_aIds, std::vector<uint32_t>{0xff0010dd});
    EXPECT_EQ(m_Undo.m_aLog, Log{});
}

TEST_F(CanvasToolLoopsTest, AToolThatFailsMidLineClosesTheRecord)
{
    // The key goes down during the first move, so the loop finds it before the second. It stops
    // with kErrCancelled after one move, and the undo record it had opened must still be closed.
    m_Brush.m_OnMove = [this](CCanvas&) { m_pDesktop->Input().SetKey(9, 27, true); };
    m_pDesktop->Input().SetModifiers(platform::kInputCommand);
    ThenRelease(X(100), Y(10), Pen(0.5));
    EXPECT_EQ(Press(X(0), Y(10), Pen(0.5)), kErrCancelled);
    m_pDesktop->Input().SetModifiers(0);
    m_pDesktop->Input().SetKey(9, 27, false);
    EXPECT_EQ(Moves(), 1);
    EXPECT_EQ(m_Undo.m_aLog, (Log{"start 0", "end"}));
    ExpectPressOver();
}

TEST_F(CanvasToolLoopsTest, ShiftDragSizesTheToolFromWhereTheDeadZoneWasLeft)
{
    CSizeBus bus;
    // The bus stands in for the fixture's backbone so that the size can be answered and recorded.
    // The old backbone is put back below, before any check can leave the test and while the bus
    // still exists.
    gCCmdTarget::SetBackboneModule(&bus);
    m_pDesktop->Input().SetModifiers(platform::kInputShift);
    ThenDrag(X(22), Y(10), Pen(0.5)); // inside the dead zone
    // The press was at x 20, so 22 is still in the dead zone and 23 is the first point outside it.
    // Sizing counts from 23 and not from 20: at 33 it has moved 10 pixels, which turns 0.5 into
    // 0.55.
    ThenDrag(X(23), Y(10), Pen(0.5)); // leaves it: the origin
    ThenDrag(X(33), Y(10), Pen(0.5)); // 10 pixels on: + 0.05
    ThenDrag(X(33), Y(12), Pen(0.5)); // no change of x
    ThenRelease(X(33), Y(12), Pen(0.5));
    EXPECT_EQ(Press(X(20), Y(10), Pen(0.5)), 0);
    m_pDesktop->Input().SetModifiers(0);
    gCCmdTarget::SetBackboneModule(&m_Backbone);
    // Only the step from 23 to 33 may write a size. The later one changes y alone, and an equal x
    // must not write the same size again.
    ASSERT_EQ(bus.m_aSizes.size(), 1u);
    EXPECT_NEAR(bus.m_aSizes[0], 0.55f, 1e-6);
    EXPECT_EQ(std::count(bus.m_aIds.begin(), bus.m_aIds.end(), 0xff00105cu), 1);
    EXPECT_EQ(m_aLog, Log{});
}

TEST_F(CanvasToolLoopsTest, ATextClickAddsATextLayerWhereItWasClicked)
{
    CRecordingTool text(CStrokeTool::kTypeText, m_aLog);
    m_Canvas.SetCurrentTool(&text);
    // No steps are queued: a click away from any text makes the layer and returns without
    // following the button.
    EXPECT_EQ(Press(X(12), Y(7), Pen(0.5)), 0);
    CLayerManager& manager = m_Canvas.LayerManager();
    ASSERT_EQ(manager.LayerCount(), 2);
    auto* layer = dynamic_cast<CTextLayer*>(manager.ActiveLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(manager.ActiveIndex(), 1);
    // The new text's first baseline starts at the click.
    const gCRPoint baseline = layer->BoxToCanvas(gCRPoint{0, layer->FirstBaselineOffset()});
    EXPECT_NEAR(baseline.x, 12.0f, 0.01f);
    EXPECT_NEAR(baseline.y, 7.0f, 0.01f);
    EXPECT_GT(layer->FirstBaselineOffset(), 0.0f);
    EXPECT_EQ(layer->Editing(), 1);
    EXPECT_EQ(m_aLog, Log{}) << "the click paints nothing";
    // The loop itself says that it made the layer.
    manager.SetActiveLayer(0);
    // Layer 0 is made active again first, so the loop starts from a paint layer. The result 2
    // tells the caller that a layer was added.
    CWidget* capture = nullptr;
    EXPECT_EQ(m_Canvas.HandleTextToolLoop(nullptr, capture, gCPoint{30, 20}), 2);
    EXPECT_EQ(manager.LayerCount(), 3);
}

TEST_F(CanvasToolLoopsTest, AClickInATextLayersTextGoesToThatLayer)
{
    CRecordingTool text(CStrokeTool::kTypeText, m_aLog);
    m_Canvas.SetCurrentTool(&text);
    AddActiveLayer(1, CLayerBase::kText);
    auto* layer = dynamic_cast<CTextLayer*>(m_Canvas.LayerManager().Layer(1));
    ASSERT_NE(layer, nullptr);
    CRichText hello;
    for (char c : std::string("Hello"))
        hello.AddCharacter(uint16_t(c));
    ASSERT_EQ(layer->SetText(hello), 0);
    // The text's box centred on the clicked point.
    layer->SetPlacement(gCRPoint{15.0f - float(layer->Width()) / 2, 12.0f - float(layer->Height()) / 2}, 0);
    // The paint layer is made active so that the click itself has to find the text layer and
    // switch to it.
    m_Canvas.LayerManager().SetActiveLayer(0);
    // The caret follows the held button until it is let go.
    ThenRelease(X(15), Y(12), Pen(0.5));
    EXPECT_EQ(Press(X(15), Y(12), Pen(0.5)), 0);
    EXPECT_EQ(m_Canvas.LayerManager().LayerCount(), 2) << "no new layer";
    EXPECT_EQ(m_Canvas.LayerManager().ActiveIndex(), 1);
    EXPECT_EQ(layer->Editing(), 1);
}

TEST_F(CanvasToolLoopsTest, ABrushOnALockedTextLayerIsRefused)
{
    AddActiveLayer(1, CLayerBase::kText);
    m_Canvas.LayerManager().ActiveLayer()->m_fLockAll = 1;
    EXPECT_EQ(Press(X(15), Y(12), Pen(0.5)), 0);
    // The same message as for a locked paint layer in the line loop. Press still returns 0, so the
    // refusal is not an error.
    EXPECT_EQ(m_UI.m_aIds, std::vector<uint32_t>{0xff0010dd});
    EXPECT_EQ(m_aLog, Log{});
}

TEST(SampledColour, TheCurrentColourTakesTheSamplesParts)
{
    // Hue, lightness, saturation of the sample and of the current colour.
    const struct {
        const char* what;
        // The first three flags select hue, lightness and saturation, in the same order as the
        // three values in the arrays.
        CSampledColour parts;
        float sample[3];
        float current[3];
        float expected[3];
    } cases[] = {
        {"hue only over grey keeps the hue", {1, 0, 0, 0}, {0.0f, 0.5f, 0.0f}, {0.3f, 0.4f, 0.8f}, {0.3f, 0.4f, 0.8f}},
        {"hue only over a colour", {1, 0, 0, 0}, {0.6f, 0.5f, 0.7f}, {0.3f, 0.4f, 0.8f}, {0.6f, 0.4f, 0.8f}},
        {"hue only over white", {1, 0, 0, 0}, {0.6f, 1.0f, 0.0f}, {0.3f, 0.4f, 0.8f}, {0.3f, 0.4f, 0.8f}},
        {"saturation over black keeps it", {0, 0, 1, 0}, {0.6f, 0.0f, 0.0f}, {0.3f, 0.4f, 0.8f}, {0.3f, 0.4f, 0.8f}},
        {"saturation over a grey takes 0", {0, 0, 1, 0}, {0.0f, 0.5f, 0.0f}, {0.3f, 0.4f, 0.8f}, {0.3f, 0.4f, 0.0f}},
        {"lightness onto black clears hue and saturation", {0, 1, 0, 0}, {0.6f, 0.5f, 0.7f}, {0.3f, 0.0f, 0.8f},
         {0.0f, 0.5f, 0.0f}},
        {"lightness onto a colour", {0, 1, 0, 0}, {0.6f, 0.25f, 0.7f}, {0.3f, 0.4f, 0.8f}, {0.3f, 0.25f, 0.8f}},
        {"lightness and hue onto white", {1, 1, 0, 0}, {0.6f, 0.5f, 0.7f}, {0.3f, 1.0f, 0.8f}, {0.6f, 0.5f, 0.0f}},
    };
    for (const auto& c : cases) {
        // Merge changes the current colour in place, so it works on a copy of the table row. The
        // rows show that a sample without saturation has no hue to give, that a black one has no
        // saturation to give, and that new lightness on black or white first clears the stale hue
        // and saturation.
        float current[3] = {c.current[0], c.current[1], c.current[2]};
        c.parts.Merge(c.sample, current);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(current[i], c.expected[i]) << c.what << " part " << i;
    }
    // With no part selected the sample replaces the colour as a whole; as soon as parts are
    // selected, as here hue and lightness, it does not.
    EXPECT_TRUE((CSampledColour{}).TakesWholeColour());
    EXPECT_FALSE((CSampledColour{1, 1, 0, 1}).TakesWholeColour());
}

} // namespace
