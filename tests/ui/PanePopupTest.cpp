// A floating pane shown as the workbench popup: where it hangs, how it
// looks, what it refuses, and its tear-off into an ordinary floating pane.
#include "PaneTestKit.h"
#include "support/HeadlessClicks.h"
#include "ui/CPV3Control.h"
#include "widgets/CRoRectWidget.h"

namespace {

constexpr unsigned kPanelShown = 0xFF00115Du, kEndTransform = 0xFF00114Fu;
constexpr uint32_t kSquareTop = CRoRectWidget::kBottomLeft | CRoRectWidget::kBottomRight;
constexpr uint32_t kRoundAll = kSquareTop | CRoRectWidget::kTopLeft | CRoRectWidget::kTopRight;

// A pane whose show its preparation may refuse.
class VetoPane : public ProbePane {
public:
    int PrepareForShow(int, int, int64_t) override { return m_fVeto ? kErrHandled : kErrNone; }
    int m_fVeto = 1;
};

class PanePopupTest : public PaneFixture {
protected:
    static bool Shows(const CPV5Pane& pane, int32_t id)
    {
        CWidget* part = pane.Titlebar() ? pane.Titlebar()->FindByID(uint32_t(id)) : nullptr;
        return part && part->Visible();
    }
    static uint32_t Corners(const CPV5Pane& pane) { return static_cast<CRoRectWidget*>(pane.Root())->CornerFlags(); }
    static gCRect WindowArea(const CPV5Pane& pane) { return pane.PaletteWindow()->ClientArea(); }
    const gCPoint m_ptAnchor{300, 200};
};

} // namespace

// The popup hangs with its top edge centred under the anchor, soft-modal,
// as the panel state manager's one popup, square at the top, with the
// tear-off button where the close button was; it is not announced as a
// shown panel, and any transform in progress is ended first.
TEST_F(PanePopupTest, APopupHangsCentredUnderItsAnchorWithItsTearOffButton)
{
    ProbePane& pane = Make(0);
    ASSERT_EQ(pane.DoPopupModalDisplay(m_ptAnchor, 0, 7, nullptr), kErrNone);
    EXPECT_EQ(pane.Visible(), 1);
    EXPECT_EQ(pane.PopupDisplay(), 1);
    EXPECT_EQ(pane.Count("show 7"), 1);
    const gCRect area = WindowArea(pane);
    EXPECT_EQ(area.top, m_ptAnchor.y);
    EXPECT_EQ(area.left, m_ptAnchor.x - pane.Root()->UIWidth() / 2);
    EXPECT_EQ(CBackdrop::TopModal(), pane.Root());
    EXPECT_EQ(States()->WorkbenchPopup(), &pane);
    EXPECT_EQ(Corners(pane), kSquareTop);
    EXPECT_TRUE(Shows(pane, CPV5Pane::kUndockButtonID));
    EXPECT_FALSE(Shows(pane, CPV5Pane::kCloseButtonID));
    EXPECT_TRUE(m_Backbone.ValuesOf(kPanelShown).empty());
    EXPECT_EQ(m_Backbone.ValuesOf(kEndTransform), std::vector<int64_t>{1});
}

// Only a floating pane that is not up becomes the popup.
TEST_F(PanePopupTest, OnlyAHiddenFloatingPaneBecomesThePopup)
{
    ProbePane& inWindow = Make(0, m_pMainBackdrop);
    ProbePane& shown = Make(0);
    ASSERT_EQ(shown.Show(0, 1, 0, nullptr), kErrNone);
    ProbePane& popup = Make(0);
    ASSERT_EQ(popup.DoPopupModalDisplay(m_ptAnchor, 0, 0, nullptr), kErrNone);
    const gCRect before = WindowArea(popup);
    for (ProbePane* pane : {&inWindow, &shown, &popup}) {
        pane->m_aLog.clear();
        EXPECT_EQ(pane->DoPopupModalDisplay(gCPoint{50, 60}, 0, 0, nullptr), kErrNone);
        EXPECT_EQ(pane->Count("show 0"), 0);
    }
    EXPECT_EQ(inWindow.PopupDisplay(), 0);
    EXPECT_EQ(shown.PopupDisplay(), 0);
    EXPECT_EQ(WindowArea(popup).left, before.left);
    EXPECT_EQ(WindowArea(popup).top, before.top);
    EXPECT_EQ(States()->WorkbenchPopup(), &popup);
}

