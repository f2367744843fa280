// The shadow dialog: the sliders' arithmetic, the offset pad's drag, the
// colour kept opaque, and what OK and Cancel hand back to the opener.
#include "app/CColourHi.h"
#include "support/HeadlessClicks.h"
#include "ui/CPV3ShadowEditPane.h"
#include "ui/CPV4Slider.h"
#include "ui/UiAppTest.h"
#include "widgets/CPaletteWindow.h"
#include <vector>

namespace {

// Hears the dialog's answer, copying the record it points to.
class ShadowOpener : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t value, int) override
    {
        if (id == CPV3ShadowEditSetup::kDataShadowChosen && value) {
            m_aChosen.push_back(*reinterpret_cast<const SShadowSettings*>(intptr_t(value)));
            m_pSender = data;
        }
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    std::vector<SShadowSettings> m_aChosen;
    const void* m_pSender = nullptr;
};

class ShadowEditPaneTest : public UiAppTest {
protected:
    // A dialog shown for the opener with the settings (the setup's address as the show value).
    void Show(CPV3ShadowEditPane& pane, const SShadowSettings* settings)
    {
        m_Setup.m_pSettings = settings;
        ASSERT_EQ(pane.SetupRoot(&m_Opener, nullptr, 0), kErrNone);
        ASSERT_EQ(pane.Show(0, 0, int64_t(intptr_t(&m_Setup)), &m_Opener), kErrNone);
    }
    static void Pick(CPV3ShadowEditPane& pane, int id, const void* sender, uint32_t argb)
    {
        CColourHi::CColourPoint colour;
        colour.SetPixel(argb);
        colour.a = float(argb >> 24) / 255.0f;
        pane.ProcessData(id, sender, int64_t(intptr_t(&colour)), 1);
    }

    CPV3ShadowEditSetup m_Setup;
    ShadowOpener m_Opener;
};

} // namespace

TEST(ShadowSettings, TheRecordIsTwentyFourBytesWithTheDefaults)
{
    const SShadowSettings shadow;
    EXPECT_EQ(sizeof shadow, 24u);
    EXPECT_EQ(shadow.fShadow, 1);
    EXPECT_EQ(shadow.nColour, 0xFF000000u);
    EXPECT_EQ(shadow.rOpacity, 0.625f);
    EXPECT_EQ(shadow.rBlur, 4.0f);
    EXPECT_EQ(shadow.nOffsetX, 2);
    EXPECT_EQ(shadow.nOffsetY, 2);
}

TEST(ShadowSettings, SlidersMapTheirPositionsToTheRecordAndBack)
{
    using Pane = CPV3ShadowEditPane;
    const struct {
        int32_t slider;
        float position;
        float size, opacity;
        int32_t x, y;
        float shown; // the position the slider shows for the result
    } cases[] = {
        {Pane::kSizeSlider, 0.5f, 25.0f, 0.625f, 2, 2, 0.5f},
        {Pane::kSizeSlider, 1.5f, 50.0f, 0.625f, 2, 2, 1.0f}, // past the end stops at it
        {Pane::kOpacitySlider, 0.25f, 4.0f, 0.25f, 2, 2, 0.25f},
        {Pane::kOffsetXSlider, 0.0f, 4.0f, 0.625f, -50, 2, 0.0f},
        {Pane::kOffsetXSlider, 0.5f, 4.0f, 0.625f, 0, 2, 0.5f},
        {Pane::kOffsetXSlider, 1.0f, 4.0f, 0.625f, 50, 2, 1.0f},
        {Pane::kOffsetXSlider, 0.523f, 4.0f, 0.625f, 2, 2, 0.52f},
        {Pane::kOffsetYSlider, 0.005f, 4.0f, 0.625f, 2, -50, 0.0f}, // -49.5 rounds away from zero
        {Pane::kOffsetYSlider, 0.515f, 4.0f, 0.625f, 2, 2, 0.52f},  // 1.5 likewise
    };
    for (const auto& c : cases) {
        SShadowSettings shadow;
        Pane::ApplySlider(shadow, c.slider, c.position);
        EXPECT_FLOAT_EQ(shadow.rBlur, c.size) << c.slider << " at " << c.position;
        EXPECT_FLOAT_EQ(shadow.rOpacity, c.opacity) << c.slider << " at " << c.position;
        EXPECT_EQ(shadow.nOffsetX, c.x) << c.slider << " at " << c.position;
        EXPECT_EQ(shadow.nOffsetY, c.y) << c.slider << " at " << c.position;
        EXPECT_FLOAT_EQ(Pane::SliderPosition(shadow, c.slider), c.shown) << c.slider << " at " << c.position;
    }
}

