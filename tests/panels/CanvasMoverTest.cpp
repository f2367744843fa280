// The canvas navigator: its indicators, typed values, the ring's and the
// knobs' arithmetic, the ring drawing, and what its buttons do to the view.
#include "canvas/CCanvas.h"
#include "panels/CPV3CanvasMoverPane.h"
#include "raster/CImNav.h"
#include "support/TestStrings.h"
#include "text/CTxWidget.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/DocumentBus.h"
#include "ui/UiAppTest.h"
#include <cmath>
#include <numbers>

namespace {

float ViewValue(int id)
{
    float value = -1;
    gCCmdTarget::GetBackboneData(id, &value, sizeof value);
    return value;
}

class CanvasMoverTest : public UiAppTest {
protected:
    void Show(CPV3CanvasMoverPane& pane)
    {
        ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    }
    // The value typed into a prompt for the field, as the prompt hands it on.
    static void Type(CPV3CanvasMoverPane& pane, uint32_t field, const char* typed)
    {
        CPV5Pane prompt;
        prompt.AddCustomData(CPV3CanvasMoverPane::kKeyField, field);
        gCString text = Text(typed);
        pane.ProcessData(CPV3CanvasMoverPane::kDataPromptText, static_cast<gCCmdTarget*>(&prompt),
                         int64_t(intptr_t(&text)), 1);
    }
};

} // namespace

