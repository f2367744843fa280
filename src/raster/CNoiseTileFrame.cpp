/*
 * Turns an angle, a feature scale and an area into the linear walk of u and v that makes a noise
 * type repeat over that area. CNoiseTileTurn first splits the angle into a quarter turn and a
 * shear. The frame then fits the steps to whole periods, rounds the shear so that opposite edges
 * match, and derives the start and extents from those steps.
 */
#include "raster/CNoiseTileFrame.h"

#include <cmath>
#include <cstdint>

#include "base/gRound.h"

namespace {

// Rounding half away from zero in double precision, saturating.
int64_t RoundToInt64(double v)
{
    if (!(v == v))
        return 0;
    const double r = v > 0 ? v + 0.5 : v - 0.5;
    // The limits lie just inside the 64-bit range, about 9.22e18, so the cast below cannot
    // overflow.
    if (r >= 9.2e18)
        return INT64_MAX;
    if (r <= -9.2e18)
        return INT64_MIN;
    return int64_t(r);
}

// The step that fits a whole number of periods into the area, at least one.
float FitStep(float rArea, float rPeriod, float k)
{
    // The number of periods the area would hold at step k. With area 1000, period 400 and k = 1 it
    // is 2.5, so the step drops to 0.8 and exactly two periods fit.
    const float n = rArea / rPeriod * k;
    return n < 1.0f ? rPeriod / rArea : k * std::trunc(n) / n;
}

float Rounded(float v) { return float(RoundToInt(v)); }

}  // namespace

CNoiseTileTurn::CNoiseTileTurn(float rAngle)
{
    // Counts in 1/20000 turns, 5000 to a quadrant; the mask brings 0.9 turns, quotient 4, back to
    // quadrant 0.
    m_nQuadrant = int32_t((RoundToInt64((double(rAngle) + 0.125) * 20000.0) / 5000) & 3);
    switch (m_nQuadrant) {
    case 0:
        m_ptTurn = {1.0f, 0.0f};
        // Angles just below a full turn count as small negative ones: 0.9 becomes -0.1, a shear of
        // 0.8.
        m_ptShear = {1.0f, -8.0f * (rAngle > 0.5f ? rAngle - 1.0f : rAngle)};
        break;
    case 1:
        m_ptTurn = {0.0f, 1.0f};
        m_ptShear = {8.0f * (rAngle - 0.25f), 1.0f};
        break;
    case 2:
        m_ptTurn = {-1.0f, 0.0f};
        m_ptShear = {-1.0f, 8.0f * (rAngle - 0.5f)};
        break;
    default:
        m_ptTurn = {0.0f, -1.0f};
        m_ptShear = {8.0f * (0.75f - rAngle), -1.0f};
        break;
    }
}

CNoiseTileFrame::CNoiseTileFrame(const CNoise& noise, CNoise::ENoiseType eType, gCRPoint ptK,
                                 const CNoiseTileArea& area)
    : m_turn(noise.m_rAngle)
{
    const uint32_t nType = uint32_t(eType);
    const gCRPoint p = CNoise::m_ptTileBasePeriod[nType];
    const float w = area.m_rWidth;
    const float h = area.m_rHeight;
    const bool fOdd = m_turn.m_nQuadrant & 1;
    const gCRPoint ptArea = fOdd ? gCRPoint{h, w} : gCRPoint{w, h};
    m_ptStep = {FitStep(ptArea.x, p.x, ptK.x), FitStep(ptArea.y, p.y, ptK.y)};
    const float su = m_ptStep.x;
    const float sv = m_ptStep.y;
    const float a = m_turn.m_ptShear.x;
    const float b = m_turn.m_ptShear.y;

    gCRPoint ptV;  // v steps per column and per row
    if (CNoise::m_fTileSupportsSmallRotation[nType]) {
        // With b = 0.5, sv = 1, w = 1000 and p.y = 400, the 1.25 periods round to 1, so v moves
        // 0.4 per column.
        const int32_t nShiftB = RoundToInt(b * sv * w / p.y);
        const int32_t nShiftA = RoundToInt(a * sv * h / p.x);
        ptV = {float(nShiftB) * p.y / w, float(nShiftA) * p.x / h};
        m_nShift = fOdd ? nShiftA : nShiftB;
    } else if (fOdd) {
        ptV = {b * sv, Rounded(a * h / w) * (w / h) * sv};
    } else {
        // Across w columns v moves a whole number of extents, so m_nShift stays 0; a small shear
        // can round away entirely.
        ptV = {Rounded(b * w / h) * (h / w) * sv, a * sv};
    }
    const gCRPoint ptU = {m_turn.m_ptTurn.x * su, m_turn.m_ptTurn.y * su};

    const float ox = noise.m_ptPan.x / area.m_rZoom - (w / 2.0f - area.m_rOriginX);
    const float oy = noise.m_ptPan.y / area.m_rZoom - (h / 2.0f - area.m_rOriginY);
    m_walk.m_ptStart = {ox * ptU.x + oy * ptU.y, ox * ptV.x + oy * ptV.y};
    m_walk.m_ptColumn = {ptU.x, ptV.x};
    m_walk.m_ptRow = {ptU.y, ptV.y};

    m_rPixelsPerPeriod = p.x / su;
    m_rStartU = m_turn.m_nQuadrant >= 2 ? -1.0f - m_walk.m_ptStart.x : m_walk.m_ptStart.x;
    m_nFrameSize = RoundToInt(ptArea.x / area.m_rZoom);
    m_ptExtent = {ptArea.x * su, ptArea.y * sv};
}
