// The about box: its credits text, labels that fit, the web page it opens,
// the credits' scroll on the test clock, and the feet.
#include "app/CHFMBackdrop.h"
#include "framework/gCStringTable.h"
#include "panels/CPV3About.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformFileOps.h"
#include "support/TestStrings.h"
#include "text/CTxWidget.h"
#include "ui/UiAppTest.h"
#include <string>
#include <vector>

namespace {

// The hook is a plain function without state of its own, so what it records has to live outside
// any test.
std::vector<std::vector<std::string>> g_aSpawned;

int RecordSpawn(const std::vector<std::string>& argv)
{
    g_aSpawned.push_back(argv);
    // Zero reports success, though no program is started.
    return 0;
}

// A string table of the credits: id and text.
void Fill(gCStringTable& table, const std::vector<std::pair<uint32_t, const char*>>& entries)
{
    for (const auto& [id, text] : entries)
        (void)table.AddEntry(id, Text(text), Text("Credit"));
}

class AboutTest : public UiAppTest {
protected:
    void SetUp() override
    {
        UiAppTest::SetUp();
        // The base sets up first. The desktop then holds a pointer to this fixture's clock, so
        // TearDown must take it away before the clock is destroyed with the fixture.
        Desktop().UseClock(&m_Clock);
    }
    void TearDown() override
    {
        Desktop().UseClock(nullptr);
        UiAppTest::TearDown();
    }
    // The clock moved on by the milliseconds, then one heartbeat of the credits.
    void Beat(CPV3About& about, int milliseconds)
    {
        // The clock counts in microseconds, hence the factor of 1000.
        m_Clock.Advance(int64_t(milliseconds) * 1000);
        (void)about.AnimateCredits();
    }
    platform::ManualClock m_Clock;
};

} // namespace

TEST(AboutText, CreditsLeaveOutMarkedAndMissingLinesAndTakeTheProvidersCredit)
{
    gCStringTable strings;
    Fill(strings, {{3000000454u, "A_B"}, {3000000455u, "C__"}, {3000000456u, "##hidden"}, {3000000462u, "never"},
                   {3000000465u, "end"}});
    // An underscore becomes a line break and the entries are joined with nothing between them:
    // "A_B" and "C__" give "A\rB" and "C\r\r". The marked entry is left out, and so is 3000000462,
    // although it is in the table.
    EXPECT_EQ(CPV3About::CreditsText(strings, gCString()).Utf8(), "A\rBC\r\rend");
    // The provider's credit follows the second credit and ends in two breaks.
    EXPECT_EQ(CPV3About::CreditsText(strings, Text("Shop_X")).Utf8(), "A\rBC\r\rShop\rX\r\rend");
    // Two breaks already at the end are not doubled; "Shop_X" above had them added.
    EXPECT_EQ(CPV3About::CreditsText(strings, Text("Shop__")).Utf8(), "A\rBC\r\rShop\r\rend");
    EXPECT_EQ(CPV3About::CreditsText(strings, Text("%%String Table Error")).Utf8(), "A\rBC\r\rend");
}

TEST(AboutText, LongLabelsShrinkAtMostSixPointsAndMoveDown)
{
    // A label 10 units wide a point, in a room of 100.
    auto width = [](float points) { return points * 10.0f; };
    // In a room of 115, 12 points need 120 and 11 need 110, so 11 is taken and the label moves
    // down by 1. The move is not the number of points taken off: 16 to 13 moves nothing, while 14
    // to 9 moves 2.
    const struct {
        float points, room;
        float fitted;
        int32_t down;
    } cases[] = {
        {12, 130, 12, 0}, // fits from the start
        {12, 115, 11, 1}, {12, 105, 10, 2}, {12, 95, 9, 2},
        {12, 10, 9, 2},   // stops once below 10 points
        {14, 10, 9, 2},   {16, 130, 13, 0},
    };
    for (const auto& c : cases) {
        const CPV3About::SFit fit = CPV3About::FitLabel(c.points, c.room, width);
        EXPECT_EQ(fit.rPoints, c.fitted) << c.points << " in " << c.room;
        EXPECT_EQ(fit.nDown, c.down) << c.points << " in " << c.room;
    }
}

TEST(AboutText, FeetStartOneTimeInEight)
{
    // The loops try 256 times 32, or 8192, fixed pairs, so the count is the same on every run. An
    // eighth is 1024, and the tolerance lets through 861 to 1187.
    int chosen = 0;
    for (uint32_t w0 = 0; w0 < 256; ++w0)
        for (uint32_t w1 = 0; w1 < 32; ++w1)
            chosen += CPV3About::FeetChosen(w0 * 977u, w1 * 1531u) ? 1 : 0;
    EXPECT_NEAR(chosen / 8192.0, 1.0 / 8, 0.02);
}

