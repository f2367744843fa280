#pragma once
#include "base/gCGeometry.h"
#include "base/CPixel.h"

class CImNav;

// A cubic Hermite segment: evaluated, or drawn one point per half pixel of
// its chord into a 32-bit navigator.
class CSpline {
public:
    // The point at t between p0 (t = 0) and p1 (t = 1) with tangents m0 and m1.
    static gCRPoint HermiteCurve(gCRPoint p0, gCRPoint p1, gCRPoint m0, gCRPoint m1, float t);
    // Blends the colour into every pixel the curve passes (drawing
    // coordinates); points outside the navigator are skipped. Nothing for a
    // null or unlocked navigator.
    static void DrawSpline(gCRPoint p0, gCRPoint p1, gCRPoint m0, gCRPoint m1, CPixel colour, CImNav* pNav);

private:
    static void Plot(CPixel& px, CPixel colour);
};
