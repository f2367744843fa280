/*
 * Drives the splash screen and its window on a headless desktop, starting from one 1440 x 900
 * screen, so that placement, title, visibility and drawn pixels can be read back. CreateSplash
 * makes the window and takes the content into its tree; a splash created visible has already
 * finished its first redraw on return. The current splash window is held in a static pointer, so a
 * test that gets a splash ends by destroying it. Other tests make the desktop refuse windows or
 * the content refuse redraws, to settle who owns the content and what is reported.
 */
#include "WidgetTestKit.h"
#include "widgets/CSplashScreen.h"
#include "widgets/CSplashWindow.h"

namespace {

// Refuses the pre-render notice of every redraw with the answer it holds.
class RefusingWidget : public LogWidget {
public:
    using LogWidget::LogWidget;
    int PreRenderNotification(const gCRect&, CImage*, uint32_t) override { return m_nRefusal; }
    // 0 lets the redraw go on, so a test can show the splash first and have it refuse later.
    int m_nRefusal = 0;
};

class SplashScreenTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        m_pDesktop->SetScreens({platform::PlatformBackend::Screen{{0, 0, 1440, 900}, 1.0f}});
    }
    void TearDown() override
    {
        // Goes before the base class takes down the application and desktop. In tests that never
        // set it the pointer is null and the delete does nothing.
        delete m_pContent;
        WidgetFixture::TearDown();
    }

    // Content of 400 x 300 centred on the screen, a solid colour.
    LogWidget* Content()
    {
        auto* content = new LogWidget("content", &m_Log, gFourCC("xxxx"));
        content->m_px = CPixel(0xFF2040A0);
        content->SetVisibility(1, 0);
        CWidget::SPositioner& p = content->Positioner();
        p.m_rWidth = 400;
        p.m_rHeight = 300;
        p.m_fCentreH = p.m_fCentreV = 1;
        return content;
    }

    Log m_Log;
    // Content that a failed splash left with the test.
    CWidget* m_pContent = nullptr;
};

TEST_F(SplashScreenTest, AreaFollowsThePositionerOnTheMainScreen)
{
    struct SCase {
        const char* what;
        CWidget::SPositioner p;
        platform::PixelRect screen;
        gCRect expected;
    };
    CWidget::SPositioner centred;
    centred.m_rWidth = 400, centred.m_rHeight = 300, centred.m_fCentreH = centred.m_fCentreV = 1;
    // The width becomes 1440 - 2000 = -560. Centring with that puts the left edge at (1440 + 560)
    // / 2 = 1000, and the right edge may not lie left of it, so the expected area is empty at 1000
    // and not at the middle of the screen.
    CWidget::SPositioner tooNarrow = centred;
    tooNarrow.m_rWidth = 2000, tooNarrow.m_fWidthLess = 1;
    // Measured from the far edges to the far sides of the area: right is 1440 - 10 = 1430 and left
    // 1430 - 100 = 1330; bottom is 900 - 20 = 880 and top 880 - 50 = 830.
    CWidget::SPositioner corner;
    corner.m_rX = 10, corner.m_rY = 20, corner.m_fXFromRight = corner.m_fYFromBottom = 1;
    corner.m_fXPlacesRight = corner.m_fYPlacesBottom = 1, corner.m_rWidth = 100, corner.m_rHeight = 50;
    // Only the horizontal values are fractions: left is 0.25 * 1440 = 360 and the width 0.5 * 1440
    // = 720. The height of 90 is in pixels, and the top stays at 0.
    CWidget::SPositioner fractions;
    fractions.m_rX = 0.25f, fractions.m_fXFraction = 1, fractions.m_rWidth = 0.5f, fractions.m_fWidthFraction = 1;
    fractions.m_rHeight = 90;
    const SCase cases[] = {
        {"centred", centred, {0, 0, 1440, 900}, {520, 300, 920, 600}},
        {"less than the screen", tooNarrow, {0, 0, 1440, 900}, {1000, 300, 1000, 600}},
        {"from the far corner", corner, {0, 0, 1440, 900}, {1330, 830, 1430, 880}},
        {"fractions of the screen", fractions, {0, 0, 1440, 900}, {360, 0, 1080, 90}},
        {"centred on a screen away from the origin", centred, {1440, 100, 2880, 1000}, {1960, 400, 2360, 700}},
    };
    for (const SCase& c : cases) {
        m_pDesktop->SetScreens({platform::PlatformBackend::Screen{c.screen, 1.0f}});
        EXPECT_EQ(RectText(CSplashScreen::CalcArea(nullptr, &c.p)), RectText(c.expected)) << c.what;
    }
    m_pDesktop->SetScreens({platform::PlatformBackend::Screen{{0, 0, 1440, 900}, 1.0f}});
    LogWidget* content = Content();
    EXPECT_EQ(RectText(CSplashScreen::CalcArea(content, nullptr)), "520,300,920,600") << "the content's own positioner";
    // CalcArea only reads the positioner and no splash took the content, so the test still owns
    // it.
    delete content;
}

