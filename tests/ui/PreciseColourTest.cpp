#include "ColourPickerKit.h"
#include "raster/CColourFieldRow.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "ui/CPV3FloatingPreciseColourPane.h"
#include "ui/CPV3PreciseColourPane.h"
#include "ui/CPV4Slider.h"
#include "ui/UIUnits.h"
#include "widgets/CImWidget.h"
#include <cmath>

namespace {

using Pane = CPV3PreciseColourPane;
using Point = CColourHi::CColourPoint;

uint32_t At(CImage& image, int32_t x, int32_t y)
{
    CImNav nav(&image);
    return nav.m_fLocked ? nav.Row(y)[x].m_nValue : 0;
}

Point HLS(float h, float l, float s)
{
    Point p;
    p.SetHLS(h, l, s);
    return p;
}

uint32_t HLSPixel(float h, float l, float s) { return HLS(h, l, s).Pixel() & 0x00FFFFFFu; }

// A receiver of the picker's result.
class ResultTarget : public gCCmdTarget {
public:
    int ProcessData(int id, const void* sender, int64_t value, int set) override
    {
        if (id == Pane::kDataResult && set)
            m_Got = *reinterpret_cast<const Point*>(intptr_t(value)), m_nResults++;
        (void)sender;
        return kErrNone;
    }
    Point m_Got;
    int m_nResults = 0;
};

// A slider's final report of the value, as the pane hears it.
void Slide(CPV5Pane& pane, int32_t id, float value)
{
    CPV3Control* slider = pane.GetControl(id);
    ASSERT_NE(slider, nullptr);
    pane.ProcessData(CPV2Control::kDataValueChanged, slider, int64_t(intptr_t(&value)), 1);
}

// The floating pane with its hooks in the test's hands.
class OpenFloating : public CPV3FloatingPreciseColourPane {
public:
    using CPV3FloatingPreciseColourPane::LocalRootMessage;
    using CPV3FloatingPreciseColourPane::PrepareForShow;
};

class PreciseColourTest : public ColourPickerFixture {
protected:
    CPV3PreciseColourPane* OpenModal(const Point* colour = nullptr, gCCmdTarget* target = nullptr)
    {
        EXPECT_EQ(m_pUI->ShowPanel(Pane::kPanelID, int64_t(intptr_t(colour)), target, 0, 1, nullptr), kErrNone);
        return dynamic_cast<CPV3PreciseColourPane*>(m_pUI->GetPanel(Pane::kPanelID, nullptr, 0, nullptr));
    }
};

} // namespace

// Each type's field from its corners: u runs left to right, v bottom to
// top; the alpha bytes of the image stay as they were.
TEST(PreciseColourField, EachTypeLaysItsChannelsOut)
{
    const Point colour = HLS(0.6f, 0.3f, 0.7f);
    struct SCase {
        int32_t type;
        uint32_t topLeft, bottomRight; // (u 0, v 1) and (u 1, v 0)
    };
    const SCase cases[] = {
        {0, HLSPixel(0, 1, 1), HLSPixel(1, 0, 1)},
        {1, HLSPixel(0, 0.5f, 1), 0x808080u},
        {2, HLSPixel(0.6f, 0, 1), 0xFFFFFFu},
        {3, 0x00FF00u, 0xFF0000u},
        {4, 0x0000FFu, 0xFF0000u},
        {5, 0x00FF00u, 0x0000FFu},
    };
    for (const SCase& c : cases) {
        CImage image(33, 17);
        {
            CImNav nav(&image);
            nav.Fill(CPixel(0x40123456u));
        }
        ASSERT_EQ(Pane::RenderField(&image, c.type, colour), kErrNone);
        EXPECT_EQ(At(image, 0, 0), 0x40000000u | c.topLeft) << "type " << c.type;
        EXPECT_EQ(At(image, 32, 16), 0x40000000u | c.bottomRight) << "type " << c.type;
    }
    // In the middle of the lightness and saturation field: the current hue.
    CImage image(5, 5);
    ASSERT_EQ(Pane::RenderField(&image, 2, colour), kErrNone);
    EXPECT_EQ(At(image, 2, 2) & 0xFFFFFFu, HLSPixel(0.6f, 0.5f, 0.5f));
}

