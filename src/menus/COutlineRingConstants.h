#pragma once
// What the scalar and the vector forms of the outline's rings work out once
// per ring and per row, the same way, so that both give the same bits.
#include "menus/COutlineRing.h"
#include <algorithm>

namespace OutlineRing {

constexpr float kTwoPi = 6.28318548f;
constexpr float kPi = 3.14159274f;
constexpr float kHalfPi = 1.57079637f;
// The arc tangent's polynomial on 0..1 (error below 1e-5 radians).
constexpr float kAtan1 = -0.0464964749f, kAtan3 = 0.15931422f, kAtan5 = 0.327622764f;

struct SOvalConstants {
    float a2, b2;     // the ellipse's squared semi-axes
    float pIn, qIn;   // squared semi-axes of the inner and outer ellipses
    float pOut, qOut;
    float lo, hi;     // (min(a, b) - w)^2 and (max(a, b) + w)^2
};

inline SOvalConstants OvalConstantsOf(const SOval& o)
{
    const float pIn = o.a - o.w, qIn = o.b - o.w, pOut = o.a + o.w, qOut = o.b + o.w;
    // An oval wider than long has its ring between the same bounds, turned.
    const float in = std::min(o.a, o.b) - o.w, out = std::max(o.a, o.b) + o.w;
    return SOvalConstants{o.a * o.a, o.b * o.b, pIn * pIn, qIn * qIn, pOut * pOut, qOut * qOut, in * in, out * out};
}

struct STiltedConstants {
    float shift;   // (1 - t) r 1.2, added to s
    float squeeze; // 1.5 - 0.5 t, times c
    float stretch; // 0.9375 + t / 16, times s'^2
    float lo, hi;  // (r - w)^2 and (r + w)^2
};

inline STiltedConstants TiltedConstantsOf(const STilted& k)
{
    const float in = k.r - k.w, out = k.r + k.w;
    return STiltedConstants{(1.0f - k.t) * k.r * 1.2f, 1.5f - 0.5f * k.t, 0.9375f + k.t / 16.0f, in * in,
                            out * out};
}

struct SDashConstants {
    float hi;       // (a + w)^2
    float ia2, ib2; // 1 / a^2 and 1 / b^2
};

inline SDashConstants DashConstantsOf(const SDashes& d)
{
    const float out = d.a + d.w;
    return SDashConstants{out * out, 1.0f / (d.a * d.a), 1.0f / (d.b * d.b)};
}

// The offsets of a row from the centre along the two axes: a pixel's offset
// along u is dx ux + rowU, along v dx vx + rowV.
struct SRowAxes {
    float dy, dy2, rowU, rowV;
};

inline SRowAxes RowAxesOf(const SRing& ring, int32_t y)
{
    const float dy = float(y) - ring.cy;
    return SRowAxes{dy, dy * dy, dy * ring.uy, dy * ring.vy};
}

} // namespace OutlineRing
