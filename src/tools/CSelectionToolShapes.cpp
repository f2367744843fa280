// The rectangle (also rotated in the canvas under a rotated view) and the
// ellipse, anti-aliased over every pixel of the target.
#include "tools/CSelectionTool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/CLine.h"
#include "base/ErrorCodes.h"
#include "base/gMaths.h"
#include "canvas/CCanvas.h"
#include "raster/CImNav16.h"
#include "tools/CSelectionRowWriter.h"

namespace {

// Turns a rectangle or an ellipse into 16-bit coverage and hands it to a CSelectionRowWriter.
// ForEachRow drives both shapes: it clears a row buffer, lets the shape's lambda fill it, and
// passes on that row or an empty one, so the writer gets each target row once, from top to bottom.
// The rectangle has one path for sides along the axes and one for slanted sides. The selection
// flag and error code are read from the writer after the last row.
constexpr float kTurnEpsilon = 0.00001f;

// A 16-bit coverage, halves away from zero, kept within 0..65535.
uint16_t Nearest16(float v)
{
    return uint16_t(std::clamp(std::round(v), 0.0f, 65535.0f));
}
// A coverage fraction as a 16-bit value.
uint16_t Coverage(float f) { return Nearest16(f * 65535.0f); }

// Truncation toward zero of a bound, kept within what an int holds.
int32_t Truncated(float v)
{
    // Converting a float outside the int range is undefined, so the clamp comes first; 2e9 is
    // below the int maximum of 2147483647.
    return int32_t(std::clamp(v, -2e9f, 2e9f));
}

// The row's coverage and the target's rows: fill() writes the coverage of
// row y into the buffer, which starts at 0, and says whether any is set.
template <class F>
void ForEachRow(CSelectionRowWriter& writer, const CImNav16& target, F fill)
{
    std::vector<uint16_t> row(size_t(std::max(target.m_nWidth, 0)));
    for (int32_t y = 0; y < target.m_nHeight; ++y) {
        std::fill(row.begin(), row.end(), uint16_t(0));
        if (fill(y, row.data()))
            writer.Put(y, row.data());
        else
            writer.PutEmpty(y);
    }
}

// One crossing of the row's top line with an edge, with its ramp slope.
struct SLimit {
    float x = CLine::kNoAnswer;
    float slope = 0;
};
SLimit Either(float first, float firstSlope, float second, float secondSlope)
{
    if (first != CLine::kNoAnswer)
        return {first, firstSlope};
    return {second, secondSlope};
}

} // namespace

int CSelectionTool::SetRectangleSelection(const gCRPoint* corners, CImNav16& target, int raw, int& hasSelection)
{
    float minX = 1e20f, maxX = -1e20f, minY = 1e20f, maxY = -1e20f;
    for (int i = 0; i < 4; ++i) {
        minX = std::min(minX, corners[i].x);
        maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y);
        maxY = std::max(maxY, corners[i].y);
    }
    hasSelection = 0;
    if (maxY < minY)
        return kErrNone;
    const float rTurns = m_pCanvas ? m_pCanvas->Rotation() : 0;
    float f = 1 - std::fmod(rTurns, 1.0f);
    if (f < 0)
        f += 1;
    // An unrotated canvas gives f = 1, a whole turn, which must become 0 to reach the axis-aligned
    // path below.
    if (f < kTurnEpsilon || f >= 1 - kTurnEpsilon)
        f = 0;
    gCRPoint p[4] = {corners[0], corners[1], corners[2], corners[3]};
    // Reversing swaps corner 0 with 3 and 1 with 2, so p[0] still borders p[1] and p[2]. Angles
    // from half a turn up then share the cases below it: f = 0.6 is handled as g = 0.1.
    if (f >= 0.5f)
        std::reverse(p, p + 4);
    float g = std::fmod(f, 0.5f);
    if (g < kTurnEpsilon || g >= 0.5f - kTurnEpsilon)
        g = 0;
    const auto slope = [](gCRPoint a, gCRPoint b) { return a.y == b.y ? 0.0f : std::fabs((b.x - a.x) / (b.y - a.y)); };
    const float sA = slope(p[0], p[2]);
    const float sB = slope(p[0], p[1]);
    const int32_t X0 = Truncated(minX), X1 = Truncated(maxX), Y0 = Truncated(minY), Y1 = Truncated(maxY);
    const int32_t nWidth = target.m_nWidth;
    CSelectionRowWriter writer(m_pCanvas, target, raw, m_nAdditionMode, false);

    if (g == 0 || g == 0.25f) {
        ForEachRow(writer, target, [&](int32_t y, uint16_t* row) {
            if (y < Y0 || y > Y1)
                return false;
            // The end rows are weighted by the part covered: minY = 2.25 gives row 2 a weight of
            // 0.75, and maxY = 5.5 gives row 5 a weight of 0.5.
            const float w = y == Y0 ? float(y) - minY + 1 : y == Y1 ? maxY - float(y) : 1.0f;
            for (int32_t x = std::max(X0, 0); x <= std::min(X1, nWidth - 1); ++x)
                row[x] = Coverage((1 - std::clamp(minX - float(x), 0.0f, 1.0f)) * w *
                                  std::clamp(maxX - float(x), 0.0f, 1.0f));
            return true;
        });
    } else {
        ForEachRow(writer, target, [&](int32_t y, uint16_t* row) {
            if (y < Y0 || y > Y1)
                return false;
            const float ys = float(y);
            const float xa = CLine::YIntersection(p[0], p[1], ys), xb = CLine::YIntersection(p[0], p[2], ys);
            const float xc = CLine::YIntersection(p[1], p[3], ys), xd = CLine::YIntersection(p[2], p[3], ys);
            // Each side of the row is bounded by two edges that meet at a corner, and the one that
            // crosses the row is used. Which corner that is changes at a quarter turn.
            const SLimit R = g < 0.25f ? Either(xa, sB, xc, sA) : Either(xa, sB, xb, sA);
            const SLimit L = g < 0.25f ? Either(xb, sA, xd, sB) : Either(xc, sA, xd, sB);
            if (R.x == CLine::kNoAnswer || L.x == CLine::kNoAnswer)
                return false;
            // The ramp is 1 + slope pixels wide, so flatter edges fade over more pixels: with R.x
            // = 10 and a slope of 1, x = 9 gets 0.5 and x = 8 gets 1.
            for (int32_t x = std::max(Truncated(L.x), 0); x <= std::min(Truncated(R.x), nWidth - 1); ++x)
                row[x] = Coverage(std::clamp((R.x - float(x)) / (1 + R.slope), 0.0f, 1.0f) *
                                  std::clamp((float(x) - L.x) / (1 + L.slope), 0.0f, 1.0f));
            return true;
        });
    }
    hasSelection = writer.HasSelection();
    return writer.Error();
}

