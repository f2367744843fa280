/*
 * Looks up sines and cosines in a table, does plane geometry on gCRPoint values and shapes an
 * easing curve. The table is the only shared state: LookUpSinCos runs InitSinCosLut before reading
 * it, while code that reads g_SinCosLut directly needs that call made first. The other functions
 * depend only on their arguments.
 */
#include "base/gMaths.h"

#include <cmath>
#include <mutex>

float g_SinCosLut[kSinCosLutSize][2];

namespace {

constexpr float kTwoPi = 6.2831855f;

float Cross(float ux, float uy, float vx, float vy)
{
    return ux * vy - uy * vx;
}

float Smoothstep(float u)
{
    return u * u * (3.0f - 2.0f * u);
}

} // namespace

void InitSinCosLut()
{
    static std::once_flag s_filled;
    // Threads that arrive during the first fill wait here until it is complete.
    std::call_once(s_filled, [] {
        for (int i = 0; i < kSinCosLutSize; ++i) {
            float rAngle = float(i) * kTwoPi / 7999.0f;
            g_SinCosLut[i][0] = std::sin(rAngle);
            g_SinCosLut[i][1] = std::cos(rAngle);
        }
    });
}

void LookUpSinCos(float rAngle, float& rSin, float& rCos)
{
    InitSinCosLut();
    // A NaN or infinite angle would give a table index from nothing.
    float r = std::isfinite(rAngle) ? std::fmod(rAngle, kTwoPi) : 0.0f;
    if (r < 0)
        r += kTwoPi;
    // The factor is 7999 / 2pi with both parts multiplied by 8. A tiny negative angle can round to
    // kTwoPi in the addition above, giving p near 7999, so entry i + 1 = 8000 must exist.
    float p = r * 63992.0f / 50.265484f;
    int i = int(p);
    if (i > kSinCosLutSize - 2)
        i = kSinCosLutSize - 2;
    float f = p - float(i);
    const float* lo = g_SinCosLut[i];
    const float* hi = g_SinCosLut[i + 1];
    rSin = lo[0] + (hi[0] - lo[0]) * f;
    rCos = lo[1] + (hi[1] - lo[1]) * f;
}

void CircleFromThreePoints(const gCRPoint& a, const gCRPoint& b, const gCRPoint& c,
                           gCRPoint& ptCentre, float& rRadius)
{
    // Zero when the points are collinear. For (0,0), (2,0), (2,2): d = -4, s1 = 4, s2 = -4 and the
    // centre is (1,1).
    float d = (b.y - c.y) * (b.x - a.x) - (b.y - a.y) * (b.x - c.x);
    if (d == 0) {
        rRadius = 0;
        return;
    }
    float s1 = (a.y + b.y) * (b.y - a.y) + (a.x + b.x) * (b.x - a.x);
    float s2 = (c.y + b.y) * (b.y - c.y) + (c.x + b.x) * (b.x - c.x);
    ptCentre.x = ((b.y - c.y) * s1 - (b.y - a.y) * s2) * 0.5f / d;
    ptCentre.y = ((b.x - a.x) * s2 - (b.x - c.x) * s1) * 0.5f / d;
    rRadius = std::hypot(a.x - ptCentre.x, a.y - ptCentre.y);
}

bool PointInTriangle(const gCRPoint& p, const gCRPoint& a, const gCRPoint& b, const gCRPoint& c)
{
    float dA = Cross(p.x - a.x, p.y - a.y, c.x - a.x, c.y - a.y);
    float dB = Cross(p.x - b.x, p.y - b.y, a.x - b.x, a.y - b.y);
    float dC = Cross(p.x - c.x, p.y - c.y, b.x - c.x, b.y - c.y);
    // Zero passes only the first test, so an edge point is inside for one winding and outside for
    // the other.
    return (dA >= 0 && dB >= 0 && dC >= 0) || (dA < 0 && dB < 0 && dC < 0);
}

float AngleBetweenVectors(const gCRPoint& a, const gCRPoint& o, const gCRPoint& b)
{
    float ax = a.x - o.x, ay = a.y - o.y;
    float bx = b.x - o.x, by = b.y - o.y;
    float rCos = (ax * bx + ay * by) / std::sqrt((bx * bx + by * by) * (ax * ax + ay * ay));
    // Rounding can carry parallel directions just past +-1, where acos has no value.
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, rCos)));
}

float TriangleWinding(const gCRPoint& a, const gCRPoint& b, const gCRPoint& c)
{
    return (a.x - b.x) * (c.y - b.y) - (a.y - b.y) * (c.x - b.x);
}

// Each piece starts at the value where the last one ended, and Smoothstep is flat at both ends, so
// the joints show no jump or kink.
float Overshoot(float t, float rAmount)
{
    const float rTop = 1.0f + 0.1f * rAmount;
    const float rDip = 1.0f - 0.05f * rAmount;
    if (t < 0.8f)
        return rTop * Smoothstep(t / 0.8f);
    if (t < 0.92f)
        return rTop + (rDip - rTop) * Smoothstep((t - 0.8f) / (0.92f - 0.8f));
    return rDip + (1.0f - rDip) * Smoothstep((t - 0.92f) / (1.0f - 0.92f));
}
