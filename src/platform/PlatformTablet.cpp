/*
 * Turns a driver's pen reading into the pen parts of window events and hands the events to
 * WindowEvents. The Deliver functions build on AxesOf and ProximityOf, so a given reading yields
 * the same values in whichever event carries it.
 */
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
    // Turns become degrees: 0.25 gives 90.
    axes.rotation = pen.rotation.value_or(0.0) * 360.0;
    axes.wheel = pen.wheel.value_or(0.0);
    return axes;
}

uint64_t HardwareIdOfKind(ToolKind kind) {
    switch (kind) {
    case ToolKind::kPen:
    case ToolKind::kBrush:
    case ToolKind::kPencil: return 0x802;
    case ToolKind::kEraser: return 0x80A;
    case ToolKind::kAirbrush: return 0x902;
    default: return 0;
    }
}

uint32_t PseudoSerialOfDevice(std::string_view name) {
    uint32_t hash = 2166136261u;
    // The hash depends on nothing but the bytes of the name, and its unsigned multiplication wraps
    // around by definition.
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return hash ? hash : 1;
}

ProximityEvent ProximityOf(const PenReading& pen, bool entering) {
    ProximityEvent event;
    if (pen.toolKnown)
        event.uniqueId = (pen.hardwareId & 0xFFFF) << 32 | (pen.serial & 0xFFFFFFFF);
    else if (pen.fromPen)
        event.uniqueId = pen.pseudoSerial;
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