TEST_F(SplashScreenTest, SplashIsAnUndecoratedWindowShowingItsContent)
{
    LogWidget* content = Content();
    CSplashScreen* splash = CSplashScreen::CreateSplash(content, nullptr, nullptr, 0, 1);
    ASSERT_NE(splash, nullptr);
    platform::HeadlessWindow* window = m_pDesktop->LastWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Title(), "Splash Screen");
    EXPECT_TRUE(window->Options().borderless);
    EXPECT_TRUE(window->Options().splash);
    EXPECT_FALSE(window->Options().shadow);
    EXPECT_FALSE(window->IsResizable());
    const platform::PixelRect r = window->ContentRect();
    EXPECT_EQ(RectText(gCRect{r.left, r.top, r.right, r.bottom}), "520,300,920,600");
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(splash->TypeID(), gFourCC("spls"));
    EXPECT_EQ(content->Parent(), splash);
    EXPECT_EQ(CSplashWindow::m_pwndSplashWind, splash->SplashWindow());
    EXPECT_EQ(splash->SplashWindow()->Backdrop(), splash);
    // The first redraw ran inside CreateSplash, without a call to PassRedraw, and left nothing
    // dirty.
    EXPECT_EQ(splash->RenderCycle(), 1);
    EXPECT_TRUE(splash->DirtyRegion().IsEmpty());
    // Fatal on purpose, since the next line indexes the buffer. Pixels lie row by row, so 150 *
    // 400 + 200 is the centre of the picture.
    ASSERT_EQ(window->Screen().size(), size_t(400 * 300));
    EXPECT_EQ(window->Screen()[150 * 400 + 200], 0xFF2040A0u) << "the redraw reached the window";
    EXPECT_EQ(splash->Destroy(), 0);
    EXPECT_EQ(CSplashWindow::m_pwndSplashWind, nullptr);
    EXPECT_EQ(CAppBase::m_awndWindows.GetSize(), 0);
}

TEST_F(SplashScreenTest, TitleAndVisibilityAreTheCallers)
{
    CSplashScreen* splash = CSplashScreen::CreateSplash(Content(), "Starting", nullptr, 0, 0);
    ASSERT_NE(splash, nullptr);
    platform::HeadlessWindow* window = m_pDesktop->LastWindow();
    EXPECT_EQ(window->Title(), "Starting");
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(splash->Show(1), 0);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(splash->Show(0), 0);
    EXPECT_FALSE(window->IsVisible());
    splash->Destroy();
}

TEST_F(SplashScreenTest, OpaqueBackgroundIsAnOpaquePictureOfTheSplashSize)
{
    CSplashScreen* splash = CSplashScreen::CreateSplash(Content(), nullptr, nullptr, 1, 1);
    ASSERT_NE(splash, nullptr);
    CImage* background = splash->BackgroundImage();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->Width(), 400);
    EXPECT_EQ(background->Height(), 300);
    {
        // The braces end the navigator before Destroy takes the splash down along with its
        // background.
        CImNav nav(background);
        EXPECT_FALSE(nav.HasTransparency());
    }
    splash->Destroy();
}

TEST_F(SplashScreenTest, WithoutAWindowShowAndDestroyDoNothing)
{
    CSplashScreen splash;
    EXPECT_EQ(splash.Show(1), 0);
    EXPECT_EQ(splash.Destroy(), 0);
    EXPECT_EQ(splash.SplashWindow(), nullptr);
}

