/*
 * Turns the quadrilateral of a stroke segment into rows of cells with anti-aliased ends and
 * positions inside the segment. The constructor works out the slopes, ramp factors and middle
 * corners, and the const row methods read them without changing them. A caller asks FoldMode for
 * the mode and the crossing, passes both to Span for the rows that Rows gives, and then reads
 * coverage and position from the filled SSpan. Span gathers up to two crossings of the row with
 * the outline in an SRowEnds and turns them into cell bounds and ramps.
 */
#include "tools/CSegmentQuad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/CLine.h"
#include "base/gMaths.h"

namespace {

int32_t RoundCell(float r) { return int32_t(LRound(r)); }

gCRPoint Minus(gCRPoint a, gCRPoint b) { return gCRPoint{a.x - b.x, a.y - b.y}; }

// |dx / dy| of a side, |dx| for a horizontal one.
float SideSlope(gCRPoint a, gCRPoint b)
{
    const float dx = std::fabs(b.x - a.x);
    const float dy = std::fabs(b.y - a.y);
    return dy == 0 ? dx : dx / dy;
}

// A side of slope 4 moves four cells per row, so its ramp climbs by a quarter per cell. Sides with
// a slope of 1 or less ramp over one cell, which also keeps a vertical side (slope 0) from
// dividing by zero.
float RampFactor(float rSlope) { return rSlope > 1 ? 1 / rSlope : 1.0f; }

// The fraction of y between a's and b's y; a zero span divides by 1.
float Fraction(float y, float ya, float yb) { return (y - ya) / (yb == ya ? 1.0f : yb - ya); }

// CLine marks a missing crossing by this one value, so x must pass this test before it is used as
// a coordinate.
bool Crosses(float x) { return x != CLine::kNoAnswer; }

} // namespace

// Where the span of a row ends on either side, and whether each end lies on
// a side of the quadrilateral (anti-aliased) or on an edge.
struct CSegmentQuad::SRowEnds {
    // The first crossing fills both ends; the second replaces the end on its own side. With a
    // single crossing, left and right therefore stay equal.
    int32_t m_nCount = 0;
    float m_rLeft = 0, m_rRight = 0;
    gCRPoint m_ptLeft, m_ptRight;
    float m_rLeftLimit = 0, m_rRightLimit = 0;
    float m_rLeftFactor = 1, m_rRightFactor = 1;
    // A side crossing sets these and an edge crossing does not clear them, so the edges have to be
    // added before the sides.
    bool m_fLeftSide = false, m_fRightSide = false;

    // A row through a corner meets both lines of the corner there; the
    // second meeting is the same point, not the span's other end.
    bool SameCorner(float x) const { return m_nCount == 1 && x == m_rLeft; }
};

CSegmentQuad::CSegmentQuad(gCRPoint ptStartLeft, gCRPoint ptStartRight, gCRPoint ptEndLeft, gCRPoint ptEndRight)
    : m_ptStartLeft(ptStartLeft), m_ptStartRight(ptStartRight), m_ptEndLeft(ptEndLeft), m_ptEndRight(ptEndRight)
{
    m_rLeftSlope = SideSlope(ptStartLeft, ptEndLeft);
    m_rRightSlope = SideSlope(ptStartRight, ptEndRight);
    m_rLeftFactor = RampFactor(m_rLeftSlope);
    m_rRightFactor = RampFactor(m_rRightSlope);
    float ys[4] = {ptStartLeft.y, ptStartRight.y, ptEndLeft.y, ptEndRight.y};
    // The second and third y are the corners inside the vertical extent, where the outline changes
    // from an edge to a side.
    std::sort(ys, ys + 4);
    m_rMiddleCorners[0] = ys[1];
    m_rMiddleCorners[1] = ys[2];
}

int32_t CSegmentQuad::FoldMode(gCRPoint ptDirection, gCRPoint ptAcross, gCRPoint& ptCrossing) const
{
    ptCrossing = CLine::LineSegmentIntersection(m_ptStartLeft, m_ptStartRight, m_ptEndLeft, m_ptEndRight);
    if (!Crosses(ptCrossing.x))
        return kModeWhole;
    // The angle from the across vector to the direction tells which way round the corners run, and
    // so which sign of c means the right side.
    const float a = std::atan2(ptDirection.y, ptDirection.x) - std::atan2(ptAcross.y, ptAcross.x);
    const gCRPoint ptToCrossing = Minus(ptCrossing, m_ptEndRight);
    const gCRPoint ptRight = Minus(m_ptStartRight, m_ptEndRight);
    // Cross product of the right side and the line to the crossing, both taken from the end's
    // right corner. With the start edge (0,0) to (0,10) and the end edge (-2,4) to (6,8), they
    // cross at (0,5); c is (-3)(-6) - (-6)(2) = 30, and with a at -90 degrees the right triangle
    // is kept.
    float c = ptToCrossing.y * ptRight.x - ptToCrossing.x * ptRight.y;
    if (a > 0 && a < std::numbers::pi_v<float>)
        c = -c;
    return c > 0 ? kModeRight : kModeLeft;
}

