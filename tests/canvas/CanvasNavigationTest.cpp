// The canvas's view navigation through the headless desktop: the right
// button's drag and click, the wheel, touchpad gestures, the zoom steps,
// the move, rotate and zoom tools' loops and replayed views.
#include "CanvasPressFixture.h"
#include "canvas/CCanvasRenderView.h"
#include "canvas/CanvasDataIDs.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

using Ids = std::vector<uint32_t>;

// The backbone as the document chain makes it: the canvas answers what
// reaches it, and what was sent is written down. Settings the test sets
// answer their gets instead.
class CForwardingBus : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // Written down before any routing, so gets, sets and calls answered from m_aAnswers all
        // count. A test that counts an id must know that a get of it counts as well.
        m_aIds.push_back(uint32_t(id));
        // A preset answers gets; a set of the same id still goes on to the canvas. The reply is
        // written through the const pointer as an int32_t without looking at size, so preset only
        // ids whose caller passes a buffer of that type.
        if (auto it = m_aAnswers.find(uint32_t(id)); it != m_aAnswers.end() && !set) {
            *static_cast<int32_t*>(const_cast<void*>(data)) = it->second;
            return kErrNone;
        }
        // With no canvas attached the message is recorded and reported as successful.
        return m_pCanvas ? m_pCanvas->ProcessData(id, data, size, set) : kErrNone;
    }
    size_t Count(uint32_t id) const { return size_t(std::count(m_aIds.begin(), m_aIds.end(), id)); }
    // Not owned; SetUp points it at the fixture's canvas.
    CCanvas* m_pCanvas = nullptr;
    Ids m_aIds;
    std::map<uint32_t, int32_t> m_aAnswers;
};

// A tool that writes down where the pointer hovers.
class CHoverTool : public CRecordingTool {
public:
    using CRecordingTool::CRecordingTool;
    // Overrides the move without writing to m_aLog, so hovering leaves the checks for an empty
    // stroke log undisturbed. Coordinates go to the nearest whole point, halves away from zero:
    // 49.5 becomes 50.
    int MouseMove(CCanvas*, CTabletPoint& point) override
    {
        m_aHovers.push_back(gCPoint{int(std::lround(point.x)), int(std::lround(point.y))});
        return kErrNone;
    }
    std::vector<gCPoint> m_aHovers;
};

// Puts the forwarding bus between the canvas and the backbone, and gives the tests pointer, wheel
// and gesture input at fixed places. Most tests take ViewCorner before and after an input and
// compare the difference, so they don't depend on where the view starts.
class CanvasNavigationTest : public CanvasPressFixture {
protected:
    void SetUp() override
    {
        CanvasPressFixture::SetUp();
        m_Bus.m_pCanvas = &m_Canvas;
        gCCmdTarget::SetBackboneModule(&m_Bus);
        // The window's layout lets the canvas widget take every pointer event.
        m_pWidget->EnableEvent(CWidget::kEventMouseGesture | CWidget::kEventGesture, 1);
        // The tests' starting place for the view. The hover test subtracts these same 100 and 60
        // to get from the window to the canvas, so change them together.
        m_Canvas.SetVirtualCanvasPos(100, 60, 0);
        // The hover tool is current unless a test sets another, so an empty m_aLog after a drag
        // shows that no stroke reached it.
        m_Canvas.SetCurrentTool(&m_Hover);
        m_pDesktop->Input().SetModifiers(0);
    }
    void TearDown() override
    {
        m_pDesktop->Input().SetModifiers(0);
        // These two settings are static members of CCanvas and outlive the fixture; without the
        // reset, a test that changes them would alter the tests run after it.
        CCanvas::m_nRotateViewKey = 131;
        CCanvas::m_fMouseWheelZoomWithControlKey = 1;
        CanvasPressFixture::TearDown();
    }
    gCPoint ViewCorner() const { return gCPoint{m_Canvas.ViewRect().left, m_Canvas.ViewRect().top}; }
    // The view's centre, where the view turns, in the window's points.
    std::pair<double, double> ViewCentre() const
    {
        const gCRect& v = m_Canvas.ViewRect();
        // The shift halves downwards, so edges adding up to 401 give 200, and the result is a
        // whole number even though the pair holds doubles. The rotation tests drag around this
        // point and get exact quarter turns only if it agrees with the canvas's own pivot.
        return {((v.left + v.right) >> 1) + kWidgetLeft, ((v.top + v.bottom) >> 1) + kWidgetTop};
    }