// The strip: t = 1 at the top of a vertical strip and at the right of a
// horizontal one; every pixel across a step has its colour.
TEST(PreciseColourField, TheStripRunsAlongItsLength)
{
    const Point colour = HLS(0.6f, 0.3f, 0.7f);
    struct SCase {
        int32_t type;
        uint32_t high, low;
    };
    const SCase cases[] = {
        {0, HLSPixel(0.6f, 0.3f, 1), HLSPixel(0.6f, 0.3f, 0)}, {1, 0xFFFFFFu, 0u},
        {2, HLSPixel(1, 0.5f, 1), HLSPixel(0, 0.5f, 1)},       {3, 0x0000FFu, 0u},
        {4, 0x00FF00u, 0u},                                     {5, 0xFF0000u, 0u},
    };
    for (const SCase& c : cases) {
        CImage vertical(6, 21), horizontal(21, 6);
        ASSERT_EQ(Pane::RenderStrip(&vertical, c.type, colour, 0), kErrNone);
        ASSERT_EQ(Pane::RenderStrip(&horizontal, c.type, colour, 1), kErrNone);
        for (int32_t across : {0, 5}) {
            EXPECT_EQ(At(vertical, across, 0) & 0xFFFFFFu, c.high) << "type " << c.type;
            EXPECT_EQ(At(vertical, across, 20) & 0xFFFFFFu, c.low) << "type " << c.type;
            EXPECT_EQ(At(horizontal, 20, across) & 0xFFFFFFu, c.high) << "type " << c.type;
            EXPECT_EQ(At(horizontal, 0, across) & 0xFFFFFFu, c.low) << "type " << c.type;
        }
    }
}

// Sampling: a grey keeps the hue, black and white keep hue and saturation,
// a transparent pixel or the colour itself changes nothing.
TEST(PreciseColourSample, GreysKeepTheHueAndTransparentPixelsAreIgnored)
{
    struct SCase {
        const char* name;
        uint32_t pixel;
        bool changed;
        float h, l, s;
    };
    const Point start = HLS(0.3f, 0.4f, 0.6f);
    const SCase cases[] = {
        {"grey keeps the hue", 0xFF808080u, true, 0.3f, 128.0f / 255, 0},
        {"black keeps hue and saturation", 0xFF000000u, true, 0.3f, 0, 0.6f},
        {"white keeps hue and saturation", 0xFFFFFFFFu, true, 0.3f, 1, 0.6f},
        {"a colour is taken whole", 0xFFFF0000u, true, 0, 0.5f, 1},
        {"transparent is ignored", 0x00FF0000u, false, 0.3f, 0.4f, 0.6f},
        {"the colour itself changes nothing", 0xFF000000u | start.Pixel(), false, 0.3f, 0.4f, 0.6f},
    };
    for (const SCase& c : cases) {
        Point colour = start;
        EXPECT_EQ(Pane::ApplySample(colour, c.pixel), c.changed) << c.name;
        EXPECT_NEAR(colour.h, c.h, 1e-4f) << c.name;
        EXPECT_NEAR(colour.l, c.l, 1e-4f) << c.name;
        EXPECT_NEAR(colour.s, c.s, 1e-4f) << c.name;
    }
}

// Picks keep the channels the type does not drive.
TEST(PreciseColourSample, PicksReplaceOnlyTheirChannels)
{
    Point c = HLS(0.3f, 0.4f, 0.6f);
    Pane::PickField(c, 2, 0.25f, 0.75f);
    EXPECT_NEAR(c.h, 0.3f, 1e-4f);
    EXPECT_NEAR(c.l, 0.25f, 1e-4f);
    EXPECT_NEAR(c.s, 0.75f, 1e-4f);
    Pane::PickStrip(c, 0, 0.1f);
    EXPECT_NEAR(c.s, 0.1f, 1e-4f);
    EXPECT_NEAR(c.l, 0.25f, 1e-4f);
    c.SetRGB(0.1f, 0.2f, 0.3f);
    Pane::PickField(c, 5, 0.9f, 0.8f);
    EXPECT_FLOAT_EQ(c.r, 0.1f);
    EXPECT_FLOAT_EQ(c.g, 0.8f);
    EXPECT_FLOAT_EQ(c.b, 0.9f);
}