void CSegmentQuad::Rows(int32_t nMapHeight, int32_t& nFirst, int32_t& nEnd) const
{
    const float yA = m_ptStartLeft.y, yB = m_ptStartRight.y, yC = m_ptEndLeft.y, yD = m_ptEndRight.y;
    const bool fFlatTop = (yC == yA && yD > yC) || (yD == yB && yC > yD);
    const bool fFlatBottom = (yC == yA && yC > yD) || (yD == yB && yD > yC);
    const float rTop = std::min({yA, yB, yC, yD});
    const float rBottom = std::max({yA, yB, yC, yD});
    // A flat side keeps exactly the rows strictly inside it; a corner takes
    // the rows that its half-row reaches.
    const int32_t nTop = fFlatTop ? int32_t(std::floor(rTop)) + 1 : RoundCell(rTop + 0.5f);
    // With a flat top at y 10 and a flat bottom at y 20, the rows are 11 to 19.
    const int32_t nBottom = fFlatBottom ? int32_t(std::ceil(rBottom)) : RoundCell(rBottom + 0.5f);
    // Clipping can leave nFirst at or beyond nEnd, which means no rows.
    nFirst = std::max(0, nTop);
    nEnd = std::min(nMapHeight, nBottom);
}

float CSegmentQuad::Width(float v) const
{
    // The across vector is blended first and measured afterwards: (0,10) and (0,20) give 15 at v
    // 0.5, while (0,10) and (0,-10) shrink to 0 there.
    const gCRPoint ptStart = StartAcross();
    const gCRPoint ptEnd = EndAcross();
    const float x = ptStart.x + v * (ptEnd.x - ptStart.x);
    const float y = ptStart.y + v * (ptEnd.y - ptStart.y);
    return std::sqrt(x * x + y * y);
}

void CSegmentQuad::AddEdgeCrossing(SRowEnds& ends, gCRPoint a, gCRPoint b, float y, gCRPoint ptPosition) const
{
    if (ends.m_nCount >= 2)
        return;
    const float x = CLine::YIntersection(a, b, y);
    if (!Crosses(x) || ends.SameCorner(x))
        return;
    // With one crossing stored, the new x goes to the right or the left of it; the other end keeps
    // the first crossing.
    if (ends.m_nCount == 0 || x >= ends.m_rLeft) {
        ends.m_rRight = x;
        ends.m_ptRight = ptPosition;
    }
    if (ends.m_nCount == 0 || x < ends.m_rLeft) {
        ends.m_rLeft = x;
        ends.m_ptLeft = ptPosition;
    }
    ++ends.m_nCount;
}

void CSegmentQuad::AddSideCrossing(SRowEnds& ends, bool fRight, float y) const
{
    if (ends.m_nCount >= 2)
        return;
    const gCRPoint a = fRight ? m_ptStartRight : m_ptStartLeft;
    const gCRPoint b = fRight ? m_ptEndRight : m_ptEndLeft;
    const float x = CLine::YIntersection(a, b, y);
    if (!Crosses(x) || ends.SameCorner(x))
        return;
    // v is how far down the side the row lies, and u is fixed at 0 or 1 by the side.
    const gCRPoint ptPosition{Fraction(y, a.y, b.y), fRight ? 1.0f : 0.0f};
    const float rFactor = fRight ? m_rRightFactor : m_rLeftFactor;
    // Both ramps are as wide as the left side's slope.
    const float rSlope = m_rLeftSlope;
    const bool fFirst = ends.m_nCount == 0;
    const bool fLeft = fFirst || x <= ends.m_rLeft;
    if (fLeft) {
        ends.m_rLeft = x;
        ends.m_ptLeft = ptPosition;
        // The limit is where the ramp reaches full coverage, one slope's width inward from the
        // crossing.
        ends.m_rLeftLimit = x + rSlope;
        ends.m_rLeftFactor = rFactor;
        ends.m_fLeftSide = true;
    }
    if (fFirst || !fLeft) {
        ends.m_rRight = x;
        ends.m_ptRight = ptPosition;
        ends.m_rRightLimit = x - rSlope;
        ends.m_rRightFactor = rFactor;
        ends.m_fRightSide = true;
    }
    ++ends.m_nCount;
}

