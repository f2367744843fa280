#pragma once
#include <gdk/gdk.h>
#include <deque>
#include <functional>

namespace platform {

// Drops up to maxCount queued events that `drop` picks and keeps the rest in
// their order. The whole queue is taken first and what stays is put back, so
// that events put back are not taken again. Returns how many were dropped.
int DropQueuedEvents(const std::function<bool(const GdkEvent*)>& drop, int maxCount);

// Puts the events (taking them) in front of everything in the queue, in
// their order.
void PutInFront(std::deque<GdkEvent*>& events);

// GDK holds the newest pointer motion back until another event follows it or
// the next frame begins, unless it may merge motion events, which would lose
// pen samples. Once this is called, an empty marker event follows every
// motion from the X server into the queue, so that each motion is handled as
// soon as it arrives; the event handler skips the markers.
void PassMotionAtOnce();
bool IsQueueMarker(const GdkEvent* event);

} // namespace platform
