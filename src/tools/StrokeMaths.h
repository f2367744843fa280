#pragma once
#include "base/gCGeometry.h"
#include <cmath>

// Small vector arithmetic of the stroke code.

inline constexpr float kTwoPi = 6.28318530717958647692f;

inline gCRPoint Add(gCRPoint a, gCRPoint b) { return {a.x + b.x, a.y + b.y}; }
inline gCRPoint Sub(gCRPoint a, gCRPoint b) { return {a.x - b.x, a.y - b.y}; }
inline gCRPoint Scale(gCRPoint a, float k) { return {a.x * k, a.y * k}; }
inline float Dot(gCRPoint a, gCRPoint b) { return a.x * b.x + a.y * b.y; }
inline float Length(gCRPoint a) { return std::sqrt(Dot(a, a)); }
// The distance between two points.
inline float Distance(gCRPoint a, gCRPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }
// The vector across a direction: (-y, x).
inline gCRPoint Perp(gCRPoint a) { return {-a.y, a.x}; }
// The unit vector; a zero vector stays zero.
inline gCRPoint Unit(gCRPoint a)
{
    const float len = Length(a);
    return len > 0 ? Scale(a, 1.0f / len) : a;
}
// Position of anything with x and y.
template <class T> gCRPoint Pos(const T& p) { return {p.x, p.y}; }
template <class A, class B> float DistSq(const A& a, const B& b)
{
    const gCRPoint d = Sub(Pos(a), Pos(b));
    return Dot(d, d);
}

// One span of the Catmull-Rom spline through four equally spaced control
// points: C(u) = ((a u + b) u + c) u + d, halved; C(0) = P1, C(1) = P2.
struct CCatmullRom {
    gCRPoint a, b, c, d;

    static CCatmullRom Through(gCRPoint A, gCRPoint P1, gCRPoint P2, gCRPoint B)
    {
        CCatmullRom s;
        s.a = {3 * (P1.x - P2.x) - A.x + B.x, 3 * (P1.y - P2.y) - A.y + B.y};
        s.b = {4 * P2.x + 2 * A.x - 5 * P1.x - B.x, 4 * P2.y + 2 * A.y - 5 * P1.y - B.y};
        s.c = {P2.x - A.x, P2.y - A.y};
        s.d = {2 * P1.x, 2 * P1.y};
        return s;
    }
    gCRPoint At(float u) const
    {
        return {0.5f * (((a.x * u + b.x) * u + c.x) * u + d.x), 0.5f * (((a.y * u + b.y) * u + c.y) * u + d.y)};
    }
};
