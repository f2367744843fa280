/*
 * Checks that presses on the diamond, pod and floating colour pickers give the expected colour,
 * and that what they draw follows it. The diamond's geometry is tested as a plain function, while
 * the other tests drive real widgets and panes on the kit's fixture. Where a pick ends in the
 * backbone's record it is read through Current(); the floating pane that is driven by hand is read
 * through its own Colour(). Expected colours follow from positions, so many comparisons leave room
 * for pixel rounding.
 */
#include "ColourPickerKit.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "ui/CDiamondPicker.h"
#include "ui/CPV3FloatingColourPicker.h"
#include "ui/CPV3PodColourPicker.h"
#include "ui/ColourPickerDrawing.h"
#include "ui/UIUnits.h"
#include "app/AppStrings.h"
#include "widgets/CImWidget.h"
#include <cmath>

namespace {

uint32_t PixelAt(CImWidget* widget, int32_t x, int32_t y)
{
    CImage* image = widget->Image();
    // Rows are read from the decompressed image, and it stays decompressed afterwards. A test that
    // looks at IsCompressed() must therefore do so without reading a pixel in between.
    if (image->IsCompressed())
        image->Decompress();
    CImNav nav(image);
    // An image that cannot be locked reads as 0, the same value as a fully transparent black
    // pixel.
    return nav.m_fLocked ? nav.Row(y)[x].m_nValue : 0;
}

// A point of a widget in its parent's pixels.
gCPoint InParent(CWidget* widget, int32_t x, int32_t y)
{
    gCPoint at{x, y};
    widget->LocalToParent(at);
    return at;
}

} // namespace

TEST(DiamondGeometry, PressesPickLightnessAndSaturation) {
    namespace D = ColourPickerDrawing;
    // Offsets are from the diamond's centre with y growing downwards. Lightness runs from left to
    // right, (dx + c) / 2c, and saturation from the bottom edge to the top edge within a column.
    struct SCase {
        const char* name;
        float dx, dy, lightness, saturation;
    };
    const float c = 60;
    // A point above an edge is projected onto it. For (-30, -40) the edge runs from (-60, 0) to
    // (0, -60), so the fraction along it is (30 + 40) / 120 = 0.5833, and half of that is
    // lightness 0.2917 at saturation 1.
    const SCase cases[] = {
        // The corners have no height: they count as below the diamond.
        {"left corner: black", -60, 0, 0, 0},
        {"right corner: white", 60, 0, 1, 0},
        {"top corner", 0, -60, 0.5f, 1},
        {"bottom corner: grey", 0, 60, 0.5f, 0},
        {"straight above the top", 0, -90, 0.5f, 1},
        {"above the upper left edge: its projection", -30, -40, 0.25f + 0.5f * 0.0833333f, 1},
        {"centre", 0, 0, 0.5f, 0.5f},
    };
    for (const SCase& k : cases) {
        const D::SDiamondPick pick = D::PickDiamond(k.dx, k.dy, c);
        EXPECT_NEAR(pick.rLightness, k.lightness, 1e-5) << k.name;
        EXPECT_NEAR(pick.rSaturation, k.saturation, 1e-5) << k.name;
        // At dx = -60 and 60 a column has zero height, where dividing by the height would give 0 /
        // 0.
        EXPECT_FALSE(std::isnan(pick.rLightness) || std::isnan(pick.rSaturation)) << k.name;
    }
}

class DiamondPickerTest : public ColourPickerFixture {
protected:
    void SetUp() override
    {
        ColourPickerFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test uses a picker that
        // was not set up.
        ASSERT_EQ(m_Picker.Setup(m_pMainBackdrop, gCRect{15, 15, 205, 205}, nullptr), kErrNone);
        m_Picker.SetVisibility(1, 0);
    }
    CDiamondPicker m_Picker;
};

