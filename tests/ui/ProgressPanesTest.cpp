// The busy and progress panes, driven by the reporter of long work on the
// test's clock: the running dot, the percentage and the bar, the keys.
#include "DialogTestKit.h"
#include "base/gCProgress.h"
#include "ui/CPV2Busy.h"
#include "ui/CPV2Progress.h"
#include "widgets/CWidgetEffectFill.h"
#include "raster/CLayerMix.h"
#include "widgets/CRoRectWidget.h"

namespace {

// Both panes exist before each test, so a test only has to construct a gCProgress of some kind and
// look at which pane reacts. The reporter's lifetime is the length of the work: its destructor
// ends it, which is why several tests put it in an inner scope.
class ProgressPanesTest : public DialogFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the loop needs its m_pUI.
        DialogFixture::SetUp();
        for (int32_t id : {CPV2Busy::kPanelID, CPV2Progress::kPanelID})
            ASSERT_NE(m_pUI->CreatePanel(id, nullptr, nullptr), nullptr);
    }
    CPV2Busy* Busy() { return Pane<CPV2Busy>(CPV2Busy::kPanelID); }
    CPV2Progress* Progress() { return Pane<CPV2Progress>(CPV2Progress::kPanelID); }
    // The dot that is lit now, -1 for none or more than one.
    int LitDot()
    {
        CWidget* dots = Busy()->Dots();
        // A second lit dot turns the index into -2, which no later dot can undo, so two or more
        // lit dots end up as -1 just as none does.
        int lit = -1;
        for (int i = 0; i < dots->ChildCount(); ++i)
            if (static_cast<CRoRectWidget*>(dots->Child(i))->GetClientColour().Alpha() != 0)
                lit = lit == -1 ? i : -2;
        return lit < 0 ? -1 : lit;
    }
    // An update of the reporter once its interval has passed.
    void Update(gCProgress& progress, float position, int milliseconds = 60)
    {
        // The clock counts microseconds. It moves before SetPos so that the reporter finds its
        // interval already over.
        m_Clock.Advance(int64_t(milliseconds) * 1000);
        progress.SetPos(position);
    }
};

TEST_F(ProgressPanesTest, TheBusyPaneRunsItsLitDotBackAndForth)
{
    std::vector<int> lit;
    {
        gCProgress work(100, S(u"Thinking"), gCProgress::kBusy);
        ASSERT_TRUE(Busy()->Visible());
        EXPECT_FALSE(Progress()->Visible()) << "the bar answers the bar kind only";
        EXPECT_EQ(TitleOf(Busy()), "Thinking");
        for (int i = 0; i < 14; ++i) {
            // The sample is taken before the update, so entry i shows the dot after i updates. At
            // 60 ms each, the fourth update (240 ms) is the first past the 200 ms delay, and entry
            // 5 is the first to show dot 1.
            lit.push_back(LitDot());
            Update(work, float(i) / 14.0f);
        }
        Type(27);
        EXPECT_TRUE(Busy()->Visible()) << "keys are swallowed while it is up";
    }
    EXPECT_FALSE(Busy()->Visible()) << "the end of the work hides it";
    // Dot 0 stays lit until the reporter is shown (after 200 ms) and updates.
    EXPECT_EQ(lit, (std::vector<int>{0, 0, 0, 0, 0, 1, 2, 3, 4, 3, 2, 1, 0, 1}));
}

TEST_F(ProgressPanesTest, ThePercentageFollowsTheReportedFraction)
{
    struct SCase {
        float rFraction;
        const char* pShown;
        int nFilled; // of the bar's width in percent
    } cases[] = {{0.375f, "38%", 38}, {1.7f, "100%", 100}, {-0.2f, "0%", 0}, {0.5f, "50%", 50}};
    gCProgress work(100, gCString(), gCProgress::kBar);
    CPV2Progress* pane = Progress();
    ASSERT_TRUE(pane->Visible());
    EXPECT_FALSE(Busy()->Visible());
    EXPECT_EQ(pane->PercentLabel()->String().Utf8(), "0%");
    // The reporter was given no title, so the pane shows its own.
    EXPECT_EQ(static_cast<CTxWidget*>(pane->Content()->FindByID(CPV2Progress::kTitle))->String().Utf8(), "Working");
    const int width = pane->Bar()->Width();
    for (const SCase& c : cases) {
        // Called directly, the pane needs no clock. 0.375 is 37.5 percent and rounds up to 38;
        // fractions outside 0 to 1 are clamped.
        pane->AdvanceProgress(c.rFraction, 1);
        EXPECT_EQ(pane->PercentLabel()->String().Utf8(), c.pShown);
        const gCRect excluded = pane->Fill()->Exclusion().m_rcBounds;
        // The exclusion covers the unfilled part, so its left edge is where the fill ends.
        const int filled = c.nFilled == 100 ? width : excluded.left;
        EXPECT_NEAR(filled, width * c.nFilled / 100, 1) << c.rFraction;
    }
    // The reporter's update: its position times 0xFFFFFF.
    Update(work, 0.0f, 250);
    // The 250 ms step before this one outlasted the reporter's delay, so this position replaces
    // the 50% left by the last case.
    Update(work, 0.25f);
    EXPECT_EQ(pane->PercentLabel()->String().Utf8(), "25%");
}

TEST_F(ProgressPanesTest, TheProgressPaneGoesWhenTheWorkEnds)
{
    // The second run shows that a pane hidden once comes up again for new work.
    for (int run = 0; run < 2; ++run) {
        {
            gCProgress work(100, S(u"Opening"), gCProgress::kBar);
            Update(work, 0.5f, 250);
            ASSERT_TRUE(Progress()->Visible());
        }
        EXPECT_FALSE(Progress()->Visible()) << "run " << run;
    }
}

TEST_F(ProgressPanesTest, AGreyInterfaceColourGivesTheBarALightGreyMultiplyFill)
{
    struct SCase {
        uint32_t nColour;
        uint32_t nFill;
        // The channels 8A, 80, 80 lie close enough to count as grey, while D3, FF, 4C is used
        // unchanged.
        int nMode;
    } cases[] = {{0xFF8A8080u, 0xFFD0D0D0u, CLayerMix::eMultiply}, {0xFFD3FF4Cu, 0xFFD3FF4Cu, CLayerMix::eColour}};
    for (const SCase& c : cases) {
        uint32_t colour = c.nColour;
        m_pUI->ProcessData(ZER3AVAzoride::kDataStyleColour, &colour, sizeof colour, 1);
        gCProgress work(10, S(u"Saving"), gCProgress::kBar);
        CWidgetEffectGradient* fill = Progress()->Fill();
        EXPECT_EQ(fill->Gradient().GetColourAtPoint(0.0f).m_nValue, c.nFill);
        EXPECT_EQ(int(fill->BlendMode()), c.nMode);
    }
}

TEST_F(ProgressPanesTest, ASilentReporterReachesNeitherPane)
{
    // The other kinds show their pane on construction, so a hidden pane here is not merely a late
    // one.
    gCProgress work(10, S(u"Quiet"), gCProgress::kSilent);
    Update(work, 0.5f);
    EXPECT_FALSE(Busy()->Visible());
    EXPECT_FALSE(Progress()->Visible());
}

} // namespace
