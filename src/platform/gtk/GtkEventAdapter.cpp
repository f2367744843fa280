/*
 * Turns GDK events into the program's own records for pens, buttons, motion, scrolling, keys,
 * touchpad gestures and dropped files. Scrolling and pinching need memory between events, which
 * the caller holds: the fraction of a scroll not yet delivered and the last scale of the pinch.
 * The same variables must therefore be passed for the whole sequence. ReadScroll also takes the
 * scroll events that follow out of the display's queue, so they won't arrive on their own.
 */
#include "platform/gtk/GtkEventAdapter.h"
#include "platform/gtk/GtkKeyTables.h"
#include <cmath>

namespace platform::gtk_events {

namespace {

// A unit of smooth (touchpad) scrolling moves as far as one wheel notch.
constexpr double kPointsPerScrollUnit = kWheelUnitsPerNotch;
// Sums of smooth deltas this close to a whole number are that number.
constexpr double kWholeTolerance = 1e-9;

// An event without a source device counts as the mouse's, so it is read neither as a pen's nor as
// a touchpad's.
GdkInputSource SourceOf(const GdkEvent* event) {
    GdkDevice* device = gdk_event_get_source_device(event);
    return device ? gdk_device_get_source(device) : GDK_SOURCE_MOUSE;
}

// GDK's state also holds lock keys and mouse buttons; those bits are dropped.
uint32_t Modifiers(unsigned state) {
    uint32_t modifiers = 0;
    if (state & GDK_SHIFT_MASK)
        modifiers |= kModShift;
    if (state & GDK_CONTROL_MASK)
        modifiers |= kModControl;
    if (state & GDK_MOD1_MASK)
        modifiers |= kModAlt;
    return modifiers;
}

bool IsPrecise(const GdkEvent* event) {
    return SourceOf(event) == GDK_SOURCE_TOUCHPAD;
}

ScrollEvent::Delta ReadDelta(const GdkEventScroll* event) {
    switch (event->direction) {
    case GDK_SCROLL_UP:
        return {0, -1};
    case GDK_SCROLL_DOWN:
        return {0, 1};
    case GDK_SCROLL_LEFT:
        return {-1, 0};
    case GDK_SCROLL_RIGHT:
        return {1, 0};
    // Smooth scrolling. A touchpad's deltas are scaled to points; those of other devices, such as
    // a fine-stepped wheel, stay in notches.
    default: {
        ScrollEvent::Delta delta;
        gdk_event_get_scroll_deltas(reinterpret_cast<const GdkEvent*>(event), &delta.dx, &delta.dy);
        if (IsPrecise(reinterpret_cast<const GdkEvent*>(event))) {
            delta.dx *= kPointsPerScrollUnit;
            delta.dy *= kPointsPerScrollUnit;
        }
        return delta;
    }
    }
}

// The whole part of a sum of smooth deltas, towards zero.
double WholePart(double sum) {
    // Ten steps of 0.1 add up to slightly less than 1, which truncation alone would turn into 0.
    // The tolerance makes it 1, while 1.7 gives 1 and -1.7 gives -1.
    const double nearest = std::round(sum);
    return std::abs(sum - nearest) < kWholeTolerance ? nearest : std::trunc(sum);
}

// The delta of one event, with what smooth scrolling left over before.
ScrollEvent::Delta TakeDelta(const GdkEventScroll* event, ScrollRemainder& rest) {
    const GdkEvent* any = reinterpret_cast<const GdkEvent*>(event);
    // The stop event ends the movement, so its leftover fraction is dropped and can't add to the
    // next scroll.
    if (event->direction == GDK_SCROLL_SMOOTH && gdk_event_is_scroll_stop_event(any)) {
        rest = ScrollRemainder();
        return {};
    }
    return TakeWholeScroll(rest, ReadDelta(event), IsPrecise(any));
}

// One record has a single window and a single precise flag, so only events that agree in both may
// join it.
bool SameScrollKind(const GdkEvent* next, const GdkEventScroll* first) {
    return next->type == GDK_SCROLL && next->scroll.window == first->window &&
           IsPrecise(next) == IsPrecise(reinterpret_cast<const GdkEvent*>(first));
}

ToolKind KindOf(GdkDeviceToolType type) {
    switch (type) {
    case GDK_DEVICE_TOOL_TYPE_PEN: return ToolKind::kPen;
    case GDK_DEVICE_TOOL_TYPE_ERASER: return ToolKind::kEraser;
    case GDK_DEVICE_TOOL_TYPE_BRUSH: return ToolKind::kBrush;
    case GDK_DEVICE_TOOL_TYPE_PENCIL: return ToolKind::kPencil;
    case GDK_DEVICE_TOOL_TYPE_AIRBRUSH: return ToolKind::kAirbrush;
    default: return ToolKind::kUnknown;
    }
}

// The range covers the keys with Num Lock on and off, for example both KP_7 and KP_Home.
bool IsKeypad(unsigned keyval) {
    return keyval >= GDK_KEY_KP_Space && keyval <= GDK_KEY_KP_9;
}

} // namespace

// GDK gives pressure 0..1, tilt -1..1 and rotation as a fraction of a turn,
// as the reading wants them. GDK names no tablet device number.
PenReading ReadPen(const GdkEvent* event) {
    PenReading pen;
    GdkInputSource source = SourceOf(event);
    pen.fromPen = source == GDK_SOURCE_PEN || source == GDK_SOURCE_ERASER;
    pen.eraser = source == GDK_SOURCE_ERASER;
    if (GdkDeviceTool* tool = gdk_event_get_device_tool(event)) {
        pen.toolKnown = true;
        const GdkDeviceToolType type = gdk_device_tool_get_tool_type(tool);
        // Either the device or the tool may say that this is the eraser end.
        pen.eraser = pen.eraser || type == GDK_DEVICE_TOOL_TYPE_ERASER;
        pen.hardwareId = gdk_device_tool_get_hardware_id(tool);
        // Drivers that give no hardware id still say what kind of tool it is.
        if (pen.hardwareId == 0)
            pen.hardwareId = HardwareIdOfKind(KindOf(type));
        pen.serial = gdk_device_tool_get_serial(tool);
    } else if (pen.fromPen) {
        // No tool named: the device the pen is on stands for it.
        GdkDevice* device = gdk_event_get_source_device(event);
        const char* name = device ? gdk_device_get_name(device) : nullptr;
        pen.pseudoSerial = PseudoSerialOfDevice(name ? name : "");
    }
    // The axes are the device's: an event made up without one has none.
    if (!gdk_event_get_device(event))
        return pen;
    // A device that lacks an axis makes the read fail, and the field then keeps its default.
    double x = 0, y = 0;
    if (gdk_event_get_axis(event, GDK_AXIS_PRESSURE, &x))
        pen.pressure = x;
    // Tilt is taken only when both axes are there, so one is never paired with a default for the
    // other.
    if (gdk_event_get_axis(event, GDK_AXIS_XTILT, &x) && gdk_event_get_axis(event, GDK_AXIS_YTILT, &y)) {
        pen.tiltX = x;
        pen.tiltY = y;
    }
    if (gdk_event_get_axis(event, GDK_AXIS_ROTATION, &x))
        pen.rotation = x;
    if (gdk_event_get_axis(event, GDK_AXIS_WHEEL, &x))
        pen.wheel = x;
    return pen;
}

ButtonEvent ReadButton(const GdkEventButton* event) {
    ButtonEvent record;
    // GDK numbers the buttons 1 left, 2 middle, 3 right; other numbers come out as left.
    record.button = event->button == 2 ? kButtonMiddle : event->button == 3 ? kButtonRight : kButtonLeft;
    // GDK's additional double- and triple-press events have types of their own and are not down
    // here.
    record.down = event->type == GDK_BUTTON_PRESS;
    record.x = event->x;
    record.y = event->y;
    return record;
}

MotionEvent ReadMotion(const GdkEventMotion* event) {
    MotionEvent record;
    record.x = event->x;
    record.y = event->y;
    // One bit per held button: 1 left, 2 middle, 4 right. Left and right together give 5.
    record.buttons = ((event->state & GDK_BUTTON1_MASK) ? 1 : 0) | ((event->state & GDK_BUTTON2_MASK) ? 2 : 0) |
                     ((event->state & GDK_BUTTON3_MASK) ? 4 : 0);
    return record;
}

// Adds a delta to the fraction kept from before and hands out the whole part: 0.6 gives 0 and
// keeps 0.6, then 0.7 makes 1.3, gives 1 and keeps 0.3. The axes are counted apart.
ScrollEvent::Delta TakeWholeScroll(ScrollRemainder& rest, ScrollEvent::Delta delta, bool precise) {
    // Points and notches are different units, so a fraction of one can't be carried into the
    // other.
    if (rest.precise != precise)
        rest = ScrollRemainder{0, 0, precise};
    rest.dx += delta.dx;
    rest.dy += delta.dy;
    const ScrollEvent::Delta whole{WholePart(rest.dx), WholePart(rest.dy)};
    rest.dx -= whole.dx;
    rest.dy -= whole.dy;
    return whole;
}

ScrollEvent ReadScroll(const GdkEventScroll* event, ScrollRemainder& rest) {
    ScrollEvent record;
    record.x = event->x;
    record.y = event->y;
    record.precise = event->direction == GDK_SCROLL_SMOOTH && IsPrecise(reinterpret_cast<const GdkEvent*>(event));
    record.deltas.push_back(TakeDelta(event, rest));
    GdkDisplay* display = gdk_window_get_display(event->window);
    // Peeking returns a copy, which has to be freed whether it fits or not; the event itself
    // leaves the queue only through the get below. Stopping at the first event that differs keeps
    // the order of scrolls and other input. Each event merged adds its own delta, while the
    // position stays that of the first.
    while (GdkEvent* next = gdk_display_peek_event(display)) {
        bool same = SameScrollKind(next, event);
        gdk_event_free(next);
        if (!same)
            break;
        GdkEvent* taken = gdk_display_get_event(display);
        record.deltas.push_back(TakeDelta(&taken->scroll, rest));
        gdk_event_free(taken);
    }
    return record;
}

KeyEvent ReadKey(const GdkEventKey* event) {
    KeyEvent record;
    record.down = event->type == GDK_KEY_PRESS;
    record.platformKey = KeyvalToPlatformKey(event->keyval);
    // Keys such as the arrows have no character and give 0; the platform key then stands in.
    uint32_t character = gdk_keyval_to_unicode(event->keyval);
    record.character = character ? character : record.platformKey;
    record.modifiers = Modifiers(event->state);
    record.keypad = IsKeypad(event->keyval);
    return record;
}

// GDK counts the pinch's scale from its start and its angle in radians,
// clockwise positive; the view wants changes, and turns anticlockwise.
namespace {

GestureEvent::Phase GesturePhase(int8_t phase) {
    switch (phase) {
    case GDK_TOUCHPAD_GESTURE_PHASE_BEGIN: return GestureEvent::kBegin;
    case GDK_TOUCHPAD_GESTURE_PHASE_UPDATE: return GestureEvent::kUpdate;
    case GDK_TOUCHPAD_GESTURE_PHASE_END: return GestureEvent::kEnd;
    default: return GestureEvent::kCancel;
    }
}

} // namespace

GestureEvent ReadPinch(const GdkEventTouchpadPinch* event, double& lastScale) {
    GestureEvent record;
    record.phase = GesturePhase(event->phase);
    // A pinch starts at scale 1, so the value left by the previous one must be reset before the
    // first update.
    if (record.phase == GestureEvent::kBegin)
        lastScale = 1.0;
    record.x = event->x;
    record.y = event->y;
    if (record.phase == GestureEvent::kUpdate) {
        // The change since the last event: scales of 1.2 and then 1.5 give 0.2 and 0.3.
        record.magnification = event->scale - lastScale;
        lastScale = event->scale;
        // The result is a fraction of a turn: a quarter turn clockwise gives -0.25.
        record.rotation = -event->angle_delta / (2 * M_PI);
        record.dx = event->dx;
        record.dy = event->dy;
    }
    return record;
}

// No state is needed, since GDK's swipe offsets are already changes since the last event. Phases
// other than update leave them at their defaults.
GestureEvent ReadSwipe(const GdkEventTouchpadSwipe* event) {
    GestureEvent record;
    record.phase = GesturePhase(event->phase);
    record.x = event->x;
    record.y = event->y;
    if (record.phase == GestureEvent::kUpdate) {
        record.dx = event->dx;
        record.dy = event->dy;
    }
    return record;
}

std::vector<std::string> ReadDroppedFiles(GtkSelectionData* data) {
    std::vector<std::string> paths;
    gchar** uris = gtk_selection_data_get_uris(data);
    // The list is null when the data holds no URIs, which gives an empty result.
    for (gchar** uri = uris; uri && *uri; ++uri) {
        gchar* host = nullptr;
        gchar* path = g_filename_from_uri(*uri, &host, nullptr);
        // A URI that isn't a file's gives no path and is skipped. One that names a host other than
        // localhost is dropped too, as its path belongs to another machine.
        if (path && (!host || g_strcmp0(host, "localhost") == 0))
            paths.emplace_back(path);
        g_free(path);
        g_free(host);
    }
    g_strfreev(uris);
    return paths;
}

} // namespace platform::gtk_events
