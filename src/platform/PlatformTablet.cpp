#include "platform/PlatformTablet.h"

namespace platform {

PenAxes AxesOf(const PenReading& pen) {
    PenAxes axes;
    axes.hasPressure = pen.pressure.has_value();
    axes.pressure = pen.pressure.value_or(0.0);
    axes.hasTilt = pen.tiltX && pen.tiltY;
    if (axes.hasTilt) {
        axes.tiltX = *pen.tiltX;
        axes.tiltY = *pen.tiltY;
    }
    axes.rotation = pen.rotation.value_or(0.0) * 360.0;
    axes.wheel = pen.wheel.value_or(0.0);
    return axes;
}

ProximityEvent ProximityOf(const PenReading& pen, bool entering) {
    ProximityEvent event;
    if (pen.toolKnown)
        event.uniqueId = (pen.hardwareId & 0xFFFF) << 32 | (pen.serial & 0xFFFFFFFF);
    event.deviceId = pen.deviceId;
    event.eraser = pen.eraser;
    event.entering = entering;
    return event;
}

void DeliverProximity(WindowEvents& events, const PenReading& pen, bool entering) {
    events.OnPlatformProximity(ProximityOf(pen, entering));
}

void DeliverButton(WindowEvents& events, ButtonEvent event, const PenReading& pen) {
    if (event.down && pen.fromPen)
        DeliverProximity(events, pen, true);
    event.pen = AxesOf(pen);
    events.OnPlatformButton(event);
}

void DeliverMotion(WindowEvents& events, MotionEvent event, const PenReading& pen) {
    event.pen = AxesOf(pen);
    events.OnPlatformMotion(event);
}

} // namespace platform