    // The event carries no modifier keys; a test sets those on the desktop's Input() before it
    // presses.
    void RightButton(bool down, double x, double y)
    {
        platform::ButtonEvent e;
        e.button = platform::kButtonRight;
        e.down = down;
        e.x = x;
        e.y = y;
        m_pWindow->InjectButton(e);
    }
    void RightDrag(double x, double y)
    {
        platform::MotionEvent e;
        e.x = x;
        e.y = y;
        e.buttons = 4;
        m_pWindow->InjectMotion(e);
    }
    // A right-button drag through the given points, released at the last.
    void RightDragThrough(double x, double y, const std::vector<std::pair<double, double>>& points)
    {
        // The moves and the release are queued before the press is injected, because the press
        // runs the drag and callers read the result as soon as this method returns. The lambdas
        // copy the coordinates, so they don't refer to the loop's variables when they run later.
        for (auto [px, py] : points)
            Then([=, this] { RightDrag(px, py); });
        // With no points the release falls on the press itself, which makes a plain click.
        const auto [rx, ry] = points.empty() ? std::pair{x, y} : points.back();
        Then([=, this] { RightButton(false, rx, ry); });
        RightButton(true, x, y);
    }
    // A left-button drag through the points, for the tools' loops, which
    // the test runs itself.
    void LeftDragThrough(const std::vector<std::pair<double, double>>& points)
    {
        // Clears the widget's left-button handler, so the drag is left for the loop the test calls
        // next. Nothing has moved the view when this method returns; the queued steps are used up
        // by that loop.
        m_pWidget->SetButtonDownL(nullptr, nullptr);
        for (auto [px, py] : points)
            ThenDrag(px, py, {});
        // Unlike the right-button helper, this one needs at least one point, since back() and
        // front() of an empty vector are undefined.
        const auto [rx, ry] = points.back();
        ThenRelease(rx, ry, {});
        Drag(points.front().first, points.front().second, {});
    }
    // A scroll over the canvas: wheel notches, or a touchpad's points when precise.
    void Wheel(double dx, double dy, bool precise = false)
    {
        platform::ScrollEvent e;
        e.x = 150;
        e.y = 100;
        // Tells the two units apart: without it a delta of 1 is a whole notch, with it a fifth of
        // one.
        e.precise = precise;
        e.deltas.push_back({dx, dy});
        m_pWindow->Events()->OnPlatformScroll(e);
    }
    // The values are what this one update adds, not totals since the gesture began: an update with
    // zero magnification and rotation keeps the zoom and turn already reached.
    void Gesture(platform::GestureEvent::Phase phase, double magnification = 0, double rotation = 0, double dx = 0,
                 double dy = 0)
    {
        platform::GestureEvent e;
        e.phase = phase;
        e.x = 150;
        e.y = 100;
        e.magnification = magnification;
        e.rotation = rotation;
        e.dx = dx;
        e.dy = dy;
        m_pDesktop->InjectGesture(m_pWindow, e);
    }

    CForwardingBus m_Bus;
    // Shares the log of the fixture's base class, which is built before this member.
    CHoverTool m_Hover{4902, m_aLog};
};

// --- The right button ---

struct SSlopCase {
    // The offset of the release from the press at (150, 100).
    int dx, dy;
    bool pans;
};

class RightClickSlop : public CanvasNavigationTest, public ::testing::WithParamInterface<SSlopCase> {};

// A click and a pan differ in everything checked here: the click opens one menu and announces no
// view change, the pan moves the view, sends two view change messages and opens no menu. Both must
// end with the dragging flag cleared and no modal widget left.
TEST_P(RightClickSlop, EightPixelsAreAClickAndNineStartAPan)
{
    const SSlopCase c = GetParam();
    const gCPoint before = ViewCorner();
    RightDragThrough(150, 100, {{150 + c.dx, 100 + c.dy}});
    const gCPoint after = ViewCorner();
    if (c.pans) {
        // The pan covers the whole distance from the press, including the pixels that decided it
        // was a pan: 9 across moves the view 9, not 1.
        EXPECT_EQ(after.x - before.x, c.dx);
        EXPECT_EQ(after.y - before.y, c.dy);
        EXPECT_TRUE(m_pDesktop->PopupMenus().empty());
        EXPECT_EQ(m_Bus.Count(kCanvasViewChange), 2u) << "the view change is announced and closed once";
    } else {
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.y, before.y);
        ASSERT_EQ(m_pDesktop->PopupMenus().size(), 1u);
        EXPECT_EQ(m_pDesktop->PopupMenus()[0].menuID, 100053u);
        EXPECT_EQ(m_Bus.Count(kCanvasViewChange), 0u);
    }
    EXPECT_EQ(m_Canvas.ViewDragging(), 0);
    EXPECT_EQ(m_pBackdrop->TopModal(), nullptr) << "the widget lets the pointer go";
}

// The slop is measured on each axis by itself: (-8, 8) is about 11.3 pixels away in a straight
// line and still a click, while 9 on one axis with 0 on the other pans.
INSTANTIATE_TEST_SUITE_P(Moves, RightClickSlop,
                         ::testing::Values(SSlopCase{0, 0, false}, SSlopCase{8, 0, false}, SSlopCase{-8, 8, false},
                                           SSlopCase{9, 0, true}, SSlopCase{0, -9, true}, SSlopCase{12, 5, true}));

TEST_F(CanvasNavigationTest, ARightDragPansByEveryMoveOfThePointer)
{
    const gCPoint before = ViewCorner();
    // The repeated point adds nothing and the way back is taken off again: 20 right, then 10 left
    // and 10 up, ends at (10, -10), the last point less the press.
    RightDragThrough(150, 100, {{170, 100}, {170, 100}, {160, 90}});
    EXPECT_EQ(ViewCorner().x - before.x, 10);
    EXPECT_EQ(ViewCorner().y - before.y, -10);
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), 1.0f);
}