// From offset 2, 80 pixels right stops at 50; coming back, it falls below 50
// only once the pointer is less than 48 pixels right of the press.
TEST(ShadowSettings, ThePadDragMovesTheOffsetOneUnitPerPixelWithinFifty)
{
    const gCPoint start{2, 2}, press{60, 60};
    const struct {
        gCPoint pointer;
        gCPoint offset;
    } cases[] = {
        {{140, 60}, {50, 2}}, {{130, 60}, {50, 2}}, {{108, 60}, {50, 2}}, {{107, 60}, {49, 2}},
        {{60, 60}, {2, 2}},   {{0, 0}, {-50, -50}}, {{55, 75}, {-3, 17}},
    };
    for (const auto& c : cases) {
        const gCPoint offset = CPV3ShadowEditPane::DraggedOffset(start, press, c.pointer);
        EXPECT_EQ(offset.x, c.offset.x) << c.pointer.x;
        EXPECT_EQ(offset.y, c.offset.y) << c.pointer.y;
    }
    // Far-off pointers cannot overflow past the clamp.
    const gCPoint far = CPV3ShadowEditPane::DraggedOffset({50, -50}, {-2147483000, 2147483000}, {2147483000, -2147483000});
    EXPECT_EQ(far.x, 50);
    EXPECT_EQ(far.y, -50);
}

TEST_F(ShadowEditPaneTest, AShowWithoutSettingsIsRefusedAndLeavesNothingToEdit)
{
    CPV3ShadowEditPane pane;
    ASSERT_EQ(pane.SetupRoot(&m_Opener, nullptr, 0), kErrNone);
    CPV3ShadowEditSetup empty;
    EXPECT_EQ(pane.Show(0, 0, 0, &m_Opener), kErrBadParam);
    EXPECT_EQ(pane.Show(0, 0, int64_t(intptr_t(&empty)), &m_Opener), kErrBadParam);
    EXPECT_EQ(pane.Settings(), nullptr);
    // A colour arriving then is dropped.
    Pick(pane, CPV3ShadowEditPane::kDataColourPicked, nullptr, 0xFF00FF00u);
    EXPECT_EQ(pane.Settings(), nullptr);
}

