// The pane base: its frame, the result codes of its keys and buttons, the
// hooks' vetoes, modality and the end of a pane.
#include "UITestKit.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5Pane.h"
#include "widgets/CPaletteWindow.h"

namespace {

// A pane that logs its hooks; its answers are set by the test.
class LogPane : public CPV5Pane {
public:
    LogPane(int32_t id, int modal, int okCancel)
    {
        m_nPanelID = id;
        m_fModal = modal;
        m_fOKCancel = okCancel;
    }
    // Logs the value given to Show and answers with m_nShowAnswer: 0 lets the pane appear, 2 stops
    // it quietly, and another code such as 17 comes back from Show.
    int PrepareForShow(int, int, int64_t value) override
    {
        m_aLog.push_back("show " + std::to_string(value));
        return m_nShowAnswer;
    }
    int PrepareForHide(int, int, int64_t value) override
    {
        m_aLog.push_back("hide " + std::to_string(value));
        return 0;
    }
    // Stores the end value instead of logging it, so m_nResult tells with which code the pane
    // went, and the log holds only the other hooks.
    int DoPostHideOperations(int64_t value) override
    {
        m_nResult = value;
        return 0;
    }
    int HideAnimationComplete() override
    {
        m_aLog.push_back("complete");
        return 0;
    }
    // Logs the code before answering, so a refused close leaves its entry too. With m_nCloseAnswer
    // 0 the close goes on; with 2 the pane stays up.
    int LocalCloseModalPane(int result) override
    {
        m_aLog.push_back("close " + std::to_string(result));
        return m_nCloseAnswer;
    }
    int LocalButtonClicked(CPV3Control* control, gCPoint*) override
    {
        m_aLog.push_back("click " + std::to_string(control->ControlID()));
        return 0;
    }
    int LocalRootKey(void*, CWidget*, CWidget*&, uint32_t key) override
    {
        m_aLog.push_back("key " + std::to_string(key));
        return 0;
    }