// Opened without a colour the dialog starts from the painting colour; OK
// without a target makes the edited colour the painting colour, opaque;
// Cancel changes nothing.
TEST_F(PreciseColourTest, OKWithoutTargetSetsTheOpaqueColourAndCancelNothing)
{
    Current().a = 0.5f;
    const Point before = Current();
    CPV3PreciseColourPane* pane = OpenModal();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->InitialColour(), before);
    EXPECT_EQ(pane->Colour(), before);
    pane->SetColour(HLS(0.7f, 0.5f, 0.5f), 0);
    pane->CloseModalPane(CPV5Pane::kResultCancel);
    EXPECT_EQ(Current(), before) << "cancel changed the painting colour";

    pane = OpenModal();
    ASSERT_NE(pane, nullptr);
    Point edited = HLS(0.7f, 0.5f, 0.5f);
    edited.a = 0.25f;
    pane->SetColour(edited, 0);
    pane->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(Current().Pixel(), edited.Pixel() | 0xFF000000u);
    EXPECT_EQ(Current().a, 1.0f);
}

// With a target the result goes to it alone; the painting colour stays.
TEST_F(PreciseColourTest, OKWithATargetHandsTheColourBack)
{
    ResultTarget target;
    const Point given = HLS(0.1f, 0.6f, 0.9f), before = Current();
    CPV3PreciseColourPane* pane = OpenModal(&given, &target);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->InitialColour(), given);
    Slide(*pane, Pane::kRedSlider, 1.5f);
    EXPECT_EQ(pane->Colour().r, 1.0f) << "a slider value above 1 is clamped";
    const Point edited = pane->Colour();
    pane->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(target.m_nResults, 1);
    EXPECT_EQ(target.m_Got, edited);
    EXPECT_EQ(Current(), before);
}

// The six sliders show the colour and form a Tab ring; their changes drive
// the colour through HLS or RGB.
TEST_F(PreciseColourTest, SlidersShowTheColourAndRingForTab)
{
    CPV3PreciseColourPane* pane = OpenModal();
    ASSERT_NE(pane, nullptr);
    const int32_t ids[] = {Pane::kHueSlider, Pane::kLightnessSlider, Pane::kSaturationSlider,
                           Pane::kRedSlider, Pane::kGreenSlider, Pane::kBlueSlider};
    for (size_t i = 0; i < 6; ++i) {
        auto* slider = dynamic_cast<CPV4Slider*>(pane->GetControl(ids[i]));
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->m_pNextControl, pane->GetControl(ids[(i + 1) % 6]));
        EXPECT_EQ(slider->m_pPrevControl, pane->GetControl(ids[(i + 5) % 6]));
    }
    pane->SetColour(HLS(0.25f, 0.5f, 1), 0);
    auto* green = dynamic_cast<CPV4Slider*>(pane->GetControl(Pane::kGreenSlider));
    EXPECT_EQ(green->ValueText().Utf8(), "255") << "green shows 0 to 255";
    auto* hue = dynamic_cast<CPV4Slider*>(pane->GetControl(Pane::kHueSlider));
    EXPECT_EQ(hue->ValueText().Utf8(), "25") << "hue shows a percentage";
    Slide(*pane, Pane::kHueSlider, 0.5f);
    EXPECT_NEAR(pane->Colour().h, 0.5f, 1e-5f);
    EXPECT_NEAR(pane->Colour().l, 0.5f, 1e-5f);
    pane->CloseModalPane(CPV5Pane::kResultCancel);
}

// Drags clamp at the picker's edges; the strip's indicator spans its full
// height; the type chosen is remembered for the next opening.
TEST_F(PreciseColourTest, DragsClampAndTheTypeIsRemembered)
{
    CPV3PreciseColourPane* pane = OpenModal();
    ASSERT_NE(pane, nullptr);
    // The title bar's menu of types: "Use RGB Picker" chosen.
    EXPECT_EQ(pane->PopupMenuItemSelected(Pane::kTypeMenu, 3001000158u), kErrHandled);
    ASSERT_EQ(pane->PickerType(), 3);
    pane->DragStep(Pane::kMainPicker, gCPoint{-40, 10000});
    EXPECT_EQ(pane->Colour().r, 0.0f);
    EXPECT_EQ(pane->Colour().g, 0.0f);
    pane->DragStep(Pane::kVertPicker, gCPoint{0, -5});
    EXPECT_EQ(pane->Colour().b, 1.0f);
    CWidget* mark = pane->VertPicker()->Child(0);
    EXPECT_EQ(UIUnits::Position(mark).y, -UIUnits::Height(mark) / 2) << "at 1 the indicator centres on row 0";
    pane->DragStep(Pane::kVertPicker, gCPoint{0, 5000});
    EXPECT_EQ(UIUnits::Position(mark).y,
              UIUnits::Height(pane->VertPicker()) - UIUnits::Height(mark) / 2)
        << "at 0 it centres just past the last row";
    EXPECT_EQ(pane->SetPickerType(9), kErrBadParam);
    EXPECT_EQ(m_pUI->PrecisePickerType(), 3);
    pane->CloseModalPane(CPV5Pane::kResultCancel);
    pane = OpenModal();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->PickerType(), 3);
    pane->CloseModalPane(CPV5Pane::kResultCancel);
}

