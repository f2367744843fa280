/*
 * Draws a cubic Hermite curve into a locked navigator as a series of single pixels. DrawSpline
 * chooses a number of steps from the distance between the end points, evaluates HermiteCurve at
 * each, rounds the point to a pixel and passes those inside the navigator to Plot. Plot replaces
 * the pixel or mixes the colour into it.
 */
#include "raster/CSpline.h"

#include <cmath>

#include "raster/CImNav.h"

// At t = 0 the weights leave only p0 and at t = 1 only p1. At 0.5 they are 0.5 for both points,
// 0.125 for m0 and -0.125 for m1.
gCRPoint CSpline::HermiteCurve(gCRPoint p0, gCRPoint p1, gCRPoint m0, gCRPoint m1, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h01 = 3 * t2 - 2 * t3;
    const float h10 = t3 - 2 * t2 + t;
    const float h11 = t3 - t2;
    return {h00 * p0.x + h01 * p1.x + h10 * m0.x + h11 * m1.x, h00 * p0.y + h01 * p1.y + h10 * m0.y + h11 * m1.y};
}

namespace {

// Rounds half away from zero; false for a value no pixel can have.
bool RoundToPixel(float v, int32_t& out)
{
    // Written as a negated test so that NaN fails too. The limit also keeps the cast within 32
    // bits.
    if (!(std::fabs(v) < 1.0e9f))
        return false;
    out = int32_t(v < 0 ? v - 0.5f : v + 0.5f);
    return true;
}

} // namespace

void CSpline::DrawSpline(gCRPoint p0, gCRPoint p1, gCRPoint m0, gCRPoint m1, CPixel colour, CImNav* pNav)
{
    if (!pNav || !pNav->m_fLocked || colour.Alpha() == 0)
        return;
    // Two steps per pixel of horizontal plus vertical distance: from (0, 0) to (30, 40) the chord
    // is 70, giving 140 steps and 141 points. Coinciding end points give one point, whatever the
    // tangents are.
    const double chord = std::fabs(double(p0.x) - p1.x) + std::fabs(double(p0.y) - p1.y);
    // Steps are counted, not summed, so a long chord cannot stall t.
    const double steps = chord > 0 ? std::floor(chord * 2.0) : 0.0;
    if (!(steps < 1.0e8))
        return;
    // Curve points are relative to the image's origin. With the origin at 100 and the locked area
    // starting at 80, x = 5 lands in column 25.
    const gCPoint origin = pNav->m_pImage->Origin();
    const int32_t dx = origin.x - pNav->m_rcLock.left;
    const int32_t dy = origin.y - pNav->m_rcLock.top;
    bool fDrawn = false;
    gCRPoint last;
    for (double k = 0; k <= steps; ++k) {
        const gCRPoint pt = HermiteCurve(p0, p1, m0, m1, steps > 0 ? float(k / (chord * 2.0)) : 0.0f);
        int32_t x = 0;
        int32_t y = 0;
        if (!RoundToPixel(pt.x, x) || !RoundToPixel(pt.y, y))
            continue;
        x += dx;
        y += dy;
        // Skips the point without ending the loop, since the curve may come back into the area.
        if (x < 0 || y < 0 || x >= pNav->m_nWidth || y >= pNav->m_nHeight)
            continue;
        // Compares the unrounded points, so different points within one pixel are each plotted and
        // a translucent colour builds up there.
        if (fDrawn && pt.x == last.x && pt.y == last.y)
            continue;
        Plot(pNav->Row(y)[x], colour);
        last = pt;
        fDrawn = true;
    }
}

void CSpline::Plot(CPixel& px, CPixel colour)
{
    if (colour.Alpha() == 255) {
        px = colour;
        return;
    }
    // Mixing equal colour bytes would change nothing. Below, the pixel keeps its own alpha, while
    // an opaque colour replaces the whole word.
    if ((px.m_nValue & 0xFFFFFF) == (colour.m_nValue & 0xFFFFFF))
        return;
    const uint32_t w = CPixel::CoverageWeight(colour.Alpha());
    const uint32_t r = CPixel::Step(px.Red(), colour.Red(), w);
    const uint32_t g = CPixel::Step(px.Green(), colour.Green(), w);
    const uint32_t b = CPixel::Step(px.Blue(), colour.Blue(), w);
    px.m_nValue = (px.m_nValue & 0xFF000000u) | (r << 16) | (g << 8) | b;
}