TEST_F(DiamondPickerTest, DrawsTheRingRedAtTheTopAndTheDiamondInTheHue) {
    CImWidget* ring = m_Picker.HueRing();
    const int32_t w = ring->Width();
    EXPECT_EQ(PixelAt(ring, w / 2, 2) & 0xFFFFFF, 0xFF0000u);
    // The bottom of the ring is half a turn from red, which is cyan.
    EXPECT_EQ(PixelAt(ring, w / 2, ring->Height() - 3) & 0xFFFFFF, 0x00FFFFu);
    m_Picker.RenderDiamondColourPicker(0.0f, 0);
    CImWidget* diamond = m_Picker.Diamond();
    const int32_t dw = diamond->Width(), dh = diamond->Height();
    // With lightness and saturation 0.5 the strongest channel is 0.5 + 0.5 - 0.25 = 0.75, or 0xBF,
    // and the weakest is 1 - 0.75 = 0.25, or 0x40.
    const uint32_t middle = PixelAt(diamond, dw / 2, dh / 2);
    EXPECT_NEAR(int((middle >> 16) & 0xFF), 0xBF, 3) << "lightness and saturation 0.5 in red";
    EXPECT_NEAR(int((middle >> 8) & 0xFF), 0x40, 3);
    EXPECT_NEAR(int(middle & 0xFF), 0x40, 3);
    EXPECT_EQ(PixelAt(diamond, 0, 0) >> 24, 0u) << "outside the diamond stays transparent";
    // Trace mode greys both the ring and the diamond and hides the diamond's marker, as there is
    // no colour left to mark.
    m_Picker.SetAutoTraceMode(1, 0);
    EXPECT_EQ(PixelAt(diamond, dw / 2, dh / 2) & 0xFFFFFF, ColourPickerDrawing::kTraceGrey);
    EXPECT_EQ(PixelAt(ring, w / 2, 2) & 0xFFFFFF, ColourPickerDrawing::kTraceGrey);
    EXPECT_FALSE(m_Picker.DiamondMarker()->Visible());
}

TEST_F(DiamondPickerTest, APressOnTheDiamondSetsTheMainColour) {
    // The hue differs from the fixture's 0.25, so finding 0.6 in the record shows that the press
    // took it from the picker. The press itself decides only lightness and saturation.
    m_Picker.PositionIndicators(0.6f, 0.5f, 0.5f, 0);
    ClickIn(MainWindow(), MiddleOfWidget(m_Picker.Diamond(), MainWindow()));
    EXPECT_NEAR(Current().h, 0.6f, 1e-6);
    EXPECT_NEAR(Current().l, 0.5f, 0.02f);
    EXPECT_NEAR(Current().s, 0.5f, 0.02f);
}

TEST_F(DiamondPickerTest, PipsShowTheComplementAndStayWhenOnlyLightnessChanges) {
    m_Picker.SetComplementaryColourMode(1, 0);
    ASSERT_EQ(m_Picker.Pips().size(), 2u);
    m_Picker.PositionIndicators(0.1f, 0.5f, 1, 0);
    CWidget* opposite = m_Picker.Pips()[0];
    EXPECT_TRUE(opposite->Visible());
    EXPECT_FALSE(m_Picker.Pips()[1]->Visible()) << "the current hue's own pip stays hidden";
    const gCRect before = opposite->Rect();
    // Same hue with another lightness and saturation: the pip must not move. The later step to hue
    // 0.3 does move it.
    m_Picker.PositionIndicators(0.1f, 0.8f, 0.4f, 0);
    EXPECT_EQ(opposite->Rect().left, before.left);
    EXPECT_EQ(opposite->Rect().top, before.top);
    m_Picker.PositionIndicators(0.3f, 0.8f, 0.4f, 0);
    EXPECT_NE(opposite->Rect().left, before.left);
    // The pip opposite the ring marker, mirrored through the centre.
    const gCRect marker = m_Picker.RingMarker()->Rect();
    const gCRect pip = opposite->Rect();
    const int32_t cx = m_Picker.Container()->Width() / 2;
    // Compares horizontal offsets from the centre: with the centre at 100, a marker at 130 needs a
    // pip at 70. The 3 allows for rounding of both rectangles.
    EXPECT_NEAR((marker.left + marker.right) / 2 - cx, cx - (pip.left + pip.right) / 2, 3);
}

