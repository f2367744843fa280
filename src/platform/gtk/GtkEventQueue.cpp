#include "platform/gtk/GtkEventQueue.h"
#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>

namespace platform {

namespace {

void PutMarker(GdkDisplay* display) {
    GdkEvent* marker = gdk_event_new(GDK_NOTHING);
    gdk_display_put_event(display, marker);
    gdk_event_free(marker);
}

// Takes the whole queue in its order. GDK does not hand out the newest
// motion until another event follows it: a marker put after it lets it out,
// so that it is not left in front of the events put back.
std::deque<GdkEvent*> TakeQueue(GdkDisplay* display) {
    std::deque<GdkEvent*> taken;
    for (;;) {
        while (GdkEvent* event = gdk_display_get_event(display))
            taken.push_back(event);
        PutMarker(display);
        GdkEvent* next = gdk_display_get_event(display);
        if (!next)
            break;
        taken.push_back(next);
        if (IsQueueMarker(next))
            break;
    }
    return taken;
}

void PutBack(GdkDisplay* display, std::deque<GdkEvent*>& events) {
    for (GdkEvent* event : events) {
        gdk_display_put_event(display, event);
        gdk_event_free(event);
    }
    events.clear();
}

} // namespace

int DropQueuedEvents(const std::function<bool(const GdkEvent*)>& drop, int maxCount) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return 0;
    int dropped = 0;
    std::deque<GdkEvent*> kept;
    for (GdkEvent* event : TakeQueue(display)) {
        if (dropped < maxCount && drop(event)) {
            ++dropped;
            gdk_event_free(event);
        } else {
            kept.push_back(event);
        }
    }
    PutBack(display, kept);
    return dropped;
}

void PutInFront(std::deque<GdkEvent*>& events) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) {
        for (GdkEvent* event : events)
            gdk_event_free(event);
        events.clear();
        return;
    }
    std::deque<GdkEvent*> queued = TakeQueue(display);
    PutBack(display, events);
    PutBack(display, queued);
}

namespace {

unsigned s_nMarkerSource = 0; // the pending queuing of a marker

gboolean QueueMarker(gpointer) {
    s_nMarkerSource = 0;
    PutMarker(gdk_display_get_default());
    return G_SOURCE_REMOVE;
}

// Runs while GDK reads the event from the X server, before it queues the
// translated motion; the marker goes in at the main loop's next pass.
GdkFilterReturn FollowMotion(GdkXEvent* native, GdkEvent*, gpointer) {
    const auto* xevent = static_cast<const XEvent*>(native);
    const bool motion =
        xevent->type == MotionNotify || (xevent->type == GenericEvent && xevent->xcookie.evtype == XI_Motion);
    if (motion && !s_nMarkerSource)
        s_nMarkerSource = g_idle_add_full(GDK_PRIORITY_EVENTS, QueueMarker, nullptr, nullptr);
    return GDK_FILTER_CONTINUE;
}

} // namespace

void PassMotionAtOnce() {
    GdkDisplay* display = gdk_display_get_default();
    if (display && GDK_IS_X11_DISPLAY(display))
        gdk_window_add_filter(nullptr, FollowMotion, nullptr);
}

bool IsQueueMarker(const GdkEvent* event) {
    return event->type == GDK_NOTHING;
}

} // namespace platform
