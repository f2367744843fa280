/*
 * Drives a floating palette window on a simulated desktop: making and remaking it, passing its
 * settings on to the backdrop, dragging it, and handing unclaimed keys to the main window. For a
 * drag, the test sets pointer and button, queues steps in the app's script and calls DragHandler,
 * which uses up the steps as it waits for events. A listener installed as the UI module records
 * every drag message with the window's rectangle, so most drag tests compare that log and the
 * final client area. The gesture form needs no script, since each call is one event.
 */
#include "WidgetTestKit.h"
#include "support/ScriptedApp.h"
#include "framework/gCCmdTarget.h"
#include "widgets/CPaletteWindow.h"

namespace {

// Logs the drag data it hears and answers with m_nAnswer for one id.
class DragListener : public gCCmdTarget {
public:
    // The pointer is read as a rectangle whatever the id, so this listener suits only messages
    // that carry one. Ids such as F0000281 don't fit a positive int, which is why they are
    // converted to unsigned before printing and comparing.
    int ProcessData(int id, const void* data, int64_t, int) override
    {
        const auto* r = static_cast<const gCRect*>(data);
        char hex[16];
        snprintf(hex, sizeof hex, "%X", unsigned(id));
        m_aHeard.push_back(std::string(hex) + " " + RectText(*r));
        // A non-zero answer tells the drag to stop, so 0 is returned for each id except the chosen
        // one. With the default answer of 0 the listener just records.
        return unsigned(id) == m_nVetoId ? m_nAnswer : 0;
    }
    Log m_aHeard;
    unsigned m_nVetoId = 0;
    int m_nAnswer = 0;
};

using ScriptedWidgetApp = ScriptedApp<WidgetApp>;

// The cast is unchecked: it holds as long as the window's backdrop is a CBackdrop. A window that
// was never made gives null, so call this after MakeWindow.
CBackdrop* Root(CWindowBase* window)
{
    return static_cast<CBackdrop*>(window->Backdrop());
}

class PaletteWindowTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // Replaces the app with the scripted kind once the base set-up is done. App() casts m_pApp
        // to this type without a check and depends on this line.
        m_pApp = std::make_unique<ScriptedWidgetApp>();
        gCCmdTarget::SetUIModule(&m_Listener);
    }
    void TearDown() override
    {
        // The UI module is a static pointer to a member of this fixture, so it is cleared before
        // the fixture goes away, or later messages would reach a dead object.
        gCCmdTarget::SetUIModule(nullptr);
        WidgetFixture::TearDown();
    }
    ScriptedWidgetApp& App() { return static_cast<ScriptedWidgetApp&>(*m_pApp); }
    platform::InputState& Input() { return m_pDesktop->Input(); }

    // A palette at (200, 100), 120 x 80, with one widget filling it.
    CPaletteWindow* MakePalette()
    {
        auto* window = new CPaletteWindow;
        // MakeWindow answers 1 for success and 0 for failure, the reverse of calls such as
        // AddChild, where 0 means success.
        EXPECT_EQ(window->MakeWindow(gCRect{200, 100, 320, 180}, 0, 1), 1);
        m_pHandle = Place(new LogWidget("handle", &m_Log, gFourCC("xxxx")), 0, 0, 120, 80);
        Root(window)->AddChild(m_pHandle, 0);
        return window;
    }

    DragListener m_Listener;
    Log m_Log;
    CWidget* m_pHandle = nullptr;
};

TEST_F(PaletteWindowTest, NewWindowHasScaleOneAndTakesTheMouse)
{
    CPaletteWindow window;
    EXPECT_FLOAT_EQ(window.UIScale(), 1.0f);
    EXPECT_EQ(window.PassThroughMouse(), 0);
}

TEST_F(PaletteWindowTest, MadeWindowIsAFloatingTransparentPaletteAroundABackdrop)
{
    CBackdrop* mainBackdrop = new CBackdrop;
    // The main window has to exist first, because the palette takes it as its owner when it is
    // made. LastWindow() then returns the palette's platform window, the newer of the two.
    CMacWindow* main = MakeMain(mainBackdrop);
    CPaletteWindow* window = MakePalette();
    auto* platformWindow = m_pDesktop->LastWindow();
    EXPECT_TRUE(platformWindow->Options().palette);
    EXPECT_TRUE(platformWindow->Options().shadow);
    EXPECT_EQ(platformWindow->Options().owner, main->PlatformWindow());
    EXPECT_EQ(RectText(window->ClientArea()), "200,100,320,180");
    auto* backdrop = Root(window);
    EXPECT_EQ(backdrop->TransparentWindow(), 1);
    EXPECT_EQ(backdrop->Width(), 120);
    EXPECT_EQ(backdrop->Height(), 80);
    EXPECT_EQ(m_pApp->IsBeating(), 1);
}