TEST_F(CanvasNavigationTest, TheContextMenusChoiceRuns)
{
    // Queued before the click, because the menu opens and takes its answer while RightDragThrough
    // is still running.
    m_pDesktop->QueuePopupChoice(1); // zoom in
    RightDragThrough(150, 100, {});
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), 2.0f);
    ASSERT_EQ(m_pDesktop->PopupMenus().size(), 1u);
    EXPECT_EQ(m_pDesktop->PopupMenus()[0].x, 150) << "at the pointer, in the window's points";
    EXPECT_EQ(m_pDesktop->PopupMenus()[0].y, 100);
}

TEST_F(CanvasNavigationTest, AClickReleasedBesideTheCanvasWidgetOpensNoMenu)
{
    // Pressed 2 points inside the widget's left edge and released 3 outside it. The move of 5 is
    // within the click's slop, so it is the place of the release that keeps the menu shut.
    RightDragThrough(kWidgetLeft + 2, kWidgetTop + 5, {{kWidgetLeft - 3, kWidgetTop + 5}});
    EXPECT_TRUE(m_pDesktop->PopupMenus().empty());
}

TEST_F(CanvasNavigationTest, ControlOrShiftWithTheRightButtonZooms)
{
    for (uint32_t modifier : {platform::kInputCommand, platform::kInputShift}) {
        // Sets the scale back for the second modifier, which would otherwise start from the first
        // one's result.
        m_Canvas.SetScale(1.0f, 0);
        m_pDesktop->Input().SetModifiers(modifier);
        RightDragThrough(150, 100, {{200, 100}, {150, 100}});
        // Each move zooms by its x distance times the current scale. From 1, 50 to the right gives
        // 1.2; 50 back takes off 50 * 1.2 * 0.004 = 0.24 and leaves 0.96, so returning to the
        // start doesn't bring back the scale of 1.
        const float once = 1.0f + 50 * 0.004f;
        EXPECT_FLOAT_EQ(m_Canvas.Scale(), once - 50 * once * 0.004f);
    }
}

TEST_F(CanvasNavigationTest, TheRotateKeyTurnsTheViewAboutItsCentre)
{
    // The view's centre is the pivot: the canvas fits the window with room to spare.
    const auto [cx, cy] = ViewCentre();
    m_pDesktop->Input().SetModifiers(platform::kInputAlt);
    // Rotation is counted in whole turns. From right of the centre to straight below it is a
    // quarter turn clockwise on the screen, hence 0.25.
    RightDragThrough(cx + 40, cy, {{cx, cy + 40}});
    EXPECT_NEAR(m_Canvas.Rotation(), 0.25f, 1e-5f);
}

TEST_F(CanvasNavigationTest, TheRotateKeyCanBeAnotherThanAlt)
{
    CCanvas::m_nRotateViewKey = 'R';
    const auto [cx, cy] = ViewCentre();
    m_pDesktop->Input().SetModifiers(platform::kInputAlt);
    // Straight down from the right of the centre would be an eighth of a turn if Alt still
    // rotated, so a rotation of 0 shows that it doesn't.
    RightDragThrough(cx + 40, cy, {{cx + 40, cy + 40}});
    EXPECT_FLOAT_EQ(m_Canvas.Rotation(), 0.0f) << "Alt alone now pans";
    m_pDesktop->Input().SetModifiers(0);
    m_pDesktop->Input().SetKey(27, 'R', true);
    // Asked for again, because the pan above has moved the view and its centre with it.
    const auto [wx, wy] = ViewCentre();
    // From the right to straight above is a quarter turn the other way; -0.25 is kept as 0.75.
    RightDragThrough(wx + 40, wy, {{wx, wy - 40}});
    m_pDesktop->Input().SetKey(27, 'R', false);
    EXPECT_NEAR(m_Canvas.Rotation(), 0.75f, 1e-5f);
}

TEST_F(CanvasNavigationTest, TheSpaceBarMakesTheLeftButtonDragTheView)
{
    m_pDesktop->Input().SetKey(65, 143, true);
    const gCPoint before = ViewCorner();
    // The drag and release wait in the queue until the press on the left button runs them, so the
    // key must be down before that press and is let go only after it returns.
    ThenDrag(175, 100, {});
    ThenRelease(175, 100, {});
    Button(true, 150, 100, {});
    m_pDesktop->Input().SetKey(65, 143, false);
    EXPECT_EQ(ViewCorner().x - before.x, 25);
    // The left button would otherwise start a stroke with the current tool; the log stays empty
    // because the view took the drag.
    EXPECT_EQ(m_aLog, std::vector<std::string>{}) << "no stroke";
}

// --- The wheel ---

