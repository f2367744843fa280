// The desktop's events as the GTK backend reads them. Events and tools are
// made here without a display, as the desktop would hand them over.
#include "platform/gtk/GtkEventAdapter.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Events from gdk_event_new have to go back through gdk_event_free; a plain delete would be wrong
// for them.
struct FreeEvent {
    void operator()(GdkEvent* event) const { gdk_event_free(event); }
};
using Event = std::unique_ptr<GdkEvent, FreeEvent>;

// A proximity event of the given tool.
Event ProximityOfTool(GdkDeviceToolType type, guint64 serial, guint64 hardwareId) {
    // Has to come from gdk_event_new: GDK keeps the tool in a private part that an event declared
    // on the stack lacks.
    Event event(gdk_event_new(GDK_PROXIMITY_IN));
    GObject* tool = static_cast<GObject*>(g_object_new(GDK_TYPE_DEVICE_TOOL, "tool-type", type, "serial", serial,
                                                       "hardware-id", hardwareId, nullptr));
    gdk_event_set_device_tool(event.get(), GDK_DEVICE_TOOL(tool));
    // The reference from g_object_new belongs to this function and would leak if it were not given
    // back.
    g_object_unref(tool);
    return event;
}

TEST(GtkEventAdapter, ToolOfAnEventNamesThePen) {
    struct Case {
        GdkDeviceToolType type;
        guint64 serial, hardwareId;
        bool eraser;
        // The serial fills the low 32 bits and the hardware id sits above it: 0x802 and 0x1234
        // make 0x0000080200001234. Of the longer id 0x100902 only 0x0902 remains. A mouse without
        // a hardware id keeps its bare serial.
        uint64_t uniqueId;
    } cases[] = {
        {GDK_DEVICE_TOOL_TYPE_PEN, 0x1234, 0x802, false, 0x0000080200001234ull},
        {GDK_DEVICE_TOOL_TYPE_ERASER, 0x1234, 0x80A, true, 0x0000080A00001234ull},
        {GDK_DEVICE_TOOL_TYPE_AIRBRUSH, 0xABCD, 0x100902, false, 0x000009020000ABCDull},
        // Without the driver's hardware id the tool's kind still tells pens from airbrushes.
        {GDK_DEVICE_TOOL_TYPE_PEN, 0x55, 0, false, 0x0000080200000055ull},
        {GDK_DEVICE_TOOL_TYPE_AIRBRUSH, 0x56, 0, false, 0x0000090200000056ull},
        {GDK_DEVICE_TOOL_TYPE_MOUSE, 0x57, 0, false, 0x0000000000000057ull},
    };
    for (const Case& c : cases) {
        Event event = ProximityOfTool(c.type, c.serial, c.hardwareId);
        platform::PenReading pen = platform::gtk_events::ReadPen(event.get());
        EXPECT_TRUE(pen.toolKnown);
        EXPECT_EQ(pen.eraser, c.eraser) << c.type;
        EXPECT_FALSE(pen.pressure.has_value()) << "a proximity event carries no axes";
        platform::ProximityEvent record = platform::ProximityOf(pen, true);
        EXPECT_EQ(record.uniqueId, c.uniqueId) << c.type;
        EXPECT_EQ(record.deviceId, 0) << "GDK names no tablet device number";
    }
}

TEST(GtkEventAdapter, MouseMotionHasNoPen) {
    Event event(gdk_event_new(GDK_MOTION_NOTIFY));
    event->motion.x = 12.5;
    event->motion.y = 7.25;
    // Buttons 1 and 3 come out as 1 + 4 = 5, that is bits 0 and 2.
    event->motion.state = GDK_BUTTON1_MASK | GDK_BUTTON3_MASK;
    platform::MotionEvent record = platform::gtk_events::ReadMotion(&event->motion);
    EXPECT_EQ(record.x, 12.5);
    EXPECT_EQ(record.y, 7.25);
    EXPECT_EQ(record.buttons, 5u) << "left and right";
    platform::PenReading pen = platform::gtk_events::ReadPen(event.get());
    EXPECT_FALSE(pen.fromPen);
    EXPECT_FALSE(pen.toolKnown);
    // These test whether a reading is present, not its value: a mouse leaves the axes unset, which
    // is different from a pen reporting 0.
    EXPECT_FALSE(pen.pressure || pen.tiltX || pen.tiltY || pen.rotation || pen.wheel);
}

} // namespace

