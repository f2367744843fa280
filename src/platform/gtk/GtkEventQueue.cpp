#include "platform/gtk/GtkEventQueue.h"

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

} // namespace platform
