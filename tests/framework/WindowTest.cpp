/*
 * Tests of the application windows on a headless desktop, where input, time, closing and
 * iconifying are all simulated. A test usually makes the main window, calls its event or geometry
 * methods, and then looks at the application's log, the backdrop's state, the desktop's alerts or
 * the headless window behind it. Shown() gives the headless window in play, so a test that opens a
 * second window must keep the first one's pointer beforehand. Screen figures are based on a
 * desktop of 1920 by 1080.
 */
#include "WindowTestKit.h"
#include "framework/ErrorReport.h"

namespace {

class WindowTest : public WindowFixture {
protected:
    // Starts the push-button stopwatch, then lets `ms` milliseconds pass.
    void ClickAfter(CMacWindow* window, int ms, CWidget* underMouse) {
        m_pBackdrop->m_pUnderMouse = underMouse;
        m_pApp->Timer().StartTimer();
        // The clock moves only by hand and counts in microseconds, so 99 ms is an advance of 99000
        // and the limit can be tested exactly.
        m_Clock.Advance(int64_t(ms) * 1000);
        window->OnLButtonDown(gCPoint{10, 20});
    }
};

TEST_F(WindowTest, EventsReachTheBackdropScaledAndFailuresAreReported) {
    CMacWindow* window = MakeMain();
    // With a scale of 2 the window position 3,4 must reach the backdrop as 6,8; key codes and
    // timer ids pass unchanged.
    m_pBackdrop->SetUIScale(2.0f);
    window->OnMouseMove(gCPoint{3, 4});
    window->OnKeyDown('a');
    window->OnTimer(9);
    EXPECT_EQ(m_pApp->m_aLog, (std::vector<std::string>{"Move 6,8", "KeyDown 97", "Timer 9"}));
    EXPECT_TRUE(m_pDesktop->Alerts().empty());

    // An event has no caller to return an error to, so a failing backdrop must lead to one alert
    // with the error's text.
    m_pBackdrop->m_nResult = kErrBusy;
    window->OnKeyUp('a');
    ASSERT_EQ(m_pDesktop->Alerts().size(), 1u);
    EXPECT_EQ(m_pDesktop->Alerts()[0].message, ErrorText(kErrBusy));

    int handled = 0;
    m_pBackdrop->m_nResult = 0;
    window->OnMouseWheel(gCPoint{0, 5}, gCPoint{1, 1}, handled);
    EXPECT_EQ(handled, 0) << "no widget took the wheel";
    // The handled flag depends on whether a widget took the wheel, not on the result code, which
    // is 0 in both calls.
    m_pBackdrop->m_pTaker = m_pBackdrop;
    window->OnMouseWheel(gCPoint{0, 5}, gCPoint{1, 1}, handled);
    EXPECT_EQ(handled, 1);
}

TEST_F(WindowTest, ClickGuardDropsOnlyEarlyLeftClicksOnGuardedWidgets) {
    CMacWindow* window = MakeMain();
    Shown()->SetPointerInside(true);
    CWidget guarded, other;
    m_pBackdrop->GuardedWidgets().Add(&other);
    // Added second, so finding it requires a search past the first entry of the list.
    m_pBackdrop->GuardedWidgets().Add(&guarded);
    struct Case {
        int ms;
        CWidget* underMouse;
        bool passed;
    };
    // The limit is 100 ms after the stopwatch starts: 99 is dropped and 100 passes. With no widget
    // under the mouse there is nothing to guard, so an early click passes.
    const Case cases[] = {{99, &guarded, false}, {100, &guarded, true}, {0, &guarded, false},
                          {50, nullptr, true},   {50, &other, false}};
    for (const Case& c : cases) {
        m_pApp->m_aLog.clear();
        ClickAfter(window, c.ms, c.underMouse);
        // Only the last entry counts, because a press can log a rollover test ahead of the click
        // itself.
        bool passed = !m_pApp->m_aLog.empty() && m_pApp->m_aLog.back() == "LDown 10,20";
        EXPECT_EQ(passed, c.passed) << c.ms << " ms";
    }
    // Right and middle clicks are never dropped.
    m_pApp->m_aLog.clear();
    // No time passes after this start and a guarded widget is still under the mouse, so a left
    // click would be dropped here.
    m_pApp->Timer().StartTimer();
    window->OnRButtonDown(gCPoint{1, 1});
    window->OnMButtonDown(gCPoint{2, 2});
    EXPECT_EQ(m_pApp->m_aLog, (std::vector<std::string>{"Rollover", "RDown 1,1", "Rollover", "MDown 2,2"}));
}

TEST_F(WindowTest, RolloverClearsWhenTheMouseIsOutside) {
    CMacWindow* window = MakeMain();
    CWidget widget;
    m_pBackdrop->m_pUnderMouse = &widget;
    Shown()->SetPointerInside(true);
    window->OnRolloverTest();
    EXPECT_EQ(m_pBackdrop->Rollover(), &widget);
    // Set by hand so that the clearing below can be seen for both rollovers.
    m_pBackdrop->SetPaletteRollover(&widget);
    m_pApp->m_aLog.clear();
    Shown()->SetPointerInside(false);
    window->OnRolloverTest();
    EXPECT_TRUE(m_pApp->m_aLog.empty()) << "the tree is not asked";
    EXPECT_EQ(m_pBackdrop->Rollover(), nullptr);
    EXPECT_EQ(m_pBackdrop->PaletteRollover(), nullptr);
}

TEST_F(WindowTest, OnSizeIgnoresTinyAndUnchangedSizes) {
    CMacWindow* window = MakeMain();
    // Making the window has already set a size, so later counts are compared with this one.
    int made = m_pBackdrop->m_nSetSizes;
    // A side below 8 is ignored, whatever the other side is; 320 by 200 is ignored because the
    // window already has that size.
    window->OnSize(7, 300);
    window->OnSize(320, 200);
    EXPECT_EQ(m_pBackdrop->m_nSetSizes, made);
    window->OnSize(8, 300);
    EXPECT_EQ(m_pBackdrop->BufferWidth(), 8);
    // A back buffer that cannot be made keeps the old one, and the
    // application goes on (it must not quit without asking to save).
    m_pBackdrop->m_nSetSizeResult = kErrOutOfMemory;
    window->OnSize(4000, 4000);
    EXPECT_EQ(m_pBackdrop->BufferWidth(), 8);
    ASSERT_EQ(m_pDesktop->Alerts().size(), 1u);
    EXPECT_NE(m_pDesktop->Alerts()[0].message.find("Offscreen buffer error."), std::string::npos);
    EXPECT_FALSE(m_pApp->IsAppClosing());
}

// The method only computes a rectangle and updates the full-screen state. The window itself stays
// at 100,50, which the later case without a position relies on.
TEST_F(WindowTest, TargetRectangleFollowsTheFlags) {
    CMacWindow* window = MakeMain();
    gCRPoint here{100, 50}, fraction{0.25f, 0.5f};
    struct Case {
        const char* name;
        int flags;
        gCRPoint size;
        gCRPoint* position;
        gCRect expected;
        int fullScreen;
    };
    // Flags 0x18 make size and position fractions of the screen: left is 0.25 * 1920 = 480 and the
    // width 0.5 * 1920 = 960, so right is 1440. A height of 2.0 is cut to the screen's 1080,
    // giving 540 + 1080 = 1620; the size is limited, but the rectangle may still reach below the
    // screen. Centring 640 by 480 gives (1920 - 640) / 2 = 640 and (1080 - 480) / 2 = 300.
    const Case cases[] = {
        {"(-1, -1) keeps the client size where the window is", 0, {-1, -1}, nullptr, {100, 50, 420, 250}, 0},
        {"an absolute position", 0, {200, 100}, &here, {100, 50, 300, 150}, 0},
        {"fractions of the screen", 0x18, {0.5f, 2.0f}, &fraction, {480, 540, 1440, 1620}, 0},
        {"centred both ways", 0x06, {640, 480}, &here, {640, 300, 1280, 780}, 0},
        {"0x02 keeps the vertical position", 0x02, {640, 480}, nullptr, {640, 50, 1280, 530}, 0},
        {"as large as the screen: full screen", 0, {1920, 1080}, &here, {0, 0, 1920, 1080}, 1},
        {"flag 0x01", 0x01, {10, 10}, nullptr, {0, 0, 1920, 1080}, 1},
    };
    for (const Case& c : cases) {
        // Starts at a value the method does not give, so the 0 checked below proves that it was
        // written.
        int menuHidden = -1;
        gCRect r = window->GetWindowTargetSizeAndPosition(c.flags, c.size, c.position, menuHidden);
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << c.name;
        EXPECT_EQ(window->IsFullScreen(), c.fullScreen) << c.name;
        EXPECT_EQ(menuHidden, 0) << c.name;
    }
}

// Records the platform calls that hide the desktop's menus.
class MenuWindow : public CAppWindow {
public:
    void PlatformSetOSMenuHidden(int hidden, int) override { m_aCalls.push_back(hidden); }
    std::vector<int> m_aCalls;
};

// A new window counts its menus as shown, so asking for 0 first makes no platform call, and
// neither does repeating the 1.
TEST_F(WindowTest, SetOSMenuHiddenActsOnlyOnAChange) {
    MenuWindow window;
    window.SetOSMenuHidden(0, 1);
    EXPECT_TRUE(window.m_aCalls.empty()) << "the same value does nothing";
    window.SetOSMenuHidden(1, 1);
    window.SetOSMenuHidden(1, 1);
    EXPECT_EQ(window.m_aCalls, (std::vector<int>{1}));
    EXPECT_EQ(window.OSMenuHidden(), 1);
}

TEST_F(WindowTest, FullScreenComesAndGoes) {
    // The 0x01 bit in these flags asks for full screen; the later call without it brings the
    // window back.
    CMacWindow* window = MakeMain(0x21);
    EXPECT_TRUE(Shown()->IsFullscreen());
    EXPECT_EQ(window->IsFullScreen(), 1);
    EXPECT_EQ(window->ClientWidth(), 1920);
    gCRPoint at{30, 40};
    // The size is added to the position: 30 + 400 = 430 and 40 + 300 = 340.
    EXPECT_EQ(window->SetWindowSizeAndPosition(0x20, gCRPoint{400, 300}, &at, 0), 0);
    EXPECT_FALSE(Shown()->IsFullscreen());
    EXPECT_EQ(window->IsFullScreen(), 0);
    gCRect area = window->ClientArea();
    EXPECT_EQ((std::vector<int>{area.left, area.top, area.right, area.bottom}), (std::vector<int>{30, 40, 430, 340}));
    EXPECT_EQ(window->ClientWidth(), 400);
    // The desktop's own full screen marks the main window.
    Shown()->SetFullscreen(true);
    EXPECT_EQ(window->IsFullScreen(), 1);
}

TEST_F(WindowTest, GeometryTitleAndOpacity) {
    // No desktop window was made for this one, so it must answer with defaults or an error code.
    CAppWindow bare;
    EXPECT_EQ(bare.Opacity(), 1.0f);
    EXPECT_EQ(bare.SetSizeAndPosition(0, 0, 10, 10, 0), kErrNotImplemented);
    EXPECT_EQ(bare.WindowTitle().Utf8(), "");

    CMacWindow* window = MakeMain();
    // A zero width or height is refused as a bad parameter.
    EXPECT_EQ(window->SetSize(0, 10, 0), kErrBadParam);
    EXPECT_EQ(window->SetDisplayMode(10, 0, 0), kErrBadParam);
    window->SetOpacity(0.5f);
    EXPECT_EQ(window->Opacity(), 0.5f);
    gCString title;
    title = u"Canvas";
    window->SetWindowTitle(title);
    EXPECT_EQ(window->WindowTitle().Utf8(), "Canvas");
    window->SetPosition(300, 200, 0);
    gCPoint at = window->Position();
    EXPECT_EQ(at.x, 300);
    EXPECT_EQ(at.y, 200);
    EXPECT_EQ(window->SetSize(5000, 100, 0), 0);
    EXPECT_EQ(window->ClientWidth(), 1920) << "clamped to the screen";
    // At full screen width, centring leaves no margin, so the left edge moves from 300 to 0.
    window->CentreWindow(0);
    EXPECT_EQ(window->ClientArea().left, 0);
    // Also centres the window: (1920 - 800) / 2 = 560 and (1080 - 600) / 2 = 240.
    EXPECT_EQ(window->SetDisplayMode(800, 600, 0), 0);
    gCRect area = window->ClientArea();
    EXPECT_EQ((std::vector<int>{area.left, area.top, area.right, area.bottom}), (std::vector<int>{560, 240, 1360, 840}));
    window->SendToBack();
    EXPECT_EQ(Shown()->Lowers(), 1);
}

TEST_F(WindowTest, ClosingTheMainWindowAsksToQuit) {
    int asked = 0;
    m_pDesktop->SetQuitRequestHandler([&asked] {
        ++asked;
        // Refuses the request, so the test can go on after the close.
        return false;
    });
    MakeMain();
    // Fetched now, because after the palette is shown Shown() gives the palette's window.
    platform::HeadlessWindow* main = Shown();
    auto* palette = new CAppWindow;
    palette->MakeWindow(0x20, gCRPoint{100, 100}, gCRPoint{0, 0}, gCString(), 0);
    palette->ShowWindow(1);
    Shown()->SimulateClose();
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(palette->IsWindowVisible()) << "another window only hides";
    main->SimulateClose();
    EXPECT_EQ(asked, 1);
    // The handler refers to the local counter, so it must be removed before the test returns.
    m_pDesktop->SetQuitRequestHandler(nullptr);
}

// Hiding follows the main window's state in both directions: the palette goes when it is iconified
// and comes back by itself when it is restored.
TEST_F(WindowTest, IconifyingTheMainWindowHidesThePalettes) {
    MakeMain();
    platform::HeadlessWindow* main = Shown();
    auto* palette = new CAppWindow;
    palette->MakeWindow(0x20, gCRPoint{100, 100}, gCRPoint{0, 0}, gCString(), 0);
    palette->ShowWindow(1);
    main->Events()->OnPlatformIconify(true);
    EXPECT_FALSE(palette->IsWindowVisible());
    // The application is told once that its windows are about to hide, and nothing else is logged.
    EXPECT_EQ(m_pApp->m_aLog, (std::vector<std::string>{"WillHide"}));
    main->Events()->OnPlatformIconify(false);
    EXPECT_TRUE(palette->IsWindowVisible());
}

} // namespace
