// The control base: binding to a widget, the lighting style applied once,
// the interface colour message, and the tooltip check's timing.
#include "ControlTestKit.h"
#include "ui/CPV3Control.h"

namespace {

// A control that counts its restyles and colour changes; its local answer
// to data is set by the test.
class ProbeControl : public CPV3Control {
public:
    ProbeControl() : CPV3Control(kTypeLabel) {}
    int LocalUpdateControlForLightingStyle(int style) override
    {
        m_aStyles.push_back(style);
        return 0;
    }
    int UpdateCustomColourItems(CPixel colour, int) override
    {
        m_aColours.push_back(colour.m_nValue);
        return 0;
    }
    int ProcessLocalData(int, const void*, int64_t, int) override { return m_nLocalAnswer; }
    std::vector<int> m_aStyles;
    std::vector<uint32_t> m_aColours;
    int m_nLocalAnswer = 0;
};

using ControlBaseTest = ControlFixture;

} // namespace

TEST_F(ControlBaseTest, SetupBindsTheWidgetWithItsOwnIdOrTheOneGiven)
{
    struct SCase {
        bool widget, owner;
        int32_t id;
        int expected;
        int32_t controlID;
    };
    const SCase cases[] = {{false, true, -1, kErrResourceNotFound, -1},
                           {true, false, -1, kErrResourceNotFound, -1},
                           {true, true, -1, kErrNone, 4711},
                           {true, true, 7, kErrNone, 7}};
    for (const SCase& c : cases) {
        CWidget* widget = Place<CWidget>(4711, 0, 0, 40, 20);
        ProbeControl control;
        EXPECT_EQ(control.SetupRoot(c.widget ? widget : nullptr, c.owner ? &m_Owner : nullptr, 0, c.id), c.expected);
        EXPECT_EQ(control.ControlID(), c.controlID) << c.id;
    }
}

TEST_F(ControlBaseTest, TheLightingStyleIsAppliedOnlyWhenItDiffers)
{
    for (int mode : {0, 1}) {
        m_pUI->SetLightingMode(mode, 0);
        ProbeControl control;
        ASSERT_EQ(control.SetupRoot(Place<CWidget>(1, 0, 0, 40, 20), &m_Owner, 0, -1), kErrNone);
        EXPECT_EQ(control.m_aStyles, mode ? std::vector<int>{1} : std::vector<int>{}) << mode;
        control.UpdateControlForLightingStyle(1, 1);
        control.UpdateControlForLightingStyle(1, 1);
        EXPECT_EQ(control.m_aStyles, std::vector<int>{1}) << mode;
        // The interface colour came at set-up.
        EXPECT_EQ(control.m_aColours, std::vector<uint32_t>{0xFFD3FF4C});
    }
}

TEST_F(ControlBaseTest, TheInterfaceColourReachesTheControlOnlyWhenItsOwnAnswerIsZero)
{
    const CPixel colour(0xFF102030);
    for (const auto& [local, result, taken] : {std::tuple{0, 0, true}, std::tuple{2, 0, false}, std::tuple{17, 17, false}}) {
        ProbeControl control;
        ASSERT_EQ(control.SetupRoot(Place<CWidget>(1, 0, 0, 40, 20), &m_Owner, 0, -1), kErrNone);
        control.m_aColours.clear();
        control.m_nLocalAnswer = local;
        EXPECT_EQ(control.ProcessData(CPV2Control::kDataStyleColour, nullptr, int64_t(intptr_t(&colour)), 1), result);
        EXPECT_EQ(control.m_aColours.size(), taken ? 1u : 0u) << local;
    }
}

// The pointer rests on the control; a move of 4 pixels keeps the timer, one
// of 5 starts it again. The tooltip shows on the first check after more than
// 500 milliseconds and not again until the tooltip pane has gone.
TEST_F(ControlBaseTest, TheTooltipWaitsForThePointerToRest)
{
    for (const auto& [move, shownAfterStart] : {std::pair{4, true}, std::pair{5, false}}) {
        ProbeControl control;
        CWidget* widget = Place<CWidget>(1, 100, 100, 60, 30);
        ASSERT_EQ(control.SetupRoot(widget, &m_Owner, 0, -1), kErrNone);
        control.m_sTip = S(u"Tip");
        PointAt(widget, gCPoint{10, 10});
        control.DoTipCheck();
        Advance(500);
        control.DoTipCheck();
        EXPECT_TRUE(m_pUI->TooltipText().IsEmpty());
        PointAt(widget, gCPoint{10 + move, 10});
        Advance(1);
        control.DoTipCheck();
        EXPECT_EQ(!m_pUI->TooltipText().IsEmpty(), shownAfterStart) << move;
        Advance(501);
        control.DoTipCheck();
        EXPECT_EQ(m_pUI->TooltipText().Utf8(), "Tip") << move;
        // Shown once: even a new rest brings no second tooltip until it has gone.
        m_pUI->DoTooltip(gCString());
        Advance(600);
        control.DoTipCheck();
        EXPECT_TRUE(m_pUI->TooltipText().IsEmpty());
        m_pUI->EndToolTip(1, 0);
        control.DoTipCheck();
        Advance(501);
        control.DoTipCheck();
        EXPECT_EQ(m_pUI->TooltipText().Utf8(), "Tip") << move;
        m_pUI->EndToolTip(1, 0);
    }
}

TEST_F(ControlBaseTest, AControlWithoutATooltipNeverShowsOne)
{
    ProbeControl control;
    CWidget* widget = Place<CWidget>(1, 100, 100, 60, 30);
    ASSERT_EQ(control.SetupRoot(widget, &m_Owner, 0, -1), kErrNone);
    PointAt(widget, gCPoint{10, 10});
    for (int i = 0; i < 3; ++i) {
        control.DoTipCheck();
        Advance(600);
    }
    EXPECT_TRUE(m_pUI->TooltipText().IsEmpty());
    // A command's name stands in once the control has one.
    m_pApp->StringTable().AddEntry(3001000150u, S(u"Show News"), S(u"ShowNews"));
    control.SetCommandID(3001000150, 0);
    control.DoTipCheck();
    Advance(501);
    control.DoTipCheck();
    EXPECT_EQ(m_pUI->TooltipText().Utf8(), "Show News");
    m_pUI->EndToolTip(1, 0);
}