// A popup whose show is refused leaves nothing behind: the pane may pop up
// once its show is allowed.
TEST_F(PanePopupTest, ARefusedShowLeavesNoPopupBehind)
{
    m_aPanes.push_back(std::make_unique<VetoPane>());
    auto& pane = static_cast<VetoPane&>(*m_aPanes.back());
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    EXPECT_EQ(pane.DoPopupModalDisplay(m_ptAnchor, 0, 0, nullptr), kErrNone);
    EXPECT_EQ(pane.Visible(), 0);
    EXPECT_EQ(pane.PopupDisplay(), 0);
    EXPECT_EQ(States()->WorkbenchPopup(), nullptr);
    pane.m_fVeto = 0;
    EXPECT_EQ(pane.DoPopupModalDisplay(m_ptAnchor, 0, 0, nullptr), kErrNone);
    EXPECT_EQ(pane.PopupDisplay(), 1);
}

// The tear-off button makes the popup an ordinary floating pane hanging
// from the pointer by its title bar: round again, with its close button,
// announced as shown, and a press outside it no longer puts it away.
TEST_F(PanePopupTest, TheTearOffButtonLeavesAnOrdinaryFloatingPaneUnderThePointer)
{
    ProbePane& pane = Make(0, nullptr, [](ProbePane& p) { p.m_fDestroyOnHide = 0; });
    ASSERT_EQ(pane.DoPopupModalDisplay(m_ptAnchor, 0, 0, nullptr), kErrNone);
    CPV3Control* tearOff = pane.GetControl(CPV5Pane::kUndockButtonID);
    ASSERT_NE(tearOff, nullptr);
    gCPoint inWindow{tearOff->Widget()->Width() / 2, tearOff->Widget()->Height() / 2};
    tearOff->Widget()->LocalToBackdrop(inWindow);
    gCPoint onDesktop = inWindow;
    tearOff->Widget()->Backdrop()->LocalToDesktop(onDesktop);
    m_pDesktop->Input().SetPointer(onDesktop.x, onDesktop.y);
    ClickInWindow(*m_pDesktop, pane.PaletteWindow(), inWindow);
    EXPECT_EQ(pane.PopupDisplay(), 0);
    EXPECT_EQ(States()->WorkbenchPopup(), nullptr);
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);
    const gCRect area = WindowArea(pane);
    EXPECT_EQ(area.left, onDesktop.x - pane.Root()->UIWidth() / 2);
    EXPECT_EQ(area.top, onDesktop.y - 15);
    EXPECT_EQ(Corners(pane), kRoundAll);
    EXPECT_TRUE(Shows(pane, CPV5Pane::kCloseButtonID));
    EXPECT_FALSE(Shows(pane, CPV5Pane::kUndockButtonID));
    EXPECT_EQ(m_Backbone.ValuesOf(kPanelShown), std::vector<int64_t>{0});
    ClickInWindow(*m_pDesktop, MainWindow(), gCPoint{600, 400});
    EXPECT_EQ(pane.Visible(), 1);
}

// A popup that survives its hide is dressed as a floating pane again when a
// press outside puts it away, ready to be shown either way.
TEST_F(PanePopupTest, ASurvivingPopupIsRestyledWhenDismissed)
{
    ProbePane& pane = Make(0, nullptr, [](ProbePane& p) { p.m_fDestroyOnHide = 0; });
    ASSERT_EQ(pane.DoPopupModalDisplay(m_ptAnchor, 0, 0, nullptr), kErrNone);
    ClickInWindow(*m_pDesktop, MainWindow(), gCPoint{600, 400});
    EXPECT_EQ(pane.Visible(), 0);
    EXPECT_EQ(pane.PopupDisplay(), 0);
    EXPECT_EQ(States()->WorkbenchPopup(), nullptr);
    EXPECT_EQ(Corners(pane), kRoundAll);
    EXPECT_TRUE(Shows(pane, CPV5Pane::kCloseButtonID));
    EXPECT_FALSE(Shows(pane, CPV5Pane::kUndockButtonID));
}
