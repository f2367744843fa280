#pragma once
#include <cstdint>

// Red, green, blue and alpha, each 0..1.
struct SFillColour {
    float m_rRed = 0, m_rGreen = 0, m_rBlue = 0, m_rAlpha = 0;
};

// What a gradient fill reads of a gradient: its colour at a position 0..1,
// read from the other end when fReverse is set. Reading is pure, so the
// fill's bands may read one ramp on several threads at once.
class IFillRamp {
public:
    virtual ~IFillRamp() = default;
    virtual SFillColour PointAt(float t, int fReverse) const = 0;
    // The colours at n positions, each as PointAt gives it; ramps with a
    // vector form give a row at a time.
    virtual void PointsAt(const float* pT, int32_t n, int fReverse, SFillColour* pOut) const
    {
        for (int32_t i = 0; i < n; ++i)
            pOut[i] = PointAt(pT[i], fReverse);
    }
};
