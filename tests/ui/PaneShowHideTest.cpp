// Showing and hiding panes: modal stacking, fades and transitions, the
// announcements, popups dismissed by a press outside them and panes closed
// through the desktop.
#include "PaneTestKit.h"
#include "support/HeadlessClicks.h"
#include "widgets/CTransitionWidget.h"

namespace {

constexpr unsigned kPanelShown = 0xFF00115Du;

// Hears what a popup's target is told.
class PopupTarget : public gCCmdTarget {
public:
    int ProcessData(int id, const void*, int64_t value, int) override
    {
        if (id == CPV5Pane::kDataPopupDismissed) {
            const auto* record = reinterpret_cast<const int32_t*>(intptr_t(value));
            m_aRecords.push_back({record[0], record[1], record[2]});
        }
        return 0;
    }
    std::vector<std::vector<int32_t>> m_aRecords;
};

class PaneShowHideTest : public PaneFixture {
protected:
    void Animated()
    {
        m_pUI->SetAnimatePanes(1);
        m_pDesktop->SetCompositing(true);
    }
};

} // namespace

// With two modal panes up a hide never animates, and the pane never animates again.
TEST_F(PaneShowHideTest, TwoModalPanesUpStopTheHideAnimationForGood)
{
    Animated();
    ProbePane& first = Make(1);
    ProbePane& kept = Make(1, nullptr, [](ProbePane& p) { p.m_fDestroyOnHide = 0; });
    ASSERT_EQ(first.Show(0, 1, 0, nullptr), kErrNone);
    ASSERT_EQ(kept.Show(0, 1, 0, nullptr), kErrNone);
    ASSERT_EQ(States()->ModalPaneCount(), 2);
    EXPECT_EQ(CBackdrop::TopModal(), kept.Root());

    ASSERT_EQ(kept.Hide(1, 1, 1001), kErrNone);
    EXPECT_EQ(kept.Visible(), 0);
    EXPECT_EQ(kept.Animate(), 0);
    EXPECT_EQ(kept.Count("complete"), 1);
    EXPECT_EQ(CBackdrop::TopModal(), first.Root());

    // One modal pane left: its hide fades.
    ASSERT_EQ(first.Hide(1, 1, 1001), kErrNone);
    EXPECT_EQ(first.OpacityTag(), CPV5Pane::kTagHidden);
    EXPECT_EQ(first.Visible(), 1);
    Beat(260);
    EXPECT_EQ(first.Visible(), 0);
    EXPECT_EQ(first.Count("complete"), 1);
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);

    ASSERT_EQ(kept.Show(0, 1, 0, nullptr), kErrNone);
    ASSERT_EQ(kept.Hide(1, 1, 1000), kErrNone);
    EXPECT_EQ(kept.Visible(), 0);
    EXPECT_EQ(kept.Count("complete"), 2);
}

TEST_F(PaneShowHideTest, AShowUnderWayIsNotRepeatedAndAPaneWithoutRootCannotShow)
{
    Animated();
    ProbePane& pane = Make(0);
    ASSERT_EQ(pane.Show(1, 1, 3, nullptr), kErrNone);
    EXPECT_EQ(pane.Showing(), 1);
    EXPECT_EQ(pane.Show(1, 1, 4, nullptr), kErrNone);
    EXPECT_EQ(pane.m_aLog, std::vector<std::string>{"show 3"});
    ProbePane unbuilt;
    EXPECT_EQ(unbuilt.Show(0, 1, 0, nullptr), kErrHandled);
    EXPECT_EQ(unbuilt.Hide(0, 1, 0), kErrHandled);
}

// A floating pane fades in over 250 milliseconds and out again; without a
// compositor the window's opacity cannot be seen and it comes at once.
TEST_F(PaneShowHideTest, AFloatingPaneFadesWhereACompositorShowsIt)
{
    Animated();
    ProbePane& pane = Make(0);
    ASSERT_EQ(pane.Show(1, 1, 0, nullptr), kErrNone);
    CPaletteWindow* window = pane.PaletteWindow();
    EXPECT_EQ(window->Opacity(), 0.0f);
    Beat(125);
    EXPECT_NEAR(window->Opacity(), 0.5f, 0.011f);
    EXPECT_EQ(pane.Showing(), 1);
    Beat(130);
    EXPECT_EQ(window->Opacity(), 1.0f);
    EXPECT_EQ(pane.Showing(), 0);
    ASSERT_EQ(pane.Hide(1, 1, 0), kErrNone);
    EXPECT_EQ(pane.Visible(), 1);
    Beat(260);
    EXPECT_EQ(pane.Visible(), 0);
    EXPECT_EQ(pane.Count("complete"), 1);
    EXPECT_EQ(pane.Show(0, 1, 0, nullptr), kErrHandled);

    m_pDesktop->SetCompositing(false);
    ProbePane& bare = Make(0);
    ASSERT_EQ(bare.Show(1, 1, 0, nullptr), kErrNone);
    EXPECT_EQ(bare.Showing(), 0);
    EXPECT_EQ(bare.PaletteWindow()->Opacity(), 1.0f);
    ASSERT_EQ(bare.Hide(1, 1, 0), kErrNone);
    EXPECT_EQ(bare.Visible(), 0);
}

