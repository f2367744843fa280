// The documents panel in the main window: the command shows and hides it,
// it folds to its title bar, its rows scroll when they do not fit, and it
// fades in and out when panes are animated.
#include "UiAppTest.h"
#include "app/AppStrings.h"
#include "ui/ZER3AVAzoride.h"
#include "framework/CWindowBase.h"
#include "platform/PlatformClock.h"
#include "text/CTextList.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5DocumentsPane.h"
#include "ui/CPV5PanelFactory.h"
#include "widgets/CBackdrop.h"
#include <memory>
#include <string>

namespace {

// Counts the end-of-hide hooks.
class CountingPane : public CPV5DocumentsPane {
public:
    int DoPostHideOperations(int64_t) override
    {
        ++m_nPostHide;
        return 0;
    }
    int HideAnimationComplete() override
    {
        ++m_nComplete;
        return 0;
    }
    int m_nPostHide = 0;
    int m_nComplete = 0;
};

class DockedDocumentsTest : public UiAppTest {
protected:
    void SetUp() override
    {
        UiAppTest::SetUp();
        m_pBackdrop = dynamic_cast<CBackdrop*>(CWindowBase::AppWindow()->Backdrop());
        ASSERT_NE(m_pBackdrop, nullptr);
        platform::PlatformBackend::Get().UseClock(&m_Clock);
        // Panes come and go at once unless a test animates them.
        ZER3AVAzoride::Current()->SetAnimatePanes(0);
    }
    void TearDown() override
    {
        m_pPane.reset();
        ZER3AVAzoride::SetPanelFactory(nullptr);
        platform::PlatformBackend::Get().UseClock(nullptr);
        UiAppTest::TearDown();
    }
    // A pane docked in the main window, shown at once.
    CountingPane& Docked()
    {
        m_pPane = std::make_unique<CountingPane>();
        EXPECT_EQ(m_pPane->SetupRoot(nullptr, m_pBackdrop, 0), kErrNone);
        EXPECT_EQ(m_pPane->Show(0, 0, 0, nullptr), kErrNone);
        return *m_pPane;
    }
    CWidget* Row(const std::string& name) const
    {
        for (CWidget* row : m_pPane->Rows())
            if (row->ResourceName().Utf8() == name)
                return row;
        return nullptr;
    }
    // A press and release at the widget's point, through the main window.
    static void ClickAt(CWidget* widget, gCPoint point)
    {
        widget->LocalToBackdrop(point);
        CWindowBase::AppWindow()->OnLButtonDown(point);
        CWindowBase::AppWindow()->OnLButtonUp(point);
    }
    void Beat(int milliseconds)
    {
        m_Clock.Advance(int64_t(milliseconds) * 1000);
        m_pBackdrop->PassHeartbeat();
    }

    platform::ManualClock m_Clock;
    CBackdrop* m_pBackdrop = nullptr;
    std::unique_ptr<CountingPane> m_pPane;
};

} // namespace

TEST_F(DockedDocumentsTest, TheCommandShowsThePanelAtTheWindowsRightEdgeAndHidesItAgain)
{
    CPV5PanelFactory factory;
    ZER3AVAzoride::SetPanelFactory(&factory);
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->ExecuteCommand(cidPV3Commands::kCmdDocumentsPanel, 0), kErrNone);
    auto* pane = dynamic_cast<CPV5DocumentsPane*>(ui->GetPanel(CPV5DocumentsPane::kPanelID, nullptr, 0, nullptr));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->Visible(), 1);
    EXPECT_EQ(pane->Root()->Parent(), m_pBackdrop);
    EXPECT_EQ(pane->Root()->Rect().right, m_pBackdrop->Width() - 8);
    EXPECT_EQ(pane->Rows().size(), 1u);

    ASSERT_EQ(ui->ExecuteCommand(cidPV3Commands::kCmdDocumentsPanel, 0), kErrNone);
    EXPECT_EQ(ui->GetPanel(CPV5DocumentsPane::kPanelID, nullptr, 0, nullptr), nullptr);
    // The manager deletes the pane at its next turn; until then it is hidden.
    EXPECT_EQ(pane->Visible(), 0);
}

