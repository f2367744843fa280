#pragma once
#include "platform/PlatformWindow.h"
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// What the tablet driver tells about the device behind one pointer event, in
// the driver's own units. A backend reads it from its desktop (the headless
// one takes it from a test) and hands it over with the event through the
// Deliver functions below, so that the records of PlatformWindow.h come out
// the same whichever backend runs.
struct PenReading {
    bool fromPen = false;   // a pen or its eraser, not a mouse
    bool eraser = false;    // the eraser end, or an eraser tool
    // The tool, when the driver names it: its type (16 bits used) and serial (32 bits used).
    bool toolKnown = false;
    uint64_t hardwareId = 0;
    uint64_t serial = 0;
    uint16_t deviceId = 0;  // the tablet's device number; 0 where the desktop names none
    // Where the driver names no tool, a number for the device the pen is on
    // (never 0 for a pen), so that each such device counts as one pen.
    uint32_t pseudoSerial = 0;
    // The axes the device has: pressure 0..1, tilt -1..1 each way, barrel
    // rotation in turns, finger wheel -1..1.
    std::optional<double> pressure;
    std::optional<double> tiltX, tiltY;
    std::optional<double> rotation;
    std::optional<double> wheel;
};

// The kinds of tool a desktop names without a hardware id of the driver.
enum class ToolKind { kUnknown, kPen, kEraser, kBrush, kPencil, kAirbrush };
// The hardware id a pen of that kind would have: the kinds the pens' names
// tell apart (pen, airbrush), 0 for the rest.
uint64_t HardwareIdOfKind(ToolKind kind);
// The number standing for a device's pen: the same for a device's name on
// every run, never 0.
uint32_t PseudoSerialOfDevice(std::string_view name);

// The pen part of a pointer record: tilt only with both of its axes, rotation in degrees.
PenAxes AxesOf(const PenReading& pen);
ProximityEvent ProximityOf(const PenReading& pen, bool entering);

// A pen comes near the tablet or leaves it.
void DeliverProximity(WindowEvents& events, const PenReading& pen, bool entering);
// Not every desktop reports a pen's proximity before its first press, so a
// pen's press tells who presses before the press itself arrives.
void DeliverButton(WindowEvents& events, ButtonEvent event, const PenReading& pen);
void DeliverMotion(WindowEvents& events, MotionEvent event, const PenReading& pen);

} // namespace platform
