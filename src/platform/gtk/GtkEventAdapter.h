#pragma once
#include "platform/PlatformTablet.h"
#include "platform/PlatformWindow.h"
#include <gtk/gtk.h>

namespace platform::gtk_events {

// Each turns one GDK event into the plain record the framework's view reads;
// the pen's part of a pointer event comes from ReadPen.
ButtonEvent ReadButton(const GdkEventButton* event);
MotionEvent ReadMotion(const GdkEventMotion* event);
// The device behind a pointer or proximity event: its source, its tool and its axes.
PenReading ReadPen(const GdkEvent* event);
// What smooth scrolling (a touchpad, or a wheel that turns in fractions of
// a notch) has moved and not yet passed on: less than a point, or than a
// notch, in each direction.
struct ScrollRemainder {
    double dx = 0, dy = 0;
    bool precise = false;
};
// Adds the delta to what was left over and takes out the whole points (or
// notches) towards zero, which it returns; what is left over from the other
// kind of scrolling is dropped first.
ScrollEvent::Delta TakeWholeScroll(ScrollRemainder& rest, ScrollEvent::Delta delta, bool precise);
// Also takes the scroll events of the same kind for the same window that wait
// right behind this one in the queue, so that a burst costs one wheel call.
// Every delta passes whole, the fractions carried in `rest` to the next
// event; the end of a touchpad scroll drops them.
ScrollEvent ReadScroll(const GdkEventScroll* event, ScrollRemainder& rest);
KeyEvent ReadKey(const GdkEventKey* event);
// lastScale carries the pinch's scale from one event to the next.
GestureEvent ReadPinch(const GdkEventTouchpadPinch* event, double& lastScale);
// A swipe only moves: its fingers' movement since the previous event.
GestureEvent ReadSwipe(const GdkEventTouchpadSwipe* event);
// The local files among the URIs of a drop; other addresses are left out.
std::vector<std::string> ReadDroppedFiles(GtkSelectionData* data);

} // namespace platform::gtk_events