TEST_F(CanvasNavigationTest, TheWheelPansFiftyPixelsANotchAgainstIt)
{
    // A notch moves the view 50 pixels against the wheel's direction. With five touchpad points to
    // a notch, one point is 10 pixels: (2, -3) moves it (-20, 30).
    struct Case {
        const char* name;
        double dx, dy;
        bool precise;
        gCPoint moved;
    } cases[] = {
        {"a notch down and one right", 1, 1, false, {-50, -50}},
        {"a notch up", 0, -1, false, {0, 50}},
        {"a touchpad's points, five a notch", 2, -3, true, {-20, 30}},
    };
    for (const Case& c : cases) {
        m_Canvas.SetVirtualCanvasPos(100, 60, 0);
        // Cleared after the view is placed again, so the counts below belong to this case's scroll
        // alone.
        m_Bus.m_aIds.clear();
        const gCPoint before = ViewCorner();
        Wheel(c.dx, c.dy, c.precise);
        EXPECT_EQ(ViewCorner().x - before.x, c.moved.x) << c.name;
        EXPECT_EQ(ViewCorner().y - before.y, c.moved.y) << c.name;
        EXPECT_EQ(m_Bus.Count(kCanvasCancelEdit), 1u) << c.name;
        EXPECT_EQ(m_Bus.Count(kCanvasViewChange), 2u) << c.name;
    }
}

TEST_F(CanvasNavigationTest, ControlWithTheWheelZoomsAStepANotch)
{
    m_pDesktop->Input().SetModifiers(platform::kInputCommand);
    // The rows run in order on one canvas, and both the scale and the unfinished touchpad points
    // carry over. 2 points change nothing, 3 more make five and step from 2 to 1; then -4 waits
    // and -1 completes the notch back up to 2.
    struct Step {
        double dy;
        bool precise;
        float scale;
    } steps[] = {
        {1, false, 0.75f},  // a notch down zooms out
        {-2, false, 2.0f},  // two notches up
        {2, true, 2.0f},    // a touchpad's points wait for a whole notch
        {3, true, 1.0f},    // and make one with the next
        {-4, true, 1.0f},
        {-1, true, 2.0f},
    };
    for (const Step& step : steps) {
        Wheel(0, step.dy, step.precise);
        EXPECT_FLOAT_EQ(m_Canvas.Scale(), step.scale) << step.dy;
    }
    // Six scrolls, four messages: the two that wait for a whole notch send none, and the scroll of
    // two notches, from 0.75 through 1 to 2, sends one for both.
    EXPECT_EQ(m_Bus.Count(kCanvasScale), 4u) << "only a change of scale is sent";
}

TEST_F(CanvasNavigationTest, AWheelSetToZoomZoomsWithoutControl)
{
    // Zero makes the plain wheel zoom; TearDown puts the static setting back.
    CCanvas::m_fMouseWheelZoomWithControlKey = 0;
    const gCPoint before = ViewCorner();
    Wheel(0, 1);
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), 0.75f);
    EXPECT_NE(ViewCorner().x, before.x + 0) << "the zoom keeps the window's centre, so the corner moves";
    // Far more notches than there are steps, so the scale has to stop at the limit, first at the
    // bottom and then, straight from there, at the top.
    Wheel(0, 1000000);
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), CCanvas::kMinScale);
    Wheel(0, -1000000);
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), CCanvas::kMaxScale);
}

// --- The drop shadow after each way of changing the view ---

// The frame the window shows once everything waiting is drawn.
std::vector<uint32_t> ShownFrame(CBackdrop& backdrop)
{
    // Draws what is still waiting, as the back buffer would otherwise hold the frame before the
    // change.
    backdrop.PassRedraw();
    const uint32_t* pixels = backdrop.BackBuffer();
    // Copied out, so that a frame taken earlier can be compared with one drawn later into the
    // backdrop's buffer. A backdrop without a buffer gives an empty vector, which callers check
    // before they index it.
    return pixels ? std::vector<uint32_t>(pixels, pixels + size_t(backdrop.BufferWidth()) * backdrop.BufferHeight())
                  : std::vector<uint32_t>();
}

TEST_F(CanvasNavigationTest, APlacedViewShowsItsShadowBelowAndRightOfTheCanvas)
{
    const std::vector<uint32_t> frame = ShownFrame(*m_pBackdrop);
    ASSERT_FALSE(frame.empty());
    const int width = m_pBackdrop->BufferWidth();
    // The view rectangle is in the window's pixels.
    const gCRect& v = m_Canvas.ViewRect();
    // Red stands in for brightness here: a lower value is a darker pixel, so shadow shows as less
    // than the plain backdrop.
    const auto red = [&](int x, int y) { return CPixel(frame[size_t(y) * width + x]).Red(); };
    const int x = (v.left + v.right) / 2, y = (v.top + v.bottom) / 2;
    // The reference is taken 20 pixels below the canvas, beyond the shadow; the shadow itself is
    // looked for one pixel outside the bottom and right edges, halfway along each.
    const uint32_t backdrop = red(x, v.bottom + 20);
    EXPECT_LT(red(x, v.bottom + 1), backdrop);
    EXPECT_LT(red(v.right + 1, y), backdrop);
    EXPECT_LT(red(v.right + 1, y), red(v.left - 2, y)) << "the shadow falls down and right";
}

