#pragma once
#include <cstdint>
#include <vector>

#include "tools/IFillRamp.h"

class gCStream;

// The gradient that the fill lays along a dragged line: colour and alpha
// stops at positions 0..1 and a smoothing amount. Reading it is pure, so
// the fill's bands may read one gradient on several threads at once.
// Constructed empty it is the default gradient, opaque black to opaque white.
class CFillGradient : public IFillRamp {
public:
    struct SStop {
        float m_rPosition = 0;
        float m_rRed = 0, m_rGreen = 0, m_rBlue = 0, m_rAlpha = 1;
    };
    using SColour = SFillColour;
    // The most stops a gradient keeps, also when read from a stream.
    static constexpr int32_t kMaxStops = 256;

    CFillGradient();

    // The stops, each value clamped to 0..1 (NaN to 0) and sorted by
    // position: 0, or kErrBadParam for no stops or more than kMaxStops
    // (the gradient is then left as it was).
    int SetStops(const SStop* pStops, int32_t nCount);
    const std::vector<SStop>& Stops() const { return m_aStops; }

    // The colour at t (clamped to 0..1), read from the other end when
    // fReverse is set; channels 0..1.
    SColour PointAt(float t, int fReverse) const override;

    // 0 joins stops with straight lines, 1 with an eased curve.
    float Smoothing() const { return m_rSmoothing; }
    void SetSmoothing(float rAmount);

    // The gradient as a payload: version 1, the smoothing, the stop count
    // and each stop's position, red, green, blue and alpha (floats).
    int Save(gCStream& stream) const;
    // Reads a payload of length bytes at the stream's position and leaves
    // the position after it: 0, or kErrInvalidFile for a payload that runs
    // past the stream, is of another version or holds no or too many stops
    // (the gradient is then left as it was); values are clamped as
    // SetStops does.
    int Load(gCStream& stream, int64_t nLength);

    friend bool operator==(const CFillGradient& a, const CFillGradient& b);

private:
    std::vector<SStop> m_aStops;
    float m_rSmoothing = 0;
};
