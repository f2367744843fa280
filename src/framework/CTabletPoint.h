#pragma once
#include <cstdint>

// One sample of the pointing device. x and y are back-buffer pixels of the
// window's content area (the view point times the backdrop's interface
// scale, origin top left), whatever kind of event the sample came from, so
// that a stroke's points never switch coordinate space mid-stroke.
struct CTabletPoint {
    float x = 0;
    float y = 0;
    float pressure = 0;   // 0..1; kNoPressure or lower: no reading
    float tilt = 1.0f;    // 1 upright, 0 fully tilted
    float direction = 0;  // tilt direction in turns
    float spare = 0;
    float rotation = 0;   // barrel rotation in turns
    float wheel = 1.0f;   // airbrush finger wheel; 1 for other pens

    // A stored pressure at or below this means that there is no reading.
    static constexpr float kNoPressure = -1000.0f;

    // 1 while the eraser end of the pen is near the tablet.
    static int32_t m_fInverted;
};
