#pragma once
#include <climits>
#include <cmath>

#include "base/gCGeometry.h"

// Shared sine and cosine table: entry i holds (sine, cosine) of
// i * 2pi / 7999 in single precision, for i = 0 to 8000. It is filled by
// InitSinCosLut at start-up and only read afterwards.
constexpr int kSinCosLutSize = 8001;
extern float g_SinCosLut[kSinCosLutSize][2];

// Fills g_SinCosLut. Safe to call any number of times from any thread; the
// table is written only by the first call.
void InitSinCosLut();

// Sine and cosine of an angle in radians, interpolated linearly in the table.
// The angle is taken modulo 2pi; a non-finite angle counts as 0.
void LookUpSinCos(float rAngle, float& rSin, float& rCos);

// Centre and radius of the circle through three points; three points on one
// line give a radius of 0 and leave the centre as it was.
void CircleFromThreePoints(const gCRPoint& a, const gCRPoint& b, const gCRPoint& c,
                           gCRPoint& ptCentre, float& rRadius);

// True when p lies in the triangle abc (either winding); a point on an edge
// counts with the non-negative side.
bool PointInTriangle(const gCRPoint& p, const gCRPoint& a, const gCRPoint& b, const gCRPoint& c);

// The angle (0 to pi) at o between the directions to a and to b. Both
// directions must have a non-zero length.
float AngleBetweenVectors(const gCRPoint& a, const gCRPoint& o, const gCRPoint& b);

// A number whose sign gives the winding of the triangle abc.
float TriangleWinding(const gCRPoint& a, const gCRPoint& b, const gCRPoint& c);

// Easing curve of animated values for t from 0 to 1: rises to
// 1 + 0.1 * amount at 0.8, dips to 1 - 0.05 * amount at 0.92, settles on 1.
float Overshoot(float t, float rAmount);

// std::lround computed inline, with the same result for every argument: half
// away from zero, and LONG_MIN, as the library gives on this processor, for
// NaN and values beyond a long. The library's call costs more than the
// rounding in the loops that round every cell.
inline long LRound(float v)
{
    if (!(std::fabs(v) < 0x1p23f)) // already whole, too large, or NaN
        return std::fabs(v) < 0x1p63f ? long(v) : LONG_MIN;
    const long t = long(v);
    // Exact: v and its truncation are within one of each other.
    const float rest = v - float(t);
    return t + (rest >= 0.5f) - (rest <= -0.5f);
}

inline long LRound(double v)
{
    if (!(std::fabs(v) < 0x1p52))
        return std::fabs(v) < 0x1p63 ? long(v) : LONG_MIN;
    const long t = long(v);
    const double rest = v - double(t);
    return t + (rest >= 0.5) - (rest <= -0.5);
}