// The floating pane edits the painting colour live, follows changes made
// elsewhere, and a press outside it never samples.
TEST_F(PreciseColourTest, TheFloatingPaneEditsLiveAndNeverSamples)
{
    OpenFloating pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    pane.PrepareForShow(0, 0, 0);
    EXPECT_EQ(pane.Colour(), Current());
    Slide(pane, Pane::kBlueSlider, 1.0f);
    EXPECT_EQ(Current().b, 1.0f) << "a slider step changes the painting colour at once";
    Slide(pane, OpenFloating::kMetalSlider, 0.4f);
    EXPECT_FLOAT_EQ(m_Colours.m_Colour.m_rMetallic, 0.4f);
    auto* blue = dynamic_cast<CPV4Slider*>(pane.GetControl(Pane::kBlueSlider));
    EXPECT_EQ(blue->m_pNextControl, pane.MetalSlider()) << "the metal slider joins the Tab ring";

    Point elsewhere = HLS(0.9f, 0.2f, 0.4f);
    gCCmdTarget::SetBackboneData(Pane::kDataMainColour, &elsewhere, sizeof elsewhere);
    EXPECT_EQ(pane.Colour(), elsewhere);
    const Point kept = pane.Colour();
    EXPECT_EQ(pane.LocalRootMessage(nullptr, nullptr, CPV5Pane::kMsgPressOutsideLeft, nullptr, 0), kErrNone);
    EXPECT_EQ(pane.Colour(), kept);
}

// The vector and scalar field rows agree on the widths the pickers use.
TEST(PreciseColourField, RenderingAgreesWithTheScalarRows)
{
    const Point colour = HLS(0.45f, 0.35f, 0.8f);
    for (int32_t w : {1, 7, 31}) {
        CImage image(w, 9);
        ASSERT_EQ(Pane::RenderField(&image, 2, colour), kErrNone);
        const size_t n = size_t(w);
        std::vector<float> h(n, colour.h), l(n), s(n, 0.5f);
        for (int32_t x = 0; x < w; ++x)
            l[size_t(x)] = w > 1 ? float(x) / float(w - 1) : 1.0f;
        std::vector<uint32_t> row(size_t(w), 0xFF000000u);
        ColourFieldRow::ScalarRow(ColourFieldRow::EModel::kHLS, h.data(), l.data(), s.data(), row.data(), w);
        for (int32_t x = 0; x < w; ++x)
            EXPECT_EQ(At(image, x, 4) & 0xFFFFFFu, row[size_t(x)] & 0xFFFFFFu) << "width " << w << " x " << x;
    }
}

namespace {

// The tool and tracing state the floating pane reads, and what its buttons set.
class TraceBackbone : public ColourBackbone {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        auto* out = static_cast<int32_t*>(const_cast<void*>(data));
        switch (unsigned(id)) {
        case 0xFF00107Du:
            return Answer(out, set, m_nCleanable);
        case 0xFF000012u:
            return Answer(out, set, m_nAutoClean);
        case 0xFF00002Fu:
            if (set)
                m_aAutoTraceSets.push_back(int32_t(size));
            return Answer(out, set, m_nAutoTrace);
        case 0xFF000030u:
            if (!set)
                *reinterpret_cast<int64_t*>(out) = m_nTraceImage;
            return kErrNone;
        case 0xFF000013u:
            m_nCleans += set;
            return kErrNone;
        default:
            return ColourBackbone::ProcessData(id, data, size, set);
        }
    }
    static int Answer(int32_t* out, int set, int32_t value)
    {
        if (!set && out)
            *out = value;
        return kErrNone;
    }
    int32_t m_nCleanable = 1, m_nAutoClean = 0, m_nAutoTrace = 0;
    int64_t m_nTraceImage = 0;
    std::vector<int32_t> m_aAutoTraceSets;
    int m_nCleans = 0;
};

