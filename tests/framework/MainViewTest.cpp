/*
 * Sends platform events into the main window's event interface and compares what reaches the
 * window and the application with an expected log. The view in between keeps state from event to
 * event, such as the buttons it believes are down, the last tablet sample, the stylus identity and
 * the gesture under way, so the order of the events within a test matters. Coordinates arrive as
 * fractions in view points; the log shows them truncated, and tablet points and gesture offsets
 * are also multiplied by the backdrop's UI scale.
 */
#include "WindowTestKit.h"
#include "framework/CShortcutManagerBase.h"
#include "framework/CTabletServices.h"
#include <cmath>

namespace {

using Log = std::vector<std::string>;

class MainViewTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Has to be set before MakeMain, since the gesture tests cast the main window to
        // RecordingWindow.
        m_pApp->m_fRecordingWindows = true;
        MakeMain();
        m_pEvents = Shown()->Events();
    }
    void TearDown() override {
        // The eraser flag is static and the proximity test switches it on, so it is put back for
        // the tests that follow.
        CTabletPoint::m_fInverted = 0;
        WindowFixture::TearDown();
    }
    // Leaves the pen axes at their defaults, so the press counts as one from a mouse.
    void Press(int button, bool down, double x, double y) {
        platform::ButtonEvent e;
        e.button = button;
        e.down = down;
        e.x = x;
        e.y = y;
        m_pEvents->OnPlatformButton(e);
    }
    // The buttons are a mask of what is held during the motion: 1 stands for the left button, 4
    // for the right one and 0 for none.
    void Drag(double x, double y, uint32_t buttons, platform::PenAxes pen = {}) {
        platform::MotionEvent e;
        e.x = x;
        e.y = y;
        e.buttons = buttons;
        e.pen = pen;
        m_pEvents->OnPlatformMotion(e);
    }
    void Scroll(bool precise, std::vector<platform::ScrollEvent::Delta> deltas) {
        platform::ScrollEvent e;
        // Fractions on purpose: the wheel calls must report the truncated point 5,6.
        e.x = 5.7;
        e.y = 6.2;
        e.precise = precise;
        e.deltas = std::move(deltas);
        m_pEvents->OnPlatformScroll(e);
    }
    // The code of the key and the character it produces travel separately and can differ, as for
    // 0x7F with character 8.
    void Key(uint32_t platformKey, uint32_t character, bool down = true) {
        platform::KeyEvent e;
        e.down = down;
        e.platformKey = platformKey;
        e.character = character;
        m_pEvents->OnPlatformKey(e);
    }
    Log& Calls() { return m_pApp->m_aLog; }

    // Borrowed from the shown window, and valid only after SetUp has made it.
    platform::WindowEvents* m_pEvents = nullptr;
};

TEST_F(MainViewTest, ButtonsMapOneToOneAndControlClickStaysLeft) {
    // On this desktop Control is the shortcut key: a Control-click is a left click.
    platform::ButtonEvent e;
    // The event's other fields keep their defaults, which describe a left press. The point 10.9,
    // 20.2 is truncated to 10,20, where rounding would give 11.
    e.x = 10.9;
    e.y = 20.2;
    m_pEvents->OnPlatformButton(e);
    e.down = false;
    m_pEvents->OnPlatformButton(e);
    Press(platform::kButtonRight, true, 1, 2);
    Press(platform::kButtonRight, false, 1, 2);
    Press(platform::kButtonMiddle, true, 3, 4);
    Press(platform::kButtonMiddle, false, 3, 4);
    EXPECT_EQ(Calls(), (Log{"LDown 10,20", "LUp 10,20", "RDown 1,2", "RUp 1,2", "MDown 3,4", "MUp 3,4"}));
}