TEST(CanvasMoverArithmetic, RotationShowsInWholeDegreesOfOneTurn)
{
    const struct {
        float turns;
        int32_t degrees;
    } cases[] = {{0, 0}, {0.25f, 90}, {0.999f, 0}, {1.25f, 90}, {-0.25f, 270}, {-1.0f, 0}, {0.5014f, 181}, {NAN, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CPV3CanvasMoverPane::RotationDegrees(c.turns), c.degrees) << c.turns;
}

TEST(CanvasMoverArithmetic, TypedValuesAreReadAndHeldToTheirLimits)
{
    const struct {
        const char* text;
        float rotation, zoom;
    } cases[] = {
        {"400", 1.0f, 4.0f}, {"-90", 0.0f, 0.01f}, {"90", 0.25f, 0.9f}, {"5", 5.0f / 360, 0.05f},
        {"0", 0.0f, 0.01f},  {"2000", 1.0f, 8.0f}, {"  180abc", 0.5f, 1.8f}, {"abc", 0.0f, 0.01f},
        {"+45", 0.125f, 0.45f}, {"1e9", 1.0f, 8.0f}, {"", 0.0f, 0.01f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(CPV3CanvasMoverPane::TypedRotation(Text(c.text)), c.rotation) << c.text;
        EXPECT_FLOAT_EQ(CPV3CanvasMoverPane::TypedZoom(Text(c.text)), c.zoom) << c.text;
    }
}

TEST(CanvasMoverArithmetic, HighlightWeightSpansZeroTo256WithoutOverflow)
{
    EXPECT_EQ(CPV3CanvasMoverPane::HighlightWeight(0), 0u);
    EXPECT_EQ(CPV3CanvasMoverPane::HighlightWeight(128), 129u);
    EXPECT_EQ(CPV3CanvasMoverPane::HighlightWeight(255), 256u);
}

TEST(CanvasMoverArithmetic, RingAndKnobDrags)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    // A quarter circle swept clockwise turns the view a quarter; Shift keeps
    // to 15° steps; more than a whole turn is not reduced.
    EXPECT_FLOAT_EQ(CPV3CanvasMoverPane::RingRotation(0.1f, 0, kPi / 2, false), 0.35f);
    EXPECT_FLOAT_EQ(CPV3CanvasMoverPane::RingRotation(0.1f, 0, kPi / 2, true), 8.0f / 24);
    EXPECT_FLOAT_EQ(CPV3CanvasMoverPane::RingRotation(0.9f, -kPi / 2, kPi / 2, false), 1.4f);
    // 1 % a pixel: 50 pixels right from 100 % is 150 %, within 1 % .. 800 %.
    EXPECT_FLOAT_EQ(CPV3CanvasMoverPane::KnobZoom(1.0f, 50), 1.5f);
    EXPECT_FLOAT_EQ(CPV3CanvasMoverPane::KnobZoom(1.0f, -500), 0.01f);
    EXPECT_FLOAT_EQ(CPV3CanvasMoverPane::KnobZoom(7.5f, 100), 8.0f);
    // A knob drag begins only after more than 3 pixels sideways, however far it goes up or down.
    EXPECT_FALSE(CPV3CanvasMoverPane::KnobDragBegun({10, 10}, {13, 200}));
    EXPECT_TRUE(CPV3CanvasMoverPane::KnobDragBegun({10, 10}, {6, 10}));
}

TEST_F(CanvasMoverTest, IndicatorsFollowTheView)
{
    CPV3CanvasMoverPane pane;
    Show(pane);
    ASSERT_NE(pane.ZoomText(), nullptr);
    ASSERT_NE(pane.RotationText(), nullptr);
    float zoom = 0.5f, turns = 0.999f;
    pane.ProcessData(CPV3CanvasMoverPane::kDataZoom, &zoom, sizeof zoom, 1);
    pane.ProcessData(CPV3CanvasMoverPane::kDataRotation, &turns, sizeof turns, 1);
    EXPECT_EQ(pane.ZoomText()->String().Utf8(), "50%");
    EXPECT_EQ(pane.RotationText()->String().Utf8(), "0°");
}

TEST_F(CanvasMoverTest, TypedValuesSetTheView)
{
    CPV3CanvasMoverPane pane;
    Show(pane);
    Type(pane, CPV3CanvasMoverPane::kZoomKnob, "200");
    EXPECT_FLOAT_EQ(ViewValue(CPV3CanvasMoverPane::kDataZoom), 2.0f);
    Type(pane, CPV3CanvasMoverPane::kRotationText, "180");
    EXPECT_FLOAT_EQ(ViewValue(CPV3CanvasMoverPane::kDataRotation), 0.5f);
    // 400° is one whole turn, which the view keeps as none.
    Type(pane, CPV3CanvasMoverPane::kRotationText, "400");
    EXPECT_FLOAT_EQ(std::fmod(ViewValue(CPV3CanvasMoverPane::kDataRotation), 1.0f), 0.0f);
    Type(pane, CPV3CanvasMoverPane::kRotationText, "270");
    Type(pane, CPV3CanvasMoverPane::kRotationText, "-90");
    EXPECT_FLOAT_EQ(ViewValue(CPV3CanvasMoverPane::kDataRotation), 0.0f);
    // A prompt without the field's key changes nothing.
    Type(pane, 0, "90");
    EXPECT_FLOAT_EQ(ViewValue(CPV3CanvasMoverPane::kDataRotation), 0.0f);
}

TEST_F(CanvasMoverTest, MovingTheViewShiftsItByThePointersMovement)
{
    CCanvas* canvas = DocumentBus::ActiveCanvas();
    ASSERT_NE(canvas, nullptr);
    const gCRect before = canvas->ViewRect();
    gCPoint by{-7, 5};
    ASSERT_EQ(gCCmdTarget::SetBackboneData(CPV3CanvasMoverPane::kDataMoveView, &by, sizeof by), kErrNone);
    EXPECT_EQ(canvas->ViewRect().left, before.left - 7);
    EXPECT_EQ(canvas->ViewRect().top, before.top + 5);
}

// The ring: grey where it has alpha, its hole clear, the tick at the top
// darker than the grey, and the zero spot black.
TEST_F(CanvasMoverTest, RingIsDrawnWithTicksAndTheZeroSpot)
{
    CPV3CanvasMoverPane pane;
    Show(pane);
    CImage* ring = pane.RingImage();
    ASSERT_NE(ring, nullptr);
    CImNav nav(ring);
    ASSERT_TRUE(nav.m_fLocked);
    const int32_t cx = (ring->Width() - 1) / 2, cy = (ring->Height() - 1) / 2;
    EXPECT_TRUE(nav.Row(cy)[cx].IsTransparent()) << "the hole";
    EXPECT_EQ(nav.Row(0)[0].m_nValue >> 24, 0u) << "the corner";
    const CPixel top = nav.Row(2)[cx];
    EXPECT_LT(top.Red(), 0x80u) << "the zero tick";
    const CPixel side = nav.Row(cy - 4)[ring->Width() - 3];
    EXPECT_FALSE(side.IsTransparent());
}