TEST_F(DockedDocumentsTest, TheExpanderFoldsThePanelToItsTitleBarAndBack)
{
    OpenDocuments({"Sea", "Moon"});
    CountingPane& pane = Docked();
    const int height = pane.Root()->Height();
    CPV3Control* expander = pane.GetControl(CPV5Pane::kTrayExpanderID);
    ASSERT_NE(expander, nullptr);

    expander->NotifyPoint(CPV2Control::kDataClick, gCPoint{2, 2});
    EXPECT_EQ(pane.TrayCollapsed(), 1);
    EXPECT_EQ(pane.Root()->Height(), CPV5Pane::kTitlebarHeight);
    EXPECT_EQ(pane.Content()->Visible(), 0);
    EXPECT_EQ(pane.Root()->FindByID(CPV5Pane::kTitlebarID)->Visible(), 1);
    // Folded, the title-bar menu lists the paintings.
    CTextList list;
    CPV3MenuInfo info;
    gCArray<gCString> names;
    names.Add(TextOf(u"Sea"));
    names.Add(TextOf(u"Moon"));
    ASSERT_EQ(pane.FillTitlebarMenu(list, info, names), kErrNone);
    EXPECT_EQ(list.GetTextByIndex(0).Utf8(), "Sea");

    expander->NotifyPoint(CPV2Control::kDataClick, gCPoint{2, 2});
    EXPECT_EQ(pane.TrayCollapsed(), 0);
    EXPECT_EQ(pane.Root()->Height(), height);
    EXPECT_EQ(pane.Content()->Visible(), 1);
}

TEST_F(DockedDocumentsTest, TheMenuOfAFloatingPanelOpensUnderItsButtonOnTheMainWindow)
{
    CPV5DocumentsPane floating;
    ASSERT_EQ(floating.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(floating.Show(0, 0, 0, nullptr), kErrNone);
    CPV3Control* button = floating.GetControl(CPV5DocumentsPane::kMenuButton);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->Widget(), nullptr);
    const size_t before = Desktop().PopupMenus().size();

    button->NotifyPoint(CPV2Control::kDataClick, gCPoint{2, 2});
    ASSERT_EQ(Desktop().PopupMenus().size(), before + 1);
    const platform::PopupMenuRequest& menu = Desktop().PopupMenus().back();
    EXPECT_EQ(menu.menuID, CPV5DocumentsPane::kMenuID);
    const gCPoint below = CPV5Pane::MenuPointBelow(button->Widget());
    EXPECT_EQ(menu.x, below.x);
    EXPECT_EQ(menu.y, below.y);
    // The palette window is centred on the main window, not at its corner.
    gCPoint own{0, button->Widget()->Height()};
    button->Widget()->LocalToBackdrop(own);
    EXPECT_NE(menu.x, own.x);
}

TEST_F(DockedDocumentsTest, AFloatingPanelDoesNotFold)
{
    CPV5DocumentsPane floating;
    ASSERT_EQ(floating.SetupRoot(nullptr, nullptr, 0), kErrNone);
    EXPECT_EQ(floating.GetControl(CPV5Pane::kTrayExpanderID), nullptr);
    EXPECT_EQ(floating.ToggleDockTrayExpandedState(nullptr), kErrHandled);
    EXPECT_EQ(floating.TrayCollapsed(), 0);
}