namespace {

// Smooth scrolling passes on whole notches (a wheel turning in fractions of
// one) or whole points (a touchpad), and carries the rest to the next event.
TEST(GtkEventAdapter, SmoothScrollingPassesOnlyWholeStepsAndKeepsTheRest) {
    // dx and dy go in; takenX and takenY are what must come out at that step. precise is true for
    // a touchpad's points and false for a wheel's notches.
    struct Step {
        double dx, dy;
        bool precise;
        double takenX, takenY;
    };
    // Parts are cut towards zero: -2.5 passes -2 and keeps -0.5, so another -0.5 passes -1. Ten
    // tenths add up to just under 1 in doubles, so a bare cut would lose the point at the tenth
    // step. In the last case a kept 0.75 would make 1.25 and pass a notch; the change of kind
    // drops it, and 0.5 alone passes nothing.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"quarter notches make a notch at the fourth",
         {{0, 0.25, false, 0, 0}, {0, 0.25, false, 0, 0}, {0, 0.25, false, 0, 0}, {0, 0.25, false, 0, 1}}},
        {"a tenth ten times is a whole point", {{0.1, 0, true, 0, 0}, {0.1, 0, true, 0, 0}, {0.1, 0, true, 0, 0},
                                                {0.1, 0, true, 0, 0}, {0.1, 0, true, 0, 0}, {0.1, 0, true, 0, 0},
                                                {0.1, 0, true, 0, 0}, {0.1, 0, true, 0, 0}, {0.1, 0, true, 0, 0},
                                                {0.1, 0, true, 1, 0}}},
        {"whole and fractional parts, both ways", {{-2.5, 1.75, true, -2, 1}, {-0.5, 0.25, true, -1, 1}}},
        {"turning back takes from the rest", {{0, 0.75, false, 0, 0}, {0, -0.5, false, 0, 0}, {0, 0.75, false, 0, 1}}},
        {"the other kind of scrolling starts afresh", {{0, 0.75, true, 0, 0}, {0, 0.5, false, 0, 0}}},
    };
    for (const Case& c : cases) {
        // Fresh for each case but shared by its steps, since the rest carried between calls is
        // what is being tested.
        platform::gtk_events::ScrollRemainder rest;
        for (const Step& step : c.steps) {
            const platform::ScrollEvent::Delta taken =
                platform::gtk_events::TakeWholeScroll(rest, {step.dx, step.dy}, step.precise);
            EXPECT_EQ(taken.dx, step.takenX) << c.name;
            EXPECT_EQ(taken.dy, step.takenY) << c.name;
        }
    }
}

TEST(GtkEventAdapter, PinchesAndSwipesCarryTheFingersMovement) {
    Event pinch(gdk_event_new(GDK_TOUCHPAD_PINCH));
    pinch->touchpad_pinch.phase = GDK_TOUCHPAD_GESTURE_PHASE_UPDATE;
    pinch->touchpad_pinch.scale = 1.5;
    // GDK gives the angle in radians, clockwise positive; the record counts turns the other way,
    // so -π/2 becomes 0.25.
    pinch->touchpad_pinch.angle_delta = -G_PI / 2;
    pinch->touchpad_pinch.dx = 4;
    pinch->touchpad_pinch.dy = -2;
    // GDK's scale is measured from the start of the pinch, so the scale of the event before is
    // needed to get this event's share: 1.5 - 1.25 = 0.25. It is a difference, not the ratio 1.2.
    double lastScale = 1.25;
    const platform::GestureEvent p = platform::gtk_events::ReadPinch(&pinch->touchpad_pinch, lastScale);
    EXPECT_EQ(p.phase, platform::GestureEvent::kUpdate);
    EXPECT_DOUBLE_EQ(p.magnification, 0.25);
    EXPECT_DOUBLE_EQ(p.rotation, 0.25) << "a quarter turn anticlockwise";
    EXPECT_DOUBLE_EQ(p.dx, 4);
    EXPECT_DOUBLE_EQ(p.dy, -2);

    Event swipe(gdk_event_new(GDK_TOUCHPAD_SWIPE));
    swipe->touchpad_swipe.phase = GDK_TOUCHPAD_GESTURE_PHASE_UPDATE;
    swipe->touchpad_swipe.dx = -7;
    swipe->touchpad_swipe.dy = 3;
    const platform::GestureEvent s = platform::gtk_events::ReadSwipe(&swipe->touchpad_swipe);
    EXPECT_EQ(s.phase, platform::GestureEvent::kUpdate);
    EXPECT_DOUBLE_EQ(s.dx, -7);
    EXPECT_DOUBLE_EQ(s.dy, 3);
    // A swipe has no scale of its own, so it must not zoom.
    EXPECT_DOUBLE_EQ(s.magnification, 0);
    // The same event is read again with only its phase changed, so the differing result comes from
    // the phase alone.
    swipe->touchpad_swipe.phase = GDK_TOUCHPAD_GESTURE_PHASE_CANCEL;
    EXPECT_EQ(platform::gtk_events::ReadSwipe(&swipe->touchpad_swipe).phase, platform::GestureEvent::kCancel);
}

} // namespace