TEST_F(SplashScreenTest, KeysOnTheWindowReachTheTree)
{
    LogWidget* content = Content();
    CSplashScreen* splash = CSplashScreen::CreateSplash(content, nullptr, nullptr, 0, 1);
    ASSERT_NE(splash, nullptr);
    content->EnableEvent(CWidget::kEventKey, 1);
    content->SetFocus(0);
    // Drops whatever setting up and focusing logged, so that the comparison below sees the key
    // alone.
    m_Log.clear();
    platform::KeyEvent key;
    key.platformKey = key.character = 'k';
    m_pDesktop->LastWindow()->Events()->OnPlatformKey(key);
    EXPECT_EQ(m_Log, (Log{"content key"}));
    // The total of one alert also shows that the first key, which the content accepted, raised
    // none.
    content->m_nAnswer = kErrResourceRead;
    m_pDesktop->LastWindow()->Events()->OnPlatformKey(key);
    EXPECT_EQ(m_pDesktop->Alerts().size(), 1u) << "a failing key is reported";
    splash->Destroy();
}

TEST_F(SplashScreenTest, MakingTheWindowLeavesTheHeartbeatAsItWas)
{
    // Each starting state is tried with a window that is made and one that is refused, because
    // MakeWindow has to restore the heartbeat on both paths. Two of the four rounds are refused,
    // which accounts for the two identical reports at the end.
    for (int beating : {0, 1})
        for (bool refuse : {false, true}) {
            beating ? m_pApp->StartHeartbeat() : m_pApp->StopHeartbeat();
            m_pDesktop->SetRefuseWindows(refuse);
            auto* window = new CSplashWindow;
            gCString title;
            title.CopyString("t");
            EXPECT_EQ(window->MakeWindow(gCRect{10, 20, 110, 70}, title), refuse ? 0 : 1);
            EXPECT_EQ(m_pApp->IsBeating(), beating) << "beating " << beating << " refused " << refuse;
            if (!refuse) {
                EXPECT_EQ(window->ClientWidth(), 100);
                EXPECT_EQ(window->ClientHeight(), 50);
                ASSERT_NE(window->Backdrop(), nullptr);
                EXPECT_EQ(static_cast<CBackdrop*>(window->Backdrop())->TransparentWindow(), 1);
            }
            window->DestroyWindow();
        }
    EXPECT_EQ(Reports(), (std::vector<std::string>{"CMacWindow MakeWindow failed.", "CMacWindow MakeWindow failed."}));
}

TEST_F(SplashScreenTest, RefusedWindowLeavesNoSplashAndTheContentWithTheCaller)
{
    m_pApp->StartHeartbeat();
    m_pDesktop->SetRefuseWindows(true);
    // Kept in the fixture because a failed CreateSplash does not take the content over: it has no
    // parent afterwards, and TearDown deletes it.
    m_pContent = Content();
    EXPECT_EQ(CSplashScreen::CreateSplash(m_pContent, nullptr, nullptr, 1, 1), nullptr);
    EXPECT_EQ(CSplashWindow::m_pwndSplashWind, nullptr);
    EXPECT_EQ(CAppBase::m_awndWindows.GetSize(), 0);
    EXPECT_EQ(m_pContent->Parent(), nullptr);
    EXPECT_EQ(m_pApp->IsBeating(), 1);
    EXPECT_EQ(CSplashScreen::CreateSplash(nullptr, nullptr, nullptr, 0, 1), nullptr);
}

TEST_F(SplashScreenTest, RefusedPreRenderIsReportedAndKeepsTheRegion)
{
    auto* content = new RefusingWidget("content", &m_Log, gFourCC("xxxx"));
    Place(content, 0, 0, 200, 100);
    CSplashScreen* splash = CSplashScreen::CreateSplash(content, nullptr, nullptr, 0, 1);
    ASSERT_NE(splash, nullptr);
    const int cycles = splash->RenderCycle();
    // Set only now, since CreateSplash redraws too and that pass had to succeed. The refused pass
    // raises one alert, does not count as a cycle and leaves the region dirty, so nothing that
    // needed painting is lost.
    content->m_nRefusal = kErrResourceRead;
    content->InvalidateClient(0);
    splash->PassRedraw();
    EXPECT_EQ(m_pDesktop->Alerts().size(), 1u);
    EXPECT_FALSE(splash->DirtyRegion().IsEmpty());
    EXPECT_EQ(splash->RenderCycle(), cycles);
    content->m_nRefusal = 0;
    // Nothing is invalidated again here; the region kept from the refused pass is enough to bring
    // about this redraw.
    splash->PassRedraw();
    EXPECT_TRUE(splash->DirtyRegion().IsEmpty());
    EXPECT_EQ(splash->RenderCycle(), cycles + 1);
    splash->Destroy();
}

} // namespace