TEST_F(DockedDocumentsTest, TwelvePaintingsInAShortPanelScrollAndAClickFindsTheScrolledRow)
{
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i)
        names.push_back((i < 10 ? "Doc0" : "Doc") + std::to_string(i));
    OpenDocuments(names);
    CountingPane& pane = Docked();
    ASSERT_EQ(pane.SetContentSize(-1, 120, 0, 0), kErrNone);
    CPV3ScrollBar* bar = pane.ScrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(pane.Rows().size(), 12u);
    const int rowStep = pane.Rows()[0]->Height() + 1;
    const int content = 12 * rowStep, clip = pane.ClipWidget()->Height();
    ASSERT_EQ(clip, 120);
    ASSERT_EQ(pane.ListWidget()->Height(), content);
    const int track = bar->Track()->Height();
    ASSERT_EQ(track, 120);
    // The grip is as much of the track as the clip is of the list.
    const int grip = std::max(20, track * clip / content);
    EXPECT_EQ(bar->Grip()->Height(), grip);
    EXPECT_EQ(bar->Grip()->Visible(), 1);
    EXPECT_EQ(bar->Grip()->Rect().top, 0);
    const int travel = track - grip, range = content - clip;

    // Three notches of the wheel down; less than a notch does nothing.
    bar->ScrollForWheel(4);
    EXPECT_EQ(bar->ContentTop(), 0);
    bar->ScrollForWheel(15);
    EXPECT_EQ(bar->ContentTop(), -3 * CPV3ScrollBar::kWheelLine);
    EXPECT_EQ(bar->Grip()->Rect().top, 3 * CPV3ScrollBar::kWheelLine * travel / range);

    // The grip dragged past the track's end stops there: the list's end shows.
    bar->DragGrip(CWidget::kGestureBegan, 5);
    bar->DragGrip(CWidget::kGestureChanged, 5 + track);
    bar->DragGrip(CWidget::kGestureEnded, 5 + track);
    EXPECT_EQ(bar->Grip()->Rect().top, travel);
    EXPECT_EQ(bar->ContentTop(), clip - content);
    EXPECT_FLOAT_EQ(bar->GripPosition(), 1.0f);

    // The row of Doc10 shows near the clip's top; a click on its name makes it active.
    CWidget* row = Row("Doc10");
    ASSERT_NE(row, nullptr);
    ClickAt(row->FindByID(CPV5DocumentsPane::kRowName), gCPoint{4, 4});
    EXPECT_EQ(m_pManager->ActiveDocument()->Info().m_sName.Utf8(), "Doc10");

    // A click on the track above the grip turns a page up.
    ClickAt(bar->Track(), gCPoint{2, 2});
    EXPECT_EQ(bar->ContentTop(), clip - content + clip);
    // A list that fits has no grip and sits at the top.
    OpenDocuments({"Sea"});
    ASSERT_EQ(pane.UpdateDocumentList(0), kErrNone);
    EXPECT_EQ(bar->ContentTop(), 0);
    EXPECT_EQ(bar->Grip()->Visible(), 0);
}

TEST_F(DockedDocumentsTest, AnimatedPanelsFadeInAndOutAndEndTheirHideOnce)
{
    ZER3AVAzoride::Current()->SetAnimatePanes(1);
    m_pPane = std::make_unique<CountingPane>();
    ASSERT_EQ(m_pPane->SetupRoot(nullptr, m_pBackdrop, 0), kErrNone);
    CountingPane& pane = *m_pPane;
    // A transition stands in for the root, 30 units beyond it on every side.
    ASSERT_EQ(pane.Show(1, 1, 0, nullptr), kErrNone);
    EXPECT_EQ(pane.Showing(), 1);
    EXPECT_EQ(pane.Root()->Visible(), 0);
    ASSERT_NE(pane.Transition(), nullptr);
    EXPECT_EQ(pane.Transition()->Rect().left, pane.Root()->Rect().left - 30);
    EXPECT_EQ(pane.Transition()->Rect().bottom, pane.Root()->Rect().bottom + 30);
    Beat(CPV5Pane::kShowMs / 2);
    EXPECT_NE(pane.Transition(), nullptr);
    EXPECT_EQ(pane.Root()->Visible(), 0);
    Beat(CPV5Pane::kShowMs);
    EXPECT_EQ(pane.Transition(), nullptr);
    EXPECT_EQ(pane.Root()->Visible(), 1);
    EXPECT_EQ(pane.Showing(), 0);

    // Hiding, the root goes at once behind the transition.
    ASSERT_EQ(pane.Hide(1, 1, 0), kErrNone);
    EXPECT_EQ(pane.m_nPostHide, 1);
    EXPECT_EQ(pane.Root()->Visible(), 0);
    ASSERT_NE(pane.Transition(), nullptr);
    Beat(CPV5Pane::kHideMs / 2);
    // A second hide while the first is under way changes nothing.
    ASSERT_EQ(pane.Hide(1, 1, 0), kErrNone);
    EXPECT_NE(pane.Transition(), nullptr);
    EXPECT_EQ(pane.m_nComplete, 0);
    Beat(CPV5Pane::kHideMs);
    EXPECT_EQ(pane.Transition(), nullptr);
    EXPECT_EQ(pane.m_nPostHide, 1);
    EXPECT_EQ(pane.m_nComplete, 1);
    Beat(CPV5Pane::kHideMs);
    EXPECT_EQ(pane.m_nComplete, 1);
    // The pane without a window of its own is gone for good.
    EXPECT_EQ(pane.Show(1, 1, 0, nullptr), kErrHandled);
}