int CSelectionTool::SetEllipseSelection(const gCRPoint& centre, float r1, float r2, float angle, CImNav16& target,
                                        int raw, int& hasSelection)
{
    hasSelection = 0;
    if (!(r1 > 1))
        return kErrNone;
    const float cx = centre.x, cy = centre.y;
    // A cheap bound tested before any trigonometry: with r1 = 10, pixels at a squared distance of
    // 121 or more stay 0. It encloses the ellipse only while r2 is not larger than r1.
    const float rOuter2 = (r1 + 1) * (r1 + 1);
    CSelectionRowWriter writer(m_pCanvas, target, raw, m_nAdditionMode, false);
    ForEachRow(writer, target, [&](int32_t y, uint16_t* row) {
        const float dy = float(y) - cy;
        if (dy * dy >= rOuter2)
            return false;
        for (int32_t x = 0; x < target.m_nWidth; ++x) {
            const float dx = float(x) - cx;
            const float d2 = dx * dx + dy * dy;
            if (d2 >= rOuter2)
                continue;
            // The angle runs from the +y axis toward -x. The single wrap below is enough only for
            // an angle between -pi and 3 pi.
            float phi = std::atan2(cx - float(x), float(y) - cy) + angle;
            if (phi < 0)
                phi += kTwoPi;
            if (phi > kTwoPi)
                phi -= kTwoPi;
            float s = 0, c = 0;
            LookUpSinCos(phi, s, c);
            const float a = r1 * c, b = r2 * s;
            const float rDenominator = a * a + b * b;
            // The same sum, written out, divides in R2 as well, so this guards both divisions.
            if (!(rDenominator > 0))
                continue;
            // The squared radius of the ellipse in this pixel's direction: r1 = 10 and r2 = 5 give
            // 25 at c = 1 and 100 at s = 1.
            const float R2 = r1 * r1 * r2 * r2 / (r1 * r1 * c * c + r2 * r2 * s * s);
            if (d2 < R2) {
                row[x] = 65535;
                continue;
            }
            const float rFar = (a * a * (r2 + 5) * (r2 + 5) + b * b * (r1 + 5) * (r1 + 5)) / rDenominator;
            if (d2 >= rFar)
                continue;
            const float t = std::clamp(std::sqrt(d2) - std::sqrt(R2), 0.0f, 1.0f);
            // Coverage falls to 0 within one pixel outside the outline: a radius of 5 and a
            // distance of 5.25 give 49151.
            row[x] = Nearest16(65535.0f - 65535.0f * t);
        }
        return true;
    });
    hasSelection = writer.HasSelection();
    return writer.Error();
}