// The view compares the buttons of a motion with those it has seen go down, and makes up the
// missing press at the same point before the move. The second drag finds the left button already
// known and gives a move alone.
TEST_F(MainViewTest, DragWithoutPressGetsItsPressFirst) {
    Drag(5, 6, 1);
    Drag(7, 8, 1);
    Press(platform::kButtonLeft, false, 7, 8);
    Drag(1, 1, 4); // a right drag whose press was lost
    // A motion without buttons does not make up the missing release: the log ends with a plain
    // move and has no "RUp".
    Drag(2, 2, 0);
    EXPECT_EQ(Calls(), (Log{"LDown 5,6", "Move 5,6", "Move 7,8", "LUp 7,8", "RDown 1,1", "Move 1,1", "Move 2,2"}));
    // A resize forgets the buttons: the drag begins again with a press.
    Calls().clear();
    Press(platform::kButtonLeft, true, 1, 1);
    Shown()->SetContentRect(100, 50, 400, 300);
    Drag(3, 3, 1);
    EXPECT_EQ(Calls(), (Log{"LDown 1,1", "LDown 3,3", "Move 3,3"}));
}

TEST_F(MainViewTest, ADragThatALoopFollowsGetsNoPressInAnotherWindow) {
    // The press went down in another window of the program, whose loop
    // follows it while the pointer crosses this one.
    platform::InputState& input = platform::PlatformBackend::Get().Input();
    // While a press is being followed, a motion with an unknown button makes up no press, or this
    // window would get a click that belongs to another. The release still goes through.
    input.FollowPress(true);
    Drag(5, 6, 1);
    Press(platform::kButtonLeft, false, 5, 6);
    // Once nothing follows the press, the same kind of drag gets its made-up press again.
    input.FollowPress(false);
    Drag(7, 8, 1);
    EXPECT_EQ(Calls(), (Log{"Move 5,6", "LUp 5,6", "LDown 7,8", "Move 7,8"}));
}

TEST_F(MainViewTest, PressesAndDragsStoreTabletPoints) {
    ASSERT_EQ(m_pApp->InitServices(), 0);
    CTabletServices* services = m_pApp->TabletServices();
    ASSERT_NE(services, nullptr);
    CTabletPoint out;
    // GetPoint answers 1 when there is no pressure reading and 0 when there is one. GetMacData
    // hands out the stored sample in both cases.
    EXPECT_EQ(services->GetPoint(out), 1) << "no pressure reading before the first sample";
    // The order of the two steps shows in the numbers: 10.9 becomes 10 and then 20, while scaling
    // first would give 21.
    m_pBackdrop->SetUIScale(2.0f);
    platform::ButtonEvent e;
    e.x = 10.9;
    e.y = 20.5;
    e.pen.hasPressure = true;
    e.pen.pressure = 0.5;
    m_pEvents->OnPlatformButton(e);
    CTabletPoint stored;
    services->GetMacData(stored);
    EXPECT_EQ(stored.x, 20.0f) << "the view point truncated, then scaled to back-buffer pixels";
    EXPECT_EQ(stored.y, 40.0f);
    EXPECT_FLOAT_EQ(stored.pressure, 0.5f);
    EXPECT_EQ(services->GetPoint(out), 0);
    e.down = false;
    // If the release were stored, x would become 60.
    e.x = 30;
    m_pEvents->OnPlatformButton(e);
    services->GetMacData(stored);
    EXPECT_EQ(stored.x, 20.0f) << "a release does not replace the sample";
    EXPECT_FLOAT_EQ(MainView::m_rPreviousPressure, 0.5f);
    // A motion without pen axes does replace the sample: 4 becomes 8 in back-buffer pixels, and
    // the pressure follows the mouse buttons, here 0.
    Drag(4, 4, 0);
    services->GetMacData(stored);
    EXPECT_EQ(stored.x, 8.0f);
    EXPECT_EQ(stored.pressure, 0.0f) << "a mouse moving with no button pressed";
    EXPECT_EQ(services->GetPoint(out), 1) << "a mouse's button state is no pressure reading";
}

struct PointCase {
    double tiltX, tiltY;
    float tilt, direction;
};