class ShadowAfterViewChange;

// A way the user changes the view.
struct SViewPath {
    const char* name;
    // A plain function pointer, so the lambdas in the list below can't capture; what they need
    // comes through the fixture passed in.
    void (*change)(ShadowAfterViewChange&);
};

// Makes the fixture's protected helpers public, because the parameter lambdas are written outside
// the class and couldn't call them otherwise.
class ShadowAfterViewChange : public CanvasNavigationTest, public ::testing::WithParamInterface<SViewPath> {
public:
    using CanvasNavigationTest::Gesture;
    using CanvasNavigationTest::LeftDragThrough;
    using CanvasNavigationTest::RightDragThrough;
    using CanvasNavigationTest::ViewCentre;
    using CanvasNavigationTest::Wheel;
    void Modifiers(uint32_t modifiers) { m_pDesktop->Input().SetModifiers(modifiers); }
    // Sends the value through the backbone, so it goes by way of m_Bus, as a float with its size
    // in bytes.
    void Send(uint32_t id, float value) { (void)gCCmdTarget::SetBackboneData(int(id), &value, sizeof value); }
    CCanvas& Canvas() { return m_Canvas; }
    platform::HeadlessBackend& Desktop() { return *m_pDesktop; }
};

// Whatever way the view changed, the window shows what a fresh drawing of
// the view as it now is shows: the shadow follows the canvas.
TEST_P(ShadowAfterViewChange, IsWhereAFreshDrawingPutsIt)
{
    // Draws the old view first. The change is then drawn over an existing frame, where a shadow
    // left behind or not redrawn would show.
    ASSERT_FALSE(ShownFrame(*m_pBackdrop).empty());
    GetParam().change(*this);
    const std::vector<uint32_t> shown = ShownFrame(*m_pBackdrop);
    // Both the canvas's drawing and the widget's area are invalidated, so the second frame can't
    // reuse what the first one left.
    m_Canvas.RenderView().Updater().InvalidateVCanvasTotal(0);
    m_pWidget->InvalidateClient(0);
    // Compared within EXPECT_TRUE, so a mismatch is reported as false instead of listing pixels.
    EXPECT_TRUE(shown == ShownFrame(*m_pBackdrop));
}