TEST_F(PaletteWindowTest, RefusedWindowIsReportedAndTheHeartbeatRestarts)
{
    // The heartbeat is started beforehand so that the check after the failed call can show it
    // running again: a refused window must not leave the app without one.
    m_pApp->StartHeartbeat();
    m_pDesktop->SetRefuseWindows(true);
    CPaletteWindow window;
    EXPECT_EQ(window.MakeWindow(gCRect{0, 0, 50, 50}, 0, 0), 0);
    EXPECT_EQ(window.Backdrop(), nullptr);
    EXPECT_EQ(m_pApp->IsBeating(), 1);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "CMacWindow MakeWindow failed.");
}

TEST_F(PaletteWindowTest, MakingAgainReplacesTheBackdrop)
{
    auto* window = new CPaletteWindow;
    ASSERT_EQ(window->MakeWindow(gCRect{0, 0, 40, 40}, 0, 0), 1);
    // This child marks the first backdrop. After the second MakeWindow the count is 0, which shows
    // that a new backdrop took its place.
    Root(window)->AddChild(Place(new CWidget, 0, 0, 10, 10), 0);
    ASSERT_EQ(window->MakeWindow(gCRect{10, 10, 60, 60}, 0, 0), 1);
    EXPECT_EQ(Root(window)->ChildCount(), 0);
    EXPECT_EQ(Root(window)->Window(), window);
    EXPECT_EQ(window->IsMade(), 1);
}

TEST_F(PaletteWindowTest, PassThroughTakesEffectBeforeAndAfterMaking)
{
    auto* window = new CPaletteWindow;
    // There is no platform window yet, so the setting has to be kept and applied when one is made.
    // The later call with 0 acts on the existing window at once.
    window->SetPassThroughMouse(1);
    ASSERT_EQ(window->MakeWindow(gCRect{0, 0, 40, 40}, 0, 0), 1);
    EXPECT_TRUE(m_pDesktop->LastWindow()->PassThrough());
    window->SetPassThroughMouse(0);
    EXPECT_FALSE(m_pDesktop->LastWindow()->PassThrough());
}

TEST_F(PaletteWindowTest, UIScaleReachesTheBackdropOnlyOnceItExists)
{
    auto* window = new CPaletteWindow;
    // Set before there is a backdrop, the scale is remembered and given to the backdrop when the
    // window is made. The later change to 3 goes through the backdrop to its child.
    window->SetUIScale(2.0f, 0);
    ASSERT_EQ(window->MakeWindow(gCRect{0, 0, 40, 40}, 0, 0), 1);
    auto* backdrop = Root(window);
    EXPECT_FLOAT_EQ(backdrop->UIScale(), 2.0f);
    auto* child = Place(new CWidget, 0, 0, 10, 10);
    backdrop->AddChild(child, 0);
    window->SetUIScale(3.0f, 1);
    EXPECT_FLOAT_EQ(child->UIScale(), 3.0f);
}

TEST_F(PaletteWindowTest, DragWithoutMovingSendsOnlyBeginAndEnd)
{
    CPaletteWindow* window = MakePalette();
    Input().SetPointer(250, 120);
    Input().SetButton(platform::kInputPrimary, true);
    // A single step lets the button go without moving the pointer, so no F0000280 message appears
    // between the begin message F0000281 and the end message F0000282.
    App().m_aScript.push_back([&] { Input().SetButton(platform::kInputPrimary, false); });
    CWidget* taker = nullptr;
    gCPoint p{5, 5};
    EXPECT_EQ(CPaletteWindow::DragHandler(nullptr, m_pHandle, taker, p), 0);
    EXPECT_EQ(m_Listener.m_aHeard, (Log{"F0000281 200,100,320,180", "F0000282 200,100,320,180"}));
    EXPECT_EQ(taker, m_pHandle);
    EXPECT_EQ(RectText(window->ClientArea()), "200,100,320,180");
}

