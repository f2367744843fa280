#include "platform/PlatformTablet.h"
#include "platform/gtk/GtkEventQueue.h"
#include <climits>
#include <gdk/gdk.h>

namespace platform {

namespace {

bool IsPenSource(GdkDevice* device) {
    GdkInputSource source = gdk_device_get_source(device);
    return source == GDK_SOURCE_PEN || source == GDK_SOURCE_ERASER;
}

bool IsMouseEvent(const GdkEvent* event) {
    switch (event->type) {
    case GDK_MOTION_NOTIFY:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TabletPresent() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return false;
    GdkSeat* seat = gdk_display_get_default_seat(display);
    if (!seat)
        return false;
    if (gdk_seat_get_capabilities(seat) & GDK_SEAT_CAPABILITY_TABLET_STYLUS)
        return true;
    GList* devices = gdk_seat_get_slaves(seat, GDK_SEAT_CAPABILITY_ALL_POINTING);
    bool found = false;
    for (GList* item = devices; item && !found; item = item->next)
        found = IsPenSource(GDK_DEVICE(item->data));
    g_list_free(devices);
    return found;
}

void FlushMouseEvents() {
    DropQueuedEvents(IsMouseEvent, INT_MAX);
}

PenProximity ReadPenProximity(const GdkEvent* event) {
    PenProximity pen;
    if (!event)
        return pen;
    GdkDevice* source = gdk_event_get_source_device(event);
    pen.eraser = source && gdk_device_get_source(source) == GDK_SOURCE_ERASER;
    GdkDeviceTool* tool = gdk_event_get_device_tool(event);
    if (!tool)
        return pen;
    if (gdk_device_tool_get_tool_type(tool) == GDK_DEVICE_TOOL_TYPE_ERASER)
        pen.eraser = true;
    uint64_t hardwareId = gdk_device_tool_get_hardware_id(tool) & 0xFFFF;
    uint64_t serial = gdk_device_tool_get_serial(tool) & 0xFFFFFFFF;
    pen.uniqueId = hardwareId << 32 | serial;
    return pen;
}

} // namespace platform