// The last argument names each case after its path. GoogleTest wants these names unique and made
// of letters and digits, so a new path needs such a name.
INSTANTIATE_TEST_SUITE_P(
    Paths, ShadowAfterViewChange,
    ::testing::Values(
        SViewPath{
            "ZoomByKey", [](ShadowAfterViewChange& t) { t.Send(kCanvasScale, 1.5f); }},
        SViewPath{"ZoomByDrag",
                                                                 [](ShadowAfterViewChange& t) {
                                                                     // Set before the drag, since the modifiers are read
                                                                     // from the desktop's input state and not from the
                                                                     // button event.
                                                                     t.Modifiers(platform::kInputCommand);
                                                                     t.RightDragThrough(150, 100, {{180, 100}});
                                                                 }},
        SViewPath{"ZoomByMenu",
                                                                 [](ShadowAfterViewChange& t) {
                                                                     t.Desktop().QueuePopupChoice(1);
                                                                     t.RightDragThrough(150, 100, {});
                                                                 }},
        SViewPath{"ZoomByWheel",
                                                                 [](ShadowAfterViewChange& t) {
                                                                     t.Modifiers(platform::kInputCommand);
                                                                     t.Wheel(0, 1);
                                                                 }},
        SViewPath{
            "TurnByKey", [](ShadowAfterViewChange& t) { t.Send(kCanvasRotation, 0.125f); }},
        SViewPath{"TurnByDrag",
                                                                 [](ShadowAfterViewChange& t) {
                                                                     const auto [cx, cy] = t.ViewCentre();
                                                                     t.Modifiers(platform::kInputAlt);
                                                                     // About an eighth of a turn: the pointer ends at 45
                                                                     // degrees below the right. An angle between the
                                                                     // quarter turns leaves the canvas's edges slanted in
                                                                     // the frame.
                                                                     t.RightDragThrough(cx + 40, cy, {{cx + 30, cy + 30}});
                                                                 }},
        SViewPath{
            "PanByDrag", [](ShadowAfterViewChange& t) { t.RightDragThrough(150, 100, {{170, 110}, {160, 120}}); }},
        SViewPath{
            "PanByWheel", [](ShadowAfterViewChange& t) { t.Wheel(0, 1); }},
        SViewPath{
            "PanByMoveTool",
            [](ShadowAfterViewChange& t) {
                // The first step of 3 pixels is still under the move tool's threshold of 4; the
                // next one starts the pan.
                t.LeftDragThrough({{150, 100}, {153, 100}, {170, 110}});
                (void)t.Canvas().DragCanvas(nullptr);
            }},
        SViewPath{
            "PanByGesture",
            [](ShadowAfterViewChange& t) {
                t.Gesture(platform::GestureEvent::kBegin);
                // Zooms and pans within a single update, so the shadow has to follow both at once.
                t.Gesture(platform::GestureEvent::kUpdate, 0.2, 0, 12, -7);
                t.Gesture(platform::GestureEvent::kEnd);
            }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Touchpad gestures ---

TEST_F(CanvasNavigationTest, APinchZoomsTurnsAndPansFromWhereItStarted)
{
    const gCPoint before = ViewCorner();
    Gesture(platform::GestureEvent::kBegin);
    EXPECT_EQ(m_Canvas.ViewDragging(), 1);
    // Half the magnification is added to the scale: 0.5 takes 1 to 1.25. The rotation is taken
    // off, so 0.1 from 0 gives -0.1, kept as 0.9.
    Gesture(platform::GestureEvent::kUpdate, 0.5, 0.1, 0, 0);
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), 1.25f);
    EXPECT_NEAR(m_Canvas.Rotation(), 0.9f, 1e-6f);
    // The corner is read again here because zooming and turning have already moved it; the pan is
    // measured from this point.
    const gCPoint zoomed = ViewCorner();
    Gesture(platform::GestureEvent::kUpdate, 0, 0, 10, -4);
    EXPECT_EQ(ViewCorner().x - zoomed.x, 10);
    EXPECT_EQ(ViewCorner().y - zoomed.y, -4);
    Gesture(platform::GestureEvent::kEnd);
    EXPECT_EQ(m_Canvas.ViewDragging(), 0);
    EXPECT_EQ(m_Bus.Count(kCanvasViewChange), 2u);
    // The user interface hears of the scale once, though the gesture had two updates, the second
    // without any zoom.
    EXPECT_EQ(std::count(m_UI.m_aIds.begin(), m_UI.m_aIds.end(), uint32_t(kCanvasScale)), 1);
    EXPECT_NE(before.x, ViewCorner().x);
}

TEST_F(CanvasNavigationTest, TheBackbonesSettingsChooseWhatAGestureDoes)
{
    // These answer the canvas's gets in place of the canvas itself, so they must be in place
    // before the gesture asks.
    m_Bus.m_aAnswers[kCanvasGestureTurns] = 0;
    m_Bus.m_aAnswers[kCanvasGesturePans] = 0;
    const gCPoint before = ViewCorner();
    Gesture(platform::GestureEvent::kBegin);
    // The turn of 0.25 and the pan of 30 are there to be ignored; the magnification of 0.2 still
    // gives 1.1.
    Gesture(platform::GestureEvent::kUpdate, 0.2, 0.25, 30, 30);
    Gesture(platform::GestureEvent::kEnd);
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), 1.1f);
    EXPECT_FLOAT_EQ(m_Canvas.Rotation(), 0.0f);
    // Kept before the lines below use the same canvas to work out the expected corner: back to
    // scale 1 at the old place, then zoomed to 1.1 with no gesture. A pan that slipped through
    // would make the two corners differ.
    const gCPoint after = ViewCorner();
    m_Canvas.SetScale(1.0f, 0);
    m_Canvas.SetVirtualCanvasPos(before.x, before.y, 0);
    m_Canvas.SetScale(1.1f, 0);
    EXPECT_EQ(after.x, ViewCorner().x) << "only the zoom moved the view";
    EXPECT_EQ(after.y, ViewCorner().y);
}

TEST_F(CanvasNavigationTest, AGestureNeverLeavesTheScaleLimits)
{
    Gesture(platform::GestureEvent::kBegin);
    // Half of 100 would take the scale past 50, so the upper limit must hold it. The -300 then
    // outweighs the 100 before it and has to end at the lower limit.
    Gesture(platform::GestureEvent::kUpdate, 100, 0);
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), CCanvas::kMaxScale);
    Gesture(platform::GestureEvent::kUpdate, -300, 0);
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), CCanvas::kMinScale);
    Gesture(platform::GestureEvent::kEnd);
}

// --- Zoom steps and replayed views ---

struct SZoomCase {
    // Zooms from one scale to the expected one; 1 for in goes up a step, 0 goes down.
    float from;
    int in;
    float to;
};

class ZoomSteps : public CanvasNavigationTest, public ::testing::WithParamInterface<SZoomCase> {};

TEST_P(ZoomSteps, GoToTheNextStepOrStay)
{
    const SZoomCase c = GetParam();
    m_Canvas.SetScale(c.from, 0);
    // Returns 0 as well when the scale is already at the end and stays there.
    EXPECT_EQ(m_Canvas.DoZoom(c.in), 0);
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), c.to);
    // Comparing the floats exactly is sound here, as both come from the same literals in the
    // table. A count of 0 also shows that the SetScale call above, with 0 as its second argument,
    // sends nothing.
    EXPECT_EQ(m_Bus.Count(kCanvasScale), c.to == c.from ? 0u : 1u) << "a zoom that stays sends nothing";
}

