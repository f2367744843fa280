// The rings of the brush outline a pixel at a time: the reference that the
// vector forms (COutlineRingRow.cpp) equal bit for bit.
#include "menus/COutlineRing.h"
#include "base/CPixel.h"
#include "base/gRound.h"
#include "menus/COutlineRingConstants.h"
#include <algorithm>
#include <cmath>

namespace OutlineRing {

namespace {

// Half-way cases up, for the values at or above 0 that the rings round.
int32_t RoundUp(float v)
{
    return TruncToInt(v + 0.5f);
}

// Half-way cases away from zero.
int32_t RoundAway(float v)
{
    return TruncToInt(v > 0 ? v + 0.5f : v - 0.5f);
}

// The smaller magnitude is divided by the larger, which keeps the polynomial's argument in 0..1;
// the steps after it unfold the result to the full circle. The origin gives 0 instead of dividing
// by zero.
float Atan2(float y, float x)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float mx = std::max(ax, ay), mn = std::min(ax, ay);
    const float a = mx > 0 ? mn / mx : 0.0f;
    const float s = a * a;
    float r = ((kAtan1 * s + kAtan3) * s - kAtan5) * s * a + a;
    // This must precede the mirroring for negative x, which expects a first-quadrant angle. With x
    // = 0 and y = 3 the ratio is 0 and the angle becomes kHalfPi.
    if (ay > ax)
        r = kHalfPi - r;
    if (x < 0)
        r = kPi - r;
    return y < 0 ? -r : r;
}

bool InsideEllipse(const SDashes& d, const SDashConstants& k, float dx, float dy)
{
    const float c = dx * d.ux + dy * d.uy, s = dx * d.vx + dy * d.vy;
    return c * c * k.ia2 + s * s * k.ib2 <= 1.0f;
}

} // namespace

uint32_t ShadePixel(uint32_t pixel, float e, float w)
{
    // On the line itself e = 0 gives t = 128 and grey 0x80; t = 256 gives 0xF0.
    const int32_t t = e <= -0.5f ? 0 : RoundUp(std::min(e + 0.5f, 1.0f) * 256.0f);
    const uint32_t grey = 0x10u + ((0xE0u * uint32_t(t)) >> 8);
    const float coverage = std::max(std::min((w - std::fabs(e)) * 255.0f, 255.0f), 0.0f);
    // A rounded coverage of 0 gives 184 x 1 >> 8 = 0 and leaves the pixel as it is; 255 gives the
    // full 184.
    const uint32_t alpha = ((kDark >> 24) * (uint32_t(RoundUp(coverage)) + 1)) >> 8;
    if (alpha == 0)
        return pixel;
    const uint32_t weight = CPixel::CoverageWeight(alpha);
    uint32_t out = pixel & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= CPixel::Step(CPixel::ChannelAt(pixel, shift), grey, weight) << shift;
    return out;
}

void OvalRowReference(const SOval& o, int32_t y, int32_t x0, int32_t n, uint32_t* row)
{
    const SOvalConstants k = OvalConstantsOf(o);
    const SRowAxes r = RowAxesOf(o, y);
    for (int32_t i = 0; i < n; ++i) {
        const float dx = float(x0 + i) - o.cx;
        const float d2 = dx * dx + r.dy2;
        // Written as a negated test so that a NaN is skipped as well. The test below relies on
        // this when sum is 0 and the divisions yield NaN.
        if (!(d2 >= k.lo && d2 <= k.hi))
            continue;
        const float c = dx * o.ux + r.rowU, s = dx * o.vx + r.rowV;
        const float S = k.a2 * (s * s), T = k.b2 * (c * c), sum = S + T;
        const float in = (S * k.qIn + T * k.pIn) / sum, out = (S * k.qOut + T * k.pOut) / sum;
        if (!(d2 >= in && d2 <= out))
            continue;
        // The squared radius of the ellipse in the pixel's direction: on the u axis s is 0, S
        // vanishes and k.a2 remains.
        const float rho2 = (S * k.b2 + T * k.a2) / sum;
        row[i] = ShadePixel(row[i], std::sqrt(d2) - std::sqrt(rho2), o.w);
    }
}

void TiltedRowReference(const STilted& t, int32_t y, int32_t x0, int32_t n, uint32_t* row)
{
    const STiltedConstants k = TiltedConstantsOf(t);
    const SRowAxes r = RowAxesOf(t, y);
    for (int32_t i = 0; i < n; ++i) {
        const float dx = float(x0 + i) - t.cx;
        const float c = dx * t.ux + r.rowU, s = dx * t.vx + r.rowV;
        const float s1 = s + k.shift, c1 = c * k.squeeze;
        const float d2 = s1 * s1 * k.stretch + c1 * c1;
        // Compared as squares, so the root is taken only for pixels in the ring.
        if (d2 >= k.lo && d2 <= k.hi)
            row[i] = ShadePixel(row[i], std::sqrt(d2) - t.r, t.w);
    }
}

void DashRowReference(const SDashes& d, int32_t y, int32_t x0, int32_t n, uint32_t* row)
{
    const SDashConstants k = DashConstantsOf(d);
    const SRowAxes r = RowAxesOf(d, y);
    for (int32_t i = 0; i < n; ++i) {
        const float dx = float(x0 + i) - d.cx;
        if (!(dx * dx + r.dy2 <= k.hi) || !InsideEllipse(d, k, dx, r.dy))
            continue;
        int inside = 0;
        for (float oy = -1.0f; oy <= 1.0f; oy += 1.0f)
            for (float ox = -1.0f; ox <= 1.0f; ox += 1.0f)
                inside += InsideEllipse(d, k, dx + ox, r.dy + oy) ? 1 : 0;
        // All nine points inside means the interior, which stays unpainted.
        if (inside == 9)
            continue;
        float angle = Atan2(r.dy, dx) + d.turn;
        // Atan2 gives at most pi and the turn at most 2 pi, so one subtraction is enough.
        if (angle > kTwoPi)
            angle -= kTwoPi;
        // Rounded values 0..3 are light and 4..7 dark; in two's complement -1..-4 are dark, so the
        // dashes keep alternating through zero.
        row[i] = (RoundAway(angle * d.a) & 4) ? kDashDark : kDashLight;
    }
}

} // namespace OutlineRing
