// The buttons: a press followed until the release, clicks and commands,
// right clicks, the double-click timing, the highlight and its colour,
// dimming, and the font button's caption.
#include "ControlTestKit.h"
#include "raster/CLayerMix.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV4FontButton.h"
#include "ui/CPV5BorderlessButton.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include <memory>

namespace {

constexpr int kPress = CPV2Control::kDataPress, kClick = CPV2Control::kDataClick,
              kRightPress = CPV2Control::kDataRightPress, kRightClick = CPV2Control::kDataRightClick,
              kDouble = CPV2Control::kDataDoubleClick;

class ButtonsTest : public ControlFixture {
protected:
    // A rounded button with a caption and a highlight, as the resources make them.
    CRoRectWidget* ButtonWidget(uint32_t id, int events = CWidget::kEventLeftButton)
    {
        auto* widget = Place<CRoRectWidget>(id, 100, 100, 80, 30);
        widget->SetRadius(4.0f, 0, 0);
        widget->SetClientColour(CPixel(0xFFFFFFFF), 1, 0);
        widget->EnableEvent(uint32_t(events), 1);
        Place<CTxWidget>(CPV3PushButton::kCaptionID, 0, 0, 80, 30, widget)->SetActive(0);
        auto highlight = std::make_unique<CWidgetEffectGradient>();
        EXPECT_EQ(widget->AddEffectO(highlight.release(), 1, 0), kErrNone);
        return widget;
    }
    std::unique_ptr<CPV3PushButton> PushButton(int events = CWidget::kEventLeftButton)
    {
        auto button = std::make_unique<CPV3PushButton>();
        EXPECT_EQ(button->SetupRoot(ButtonWidget(500, events), &m_Owner, 0, -1), kErrNone);
        return button;
    }
    std::unique_ptr<CPV5BorderlessButton> Borderless(int doubleClick)
    {
        auto* widget = Place<CWidget>(600, 100, 100, 80, 30);
        widget->EnableEvent(CWidget::kEventLeftButton, 1);
        auto button = std::make_unique<CPV5BorderlessButton>();
        button->m_fDoubleClick = doubleClick;
        EXPECT_EQ(button->SetupRoot(widget, &m_Owner, 0, -1), kErrNone);
        return button;
    }
};

} // namespace

TEST_F(ButtonsTest, AReleaseOverTheButtonClicksAndOneElsewhereDoesNothing)
{
    auto button = PushButton();
    Click(button->Widget(), gCPoint{10, 10});
    EXPECT_EQ(m_Owner.Ids(), (std::vector<int>{kPress, kClick}));
    EXPECT_EQ(m_Owner.m_aHeard[1].point.x, 10);
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);
    m_Owner.m_aHeard.clear();
    PressAndRelease(button->Widget(), gCPoint{10, 10}, gCPoint{5, 5});
    EXPECT_EQ(m_Owner.Ids(), std::vector<int>{kPress});
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);
    // An owner that takes the press keeps the button from following it.
    m_Owner.m_aHeard.clear();
    m_Owner.m_nRefused = kPress;
    Click(button->Widget());
    EXPECT_EQ(m_Owner.Ids(), std::vector<int>{kPress});
}

TEST_F(ButtonsTest, AButtonWithACommandRunsItInsteadOfTellingItsOwner)
{
    auto button = PushButton();
    button->SetCommandID(3001000150, 0);
    const uint32_t before = m_pUI->CommandCount();
    Click(button->Widget());
    EXPECT_EQ(m_pUI->CommandCount(), before + 1);
    EXPECT_EQ(m_Owner.Ids(), std::vector<int>{kPress});
    EXPECT_EQ(uint32_t(button->TipID()), 3001000150u);
}

// The right button's press is followed while the left one is down: with the
// left one up the right click comes at once.
TEST_F(ButtonsTest, ARightPressWithTheLeftButtonUpIsARightClickAtOnce)
{
    auto button = PushButton(CWidget::kEventLeftButton | CWidget::kEventRightButton);
    Click(button->Widget(), gCPoint{5, 5});
    m_Owner.m_aHeard.clear();
    PressAndRelease(button->Widget(), gCPoint{5, 5}, gCPoint{0, 0}, platform::kButtonRight);
    EXPECT_EQ(m_Owner.Ids(), (std::vector<int>{kRightPress, kRightClick}));
}

// A second press within 500 milliseconds is a double click; a first press
// is told as a click only once 501 have passed, by the heartbeat or, when
// none came between, by the next press.
TEST_F(ButtonsTest, DoubleClicksAreTwoPressesAtMost500MillisecondsApart)
{
    struct SCase {
        int gap;
        bool beatBetween;
        std::vector<int> heard;
        int pending;
    };
    const SCase cases[] = {{500, false, {kPress, kPress, kDouble}, 0},
                           {501, true, {kPress, kClick, kPress}, 1},
                           {501, false, {kPress, kPress, kClick}, 1}};
    for (const SCase& c : cases) {
        m_Owner.m_aHeard.clear();
        auto button = Borderless(1);
        Click(button->Widget());
        Advance(c.gap);
        if (c.beatBetween)
            Beat();
        Click(button->Widget());
        EXPECT_EQ(m_Owner.Ids(), c.heard) << c.gap;
        EXPECT_EQ(button->ClickPending(), c.pending) << c.gap;
        Advance(501);
        Beat();
        EXPECT_EQ(button->ClickPending(), 0);
        m_pMainBackdrop->RemoveChild(button->Widget(), 0);
    }
}