// A scale between two steps goes to the neighbour in the direction asked: 0.3 goes up to 0.5 or
// down to 0.25. At 8 and 0.01 there is no further step and the scale stays.
INSTANTIATE_TEST_SUITE_P(Steps, ZoomSteps,
                         ::testing::Values(SZoomCase{0.3f, 1, 0.5f}, SZoomCase{0.3f, 0, 0.25f}, SZoomCase{8, 1, 8},
                                           SZoomCase{0.01f, 0, 0.01f}, SZoomCase{1, 1, 2}, SZoomCase{1, 0, 0.75f},
                                           SZoomCase{7.5f, 1, 8}, SZoomCase{0.015f, 0, 0.01f}));

struct SReplayCase {
    float scale, rotation;
    float expectedScale, expectedRotation;
};

class ReplayedView : public CanvasNavigationTest, public ::testing::WithParamInterface<SReplayCase> {};

TEST_P(ReplayedView, IsHeldWithinTheScriptsLimits)
{
    const SReplayCase c = GetParam();
    // A value beyond the limits is adjusted and the call still returns 0; the next test has the
    // values that are refused.
    EXPECT_EQ(m_Canvas.ScriptProcessXForm(c.scale, c.rotation, gCRPoint{40, 30}), 0);
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), c.expectedScale);
    EXPECT_FLOAT_EQ(m_Canvas.Rotation(), c.expectedRotation);
}

// The script's range is 0.1 to 10, not that of the zoom steps: 20 is held at 10, above the 8 where
// DoZoom stops, and 0.01 is raised to 0.1. Rotation wraps into one turn, so -0.25 becomes 0.75 and
// 1.5 becomes 0.5.
INSTANTIATE_TEST_SUITE_P(Views, ReplayedView,
                         ::testing::Values(SReplayCase{20, 0, 10, 0}, SReplayCase{0.01f, 0, 0.1f, 0},
                                           SReplayCase{2, -0.25f, 2, 0.75f}, SReplayCase{3, 1.5f, 3, 0.5f}));

TEST_F(CanvasNavigationTest, AReplayedViewThatIsNotANumberChangesNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const gCPoint before = ViewCorner();
    // Each call spoils one argument and leaves the others valid, so the scale, the rotation and
    // both coordinates are each shown to be checked.
    EXPECT_EQ(m_Canvas.ScriptProcessXForm(nan, 0, gCRPoint{0, 0}), kErrBadParam);
    EXPECT_EQ(m_Canvas.ScriptProcessXForm(2, inf, gCRPoint{0, 0}), kErrBadParam);
    EXPECT_EQ(m_Canvas.ScriptProcessXForm(2, 0, gCRPoint{nan, 0}), kErrBadParam);
    EXPECT_EQ(m_Canvas.ScriptProcessXForm(2, 0, gCRPoint{0, -inf}), kErrBadParam);
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), 1.0f);
    EXPECT_EQ(ViewCorner().x, before.x);
    // The bus has seen no message at all, so the refusal comes before any view change is
    // announced. It also relies on SetUp sending nothing.
    EXPECT_EQ(m_Bus.m_aIds, Ids{});
}

TEST_F(CanvasNavigationTest, AReplayedViewFarAwayComesBackOnScreen)
{
    // Near the largest float but still finite, so the call accepts it and has to bring the view
    // back instead. The two checks look at the sides it was thrown towards: right for x and up for
    // y.
    EXPECT_EQ(m_Canvas.ScriptProcessXForm(1, 0, gCRPoint{3.0e38f, -3.0e38f}), 0);
    const gCRect& v = m_Canvas.ViewRect();
    EXPECT_LE(v.left, 320);
    EXPECT_GE(v.bottom, 0);
}

// --- The tools' loops ---

TEST_F(CanvasNavigationTest, AMoveToolDragUnderFourPixelsMovesNothing)
{
    const gCPoint before = ViewCorner();
    // 2 pixels on each axis stay under the threshold. DragCanvas tells this apart by its result,
    // kErrHandled here and kErrNone once the view has moved.
    LeftDragThrough({{150, 100}, {152, 102}});
    EXPECT_EQ(m_Canvas.DragCanvas(nullptr), kErrHandled);
    EXPECT_EQ(ViewCorner().x, before.x);
    EXPECT_EQ(ViewCorner().y, before.y);
}

TEST_F(CanvasNavigationTest, AMoveToolDragMovesTheView)
{
    const gCPoint before = ViewCorner();
    // The 3 pixels of the first step aren't lost when the pan starts: the view ends the full (20,
    // 10) from the press.
    LeftDragThrough({{150, 100}, {153, 100}, {170, 110}});
    EXPECT_EQ(m_Canvas.DragCanvas(nullptr), kErrNone);
    EXPECT_EQ(ViewCorner().x - before.x, 20);
    EXPECT_EQ(ViewCorner().y - before.y, 10);
}

TEST_F(CanvasNavigationTest, ShiftKeepsAMoveToolDragToTheLargerAxis)
{
    const gCPoint before = ViewCorner();
    m_pDesktop->Input().SetModifiers(platform::kInputShift);
    // 12 across is more than 7 down, so x is kept whole and y is dropped.
    LeftDragThrough({{150, 100}, {162, 107}});
    EXPECT_EQ(m_Canvas.DragCanvas(nullptr), kErrNone);
    EXPECT_EQ(ViewCorner().x - before.x, 12);
    EXPECT_EQ(ViewCorner().y - before.y, 0);
}

