#pragma once
#include <algorithm>
#include <cstdint>

#include "base/CPixel.h"
#include "base/gRound.h"

// Red, green, blue and alpha, each 0..1.
struct SFillColour {
    float m_rRed = 0, m_rGreen = 0, m_rBlue = 0, m_rAlpha = 0;
};

// The pixel a fill lays for colour c: the alpha scaled by rOpacity, each
// channel times 255 rounded half away from zero and held to 0..255.
inline CPixel FillPixel(const SFillColour& c, float rOpacity)
{
    const auto byte = [](float v) { return uint32_t(std::clamp(RoundToInt(v), 0, 255)); };
    return CPixel(byte(c.m_rAlpha * 255 * rOpacity) << 24 | byte(c.m_rRed * 255) << 16 | byte(c.m_rGreen * 255) << 8 |
                  byte(c.m_rBlue * 255));
}

// What a gradient fill reads of a gradient: its colour at a position 0..1,
// read from the other end when fReverse is set. Reading is pure, so the
// fill's bands may read one ramp on several threads at once.
class IFillRamp {
public:
    virtual ~IFillRamp() = default;
    virtual SFillColour PointAt(float t, int fReverse) const = 0;
    // The fill's pixels at n positions, each FillPixel of PointAt; ramps
    // with a vector form give a row at a time. Allocates nothing.
    virtual void PixelsAt(const float* pT, int32_t n, int fReverse, float rOpacity, CPixel* pOut) const
    {
        for (int32_t i = 0; i < n; ++i)
            pOut[i] = FillPixel(PointAt(pT[i], fReverse), rOpacity);
    }
};