TEST_F(MainViewTest, TabletPointFromPenAxes) {
    // tilt = 1 - min(1, |0.75 t|), direction = atan2(ty, tx) / -2pi + 1.25 (turns)
    const PointCase cases[] = {
        {0, 0, 1.0f, 1.25f},      {1, 0, 0.25f, 1.25f}, {0, 1, 0.25f, 1.0f},
        {-1, 0, 0.25f, 0.75f},    {0, -1, 0.25f, 1.5f}, {1, 1, 0.0f, 1.125f},
        {0.4, 0.3, 0.625f, 1.25f - float(std::atan2(0.225, 0.3) / 6.2831855)},
    };
    // For the tilt 0.4, 0.3 the scaled vector is 0.3, 0.225 with length 0.375, so tilt is 0.625.
    // For 1, 1 the length is about 1.06, which the limit cuts to 1, so tilt is 0 and not negative;
    // its angle is an eighth of a turn, giving 1.25 - 0.125 = 1.125. An upright pen has tilt 1.
    for (const PointCase& c : cases) {
        platform::PenAxes pen;
        pen.hasTilt = true;
        pen.tiltX = c.tiltX;
        pen.tiltY = c.tiltY;
        CTabletPoint p = MainView::MakeTabletPoint(gCPoint{0, 0}, 1.0f, pen, 0.0f, 0);
        EXPECT_NEAR(p.tilt, c.tilt, 1e-6) << c.tiltX << "," << c.tiltY;
        EXPECT_NEAR(p.direction, c.direction, 1e-6) << c.tiltX << "," << c.tiltY;
    }
    platform::PenAxes pen;
    pen.hasPressure = true;
    pen.pressure = 0.3;
    pen.rotation = 90;
    pen.wheel = -0.5;
    // The pen's own pressure of 0.3 wins over the 1.0 passed in for the button state. The rotation
    // turns from degrees into turns: 90 / 360 = 0.25. The last argument is the stylus identity,
    // which decides whether the wheel is used.
    CTabletPoint p = MainView::MakeTabletPoint(gCPoint{10, 20}, 2.0f, pen, 1.0f, 0x902);
    EXPECT_EQ(p.x, 20.0f);
    EXPECT_EQ(p.y, 40.0f);
    EXPECT_FLOAT_EQ(p.pressure, 0.3f);
    EXPECT_FLOAT_EQ(p.rotation, 0.25f);
    EXPECT_FLOAT_EQ(p.wheel, -0.5f) << "an airbrush reports its finger wheel";
    // Identity 0x802 does not match the airbrush pattern, so the wheel reads 1.0 although the pen
    // reports -0.5.
    EXPECT_FLOAT_EQ(MainView::MakeTabletPoint(gCPoint{}, 1.0f, pen, 1.0f, 0x802).wheel, 1.0f);
    EXPECT_FLOAT_EQ(MainView::MakeTabletPoint(gCPoint{}, 1.0f, platform::PenAxes{}, 0.7f, 0).pressure, 0.7f)
        << "a mouse gives the pressure of its button state";
}

TEST_F(MainViewTest, ProximitySetsTheEraserAndTheStylusIdentity) {
    m_pEvents->OnPlatformProximity({0, 7, true});
    EXPECT_EQ(CTabletPoint::m_fInverted, 1);
    EXPECT_TRUE(m_pApp->m_aStylusIDs.empty()) << "an unknown tool changes only the eraser flag";
    m_pEvents->OnPlatformProximity({0x0000090200001234ull, 0, false});
    // The same tool announced twice is passed on once.
    m_pEvents->OnPlatformProximity({0x0000090200001234ull, 0, false});
    EXPECT_EQ(CTabletPoint::m_fInverted, 0);
    // The two 32-bit halves change places: 0x00000902 was the upper half and becomes the lower
    // one.
    EXPECT_EQ(m_pApp->m_aStylusIDs, (std::vector<uint64_t>{0x0000123400000902ull}));

    // The airbrush (identity & 0xF06 == 0x902) reports its wheel while tilted.
    platform::PenAxes pen;
    pen.hasTilt = true;
    pen.tiltX = 0.2;
    pen.wheel = 0.4;
    Drag(1, 1, 0, pen);
    // An unchanged wheel is not reported again. The third drag brings a new value, but without
    // tilt, so 0.4 stays the sole entry. All this depends on the identity left by the proximity
    // events above.
    Drag(2, 2, 0, pen);
    pen.tiltX = 0;
    pen.wheel = 0.9;
    Drag(3, 3, 0, pen);
    EXPECT_EQ(m_pApp->m_aWheels, (std::vector<float>{0.4f}));
}