// The sliders show the opener's settings; OK hands back the edited copy
// with its colour opaque, and the opener's own record stays as it was.
TEST_F(ShadowEditPaneTest, OKHandsBackTheEditedCopyWithAnOpaqueColour)
{
    SShadowSettings mine;
    mine.rBlur = 10.0f;
    mine.nOffsetX = -20;
    auto* pane = new CPV3ShadowEditPane;
    Show(*pane, &mine);
    auto* size = dynamic_cast<CPV4Slider*>(pane->GetControl(CPV3ShadowEditPane::kSizeSlider));
    auto* x = dynamic_cast<CPV4Slider*>(pane->GetControl(CPV3ShadowEditPane::kOffsetXSlider));
    ASSERT_NE(size, nullptr);
    ASSERT_NE(x, nullptr);
    EXPECT_FLOAT_EQ(size->Position(), 0.2f);
    EXPECT_FLOAT_EQ(x->Position(), 0.3f);
    float position = 0.523f;
    pane->ProcessData(CPV2Control::kDataValueChanged, x, int64_t(intptr_t(&position)), 1);
    // The floating picker counts only when it names the dialog; the precise one always.
    Pick(*pane, CPV3ShadowEditPane::kDataFloatingColour, nullptr, 0xFF0000FFu);
    EXPECT_EQ(pane->Settings()->nColour, 0xFF000000u);
    Pick(*pane, CPV3ShadowEditPane::kDataColourPicked, nullptr, 0x40FF0000u);
    EXPECT_EQ(pane->Settings()->nColour, 0xFFFF0000u);
    Pick(*pane, CPV3ShadowEditPane::kDataFloatingColour, static_cast<gCCmdTarget*>(pane), 0x2000FF00u);
    ASSERT_EQ(pane->CloseModalPane(CPV5Pane::kResultOK), kErrNone);
    ASSERT_EQ(m_Opener.m_aChosen.size(), 1u);
    const SShadowSettings& chosen = m_Opener.m_aChosen[0];
    EXPECT_EQ(m_Opener.m_pSender, static_cast<gCCmdTarget*>(pane));
    EXPECT_EQ(chosen.nOffsetX, 2);
    EXPECT_EQ(chosen.nColour, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(chosen.rBlur, 10.0f);
    EXPECT_EQ(chosen.fShadow, 1);
    EXPECT_EQ(mine.nOffsetX, -20);
    EXPECT_EQ(mine.nColour, 0xFF000000u);
    delete pane;
}

TEST_F(ShadowEditPaneTest, CancelAfterChangesSendsNothing)
{
    const SShadowSettings mine;
    auto* pane = new CPV3ShadowEditPane;
    Show(*pane, &mine);
    float position = 1.0f;
    pane->ProcessData(CPV2Control::kDataValueChanged, pane->GetControl(CPV3ShadowEditPane::kOpacitySlider),
                      int64_t(intptr_t(&position)), 1);
    EXPECT_FLOAT_EQ(pane->Settings()->rOpacity, 1.0f);
    ASSERT_EQ(pane->CloseModalPane(CPV5Pane::kResultCancel), kErrNone);
    EXPECT_TRUE(m_Opener.m_aChosen.empty());
    delete pane;
}

// A real press on the shown pad, the pointer moved with the button held:
// the offset follows from where it was pressed and stops at 50.
TEST_F(ShadowEditPaneTest, DraggingOnThePadMovesTheShadowAndItsSliders)
{
    const struct {
        std::vector<gCPoint> moves; // from the press, in the window's points (one pixel each headless)
        int32_t x, y;
    } cases[] = {
        {{{80, 0}}, 50, 2},
        {{{80, 0}, {70, 0}}, 50, 2},
        {{{80, 0}, {47, 0}}, 49, 2},
        {{{-10, -30}}, -8, -28},
    };
    for (const auto& c : cases) {
        const SShadowSettings mine;
        CPV3ShadowEditPane pane;
        Show(pane, &mine);
        CMacWindow* window = pane.PaletteWindow();
        ASSERT_NE(window, nullptr);
        auto* shown = static_cast<platform::HeadlessWindow*>(window->PlatformWindow());
        CPV3Control* pad = pane.GetControl(CPV3ShadowEditPane::kPad);
        ASSERT_NE(pad, nullptr);
        const gCPoint at = MiddleOfWidget(pad->Widget(), window);
        gCPoint to = at;
        for (const gCPoint& move : c.moves) {
            to = gCPoint{at.x + move.x, at.y + move.y};
            Desktop().QueueMotion(shown, 0, MotionAt(to, 1));
        }
        Desktop().QueueButton(shown, 0, ButtonAt(platform::kButtonLeft, false, to));
        shown->InjectButton(ButtonAt(platform::kButtonLeft, true, at));
        while (Desktop().QueuedPointerCount() > 0)
            Desktop().PumpOneMouseEvent();
        EXPECT_EQ(pane.Settings()->nOffsetX, c.x) << c.moves.back().x;
        EXPECT_EQ(pane.Settings()->nOffsetY, c.y) << c.moves.back().y;
        auto* y = dynamic_cast<CPV4Slider*>(pane.GetControl(CPV3ShadowEditPane::kOffsetYSlider));
        ASSERT_NE(y, nullptr);
        EXPECT_FLOAT_EQ(y->Position(), CPV3ShadowEditPane::SliderPosition(*pane.Settings(), y->ControlID()));
        (void)pane.CloseModalPane(CPV5Pane::kResultCancel);
    }
}
