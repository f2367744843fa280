#pragma once
#include <cstdint>
#include <vector>

#include "base/CPixel.h"
#include "tools/IFillRamp.h"

// One half of a segment for one channel, from the segment's start (or its
// midpoint) on: the straight value base + t·slope, and the Catmull-Rom spline
// 0.5·(p0 + p1·t + q2·t² + q3·t³) through the control values c0..c3, blended
// by the smooth amount k. The constants depend on the segment alone, so a
// row works them out once; Value is the evaluation both forms follow.
struct SGradientHalf {
    float rBase = 0, rSlope = 0, rP0 = 0, rP1 = 0, rQ2 = 0, rQ3 = 0;

    static SGradientHalf Of(float rBase, float rSlope, float c0, float c1, float c2, float c3)
    {
        return SGradientHalf{rBase, rSlope, 2 * c1, c2 - c0, 2 * c0 - 5 * c1 + 4 * c2 - c3, -c0 + 3 * c1 - 3 * c2 + c3};
    }

    float Value(float t, float k) const
    {
        const float straight = rBase + t * rSlope;
        if (!(k > 0))
            return straight;
        const float t2 = t * t, t3 = t2 * t;
        float c = 0.5f * (rP0 + rP1 * t + rQ2 * t2 + rQ3 * t3);
        c = c < 0 ? 0.0f : (c > 1 ? 1.0f : c);
        return straight + k * (c - straight);
    }
};

// A gradient laid out for evaluating rows of positions, one position a
// vector lane: each list (alpha, colour) cut at its points' positions into
// regions, each a constant (before the first point, from the last on) or a
// segment with its constants worked out. Laid out once (on the main thread,
// from the gradient and the colour state as they stand), then read by any
// number of threads at once; reading allocates nothing.
struct SGradientLanes {
    struct SRegion {
        bool fConstant = true;
        float aConstant[3] = {0, 0, 0};
        // A segment: s = (x - rStart) / rWidth, split at rMidpoint (rRest is
        // 1 - rMidpoint), each half per channel.
        float rStart = 0, rWidth = 1, rMidpoint = 0.5f, rRest = 0.5f;
        SGradientHalf aHalf[2][3];
    };
    struct SList {
        // Region r holds the positions x with aBound[r] <= x < aBound[r + 1]:
        // -inf, the points' positions in order, +inf.
        std::vector<float> aBound;
        std::vector<SRegion> aRegion;
        // The bounds rise (no position is not-a-number, none out of order),
        // so that every x lies in exactly one region.
        bool fOrdered = true;

        // The region PointAt takes for x: after the last point at or before
        // it, as a halving search over the positions finds it.
        int32_t RegionOf(float x) const;
        // The same for a list in order, looked for next to region nHint first
        // (rows mostly run on from region to region).
        int32_t RegionNear(float x, int32_t nHint) const;
    };

    SList m_Alpha;
    SList m_Colour;
    float m_rSmooth = 0;
};

namespace GradientLanes {

// The colours at n positions, reversed when fReverse is not 0: the same bits
// as PointAt gives for each position.
void Row(const SGradientLanes& lanes, const float* pPositions, int32_t n, int fReverse, SFillColour* pOut);
// The fill's pixels at n positions: FillPixel of the colour PointAt gives,
// bit for bit.
void PixelRow(const SGradientLanes& lanes, const float* pPositions, int32_t n, int fReverse, float rOpacity,
              CPixel* pOut);

} // namespace GradientLanes