TEST_F(PaneShowHideTest, AFadeWithoutTagMovesTheWindowOnlyWhenImmediate)
{
    ProbePane& pane = Make(0);
    ASSERT_EQ(pane.Show(0, 1, 0, nullptr), kErrNone);
    ASSERT_EQ(pane.SetTargetOpacity(0.3f, CPV5Pane::kTagNone, 0, 0), kErrNone);
    Beat(500);
    EXPECT_EQ(pane.PaletteWindow()->Opacity(), 1.0f);
    ASSERT_EQ(pane.SetTargetOpacity(0.3f, CPV5Pane::kTagNone, 1, 0), kErrNone);
    EXPECT_EQ(pane.PaletteWindow()->Opacity(), 0.3f);
}

// A modal pane inside the window: the transition is modal while it runs,
// then the root; its hide ends every modality of the pane.
TEST_F(PaneShowHideTest, AModalPaneInsideTheWindowIsModalThroughItsTransitions)
{
    Animated();
    ProbePane& pane = Make(1, m_pMainBackdrop, [](ProbePane& p) { p.m_fDestroyOnHide = 0; });
    ASSERT_EQ(pane.Show(1, 1, 0, nullptr), kErrNone);
    ASSERT_NE(pane.Transition(), nullptr);
    EXPECT_EQ(CBackdrop::TopModal(), pane.Transition());
    Beat(260);
    EXPECT_EQ(pane.Transition(), nullptr);
    EXPECT_EQ(CBackdrop::TopModal(), pane.Root());
    ASSERT_EQ(pane.Hide(1, 1, 1000), kErrNone);
    EXPECT_EQ(CBackdrop::TopModal(), pane.Transition());
    EXPECT_EQ(pane.Root()->Visible(), 0);
    Beat(210);
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);
    EXPECT_EQ(pane.Count("complete"), 1);
    // Inside a parent a pane is always destroyed when hidden.
    EXPECT_EQ(pane.DestroyOnHide(), 1);
    EXPECT_EQ(pane.Show(0, 1, 0, nullptr), kErrHandled);
}

TEST_F(PaneShowHideTest, ShownAndHiddenPanesAreAnnouncedButPopupsAreNot)
{
    for (const auto& [popup, expected] : {std::pair{0, std::vector<int64_t>{0, 1}}, std::pair{1, std::vector<int64_t>{}}}) {
        m_Backbone.m_aLog.clear();
        m_Backbone.m_aValues.clear();
        ProbePane& pane = Make(0, nullptr, [p = popup](ProbePane& pane) { pane.m_fPopupDisplay = p; });
        ASSERT_EQ(pane.Show(0, 1, 0, nullptr), kErrNone);
        ASSERT_EQ(pane.Hide(0, 1, 0), kErrNone);
        EXPECT_EQ(m_Backbone.ValuesOf(kPanelShown), expected) << popup;
    }
}

// A press anywhere outside a popup hides it at once, and its target hears
// the panel id and the press's desktop point.
TEST_F(PaneShowHideTest, APressOutsideAPopupDismissesIt)
{
    PopupTarget target;
    ProbePane& popup = Make(0, nullptr, [&target](ProbePane& p) {
        p.m_fPopupDisplay = 1;
        p.SetPopupTarget(&target);
    });
    ASSERT_EQ(popup.Show(0, 1, 0, nullptr), kErrNone);
    EXPECT_EQ(CBackdrop::TopModal(), popup.Root());
    // A popup stands where its opener put it: here at the desktop's corner.
    ClickInWindow(*m_pDesktop, MainWindow(), gCPoint{600, 400});
    EXPECT_EQ(popup.Visible(), 0);
    const gCRect client = MainWindow()->ClientArea();
    ASSERT_EQ(target.m_aRecords.size(), 1u);
    EXPECT_EQ(target.m_aRecords[0], (std::vector<int32_t>{4242, client.left + 600, client.top + 400}));
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);
}

// Closing a floating pane's window through the desktop cancels a modal pane
// and hides any other, as its close button does.
TEST_F(PaneShowHideTest, TheDesktopClosingAPanesWindowClosesThePane)
{
    for (const auto& [modal, result] : {std::pair{1, int64_t(1001)}, std::pair{0, int64_t(0)}}) {
        ProbePane& pane = Make(modal);
        ASSERT_EQ(pane.Show(0, 1, 0, nullptr), kErrNone);
        Shown(pane.PaletteWindow())->SimulateClose();
        EXPECT_EQ(pane.Visible(), 0) << modal;
        EXPECT_EQ(pane.m_nResult, result) << modal;
        EXPECT_EQ(CBackdrop::TopModal(), nullptr);
    }
}

TEST_F(PaneShowHideTest, APressOnAPanesRootReachesNothingBelowIt)
{
    struct ClickCounter : public CWidget {
        int ButtonDownL(CWidget*&, gCPoint&) override { return ++m_nClicks, 0; }
        int OpaquePixel(gCPoint&) override { return 1; }
        int m_nClicks = 0;
    };
    auto* below = new ClickCounter;
    below->SetVisibility(1, 0);
    below->EnableEvent(CWidget::kEventLeftButton, 0);
    ASSERT_EQ(m_pMainBackdrop->AddChild(below, 0), kErrNone);
    below->SetSize(640, 480, 0);
    ProbePane& pane = Make(0, m_pMainBackdrop);
    ASSERT_EQ(pane.Show(0, 1, 0, nullptr), kErrNone);
    ClickInWindow(*m_pDesktop, MainWindow(), MiddleOfWidget(pane.Content(), MainWindow()));
    EXPECT_EQ(below->m_nClicks, 0);
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);
    ClickInWindow(*m_pDesktop, MainWindow(), gCPoint{630, 470});
    EXPECT_EQ(below->m_nClicks, 1);
}