TEST_F(MainViewTest, ScrollEventsMergeIntoOneWheelCall) {
    struct Case {
        const char* name;
        bool precise;
        std::vector<platform::ScrollEvent::Delta> deltas;
        Log calls;
    };
    const Case cases[] = {
        {"a notch down", false, {{0, 1}}, {"Wheel 0,5 5,6"}},
        {"a notch up and one queued", false, {{0, -1}, {0, -1}}, {"Wheel 0,-10 5,6"}},
        {"half notches round away from zero", false, {{0.5, 0}}, {"Wheel 5,0 5,6"}},
        {"precise 0.6 + 0.6 keeps only whole parts", true, {{0, 0.6}, {0, 0.6}}, {}},
        {"precise 1.5 + 0.7", true, {{0, 1.5}, {0, 0.7}}, {"Wheel 0,1 5,6"}},
        {"precise -2.7", true, {{-2.7, 0}}, {"Wheel -2,0 5,6"}},
    };
    for (const Case& c : cases) {
        Calls().clear();
        Scroll(c.precise, c.deltas);
        EXPECT_EQ(Calls(), c.calls) << c.name;
    }
}

TEST_F(MainViewTest, KeysReachTheWindowAsFrameworkKeys) {
    Key('a', 'a');
    Key(0x7F, 8);                     // BackSpace
    Key(0xF702, 0xF702);              // left arrow
    Key(0xF704 + 2, 0xF704 + 2);      // F3
    Key(0, 0);                        // a modifier alone
    Key('a', 'a', false);             // releases stay with the shortcuts
    // Four of the six events reach the window. The function key arrives as kKeyF1 + 2 because the
    // platform and framework codes of these keys both run in sequence.
    EXPECT_EQ(Calls(), (Log{"Key 97", "Key 8", "Key " + std::to_string(kKeyLeft),
                            "Key " + std::to_string(kKeyF1 + 2)}));
}

TEST_F(MainViewTest, ComposedTextNoWidgetTakesArrivesAsKeys) {
    // The text is UTF-8 and is split into characters, not bytes: the first two bytes are U+00E9
    // and arrive as the single key 233. The empty text after it sends nothing.
    m_pEvents->OnPlatformCommit("\xC3\xA9!");
    m_pEvents->OnPlatformCommit("");
    EXPECT_EQ(Calls(), (Log{"Key 233", "Key 33"}));
}

// Takes Shift-free "a" as its shortcut.
class ShortcutA : public CShortcutManagerBase {
public:
    // The letter arrives in upper case, so the press of 'a' below matches 'A' here. The answer 2
    // counts as handled and keeps the key from the window.
    int ProcessShortcut(unsigned key, int, int, int) override { return key == 'A' ? 2 : 0; }
};

TEST_F(MainViewTest, ShortcutsSeeKeyPressesFirst) {
    ShortcutA shortcuts;
    m_pApp->SetKeyMap(&shortcuts);
    Key('a', 'a');
    EXPECT_EQ(shortcuts.Handled(), 0) << "the view clears the flag of a key it handled";
    Key('b', 'b');
    // The cleared flag alone could also mean that nothing was handled; the missing "Key 97" proves
    // that the shortcut took the first press.
    EXPECT_EQ(Calls(), (Log{"Key 98"}));
    // Detaches the local handler before it goes out of scope, as the application outlives it.
    m_pApp->SetKeyMap(nullptr);
}