bool CSegmentQuad::NearMiddleCorner(float y) const
{
    // One row of tolerance on either side of the corner; the top and bottom corners are not tested
    // as such.
    return std::fabs(y - m_rMiddleCorners[0]) <= 1 || std::fabs(y - m_rMiddleCorners[1]) <= 1;
}

// An edge end next to a middle corner reaches out to a side's line when that
// line passes just outside it, so that the corner is anti-aliased as well.
void CSegmentQuad::ExtendLeftEnd(SRowEnds& ends, float y, SSpan& span) const
{
    const gCRPoint sides[2][2] = {{m_ptStartLeft, m_ptEndLeft}, {m_ptStartRight, m_ptEndRight}};
    const float slopes[2] = {m_rLeftSlope, m_rRightSlope};
    const float factors[2] = {m_rLeftFactor, m_rRightFactor};
    for (int i = 0; i < 2; ++i) {
        const float x = CLine::YIntersectionExtrapolate(sides[i][0], sides[i][1], y);
        // With the end at 12 and a line of slope 2 at 10.2, 12 is within 10.2 + 2 + 0.5, so the
        // span now starts at cell 10 and ramps up to cell 13.
        if (Crosses(x) && x < ends.m_rLeft && ends.m_rLeft <= x + slopes[i] + 0.5f) {
            ends.m_rLeft = x;
            span.m_nFirst = RoundCell(x);
            span.m_nLeftRampEnd = RoundCell(x + slopes[i] + 1.5f);
            span.m_rLeftFactor = factors[i];
            return;
        }
    }
}

void CSegmentQuad::ExtendRightEnd(SRowEnds& ends, float y, SSpan& span) const
{
    const gCRPoint sides[2][2] = {{m_ptStartRight, m_ptEndRight}, {m_ptStartLeft, m_ptEndLeft}};
    const float slopes[2] = {m_rRightSlope, m_rLeftSlope};
    const float factors[2] = {m_rRightFactor, m_rLeftFactor};
    for (int i = 0; i < 2; ++i) {
        const float x = CLine::YIntersectionExtrapolate(sides[i][0], sides[i][1], y);
        // The mirror of the left test, trying the right side's line first; the first line that
        // fits ends the search.
        if (Crosses(x) && x - slopes[i] - 0.5f <= ends.m_rRight && ends.m_rRight < x) {
            ends.m_rRight = x;
            span.m_nEnd = RoundCell(x);
            span.m_nRightRampStart = RoundCell(x - slopes[i] - 1);
            span.m_rRightFactor = factors[i];
            return;
        }
    }
}

