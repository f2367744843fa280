#pragma once
#include <cstdint>

union _GdkEvent;

namespace platform {

// True when the desktop reports a pen or eraser device. Without a GTK
// display (headless, or before GTK starts) there is none.
bool TabletPresent();

// Drops the mouse events (motion, button presses and releases) waiting in the
// desktop's event queue; every other event keeps its place.
void FlushMouseEvents();

// What a pen's proximity tells about it, in the form the view's proximity
// handling expects: the tool's hardware id in bits 32-47 and its serial in
// bits 0-31 of the unique id (0 when the tool is unknown), the tablet's
// device number, and whether the eraser end is near.
struct PenProximity {
    uint64_t uniqueId = 0;
    uint16_t deviceId = 0;
    bool eraser = false;
};
PenProximity ReadPenProximity(const _GdkEvent* event);

} // namespace platform