class PodPickerTest : public ColourPickerFixture {
protected:
    void SetUp() override
    {
        ColourPickerFixture::SetUp();
        m_pPicker = Open<CPV3PodColourPicker>(CPV3PodColourPicker::kPanelID);
        ASSERT_NE(m_pPicker, nullptr);
    }
    // One gesture step at a point of the main curve's pixels.
    void PickMain(int32_t x, int32_t y)
    {
        // Calls the drag step directly, without a mouse loop, so the point has to be converted to
        // the parent's pixels first.
        m_pPicker->DoLargeCurveDrag(InParent(m_pPicker->MainCurve(), x, y), 0);
    }
    CPV3PodColourPicker* m_pPicker = nullptr;
};

TEST_F(PodPickerTest, MainCurvePicksPerType) {
    CImWidget* curve = m_pPicker->MainCurve();
    const int32_t w = curve->Width();
    struct SCase {
        int type;
        int32_t x, y;  // in the curve's pixels
        float r, g, b, h, l, s;
    };
    const float kept = -1;  // a channel the type keeps
    // Angle and radius are measured from the curve's bottom right corner, so (0, w - 1) is angle
    // 0, radius 1 and (w - 1, 0) is angle 1, radius 1. Type 2 maps angle to lightness and radius
    // to saturation, hence lightness 0 and saturation 1 in its row.
    const SCase cases[] = {
        // The corner (and beyond it) is angle 0, radius 0: black with the saturation kept.
        {0, w + 20, w + 20, 0, 0, 0, 0, 0, 0.3f},
        // The far edge straight up: angle 1, radius 1.
        {0, w - 1, 0, kept, kept, kept, 1, 1, 0.3f},
        {2, 0, w - 1, kept, kept, kept, 0.25f, 0, 1},
        {3, w - 1, 0, 1, 1, kept, kept, kept, kept},
        {5, 0, w - 1, kept, 1, 0, kept, kept, kept},
    };
    for (const SCase& c : cases) {
        // Each row starts from the same colour, so the kept hue 0.25 and saturation 0.3 do not
        // depend on the row before.
        Current().SetHLS(0.25f, 0.5f, 0.3f);
        m_pPicker->SetPickerType(c.type, 0);
        PickMain(c.x, c.y);
        const CColourHi::CColourPoint& p = Current();
        const float got[] = {p.r, p.g, p.b, p.h, p.l, p.s};
        const float want[] = {c.r, c.g, c.b, c.h, c.l, c.s};
        // Entries of -1 are skipped, so a row makes no statement about those channels.
        for (int i = 0; i < 6; ++i)
            if (want[i] != kept) {
                EXPECT_NEAR(got[i], want[i], 0.02f) << "type " << c.type << " channel " << i;
            }
    }
}