TEST_F(PaletteWindowTest, DragMovesTheWindowWithThePointer)
{
    CPaletteWindow* window = MakePalette();
    Input().SetPointer(250, 120);
    Input().SetButton(platform::kInputPrimary, true);
    // The coordinates are captured by value because the step runs long after moveTo has returned;
    // references to its parameters would dangle.
    auto moveTo = [&](int x, int y) { return [&, x, y] { Input().SetPointer(x, y); }; };
    // Moves are measured from the press at (250, 120). Pointer (260, 118) is +10, -2 and puts the
    // window at 210, 98; the same position again sends nothing; (265, 116) is +15, -4 and gives
    // 215, 96.
    App().m_aScript = {moveTo(260, 118), moveTo(260, 118), moveTo(265, 116),
                       [&] { Input().SetButton(platform::kInputPrimary, false); }};
    CWidget* taker = nullptr;
    gCPoint p{5, 5};
    EXPECT_EQ(CPaletteWindow::DragHandler(nullptr, m_pHandle, taker, p), 0);
    EXPECT_EQ(m_Listener.m_aHeard, (Log{"F0000281 200,100,320,180", "F0000280 210,98,330,178",
                                        "F0000280 215,96,335,176", "F0000282 215,96,335,176"}));
    EXPECT_EQ(RectText(window->ClientArea()), "215,96,335,176");
}

// The release and a new press (a stroke begun at once) can arrive between
// two looks at the buttons: the drag still ends with the release, and the
// window does not follow the pointer of the next press.
TEST_F(PaletteWindowTest, DragEndsWithAReleaseThatANewPressFollows)
{
    CPaletteWindow* window = MakePalette();
    Input().SetPointer(250, 120);
    Input().SetButton(platform::kInputPrimary, true);
    App().m_aScript = {[&] { Input().SetPointer(260, 118); },
                       [&] {
                           Input().SetButton(platform::kInputPrimary, false);
                           Input().SetPointer(40, 300);
                           Input().SetButton(platform::kInputPrimary, true);
                       },
                       [&] { Input().SetPointer(90, 300); }};
    CWidget* taker = nullptr;
    gCPoint p{5, 5};
    EXPECT_EQ(CPaletteWindow::DragHandler(nullptr, m_pHandle, taker, p), 0);
    EXPECT_EQ(RectText(window->ClientArea()), "210,98,330,178");
    EXPECT_EQ(m_Listener.m_aHeard.back(), "F0000282 210,98,330,178");
    // The one step left over shows that the drag stopped waiting for events after the release, so
    // the move to (90, 300) was never played.
    EXPECT_EQ(App().m_aScript.size(), 1u) << "the drag looked at the pointer after the release";
    Input().SetButton(platform::kInputPrimary, false);
}

// A program behind with its events: the desktop's pointer is already where
// the hand went after the drag (a stroke on the canvas). The drag starts at
// the press and follows the events it handles up to the release.
TEST_F(PaletteWindowTest, DragFollowsTheHandledEventsNotTheDesktopsPointerAhead)
{
    CPaletteWindow* window = MakePalette();
    // Had the drag used this position, the window would have gone by (90 - 250, 300 - 120) =
    // (-160, 180) to 40, 280. The expected 210, 98 comes from the handled move to (260, 118)
    // alone.
    m_pDesktop->PutPointerAhead(90, 300);
    Input().SetPointer(250, 120);
    Input().SetButton(platform::kInputPrimary, true);
    App().m_aScript = {[&] { Input().SetPointer(260, 118); },
                       [&] { Input().SetButton(platform::kInputPrimary, false); }};
    CWidget* taker = nullptr;
    gCPoint p{5, 5};
    EXPECT_EQ(CPaletteWindow::DragHandler(nullptr, m_pHandle, taker, p), 0);
    m_pDesktop->ClearPointerAhead();
    EXPECT_EQ(m_Listener.m_aHeard,
              (Log{"F0000281 200,100,320,180", "F0000280 210,98,330,178", "F0000282 210,98,330,178"}));
    EXPECT_EQ(RectText(window->ClientArea()), "210,98,330,178");
}