class FloatingExtrasTest : public PreciseColourTest {
protected:
    void SetUp() override
    {
        PreciseColourTest::SetUp();
        m_State.m_Colour = m_Colours.m_Colour;
        gCCmdTarget::SetBackboneModule(&m_State);
    }
    CWidget* CleanButton(CPV5Pane& pane) const
    {
        CPV3Control* button = pane.GetControl(OpenFloating::kCleanButton);
        return button ? button->Widget() : nullptr;
    }
    void Click(CPV5Pane& pane, int32_t id)
    {
        CPV3Control* control = pane.GetControl(id);
        ASSERT_NE(control, nullptr) << id;
        pane.ProcessData(CPV2Control::kDataClick, control, 0, 1);
    }
    TraceBackbone m_State;
};

} // namespace

// The brush-clean button shows only while the tool can be cleaned and does
// not clean itself, following the tool's announcements; a click cleans.
TEST_F(FloatingExtrasTest, TheBrushCleanButtonFollowsTheTool)
{
    OpenFloating pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.PrepareForShow(0, 0, 0), kErrNone);
    ASSERT_NE(CleanButton(pane), nullptr);
    struct SCase {
        int32_t cleanable, autoClean, shown;
        int announcement;
    };
    const SCase cases[] = {
        {1, 0, 1, OpenFloating::kDataToolChanged}, {0, 0, 0, OpenFloating::kDataToolChanged},
        {1, 1, 0, OpenFloating::kDataAutoClean},   {1, 0, 1, OpenFloating::kDataCleanState},
        {0, 1, 0, OpenFloating::kDataPresetActivated},
    };
    for (const SCase& c : cases) {
        m_State.m_nCleanable = c.cleanable;
        m_State.m_nAutoClean = c.autoClean;
        m_pUI->ProcessData(c.announcement, nullptr, 0, 1);
        EXPECT_EQ(CleanButton(pane)->Visible(), c.shown) << c.cleanable << c.autoClean;
    }
    m_State.m_nCleanable = 1;
    m_State.m_nAutoClean = 0;
    pane.UpdateWaterGlassIcon(0);
    Click(pane, OpenFloating::kCleanButton);
    EXPECT_EQ(m_State.m_nCleans, 1);
}

// Auto trace with a tracing image covers the field with the notice and rests
// the sliders; without an image it changes nothing. The toggle and the
// notice's click go to the auto-trace commands.
TEST_F(FloatingExtrasTest, AutoTraceShowsTheNoticeOnlyWithATracingImage)
{
    OpenFloating pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.PrepareForShow(0, 0, 0), kErrNone);
    EXPECT_EQ(pane.TraceNoticeShown(), 0);
    struct SCase {
        int32_t on;
        int64_t image;
        int notice;
    };
    const SCase cases[] = {{1, 0, 0}, {1, 0x1234, 1}, {0, 0x1234, 0}};
    for (const SCase& c : cases) {
        m_State.m_nAutoTrace = c.on;
        m_State.m_nTraceImage = c.image;
        m_pUI->ProcessData(OpenFloating::kDataTraceSet, nullptr, 0, 1);
        EXPECT_EQ(pane.TraceNoticeShown(), c.notice) << c.on << " " << c.image;
        CPV3Control* red = pane.GetControl(Pane::kRedSlider);
        ASSERT_NE(red, nullptr);
        EXPECT_EQ(red->Active(), c.notice ? 0 : 1);
    }
    m_State.m_nAutoTrace = 1;
    m_pUI->ProcessData(OpenFloating::kDataTraceRemoved, nullptr, 0, 1);
    EXPECT_EQ(pane.TraceNoticeShown(), 1) << "the image is still there";
    m_State.m_nTraceImage = 0;
    m_pUI->ProcessData(OpenFloating::kDataTraceRemoved, nullptr, 0, 1);
    EXPECT_EQ(pane.TraceNoticeShown(), 0);

    Click(pane, OpenFloating::kTraceOffButton);
    m_State.m_nAutoTrace = 0;
    Click(pane, OpenFloating::kAutoTraceToggle);
    ASSERT_EQ(m_State.m_aAutoTraceSets.size(), 2u);
    EXPECT_EQ(m_State.m_aAutoTraceSets[0], 0) << "the notice switches auto trace off";
    EXPECT_EQ(m_State.m_aAutoTraceSets[1], 1) << "the toggle turns auto trace on";
}

