// How a pen's reading becomes the records a window hears, the same for every backend.
#include "platform/PlatformTablet.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::PenReading;

// Logs what the window hears, in order.
class RecordingEvents : public platform::WindowEvents {
public:
    void OnPlatformButton(const platform::ButtonEvent& event) override {
        m_aLog.push_back(event.down ? "down" : "up");
        m_LastPen = event.pen;
    }
    void OnPlatformMotion(const platform::MotionEvent& event) override {
        m_aLog.push_back("move");
        m_LastPen = event.pen;
    }
    void OnPlatformProximity(const platform::ProximityEvent& event) override {
        m_aLog.push_back(event.entering ? "near" : "away");
        m_LastProximity = event;
    }
    std::vector<std::string> m_aLog;
    platform::PenAxes m_LastPen;
    platform::ProximityEvent m_LastProximity;
};

// A pen whose tool is known; its two ids make the unique id 0x0000080200001234 that the first test
// expects.
PenReading Pen() {
    PenReading pen;
    pen.fromPen = true;
    pen.toolKnown = true;
    pen.hardwareId = 0x802;
    pen.serial = 0x1234;
    pen.deviceId = 7;
    pen.pressure = 0.5;
    return pen;
}

// A pen's press is heard as "near" and then "down", so the window knows the tool before the
// button. The release and the motion add no "near", and neither does a press by the mouse. The
// last proximity logged is the "away", which still carries the pen's id and device.
TEST(PenDelivery, APensPressSaysWhoPressesFirst) {
    RecordingEvents events;
    platform::ButtonEvent press;
    platform::DeliverButton(events, press, Pen());
    press.down = false;
    platform::DeliverButton(events, press, Pen());
    platform::DeliverButton(events, platform::ButtonEvent{}, PenReading{}); // the mouse
    platform::DeliverMotion(events, platform::MotionEvent{}, Pen());
    platform::DeliverProximity(events, Pen(), false);
    EXPECT_EQ(events.m_aLog, (std::vector<std::string>{"near", "down", "up", "down", "move", "away"}));
    EXPECT_EQ(events.m_LastProximity.uniqueId, 0x0000080200001234ull);
    EXPECT_EQ(events.m_LastProximity.deviceId, 7);
}

// The low 16 bits of the hardware id stand above the low 32 bits of the serial: 0x1F0802 is cut to
// 0x0802 and 0x100000001 to 1, giving 0x0000080200000001. When the tool is not known both are
// ignored, and the pseudo serial serves as the id, but only for a pen.
TEST(PenDelivery, ToolIdsMakeTheUniqueId) {
    struct Case {
        bool known;
        uint64_t hardwareId, serial, uniqueId;
        bool fromPen = true;
        uint32_t pseudoSerial = 0;
    } cases[] = {
        {true, 0x902, 0xCAFE, 0x000009020000CAFEull},
        {true, 0x1F0802, 0x1'0000'0001ull, 0x0000080200000001ull}, // only 16 and 32 bits count
        {false, 0x902, 0xCAFE, 0},                                 // an unnamed tool has no id
        {false, 0, 0, 0x77, true, 0x77},                           // but its device does
        {false, 0, 0, 0, false, 0x77},                             // a mouse is no pen
    };
    for (const Case& c : cases) {
        PenReading pen;
        pen.toolKnown = c.known;
        pen.fromPen = c.fromPen;
        pen.pseudoSerial = c.pseudoSerial;
        pen.hardwareId = c.hardwareId;
        pen.serial = c.serial;
        // Set in every case, so the eraser flag is shown to come through even where the id is 0.
        pen.eraser = true;
        platform::ProximityEvent event = platform::ProximityOf(pen, true);
        EXPECT_EQ(event.uniqueId, c.uniqueId) << std::hex << c.hardwareId;
        EXPECT_TRUE(event.eraser);
    }
}

// The number depends on the device's name alone, so the same name gives the same one each time. It
// must not be 0, even for an empty name, because a unique id of 0 is what a tool without an id
// gets.
TEST(PenDelivery, ADevicesPseudoPenKeepsItsNumberAndNeverHasZero) {
    EXPECT_EQ(platform::PseudoSerialOfDevice("Tablet Pen stylus"), platform::PseudoSerialOfDevice("Tablet Pen stylus"));
    EXPECT_NE(platform::PseudoSerialOfDevice("Tablet Pen stylus"), platform::PseudoSerialOfDevice("Tablet Pen eraser"));
    EXPECT_NE(platform::PseudoSerialOfDevice(""), 0u);
    // The mask 0xF06 keeps bits 8 to 11 and bits 1 and 2; the other bits of the id are left free
    // by this check.
    EXPECT_EQ(platform::HardwareIdOfKind(platform::ToolKind::kPencil) & 0xF06, 0x802u);
    EXPECT_EQ(platform::HardwareIdOfKind(platform::ToolKind::kAirbrush) & 0xF06, 0x902u);
    EXPECT_EQ(platform::HardwareIdOfKind(platform::ToolKind::kUnknown), 0u);
}

// Rotation goes in as a fraction of a turn and comes out in degrees, 0.25 x 360 = 90, while
// pressure, tilt and wheel pass unchanged. A tilt with one axis missing is dropped whole: tiltX
// reads 0 until tiltY is set too.
TEST(PenDelivery, AxesKeepTheirUnitsAndMissingOnesStayUnset) {
    PenReading pen;
    pen.pressure = 0.25;
    pen.tiltX = 0.5;
    pen.rotation = 0.25;
    pen.wheel = -0.75;
    platform::PenAxes axes = platform::AxesOf(pen);
    EXPECT_TRUE(axes.hasPressure);
    EXPECT_EQ(axes.pressure, 0.25);
    EXPECT_FALSE(axes.hasTilt) << "tilt needs both of its axes";
    EXPECT_EQ(axes.tiltX, 0.0);
    EXPECT_EQ(axes.rotation, 90.0) << "a quarter turn";
    EXPECT_EQ(axes.wheel, -0.75);
    pen.tiltY = -0.5;
    axes = platform::AxesOf(pen);
    EXPECT_TRUE(axes.hasTilt);
    EXPECT_EQ(axes.tiltX, 0.5);
    EXPECT_EQ(axes.tiltY, -0.5);
    // An empty reading shows no pressure and no tilt through the flags, while rotation and wheel
    // have no flag and simply read 0.
    axes = platform::AxesOf(PenReading{});
    EXPECT_FALSE(axes.hasPressure);
    EXPECT_FALSE(axes.hasTilt);
    EXPECT_EQ(axes.rotation, 0.0);
    EXPECT_EQ(axes.wheel, 0.0);
}

} // namespace