TEST(AboutText, OnlyWebPagesAreOpenedWithAnArgumentVector)
{
    // The list outlives a single test, so it is emptied before counting.
    g_aSpawned.clear();
    const platform::SpawnHook previous = platform::SetSpawnHook(&RecordSpawn);
    // The space and the semicolon must not split the address: it has to arrive as one argument
    // after the program's name.
    EXPECT_EQ(CPV3About::OpenWebPage(Text("https://example.org/a b;rm -rf")), kErrNone);
    for (const char* refused : {"file:///etc/passwd", "mailto:x@example.org", "javascript:alert(1)", "/usr/bin/x"})
        EXPECT_EQ(CPV3About::OpenWebPage(Text(refused)), kErrFileNotFound) << refused;
    EXPECT_EQ(CPV3About::OpenWebPage(Text("%%String Table Error")), kErrNone) << "a missing address opens nothing";
    // Put back before the assertions below, since a failed one leaves the test at once and the
    // hook would stay in place.
    platform::SetSpawnHook(previous);
    // Six calls were made and only the first may have started anything.
    ASSERT_EQ(g_aSpawned.size(), 1u);
    ASSERT_EQ(g_aSpawned[0].size(), 2u);
    EXPECT_EQ(g_aSpawned[0][0], "xdg-open");
    // Only the beginning is compared, which leaves open how the space and what follows are
    // written.
    EXPECT_EQ(g_aSpawned[0][1].rfind("https://example.org/a", 0), 0u);
}

TEST_F(AboutTest, TheTitleHoldsTheVersionAndTheCreditsScrollOnTheClock)
{
    CPV3About about;
    ASSERT_EQ(about.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(about.Show(0, 0, 0, nullptr), kErrNone);
    const std::string title = about.TitleLabel()->String().Utf8();
    EXPECT_EQ(title.rfind("About Pictova - ", 0), 0u) << title;
    EXPECT_NE(title.find(CAppBase::m_pApp->AppVersionStringBuild().Utf8()), std::string::npos) << title;
    CTxWidget* credits = about.Credits();
    ASSERT_NE(credits, nullptr);
    ASSERT_GT(credits->UIHeight(), credits->Parent()->UIHeight()) << "the credits are taller than their window";
    const float top = credits->Positioner().m_rY;
    // The pause is still on at exactly 5000 ms and ends with the next millisecond.
    Beat(about, 5000);
    EXPECT_EQ(about.ScrollState(), CPV3About::kPausing);
    Beat(about, 1);
    EXPECT_EQ(about.ScrollState(), CPV3About::kScrollingOut);
    // A step takes more than 40 ms: nothing moves at 40, and the 41st moves the text up by one
    // unit. The loops below therefore advance 41 ms a beat.
    Beat(about, 40);
    EXPECT_EQ(credits->Positioner().m_rY, top) << "less than a step";
    Beat(about, 1);
    EXPECT_EQ(credits->Positioner().m_rY, top - 1);
    // Out at the top, in from the bottom, and a pause once back at the top.
    while (about.ScrollState() == CPV3About::kScrollingOut)
        Beat(about, 41);
    // Once out at the top, the credits are placed just below their window, at its height, and come
    // up from there to 0.
    EXPECT_EQ(credits->Positioner().m_rY, float(credits->Parent()->UIHeight()));
    while (about.ScrollState() == CPV3About::kScrollingIn)
        Beat(about, 41);
    EXPECT_EQ(credits->Positioner().m_rY, 0.0f);
    EXPECT_EQ(about.ScrollState(), CPV3About::kPausing);
}

TEST_F(AboutTest, ClosingStopsTheFeet)
{
    auto* backdrop = dynamic_cast<CHFMBackdrop*>(UI().MainBackdrop());
    ASSERT_NE(backdrop, nullptr);
    CPV3About about;
    ASSERT_EQ(about.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(about.Show(0, 0, 0, nullptr), kErrNone);
    // Opening the box may already have started the feet, so the command is sent only if they are
    // still.
    if (backdrop->FeetState() == 0)
        (void)UI().ExecuteCommand(CPV3About::kCmdFeet, 0);
    // Without this, the last check would also pass if the feet had never run.
    ASSERT_NE(backdrop->FeetState(), 0);
    ASSERT_EQ(about.CloseModalPane(CPV5Pane::kResultOK), kErrNone);
    EXPECT_EQ(backdrop->FeetState(), 0);
}