TEST_F(PodPickerTest, OuterArcPicksByAngleAloneAndMetallicLabel) {
    m_pPicker->SetPickerType(2, 0);
    CWidget* arc = m_pPicker->OuterArc();
    // A point deep inside the arc's inner area, along its bottom edge: angle 0, red.
    m_pPicker->DoSmallCurveDrag(InParent(arc, 10, arc->Height() - 1), 0);
    EXPECT_NEAR(Current().h, 0.0f, 1e-5);
    m_pPicker->DoSmallCurveDrag(InParent(arc, arc->Width() - 1, 0), 1);
    // The end of the arc stays at 1 and is not wrapped to 0, although both hues are red.
    EXPECT_NEAR(Current().h, 1.0f, 1e-5);
    const gCString text = AppString(CPV3PodColourPicker::kStrMetallic);
    // Without the string the label is expected to have an empty name, so the test also holds when
    // the text is missing.
    const std::string name = IsMissingText(text) ? std::string() : text.Utf8();
    EXPECT_EQ(CPV3PodColourPicker::MetallicLabel(0.5f).Utf8(), name + " 50%");
    // The share is rounded to the nearest whole percent: 0.4 becomes 0 and 99.5 becomes 100.
    EXPECT_EQ(CPV3PodColourPicker::MetallicLabel(0.004f).Utf8(), name + " 0%");
    EXPECT_EQ(CPV3PodColourPicker::MetallicLabel(0.995f).Utf8(), name + " 100%");
}

TEST_F(PodPickerTest, AnnouncedColourRedrawsOnlyWhatDependsOnIt) {
    m_pPicker->SetPickerType(2, 0);
    CImWidget* curve = m_pPicker->MainCurve();
    const int32_t w = curve->Width();
    const uint32_t before = PixelAt(curve, w / 2, w / 2);
    CColourHi::CColourPoint blue;
    blue.SetHLS(0.6667f, 0.5f, 1);
    // Goes through the backbone rather than Current(), because only that way is the change
    // announced to the pane.
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF001192u), &blue, sizeof blue), kErrNone);
    EXPECT_NE(PixelAt(curve, w / 2, w / 2), before) << "the lightness and saturation curve follows the hue";
    m_pPicker->SetPickerType(3, 0);
    EXPECT_TRUE(curve->Image()->IsCompressed());
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF001192u), &blue, sizeof blue), kErrNone);
    EXPECT_TRUE(curve->Image()->IsCompressed()) << "the RGB curve does not depend on the colour";
}

TEST_F(PodPickerTest, CustomPictureIsFlattenedOntoWhiteAndEndsWithAType) {
    CImage picture(8, 8);
    {
        // The inner block ends the navigator's life before the picture is handed to the pane. The
        // left half is transparent, the right half opaque blue.
        CImNav nav(&picture);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                nav.Row(y)[x] = CPixel(x < 4 ? 0x00000000u : 0xFF0000FFu);
    }
    ASSERT_EQ(m_pPicker->ActivateCustomPicker(&picture, 0), kErrNone);
    EXPECT_EQ(m_pPicker->CustomPicker(), 1);
    CImWidget* curve = m_pPicker->MainCurve();
    const int32_t w = curve->Width();
    EXPECT_EQ(PixelAt(curve, w / 8, w - 2) & 0xFFFFFF, 0xFFFFFFu) << "transparent shows white";
    EXPECT_EQ(PixelAt(curve, w - 2, w - 150) & 0xFFFFFF, 0x0000FFu);
    // Picks at the blue point just checked, so the drawn pixel and the picked colour must agree.
    m_pPicker->DoCustomColourDrag(InParent(curve, w - 2, w - 150), 0);
    EXPECT_NEAR(Current().b, 1.0f, 1e-6);
    // Choosing a type leaves the custom mode, so CustomPicker() falls from 1 back to 0.
    m_pPicker->SetPickerType(0, 0);
    EXPECT_EQ(m_pPicker->CustomPicker(), 0);
}

class FloatingPickerTest : public ColourPickerFixture {};

TEST_F(FloatingPickerTest, AReleaseWithoutMovingGivesBackTheStartColour) {
    CColourHi::CColourPoint start;
    // Differs from the fixture's colour, so a match in the record can only come from the pick.
    start.SetRGB(0.2f, 0.4f, 0.6f);
    // No button is down: the loop ends at once and the release hands the colour on.
    ASSERT_EQ(m_pUI->ShowPanel(CPV3FloatingColourPicker::kPanelID, int64_t(intptr_t(&start)), nullptr, 0, 1, nullptr),
              kErrNone);
    EXPECT_EQ(Current().Pixel(), start.Pixel()) << "without a target the pick becomes the painting colour";
}

