// The pane base: value changes routed to the hook with their final flag,
// the interface's colour and lighting style reaching a visible pane, the
// root's colours for its placement, its shadow and its title.
#include "PaneTestKit.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectShadow.h"

namespace {

// A control of a kind, as a pane hears it.
class KindOfControl : public CPV3Control {
public:
    explicit KindOfControl(int32_t type) : CPV3Control(type) {}
};

using PaneBaseTest = PaneFixture;

} // namespace

// The final flag is 0 only for a slider whose value is still being dragged.
TEST_F(PaneBaseTest, ValueChangesReachTheHookWithTheirFinalFlag)
{
    struct SCase {
        int32_t type;
        int id;
        bool buttonDown;
        const char* logged;
    };
    const SCase cases[] = {{CPV2Control::kTypeSlider, CPV2Control::kDataValueChanging, false, "slider 3 0"},
                           {CPV2Control::kTypeSlider, CPV2Control::kDataValueChanged, true, "slider 3 0"},
                           {CPV2Control::kTypeSlider, CPV2Control::kDataValueChanged, false, "slider 3 1"},
                           {CPV2Control::kTypeToggle, CPV2Control::kDataValueChanged, true, "slider 3 1"}};
    ProbePane& pane = Make(0);
    for (const SCase& c : cases) {
        KindOfControl control(c.type);
        m_pDesktop->Input().SetButton(platform::kInputPrimary, c.buttonDown);
        float value = 3.0f;
        pane.ProcessData(c.id, &control, int64_t(intptr_t(&value)), 1);
        EXPECT_EQ(pane.m_aLog.back(), c.logged) << c.type << " " << c.buttonDown;
    }
    m_pDesktop->Input().SetButton(platform::kInputPrimary, false);
}

TEST_F(PaneBaseTest, TheLightingStyleRestylesAVisiblePaneOnceAndAHiddenOneNot)
{
    ProbePane& pane = Make(0, nullptr, [](ProbePane& p) { p.m_fDestroyOnHide = 0; });
    gCCmdTarget::SetUIData(CPV5Pane::kDataLightingMode, nullptr, 1);
    EXPECT_EQ(pane.LightingModeApplied(), 0);
    ASSERT_EQ(pane.Show(0, 1, 0, nullptr), kErrNone);
    for (int i = 0; i < 2; ++i)
        gCCmdTarget::SetUIData(CPV5Pane::kDataLightingMode, nullptr, 1);
    EXPECT_EQ(pane.LightingModeApplied(), 1);
    EXPECT_EQ(pane.Count("lighting 1"), 1);
    auto* root = static_cast<CRoRectWidget*>(pane.Root());
    EXPECT_EQ(root->BorderColour().m_nValue, 0xFF404040u);
    EXPECT_EQ(root->GetClientColour().m_nValue, 0xFE303030u);
    EXPECT_EQ(pane.TitleLabel()->GetClientColour().m_nValue, 0xFFFFFFFFu);
}

// Docked or inside a window opaque, floating with alpha 254; dark or light.
TEST_F(PaneBaseTest, TheRootsColourFollowsItsPlacementAndTheStyle)
{
    struct SCase {
        int mode, docked;
        uint32_t colour;
    };
    const SCase cases[] = {{0, 1, 0xFFFFFFFF}, {1, 1, 0xFF303030}, {0, 0, 0xFEFFFFFF}, {1, 0, 0xFE303030}};
    for (const SCase& c : cases) {
        ProbePane& pane = Make(0);
        pane.UpdatePanelForUILightingModeChange(c.mode, 0);
        EXPECT_EQ(pane.RootColourForDockState(c.docked).m_nValue, c.colour) << c.mode << c.docked;
    }
    ProbePane& floating = Make(0);
    EXPECT_EQ(static_cast<CRoRectWidget*>(floating.Root())->GetClientColour().m_nValue, 0xFEFFFFFFu);
    ProbePane& inside = Make(0, m_pMainBackdrop);
    EXPECT_EQ(static_cast<CRoRectWidget*>(inside.Root())->GetClientColour().m_nValue, 0xFFFFFFFFu);
}

// Radius 3, offset (1, 1), opacity 90 when wanted and 0 when not.
TEST_F(PaneBaseTest, APaneInsideAWindowCastsItsShadow)
{
    ProbePane& pane = Make(0, m_pMainBackdrop);
    auto* shadow = dynamic_cast<CWidgetEffectShadow*>(pane.Root()->EffectUnder(0));
    ASSERT_NE(shadow, nullptr);
    EXPECT_FLOAT_EQ(shadow->ShadowRadius(), 3.0f);
    EXPECT_EQ(shadow->ShadowOffset().x, 1);
    EXPECT_EQ(shadow->ShadowOffset().y, 1);
    EXPECT_EQ(shadow->Opacity(), 90);
    ASSERT_EQ(pane.SetTrevikShadowForRoot(0, 0), kErrNone);
    EXPECT_EQ(shadow->Opacity(), 0);
}

// A title whose string is missing leaves the title as the resource has it.
TEST_F(PaneBaseTest, TheTitleComesFromTheStringOfThePanelIdWhenThereIsOne)
{
    ProbePane& untitled = Make(0);
    EXPECT_TRUE(untitled.TitleLabel()->String().IsEmpty());
    m_pApp->StringTable().AddEntry(4242, S(u"Probe"), S(u"ProbeTitle"));
    ProbePane& titled = Make(0);
    EXPECT_EQ(titled.TitleLabel()->String().Utf8(), "Probe");
}

// A pane that goes while listed as modal leaves the list.
TEST_F(PaneBaseTest, APaneDeletedWhileModalLeavesTheModalList)
{
    ProbePane& pane = Make(1);
    ASSERT_EQ(pane.Show(0, 1, 0, nullptr), kErrNone);
    ASSERT_EQ(States()->ModalPaneCount(), 1);
    m_aPanes.clear();
    EXPECT_EQ(States()->ModalPaneCount(), 0);
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);
}
