// The sliding pane: a click on its grip slides it to the other position, a
// release away from the grip puts it back, and its show and hide.
#include "ControlTestKit.h"
#include "ui/CPV2Pane.h"

namespace {

constexpr const char* kSlidingRecords = R"(
record wdgt 4250 "Sliding root"
  xsiz real 100
  ysiz real 40
  child "Sliding grip" wdgt
end
record wdgt 4251 "Sliding grip"
  vsbl int 1
  opct int 1
  lbdn int 1
  xsiz real 20
  ysiz real 20
end
)";

class SlidingPane : public CPV2Pane {
public:
    SlidingPane(gCRPoint in, gCRPoint out)
    {
        m_nRootID = 4250;
        m_nGripID = 4251;
        m_ptSlideIn = in;
        m_ptSlideOut = out;
    }
    int PrepareForShow(int, int, int64_t) override { return m_aLog.push_back("show"), 0; }
    int HideAnimationComplete() override { return m_aLog.push_back("complete"), 0; }
    int PaneFinishedSlide() override { return m_aLog.push_back("slid"), 0; }
    std::vector<std::string> m_aLog;
};

class SlidingPaneTest : public ControlFixture {
protected:
    std::string ExtraRecords() const override { return kSlidingRecords; }
    float X(SlidingPane& pane) { return pane.Root()->Positioner().m_rX; }
};

} // namespace

TEST_F(SlidingPaneTest, AClickOnTheGripSlidesThePaneAndAReleaseAwayPutsItBack)
{
    SlidingPane pane(gCRPoint{10, 10}, gCRPoint{200, 10});
    ASSERT_EQ(pane.SetupRoot(nullptr, m_pMainBackdrop), kErrNone);
    ASSERT_NE(pane.StepX(), nullptr);
    EXPECT_EQ(pane.StepY(), nullptr);
    pane.SlidePane(0, 0);
    ASSERT_EQ(pane.Show(0, 1, 0, nullptr), kErrNone);
    // The press nudges the pane 3 units out; released 7 units beyond the
    // nudged grip, it goes back where it was.
    PressAndRelease(pane.Grip(), gCPoint{5, 5}, InWindow(pane.Grip(), gCPoint{30, 5}));
    EXPECT_EQ(X(pane), 10.0f);
    EXPECT_EQ(pane.SlideState(), 0);
    // Released within 4 units of it: the pane slides out, a unit every 1.5 ms.
    PressAndRelease(pane.Grip(), gCPoint{5, 5}, InWindow(pane.Grip(), gCPoint{23, 5}));
    EXPECT_EQ(pane.SlideState(), 1);
    Beat();
    Advance(150);
    Beat();
    EXPECT_EQ(X(pane), 13.0f + 100.0f);
    Advance(300);
    Beat();
    EXPECT_EQ(X(pane), 200.0f);
    EXPECT_EQ(pane.m_aLog.back(), "slid");
}

TEST_F(SlidingPaneTest, APaneWhoseTwoPositionsAreOneNeverSlides)
{
    SlidingPane pane(gCRPoint{10, 10}, gCRPoint{10, 10});
    ASSERT_EQ(pane.SetupRoot(nullptr, m_pMainBackdrop), kErrNone);
    EXPECT_EQ(pane.StepX(), nullptr);
    EXPECT_EQ(pane.StepY(), nullptr);
    EXPECT_EQ(pane.Root()->EventProc(CWidget::kSlotHeartbeat), CWidget::EventProcPtr(&CPV2Pane::RootHeart));
    ASSERT_EQ(pane.SlidePane(1, 1), kErrNone);
    EXPECT_EQ(X(pane), 0.0f);
}

TEST_F(SlidingPaneTest, ShowingAVisiblePaneAndHidingAHiddenOneChangeNothing)
{
    SlidingPane pane(gCRPoint{10, 10}, gCRPoint{200, 10});
    ASSERT_EQ(pane.SetupRoot(nullptr, m_pMainBackdrop), kErrNone);
    EXPECT_EQ(pane.Hide(0, 1, 0), kErrNone);
    EXPECT_EQ(pane.m_aLog, std::vector<std::string>{"complete"});
    ASSERT_EQ(pane.Show(0, 1, 0, nullptr), kErrNone);
    ASSERT_EQ(pane.Show(0, 1, 0, nullptr), kErrNone);
    EXPECT_EQ(pane.m_aLog, (std::vector<std::string>{"complete", "show"}));
    EXPECT_EQ(pane.Visible(), 1);
    // Animated, the pane comes through a transition.
    ASSERT_EQ(pane.Hide(0, 1, 0), kErrNone);
    m_pUI->SetAnimatePanes(1);
    ASSERT_EQ(pane.Show(1, 1, 0, nullptr), kErrNone);
    EXPECT_NE(pane.Transition(), nullptr);
    Advance(260);
    Beat();
    EXPECT_EQ(pane.Transition(), nullptr);
    EXPECT_EQ(pane.Visible(), 1);
}