// The pane with its opening step in the test's hands.
class OpenedFloatingPicker : public CPV3FloatingColourPicker {
public:
    using CPV3FloatingColourPicker::PrepareForShow;
};

TEST_F(FloatingPickerTest, PicksOnTheRingTheDiamondAndItsEdge) {
    CColourHi::CColourPoint start;
    start.SetHLS(0.5f, 0.5f, 0.5f);
    OpenedFloatingPicker pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    // The start colour travels as a pointer inside an integer, and start outlives every use of it
    // here. SetupRoot comes first, since the widgets must exist before the opening step.
    pane.PrepareForShow(0, 0, int64_t(intptr_t(&start)));
    OpenedFloatingPicker* picker = &pane;
    const gCPoint ring = UIUnits::Position(picker->HueRing());
    picker->ProcessPoint(gCPoint{ring.x + 120, ring.y + 3});  // the top of the ring: t 0.5
    EXPECT_NEAR(picker->Colour().h, 0.5f, 0.01f);
    // Hue does not run evenly with t: the quarter turn from the top adds 0.3125 instead of 0.25.
    picker->ProcessPoint(gCPoint{ring.x + 8, ring.y + 120});  // the left: t 0.75
    EXPECT_NEAR(picker->Colour().h, 0.8125f, 0.01f);
    const gCPoint d = UIUnits::Position(picker->Diamond());
    const int32_t dw = UIUnits::Width(picker->Diamond());
    picker->ProcessPoint(gCPoint{d.x + (dw - 1) / 2, d.y + dw / 2});
    EXPECT_NEAR(picker->Colour().s, 0.5f, 0.05f);
    picker->ProcessPoint(gCPoint{d.x + (dw - 1) / 2, d.y});
    EXPECT_NEAR(picker->Colour().s, 1.0f, 0.05f) << "within 3 units above the top edge still picks";
    // Goes back to the centre first, so the value kept for comparison is about 0.5 and not the 1
    // from the top edge.
    picker->ProcessPoint(gCPoint{d.x + (dw - 1) / 2, d.y + dw / 2});
    const float inside = picker->Colour().s;
    picker->ProcessPoint(gCPoint{d.x + 4, d.y + 4});  // far above the upper left edge
    // An exact comparison, because a point that is ignored must leave the colour untouched.
    EXPECT_EQ(picker->Colour().s, inside) << "further out nothing changes";
    const gCPoint swatch = UIUnits::Position(picker->StartSwatch());
    picker->ProcessPoint(gCPoint{swatch.x + 10, swatch.y + 10});
    EXPECT_EQ(picker->Colour().Pixel(), start.Pixel());
}

TEST_F(PodPickerTest, APressOnTheArcBeyondTheMainCurveReachesTheArc) {
    m_pPicker->SetPickerType(2, 0);
    CWidget* arc = m_pPicker->OuterArc();
    const int32_t corner = arc->Width() - 1;
    // Equal steps left and up from the corner lie on the diagonal, halfway along the arc, so the
    // hue is 0.5. The distance is 162 times the square root of 2, about 229.
    gCRect spot{corner - 162, corner - 162, corner - 161, corner - 161};
    arc->LocalToDesktop(spot);
    CPaletteWindow* window = m_pPicker->PaletteWindow();
    ASSERT_NE(window, nullptr);
    const gCRect client = window->ClientArea();
    // Sends the press through the window, unlike the direct drag calls above, so finding the right
    // widget is tested too. Subtracting the client origin turns desktop coordinates into the
    // window's own.
    ClickIn(window, gCPoint{spot.left - client.left, spot.top - client.top});
    EXPECT_NEAR(Current().h, 0.5f, 0.01f) << "half a right angle on the hue arc is cyan";
}
