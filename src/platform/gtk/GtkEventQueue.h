#pragma once
#include <gdk/gdk.h>
#include <functional>

namespace platform {

// Drops up to maxCount queued events that `drop` picks and keeps the rest in
// their order. The whole queue is taken first and what stays is put back, so
// that events put back are not taken again. Returns how many were dropped.
int DropQueuedEvents(const std::function<bool(const GdkEvent*)>& drop, int maxCount);

} // namespace platform