    std::vector<std::string> m_aLog;
    int m_nShowAnswer = 0;
    int m_nCloseAnswer = 0;
    // -1 is none of the codes the tests expect from a close (1000, 1001 and 0), so it shows that
    // DoPostHideOperations has not run.
    int64_t m_nResult = -1;
};

// Hears the pane's end.
class Owner : public gCCmdTarget {
public:
    // Keeps the address and the number of each end notice. The address is only compared later, not
    // followed, so it may belong to a pane that is gone.
    int ProcessData(int id, const void* data, int64_t size, int) override
    {
        if (id == CPV5Pane::kDataTargetDestroyed)
            m_aDestroyed.push_back({data, size});
        return 0;
    }
    std::vector<std::pair<const void*, int64_t>> m_aDestroyed;
};

class PaneTest : public UIFixture {
protected:
    // A floating pane, set up and shown; the manager does not keep it.
    std::unique_ptr<LogPane> Shown(int modal, int okCancel = 1)
    {
        auto pane = std::make_unique<LogPane>(4242, modal, okCancel);
        // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void
        // and this one returns the pane.
        EXPECT_EQ(pane->SetupRoot(&m_Owner, nullptr, 0), kErrNone);
        EXPECT_EQ(pane->Show(1, 1, 7, nullptr), kErrNone);
        EXPECT_EQ(pane->Visible(), 1);
        return pane;
    }
    static void Click(CPV5Pane& pane, int32_t id)
    {
        CPV3Control* control = pane.GetControl(id);
        ASSERT_NE(control, nullptr) << id;
        control->NotifyPoint(CPV2Control::kDataClick, gCPoint{2, 2});
    }
    // Lives in the fixture, so it outlasts the panes, which are locals of the test bodies and keep
    // a pointer to it.
    Owner m_Owner;
};

TEST_F(PaneTest, SetupBuildsTheFrameAroundTheContentInAPaletteWindow)
{
    LogPane pane(4242, 1, 1);
    ASSERT_EQ(pane.SetupRoot(&m_Owner, nullptr, 0), kErrNone);
    ASSERT_NE(pane.Root(), nullptr);
    ASSERT_NE(pane.PaletteWindow(), nullptr);
    EXPECT_EQ(pane.IsDocked(), 0);
    EXPECT_EQ(pane.Visible(), 0);
    for (int32_t id : {CPV5Pane::kCloseButtonID, CPV5Pane::kOKButtonID, CPV5Pane::kCancelButtonID})
        EXPECT_NE(pane.GetControl(id), nullptr) << id;
    EXPECT_EQ(pane.GetControl(CPV5Pane::kAltOKButtonID), nullptr);
    EXPECT_EQ(pane.Content()->Parent(), pane.Root());
    // Title bar, content and OK/Cancel area, top to bottom.
    EXPECT_EQ(pane.Content()->Rect().top, CPV5Pane::kTitlebarHeight);
    // The button area starts where the content ends, and the root ends with the button area, so a
    // gap or an overlap in the frame fails here.
    EXPECT_EQ(pane.OKCancelArea()->Rect().top, pane.Content()->Rect().bottom);
    EXPECT_EQ(pane.Root()->Height(), pane.OKCancelArea()->Rect().bottom);
    EXPECT_EQ(pane.Target(), &m_Owner);
}

TEST_F(PaneTest, ContentSizeSetsTheFrameAndTheWindow)
{
    auto pane = Shown(0, 0);
    // A width of -1 leaves the default width in place while the height becomes 250. With no
    // OK/Cancel area the root is then just the title bar and 250.
    ASSERT_EQ(pane->SetContentSize(-1, 250, 0, 0), kErrNone);
    EXPECT_EQ(pane->Content()->Width(), CPV5Pane::kDefaultContentWidth);
    EXPECT_EQ(pane->Content()->Height(), 250);
    EXPECT_EQ(pane->Root()->Height(), CPV5Pane::kTitlebarHeight + 250);
    const gCRect area = pane->PaletteWindow()->ClientArea();
    EXPECT_EQ(area.bottom - area.top, CPV5Pane::kTitlebarHeight + 250);
}

TEST_F(PaneTest, ShowHandsTheValueOnAndAModalPaneTakesTheProgramsKeys)
{
    auto pane = Shown(1);
    EXPECT_EQ(pane->m_aLog.front(), "show 7");
    EXPECT_EQ(CBackdrop::TopModal(), pane->Root());
    Type('x');
    EXPECT_EQ(pane->m_aLog.back(), "key 120");
    EXPECT_EQ(pane->Visible(), 1);
}

// The save prompt's tests have a struct of the same name with other fields; the unnamed namespaces
// keep the two apart.
struct SKeyCase {
    uint32_t nKey;
    int64_t nResult;
};

TEST_F(PaneTest, ReturnAndEscapeCloseAModalPaneWithOKAndCancel)
{
    for (const SKeyCase& c : {SKeyCase{13, 1000}, SKeyCase{27, 1001}}) {
        // A fresh pane for each key, as the one before has been closed. Return (13) ends with 1000
        // and Escape (27) with 1001.
        auto pane = Shown(1);
        Type(c.nKey);
        EXPECT_EQ(pane->m_nResult, c.nResult) << c.nKey;
        EXPECT_EQ(pane->Visible(), 0);
        EXPECT_EQ(CBackdrop::TopModal(), nullptr);
        EXPECT_EQ(pane->m_aLog.back(), "complete");
    }
}

TEST_F(PaneTest, AModelessPaneLeavesReturnAndEscapeAlone)
{
    auto pane = Shown(0);
    pane->Root()->SetFocus(0);
    CWidget* taker = nullptr;
    for (uint32_t key : {13u, 27u})
        EXPECT_EQ(CPV5Pane::RootKey(pane.get(), pane->Root(), taker, key), kErrNone);
    EXPECT_EQ(taker, nullptr);
    EXPECT_EQ(pane->Visible(), 1);
}

struct SButtonCase {
    int modal;
    int32_t nControl;
    int64_t nResult;
};

TEST_F(PaneTest, FrameButtonsCloseWithTheirResultCodes)
{
    // The close box cancels a modal pane and only hides (value 0) any other.
    const SButtonCase cases[] = {{1, CPV5Pane::kOKButtonID, 1000},
                                 {1, CPV5Pane::kCancelButtonID, 1001},
                                 {1, CPV5Pane::kCloseButtonID, 1001},
                                 {0, CPV5Pane::kCloseButtonID, 0}};
    for (const SButtonCase& c : cases) {
        auto pane = Shown(c.modal);
        Click(*pane, c.nControl);
        EXPECT_EQ(pane->m_nResult, c.nResult) << c.nControl;
        EXPECT_EQ(pane->Visible(), 0);
        // Entry 0 is "show 7", so entry 1 being the click shows that the pane hears the button
        // before the closing hooks.
        EXPECT_EQ(pane->m_aLog[1], "click " + std::to_string(c.nControl));
    }
}

TEST_F(PaneTest, AClickOfTheMouseOnTheOKButtonReachesThePane)
{
    auto pane = Shown(1);
    CWidget* ok = pane->GetControl(CPV5Pane::kOKButtonID)->Widget();
    ClickIn(pane->PaletteWindow(), MiddleOfWidget(ok, pane->PaletteWindow()));
    EXPECT_EQ(pane->m_nResult, 1000);
    // The window shows a widget's non-zero answer as an error.
    EXPECT_TRUE(m_pDesktop->Alerts().empty());
}

TEST_F(PaneTest, LocalCloseModalPaneCanKeepThePaneUp)
{
    auto pane = Shown(1);
    pane->m_nCloseAnswer = 2;
    Type(27);
    // No "hide" or "complete" follows, so the close stopped before the hiding began.
    EXPECT_EQ(pane->m_aLog.back(), "close 1001");
    EXPECT_EQ(pane->Visible(), 1);
    EXPECT_EQ(pane->m_nResult, -1);
}

TEST_F(PaneTest, PrepareForShowVetoesQuietlyWithTwoAndLoudlyWithACode)
{
    // The answer 2 is turned into 0, so the caller of Show sees no error although the pane stays
    // hidden; 17 comes back unchanged.
    for (const auto& [answer, result] : {std::pair{2, 0}, std::pair{17, 17}}) {
        LogPane pane(4242, 1, 0);
        ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        pane.m_nShowAnswer = answer;
        EXPECT_EQ(pane.Show(1, 1, 0, nullptr), result);
        EXPECT_EQ(pane.Visible(), 0);
        EXPECT_EQ(CBackdrop::TopModal(), nullptr);
    }
}

TEST_F(PaneTest, AModalPaneKeepsClicksFromTheMainWindow)
{
    struct ClickCounter : public CWidget {
        int ButtonDownL(CWidget*&, gCPoint&) override { return ++m_nClicks, 0; }
        int OpaquePixel(gCPoint&) override { return 1; }
        int m_nClicks = 0;
    };
    auto* target = new ClickCounter;
    target->Positioner().m_rWidth = 640;
    target->Positioner().m_rHeight = 480;
    target->SetVisibility(1, 0);
    target->EnableEvent(CWidget::kEventLeftButton, 0);
    m_pMainBackdrop->AddChild(target, 0);
    MainWindow()->OnLButtonDown(gCPoint{5, 5});
    MainWindow()->OnLButtonUp(gCPoint{5, 5});
    // This first click proves that the target can be reached; without it the unchanged count under
    // the modal pane would prove nothing.
    ASSERT_EQ(target->m_nClicks, 1);
    auto pane = Shown(1);
    MainWindow()->OnLButtonDown(gCPoint{5, 5});
    MainWindow()->OnLButtonUp(gCPoint{5, 5});
    EXPECT_EQ(target->m_nClicks, 1);
    Type(27);
    MainWindow()->OnLButtonDown(gCPoint{5, 5});
    EXPECT_EQ(target->m_nClicks, 2);
}

TEST_F(PaneTest, APaneInsideAWidgetIsDestroyedWhenHiddenAndTellsItsOwner)
{
    LogPane pane(4242, 0, 0);
    ASSERT_EQ(pane.SetupRoot(&m_Owner, m_pMainBackdrop, 0), kErrNone);
    EXPECT_EQ(pane.IsDocked(), 1);
    EXPECT_EQ(pane.Root()->Parent(), m_pMainBackdrop);
    EXPECT_EQ(pane.Visible(), 0);
    ASSERT_EQ(pane.Show(1, 1, 0, nullptr), kErrNone);
    EXPECT_EQ(pane.Visible(), 1);
    ASSERT_EQ(pane.Hide(1, 1, 5), kErrNone);
    // The LogPane itself is a local and lives on, so it can still be asked after the pane's end.
    EXPECT_EQ(pane.Visible(), 0);
    ASSERT_EQ(m_Owner.m_aDestroyed.size(), 1u);
    EXPECT_EQ(m_Owner.m_aDestroyed[0].first, &pane);
    // The notice carries the panel id as its number, not the 5 given to Hide.
    EXPECT_EQ(m_Owner.m_aDestroyed[0].second, 4242);
    // A destroyed pane does not come back.
    EXPECT_EQ(pane.Show(1, 1, 0, nullptr), kErrHandled);
}

TEST_F(PaneTest, AnOwnerDestroyedFirstIsForgotten)
{
    auto pane = Shown(0);
    // Plays the owner's end: the id is the one a pane uses for its own end, with the owner's
    // address as the data.
    pane->ProcessData(CPV5Pane::kDataTargetDestroyed, &m_Owner, 0, 1);
    EXPECT_EQ(pane->Target(), nullptr);
    Click(*pane, CPV5Pane::kCloseButtonID);
    EXPECT_TRUE(m_Owner.m_aDestroyed.empty());
}

TEST_F(PaneTest, APaneWhoseWindowWasDestroyedFirstForgetsIt)
{
    // As the program's quit destroys every window before the panes go.
    auto pane = Shown(1);
    pane->PaletteWindow()->DestroyWindow();
    EXPECT_EQ(pane->Visible(), 0);
    EXPECT_EQ(pane->Show(1, 1, 0, nullptr), kErrHandled);
    EXPECT_EQ(pane->Hide(1, 1, 0), kErrHandled);
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);
    // Destroyed by hand so that the destructor too runs inside the test, with the window already
    // gone.
    pane.reset();
}

TEST_F(PaneTest, ThePaneHearsTheManagersDataWhileItLives)
{
    auto pane = std::make_unique<LogPane>(4242, 0, 0);
    ASSERT_EQ(pane->SetupRoot(nullptr, nullptr, 0), kErrNone);
    EXPECT_EQ(pane->UIManager(), m_pUI.get());
    gCCmdTarget::SetUIData(CPV5Pane::kDataTargetDestroyed, &m_Owner, 0);
    pane.reset();
    // Gone from the manager's targets: a later broadcast reaches nobody.
    EXPECT_EQ(gCCmdTarget::SetUIData(CPV5Pane::kDataTargetDestroyed, &m_Owner, 0), kErrNone);
}

} // namespace