TEST_F(CanvasNavigationTest, TheMoveToolsPressDragsTheView)
{
    CRecordingTool move{CStrokeTool::kTypeMove, m_aLog};
    m_Canvas.SetCurrentTool(&move);
    const gCPoint before = ViewCorner();
    // Queued ahead of Press, which returns once the drag has ended. The view moves by (-20, -20)
    // and the tool's own log stays empty, as the canvas handles the move itself.
    ThenDrag(130, 80, {});
    ThenRelease(130, 80, {});
    EXPECT_EQ(Press(150, 100, {}), 0);
    EXPECT_EQ(ViewCorner().x - before.x, -20);
    EXPECT_EQ(m_aLog, std::vector<std::string>{});
}

TEST_F(CanvasNavigationTest, TheMoveToolIsRefusedOnALayerThatKeepsItsPlace)
{
    CRecordingTool move{CStrokeTool::kTypeMove, m_aLog};
    m_Canvas.SetCurrentTool(&move);
    // With this flag on the active layer the same drag as in the test before leaves the view in
    // place. The press still returns 0, and the user interface gets exactly one message.
    ActiveLayer().m_fPreservePosition = 1;
    const gCPoint before = ViewCorner();
    ThenDrag(130, 80, {});
    ThenRelease(130, 80, {});
    EXPECT_EQ(Press(150, 100, {}), 0);
    EXPECT_EQ(ViewCorner().x, before.x);
    EXPECT_EQ(m_UI.m_aIds, Ids{0xff0010dd});
}

TEST_F(CanvasNavigationTest, TheRotationLoopTurnsWithThePointer)
{
    const auto [cx, cy] = ViewCentre();
    // From left of the centre to straight above it is a quarter turn clockwise, the same direction
    // as right to below in the right-button test.
    LeftDragThrough({{cx - 30, cy}, {cx, cy - 30}});
    EXPECT_EQ(m_Canvas.HandleCanvasRotationLoop(nullptr), 0);
    EXPECT_NEAR(m_Canvas.Rotation(), 0.25f, 1e-5f);
}

TEST_F(CanvasNavigationTest, TheZoomLoopZoomsWithTheDragToTheRight)
{
    // 25 pixels to the right at 0.004 each add 0.1 to the scale of 1. The 40 down that follow must
    // change nothing.
    LeftDragThrough({{150, 100}, {175, 100}, {175, 140}});
    EXPECT_EQ(m_Canvas.HandleCanvasZoomLoop(nullptr), 0);
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), 1.1f) << "only the x movement zooms";
    EXPECT_EQ(m_Bus.Count(kCanvasViewChange), 2u);
}

// --- Hover and the middle button ---

TEST_F(CanvasNavigationTest, HoveringHandsTheToolTheCanvasPoint)
{
    // No button is set on the event, which makes it a hover and not a drag.
    platform::MotionEvent e;
    e.x = 160;
    e.y = 110;
    m_pWindow->InjectMotion(e);
    ASSERT_EQ(m_Hover.m_aHovers.size(), 1u);
    // The widget's offset and the view's position from SetUp come off the window's point.
    // Subtracting is enough because the view is neither scaled nor turned.
    EXPECT_EQ(m_Hover.m_aHovers[0].x, 160 - kWidgetLeft - 100);
    EXPECT_EQ(m_Hover.m_aHovers[0].y, 110 - kWidgetTop - 60);
}

TEST_F(CanvasNavigationTest, TheHoverCanBeAskedForOnce)
{
    platform::MotionEvent e;
    e.x = 150;
    e.y = 100;
    // Gives the canvas a pointer position first; the request below carries none and is answered
    // with this one.
    m_pWindow->InjectMotion(e);
    // The value travels in the size argument while the data pointer stays null, so 2 here is a
    // value and not a length.
    EXPECT_EQ(m_Canvas.ProcessData(int(kCanvasHoverOnce), nullptr, 2, 1), 0);
    EXPECT_EQ(m_Hover.m_aHovers.size(), 1u) << "only the value 1 asks";
    EXPECT_EQ(m_Canvas.ProcessData(int(kCanvasHoverOnce), nullptr, 1, 1), 0);
    ASSERT_EQ(m_Hover.m_aHovers.size(), 2u);
    EXPECT_EQ(m_Hover.m_aHovers[1].x, m_Hover.m_aHovers[0].x);
    EXPECT_EQ(m_Hover.m_aHovers[1].y, m_Hover.m_aHovers[0].y);
}

TEST_F(CanvasNavigationTest, TheMiddleButtonFitsTheView)
{
    // Starts from a scale other than 1, so that the fit back to 1 can be seen.
    m_Canvas.SetScale(0.1f, 0);
    platform::ButtonEvent e;
    e.button = platform::kButtonMiddle;
    e.x = 150;
    e.y = 100;
    m_pWindow->InjectButton(e);
    EXPECT_EQ(m_Bus.Count(kCanvasFitView), 1u);
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), 1.0f) << "the canvas fits its widget unscaled";
}

} // namespace