TEST_F(PaletteWindowTest, NonZeroAnswerEndsTheDragWhereItIs)
{
    CPaletteWindow* window = MakePalette();
    // The veto is on the move message, so the begin message still gets 0 and the drag starts
    // normally.
    m_Listener.m_nVetoId = 0xF0000280;
    m_Listener.m_nAnswer = 7;
    Input().SetPointer(250, 120);
    Input().SetButton(platform::kInputPrimary, true);
    App().m_aScript = {[&] { Input().SetPointer(260, 130); }};
    CWidget* taker = nullptr;
    gCPoint p{5, 5};
    EXPECT_EQ(CPaletteWindow::DragHandler(nullptr, m_pHandle, taker, p), 7);
    EXPECT_EQ(taker, nullptr);
    // The window has already moved by (10, 10) when the listener refuses, and it isn't put back.
    // The answer 7 becomes the handler's result and the taker stays null.
    EXPECT_EQ(RectText(window->ClientArea()), "210,110,330,190");
    // The drag ended through the answer and not through a release, so the button is still down and
    // the test lets it go itself.
    Input().SetButton(platform::kInputPrimary, false);
}

TEST_F(PaletteWindowTest, GestureFormMovesOneEventAtATime)
{
    CPaletteWindow* window = MakePalette();
    CWidget* taker = nullptr;
    gCPoint p{10, 10};
    EXPECT_EQ(CPaletteWindow::DragHandler(nullptr, m_pHandle, taker, p, CWidget::kGestureBegan), 0);
    EXPECT_EQ(taker, m_pHandle);
    // The distance is taken from the point of the Began call: (10, 10) again is no move and sends
    // nothing, while (25, 6) is +15, -4 and moves the window to 215, 96. The Ended call repeats
    // that point and adds no further move.
    gCPoint same{10, 10}, moved{25, 6};
    CPaletteWindow::DragHandler(nullptr, m_pHandle, taker, same, CWidget::kGestureChanged);
    CPaletteWindow::DragHandler(nullptr, m_pHandle, taker, moved, CWidget::kGestureChanged);
    CPaletteWindow::DragHandler(nullptr, m_pHandle, taker, moved, CWidget::kGestureEnded);
    EXPECT_EQ(m_Listener.m_aHeard, (Log{"F0000281 200,100,320,180", "F0000280 215,96,335,176",
                                        "F0000282 215,96,335,176"}));
    EXPECT_EQ(RectText(window->ClientArea()), "215,96,335,176");
}

TEST_F(PaletteWindowTest, UnclaimedKeysGoToTheMainWindow)
{
    auto* mainBackdrop = new CBackdrop;
    MakeMain(mainBackdrop);
    auto* listener = Place(new LogWidget("main", &m_Log, gFourCC("xxxx")), 0, 0, 50, 50);
    listener->EnableEvent(CWidget::kEventKey, 0);
    mainBackdrop->EnableEvent(CWidget::kEventKey, 0);
    mainBackdrop->AddChild(listener, 0);
    listener->SetFocus(0);
    CPaletteWindow* window = MakePalette();
    // Setting up may have logged events of its own, so the shared log is emptied just before the
    // key is sent.
    m_Log.clear();
    window->OnKeyDown('a');
    EXPECT_EQ(m_Log, (Log{"main key"}));

    auto* claimer = static_cast<LogWidget*>(m_pHandle);
    // From here on the palette's widget accepts what it hears. With keys enabled on both it and
    // its backdrop, and the focus on it, the key stops there and the main window gets none.
    claimer->m_fTake = true;
    claimer->EnableEvent(CWidget::kEventKey, 0);
    Root(window)->EnableEvent(CWidget::kEventKey, 0);
    claimer->SetFocus(0);
    m_Log.clear();
    window->OnKeyDown('b');
    EXPECT_EQ(m_Log, (Log{"handle key"}));
}

TEST_F(PaletteWindowTest, SetMacBoundsSizesTheBackdropAndMovesTheWindow)
{
    CPaletteWindow* window = MakePalette();
    // The bounds are edges, not a size: 110 - 10 = 100 wide and 70 - 20 = 50 high.
    window->SetMacBounds(gCRect{10, 20, 110, 70});
    EXPECT_EQ(RectText(window->ClientArea()), "10,20,110,70");
    EXPECT_EQ(Root(window)->Width(), 100);
    EXPECT_EQ(window->ClientHeight(), 50);
}

} // namespace