TEST_F(MainViewTest, PinchGesturesRunFromStartToEnd) {
    using G = platform::GestureEvent;
    auto* window = static_cast<RecordingWindow*>(CAppBase::m_pMainWnd);
    m_pEvents->OnPlatformGesture({G::kUpdate, 1, 1, 0.2, 0});  // nothing is under way
    m_pEvents->OnPlatformGesture({G::kBegin, 1, 1, 0, 0});
    m_pEvents->OnPlatformGesture({G::kBegin, 1, 1, 0, 0});     // one at a time
    // A pinch amount of 0.2 arrives as the scale 1.1, while the rotation is passed on as it is.
    m_pEvents->OnPlatformGesture({G::kUpdate, 1, 1, 0.2, 0.25});
    EXPECT_FLOAT_EQ(window->m_LastGesture.m_rScale, 1.1f);
    EXPECT_FLOAT_EQ(window->m_LastGesture.m_rRotation, 0.25f);
    m_pEvents->OnPlatformGesture({G::kCancel, 1, 1, 0, 0});
    m_pEvents->OnPlatformGesture({G::kEnd, 1, 1, 0, 0});
    // Six events make three calls. The early update and the second begin are dropped, and the
    // cancel and the end after it give one closing call between them.
    EXPECT_EQ(Calls(), (Log{"Gesture 0", "Gesture 1", "Gesture 2"}));
}

TEST_F(MainViewTest, GesturesMovingTogetherAddUpTheirOffsetInBackdropPixels) {
    using G = platform::GestureEvent;
    auto* window = static_cast<RecordingWindow*>(CAppBase::m_pMainWnd);
    m_pBackdrop->SetUIScale(2.0f);
    m_pEvents->OnPlatformGesture({G::kBegin, 1, 1, 0, 0});
    // The view adds up the offsets of the updates and then scales them: 3 + 2 = 5 gives 10, and
    // -1.5 + 0.5 = -1 gives -2. The window gets the total so far, not the latest step.
    m_pEvents->OnPlatformGesture({G::kUpdate, 1, 1, 0, 0, 3, -1.5});
    m_pEvents->OnPlatformGesture({G::kUpdate, 1, 1, 0, 0, 2, 0.5});
    EXPECT_FLOAT_EQ(window->m_LastGesture.m_ptOffset.x, 10.0f);
    EXPECT_FLOAT_EQ(window->m_LastGesture.m_ptOffset.y, -2.0f);
    EXPECT_FLOAT_EQ(window->m_LastGesture.m_rScale, 1.0f) << "a swipe only moves";
    // This begin falls into the gesture still under way and opens nothing. The end closes that
    // gesture, and the next begin starts a new one; a total carried over would give 12 instead of
    // 2.
    m_pEvents->OnPlatformGesture({G::kBegin, 1, 1, 0, 0});
    m_pEvents->OnPlatformGesture({G::kEnd, 1, 1, 0, 0});
    m_pEvents->OnPlatformGesture({G::kBegin, 1, 1, 0, 0});
    m_pEvents->OnPlatformGesture({G::kUpdate, 1, 1, 0, 0, 1, 1});
    EXPECT_FLOAT_EQ(window->m_LastGesture.m_ptOffset.x, 2.0f) << "each gesture starts from no offset";
}

TEST_F(MainViewTest, DroppedFilesBringTheMainWindowForward) {
    platform::HeadlessWindow* main = Shown();
    // The application samples this counter when it hears of the drop, which lets the test prove
    // the order of the two steps and not just that both happened.
    m_pApp->m_nRaisesNow = [main] { return main->Raises(); };
    int before = main->Raises();
    // An empty list of files must not reach the application.
    m_pEvents->OnPlatformDrop({});
    EXPECT_TRUE(m_pApp->m_aDropped.empty());
    // The names are deliberately not in alphabetical order, so sorting them on the way would show.
    m_pEvents->OnPlatformDrop({"/tmp/b.png", "/tmp/a.ptg"});
    EXPECT_EQ(m_pApp->m_aDropped, (std::vector<std::string>{"/tmp/b.png", "/tmp/a.ptg"}));
    EXPECT_EQ(m_pApp->m_nRaisesAtDrop, before + 1) << "raised before the application hears of it";
}

} // namespace