bool CSegmentQuad::Span(int32_t y, int32_t nMode, gCRPoint ptCrossing, int32_t nMapWidth, SSpan& span) const
{
    const float ry = float(y);
    SRowEnds ends;
    // A fold swaps the dropped side's corners for the crossing, so both edges shrink to the kept
    // triangle.
    const gCRPoint ptEndFrom = nMode == kModeRight ? ptCrossing : m_ptEndLeft;
    const gCRPoint ptEndTo = nMode == kModeLeft ? ptCrossing : m_ptEndRight;
    const gCRPoint ptStartFrom = nMode == kModeRight ? ptCrossing : m_ptStartLeft;
    const gCRPoint ptStartTo = nMode == kModeLeft ? ptCrossing : m_ptStartRight;
    // The fraction is taken over the whole edge even when a fold shortens it, so u keeps its
    // meaning across the full width.
    AddEdgeCrossing(ends, ptEndFrom, ptEndTo, ry, {1.0f, Fraction(ry, m_ptEndLeft.y, m_ptEndRight.y)});
    AddEdgeCrossing(ends, ptStartFrom, ptStartTo, ry, {0.0f, Fraction(ry, m_ptStartLeft.y, m_ptStartRight.y)});
    if (nMode != kModeRight)
        AddSideCrossing(ends, false, ry);
    if (nMode != kModeLeft)
        AddSideCrossing(ends, true, ry);
    if (ends.m_nCount == 0)
        return false;

    span.m_rLeftFactor = ends.m_rLeftFactor;
    span.m_rRightFactor = ends.m_rRightFactor;
    const bool fCorner = NearMiddleCorner(ry);
    if (ends.m_fLeftSide) {
        // For a vertical side at 10.3 the span starts at cell 10 and its ramp ends before cell 12:
        // cell 10 gets coverage 0, cell 11 gets 179 and cell 12 the full 256.
        span.m_nFirst = RoundCell(ends.m_rLeft - 0.5f);
        span.m_nLeftRampEnd = RoundCell(ends.m_rLeftLimit + 1.5f);
    } else {
        // An edge end has no ramp. The left end includes the rounded cell and the right end
        // excludes it, so two spans meeting at the same x neither overlap nor leave a gap.
        span.m_nFirst = span.m_nLeftRampEnd = RoundCell(ends.m_rLeft);
        if (fCorner)
            ExtendLeftEnd(ends, ry, span);
    }
    if (ends.m_fRightSide) {
        span.m_nEnd = RoundCell(ends.m_rRight + 0.5f);
        span.m_nRightRampStart = RoundCell(ends.m_rRightLimit - 1);
    } else {
        span.m_nEnd = span.m_nRightRampStart = RoundCell(ends.m_rRight);
        if (fCorner)
            ExtendRightEnd(ends, ry, span);
    }
    // No cell beyond the quad's corners is covered, however far the line of
    // a nearly level side runs out of it.
    const float rMinX = std::min({m_ptStartLeft.x, m_ptStartRight.x, m_ptEndLeft.x, m_ptEndRight.x});
    const float rMaxX = std::max({m_ptStartLeft.x, m_ptStartRight.x, m_ptEndLeft.x, m_ptEndRight.x});
    span.m_nFirst = std::max({0, span.m_nFirst, RoundCell(rMinX) - 1});
    span.m_nEnd = std::min({nMapWidth, span.m_nEnd, RoundCell(rMaxX) + 2});
    span.m_nLeftRampEnd = std::min(nMapWidth, span.m_nLeftRampEnd);
    span.m_nRightRampStart = std::min(nMapWidth, span.m_nRightRampStart);
    // A lone edge crossing that was not extended ends here as an empty span. The span is partly
    // written by now, so its content counts only after a true result.
    if (span.m_nEnd <= span.m_nFirst)
        return false;

    // The ends stay unclipped: a span that begins at -20 still measures cell 0 as 20 cells in.
    span.m_rLeft = ends.m_rLeft;
    span.m_rRight = ends.m_rRight;
    span.m_ptLeft = ends.m_ptLeft;
    const float rLength = ends.m_rRight - ends.m_rLeft;
    // If u runs from 0 at x 10 to 1 at x 30, the change is 0.05 per cell and cell 20 gets 0.5.
    // Equal ends give no change instead of a division by zero.
    span.m_ptDelta = rLength == 0 ? gCRPoint{}
                                  : gCRPoint{(ends.m_ptRight.x - ends.m_ptLeft.x) / rLength,
                                             (ends.m_ptRight.y - ends.m_ptLeft.y) / rLength};
    return true;
}

namespace {

uint32_t RampCoverage(float rDistance, float rFactor)
{
    // The clamp is needed because the ramp's first cell can lie outside the crossing, giving a
    // negative distance, and its last cells beyond full coverage.
    return uint32_t(std::clamp(RoundCell(rDistance * 256.0f * rFactor), 0, 256));
}

} // namespace

uint32_t CSegmentQuad::SSpan::Coverage(int32_t x) const
{
    // In a narrow span the two ramps can overlap; the left one then decides.
    if (x < m_nLeftRampEnd)
        return RampCoverage(float(x) - m_rLeft, m_rLeftFactor);
    if (x >= m_nRightRampStart)
        return RampCoverage(m_rRight - float(x), m_rRightFactor);
    return 256;
}

void CSegmentQuad::SpanRowScalar(const SSpan& span, int32_t nFrom, int32_t n, float* pV, float* pU,
                                 float* pWidth) const
{
    // Starting at nFrom lets this finish a row whose first cells are already filled; the arrays
    // are indexed from the span's first cell, not from nFrom.
    for (int32_t i = nFrom; i < n; ++i) {
        const gCRPoint pt = span.Position(span.m_nFirst + i);
        pV[i] = pt.x;
        pU[i] = pt.y;
        pWidth[i] = Width(pt.x);
    }
}

namespace {

// Into 0..1 by two selects, as the vector form does: -0 and NaN become 0.
float UnitClamp(float r)
{
    const float rLow = r > 0 ? r : 0.0f;
    return rLow < 1 ? rLow : 1.0f;
}

} // namespace

gCRPoint CSegmentQuad::SSpan::Position(int32_t x) const
{
    // Rounding lets a cell lie slightly outside the two ends, so the result is clamped: cell 10
    // with the left end at 10.3 would otherwise get a position just below 0.
    const float rOffset = float(x) - m_rLeft;
    return gCRPoint{UnitClamp(m_ptLeft.x + rOffset * m_ptDelta.x), UnitClamp(m_ptLeft.y + rOffset * m_ptDelta.y)};
}
