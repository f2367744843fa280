// The sample controls: a click opens the precise picker, a held press the
// pop-up picker; the colours chosen come back to the owner; the fill
// border's swatch shows transparency and its sampler switches on and off.
#include "ColourPickerKit.h"
#include "ControlTestKit.h"
#include "SteppingClock.h"
#include "support/HeadlessClicks.h"
#include "ui/CPV3FloatingColourPicker.h"
#include "ui/CPV3PreciseColourPane.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5FillBorderSampleControl.h"
#include "ui/CPV5SampleControl.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CBackdrop.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include <memory>

namespace {

class SampleControlTest : public ColourPickerFixture {
protected:
    void SetUp() override
    {
        ColourPickerFixture::SetUp();
        m_pDesktop->UseClock(&m_Ticking);
    }
    void TearDown() override
    {
        m_pDesktop->UseClock(nullptr);
        ColourPickerFixture::TearDown();
    }
    template <class TControl>
    std::unique_ptr<TControl> Make(int sampler)
    {
        CWidget* row = PlaceWidget<CWidget>(m_pMainBackdrop, 7000, 100, 100, 300, 26);
        EXPECT_EQ(CPV5SampleControl::BuildWidgets(row, sampler), kErrNone);
        auto control = std::make_unique<TControl>();
        EXPECT_EQ(control->SetupRoot(row, &m_Owner, 0, -1), kErrNone);
        return control;
    }
    // The swatch's button pressed, as it tells its owner, with the left
    // button let go after the time; then the click the button reports when
    // the release comes over it.
    void PressFor(CPV5SampleControl& control, int milliseconds)
    {
        auto* window = static_cast<platform::HeadlessWindow*>(MainWindow()->PlatformWindow());
        m_pDesktop->Input().SetButton(platform::kInputPrimary, true);
        m_pDesktop->QueueButton(window, m_Ticking.m_nMicros + int64_t(milliseconds) * 1000,
                                ButtonAt(platform::kButtonLeft, false, gCPoint{0, 0}));
        gCPoint at{5, 5};
        control.ProcessData(CPV2Control::kDataPress, control.SwatchButton(), int64_t(intptr_t(&at)), 1);
        while (m_pDesktop->QueuedPointerCount() > 0)
            m_pDesktop->PumpOneMouseEvent();
        control.ProcessData(CPV2Control::kDataClick, control.SwatchButton(), int64_t(intptr_t(&at)), 1);
    }
    CUIPanel* Shown(int32_t panel) { return m_pUI->GetPanel(panel, nullptr, 0, nullptr); }

    SteppingClock m_Ticking;
    ControlOwner m_Owner;
};

} // namespace

// Released after 400 ms the press is a click: the precise picker opens for
// the control. Held 600 ms it opens the pop-up picker, which follows the
// press to its release and hands its colour back to the control; the click
// of that release opens nothing more.
TEST_F(SampleControlTest, AClickOpensThePrecisePickerAndAHoldThePopUpPicker)
{
    struct SCase {
        int milliseconds;
        bool precise, popUp;
    };
    for (const SCase& c : {SCase{400, true, false}, SCase{600, false, true}}) {
        m_Owner.m_aHeard.clear();
        auto control = Make<CPV5SampleControl>(0);
        PressFor(*control, c.milliseconds);
        auto* precise = dynamic_cast<CPV5Pane*>(Shown(CPV3PreciseColourPane::kPanelID));
        EXPECT_EQ(precise != nullptr, c.precise) << c.milliseconds << " ms";
        EXPECT_EQ(m_Owner.Ids() == std::vector<int>{CPV5SampleControl::kDataSampleColour}, c.popUp)
            << c.milliseconds << " ms: the pop-up picker's colour";
        if (precise) {
            EXPECT_EQ(precise->Target(), control.get());
            precise->CloseModalPane(CPV5Pane::kResultCancel);
        }
        m_pUI->DeleteRemovedPanels();
    }
}

// The precise picker's result from any sender, and the pop-up picker's only
// from the control itself, show opaque and go to the owner as they came.
TEST_F(SampleControlTest, ChosenColoursComeBackToTheOwner)
{
    auto control = Make<CPV5SampleControl>(0);
    CColourHi::CColourPoint chosen;
    chosen.SetPixel(0x80336699u);
    gCCmdTarget other;
    control->ProcessData(CPV5SampleControl::kDataFloatingResult, &other, int64_t(intptr_t(&chosen)), 1);
    EXPECT_TRUE(m_Owner.m_aHeard.empty()) << "another control's pop-up picker changed the sample";
    control->ProcessData(CPV5SampleControl::kDataPreciseResult, &other, int64_t(intptr_t(&chosen)), 1);
    ASSERT_EQ(m_Owner.Ids(), std::vector<int>{CPV5SampleControl::kDataSampleColour});
    EXPECT_EQ(control->Swatch()->GetClientColour().m_nValue, 0xFF336699u);
    control->ProcessData(CPV5SampleControl::kDataFloatingResult, control.get(), int64_t(intptr_t(&chosen)), 1);
    EXPECT_EQ(m_Owner.m_aHeard.size(), 2u);
}

// A colour of alpha 0x40 shows opaque over the texture at 191; the sampler
// switches sampling on and off, and a right press ends it without sampling.
TEST_F(SampleControlTest, TheFillBorderShowsTransparencyAndSamplesUntilAPress)
{
    auto control = Make<CPV5FillBorderSampleControl>(1);
    CPixel colour(0x40FF0000u);
    control->ProcessData(CPV5SampleControl::kDataSampleColour, nullptr, int64_t(intptr_t(&colour)), 1);
    EXPECT_EQ(control->Swatch()->GetClientColour().m_nValue, 0xFFFF0000u);
    ASSERT_NE(control->Texture(), nullptr);
    EXPECT_EQ(control->Texture()->Opacity(), 191);

    CWidget* sampler = control->SamplerButton()->Widget();
    control->ProcessData(CPV2Control::kDataClick, control->SamplerButton(), 0, 1);
    EXPECT_EQ(control->Sampling(), 1);
    EXPECT_EQ(CBackdrop::TopModal(), sampler);
    control->ProcessData(CPV2Control::kDataClick, control->SamplerButton(), 0, 1);
    EXPECT_EQ(control->Sampling(), 0);
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);

    control->ProcessData(CPV2Control::kDataClick, control->SamplerButton(), 0, 1);
    m_Owner.m_aHeard.clear();
    CPV5FillBorderSampleControl::SamplerMessage(control.get(), sampler, CPV5FillBorderSampleControl::kMsgPressRight,
                                                nullptr, 0);
    EXPECT_EQ(control->Sampling(), 0);
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);
    EXPECT_TRUE(m_Owner.m_aHeard.empty()) << "a right press sampled";
}