// An owner that takes long over each press, beating the heartbeat meanwhile
// (a layer row follows the pointer until the release), still hears a double
// click from two presses the desktop saw 100 milliseconds apart.
TEST_F(ButtonsTest, PressesMadeInTimeAreADoubleClickHoweverLongTheOwnerTakes)
{
    auto button = Borderless(1);
    m_Owner.m_fnHearing = [&](int id) {
        if (id == kPress) {
            Advance(600);
            Beat();
        }
    };
    auto* window = static_cast<platform::HeadlessWindow*>(MainWindow()->PlatformWindow());
    const gCPoint at = InWindow(button->Widget(), gCPoint{5, 5});
    const int64_t now = m_Clock.MonotonicMicros(), second = now + 100 * 1000;
    m_pDesktop->QueueButton(window, now, ButtonAt(platform::kButtonLeft, false, at));
    m_pDesktop->QueueButton(window, second, ButtonAt(platform::kButtonLeft, true, at));
    m_pDesktop->QueueButton(window, second, ButtonAt(platform::kButtonLeft, false, at));
    window->InjectButton(ButtonAt(platform::kButtonLeft, true, at));
    while (m_pDesktop->QueuedPointerCount() > 0)
        m_pDesktop->PumpOneMouseEvent();
    EXPECT_EQ(m_Owner.Ids(), (std::vector<int>{kPress, kPress, kDouble}));
    EXPECT_EQ(button->ClickPending(), 0);
}

TEST_F(ButtonsTest, ABorderlessButtonWithoutDoubleClicksClicksOnTheRelease)
{
    auto button = Borderless(0);
    Click(button->Widget());
    EXPECT_EQ(m_Owner.Ids(), (std::vector<int>{kPress, kClick}));
}

// Grey (lightness or saturation below 0.2) multiplies a light grey; any
// other colour lays its own colour over the button.
TEST_F(ButtonsTest, TheHighlightTakesTheInterfaceColourUnlessItIsNearGrey)
{
    struct SCase {
        uint32_t colour;
        uint32_t shown;
        int32_t mode;
    };
    const SCase cases[] = {{0xFF600000, 0xFFD0D0D0, CLayerMix::eMultiply},  // lightness 0.188
                           {0xFF660000, 0xFF660000, CLayerMix::eColour},    // lightness 0.2
                           {0xFF966969, 0xFFD0D0D0, CLayerMix::eMultiply},  // saturation 0.18
                           {0xFF9A6565, 0xFF9A6565, CLayerMix::eColour},    // saturation 0.21
                           {0xFFD3FF4C, 0xFFD3FF4C, CLayerMix::eColour}};
    auto button = PushButton();
    for (const SCase& c : cases) {
        button->UpdateCustomColourItems(CPixel(c.colour), 0);
        CWidgetEffectGradient* highlight = button->Highlight();
        ASSERT_NE(highlight, nullptr);
        EXPECT_EQ(highlight->Gradient().GetColourAtPoint(0.0f).m_nValue, c.shown) << std::hex << c.colour;
        EXPECT_EQ(highlight->BlendMode(), c.mode) << std::hex << c.colour;
    }
}

// Under the pointer the highlight fades in to 180 over 180 milliseconds,
// telling the owner once, and out again when the pointer leaves.
TEST_F(ButtonsTest, TheHighlightFollowsThePointer)
{
    auto button = PushButton();
    CWidget* widget = button->Widget();
    PointAt(widget, gCPoint{5, 5});
    Beat();
    Advance(90);
    Beat();
    EXPECT_EQ(button->Highlight()->Opacity(), 90);
    Advance(200);
    Beat();
    EXPECT_EQ(button->Highlight()->Opacity(), 180);
    m_pDesktop->Input().SetPointer(0, 0);
    Beat();
    Advance(180);
    Beat();
    EXPECT_EQ(button->Highlight()->Opacity(), 0);
    EXPECT_EQ(m_Owner.Ids(), (std::vector<int>{CPV2Control::kDataRolloverIn, CPV2Control::kDataRolloverOut}));
}

TEST_F(ButtonsTest, AnInactiveButtonIsDimmedAndHeldPlain)
{
    auto button = PushButton();
    button->LockState(1, 1, 0);
    EXPECT_EQ(button->Highlight()->Opacity(), 180);
    button->SetActive(0, 1, 1);
    EXPECT_EQ(button->Widget()->Opacity(), 128u);
    EXPECT_EQ(button->LockStateValue(), 2);
    EXPECT_EQ(button->Highlight()->Opacity(), 0);
    button->SetActive(1, 0, 1);
    EXPECT_EQ(button->Widget()->Opacity(), 255u);
    EXPECT_EQ(button->LockStateValue(), 0);
    EXPECT_EQ(button->Active(), 1);
}

TEST_F(ButtonsTest, AFontButtonNamesTheFontOfItsIndexOrNone)
{
    m_pApp->StringTable().AddEntry(CPV4FontButton::kStrFont, S(u"Font"), S(u"FontButton"));
    CPV4FontButton button;
    ASSERT_EQ(button.SetupRoot(ButtonWidget(700), &m_Owner, 0, -1), kErrNone);
    for (float index : {-1.0f, 1.0e9f}) {
        button.ProcessData(CPV2Control::kDataValue, nullptr, int64_t(intptr_t(&index)), 1);
        EXPECT_EQ(button.Text().Utf8(), "Font: ") << index;
    }
    float first = 0.0f;
    button.ProcessData(CPV2Control::kDataValue, nullptr, int64_t(intptr_t(&first)), 1);
    EXPECT_GT(button.Text().Length(), 6);
}