namespace {

// A tray that takes every pane.
class TakingTray : public gCCmdTarget {
public:
    int ProcessData(int, const void*, int64_t, int) override { return kErrNone; }
};

} // namespace

// Floating, the field and the sliders lie side by side and the page buttons
// change nothing. Docked, the pane is one column showing one page; its
// buttons turn between them and the page is kept across undocking.
TEST_F(PreciseColourTest, DockedTheFloatingPaneShowsOnePageAtATime)
{
    OpenFloating pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.PrepareForShow(0, 0, 0), kErrNone);
    using F = OpenFloating;
    const auto pages = [&] {
        return std::vector<int>{pane.PageShown(F::kPickerPage), pane.PageShown(F::kMetalPage),
                                pane.PageShown(F::kSliderPage), pane.PageShown(F::kSliderFooter)};
    };
    const std::vector<int> sideBySide{1, 0, 1, 0}, field{1, 1, 0, 0}, sliders{0, 0, 1, 1};
    EXPECT_EQ(pages(), sideBySide);
    const int floatingWidth = pane.Content()->UIWidth();
    pane.ShowDockedPage(F::kPageSliders, 0);
    EXPECT_EQ(pages(), sideBySide) << "a floating pane keeps both pages";
    EXPECT_EQ(pane.DockedPage(), F::kPageField);

    auto tray = std::make_unique<CWidget>();
    CWidget* trayWidget = tray.get();
    ASSERT_EQ(m_pMainBackdrop->AddChild(tray.release(), 0), kErrNone);
    TakingTray taker;
    ASSERT_EQ(pane.DockPane(&taker, trayWidget, 0), kErrNone);
    ASSERT_EQ(pane.PaletteWindow(), nullptr);
    EXPECT_EQ(pages(), field);
    EXPECT_LT(pane.Content()->UIWidth(), floatingWidth / 2 + 20) << "docked, one column";
    const gCRect* column = pane.Page(F::kPickerPage)->UIClientArea();
    ASSERT_NE(column, nullptr);
    const int32_t pickerLeft = column->left;

    struct SStep {
        int32_t button;
        std::vector<int> shown;
        int32_t page;
    };
    const SStep steps[] = {{F::kShowSlidersButton, sliders, F::kPageSliders},
                           {F::kShowSlidersButton, sliders, F::kPageSliders},
                           {F::kShowPickerButton, field, F::kPageField},
                           {F::kShowSlidersButton, sliders, F::kPageSliders}};
    for (const SStep& step : steps) {
        CPV3Control* button = pane.GetControl(step.button);
        ASSERT_NE(button, nullptr);
        pane.ProcessData(CPV2Control::kDataClick, button, 0, 1);
        EXPECT_EQ(pages(), step.shown) << step.button;
        EXPECT_EQ(pane.DockedPage(), step.page);
    }
    const gCRect* sliderPage = pane.Page(F::kSliderPage)->UIClientArea();
    EXPECT_EQ(sliderPage->left, pickerLeft) << "the sliders take the field's place";

    // Both metal sliders show the metallic value and set it.
    Slide(pane, F::kMetalPageSlider, 0.7f);
    EXPECT_FLOAT_EQ(m_Colours.m_Colour.m_rMetallic, 0.7f);
    pane.UpdateMetalSlider(0.25f, 0);
    auto* second = dynamic_cast<CPV4Slider*>(pane.GetControl(F::kMetalPageSlider));
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->Position(), 0.25f);

    pane.UndockPane(1, 1);
    ASSERT_NE(pane.PaletteWindow(), nullptr);
    EXPECT_EQ(pages(), sideBySide);
    EXPECT_EQ(pane.Content()->UIWidth(), floatingWidth);
    ASSERT_EQ(pane.DockPane(&taker, trayWidget, 0), kErrNone);
    EXPECT_EQ(pages(), sliders) << "the page shown last comes back";
}
