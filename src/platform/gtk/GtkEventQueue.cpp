#include "platform/gtk/GtkEventQueue.h"
#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>

namespace platform {

int DropQueuedEvents(const std::function<bool(const GdkEvent*)>& drop, int maxCount) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return 0;
    int dropped = 0;
    GList* kept = nullptr;
    while (GdkEvent* event = gdk_display_get_event(display)) {
        if (dropped < maxCount && drop(event)) {
            ++dropped;
            gdk_event_free(event);
        } else {
            kept = g_list_prepend(kept, event);
        }
    }
    kept = g_list_reverse(kept);
    for (GList* item = kept; item; item = item->next) {
        gdk_display_put_event(display, static_cast<GdkEvent*>(item->data));
        gdk_event_free(static_cast<GdkEvent*>(item->data));
    }
    g_list_free(kept);
    return dropped;
}

void PutInFront(std::deque<GdkEvent*>& events) {
    GdkDisplay* display = gdk_display_get_default();
    std::deque<GdkEvent*> queued;
    while (GdkEvent* event = display ? gdk_display_get_event(display) : nullptr)
        queued.push_back(event);
    for (std::deque<GdkEvent*>* part : {&events, &queued}) {
        for (GdkEvent* event : *part) {
            if (display)
                gdk_display_put_event(display, event);
            gdk_event_free(event);
        }
        part->clear();
    }
}

namespace {

unsigned s_nMarkerSource = 0; // the pending queuing of a marker

gboolean QueueMarker(gpointer) {
    s_nMarkerSource = 0;
    GdkEvent* marker = gdk_event_new(GDK_NOTHING);
    gdk_display_put_event(gdk_display_get_default(), marker);
    gdk_event_free(marker);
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
