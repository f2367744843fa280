#pragma once
#include <cstdint>
#include <vector>

#include "tools/IFillRamp.h"

// A gradient laid out for evaluating a row of positions at once, one
// position a vector lane. Each list (alpha, colour) keeps its points'
// positions for the search, padded with +inf to a power of two, and per
// segment the values CGradientManager::CPVGradient::PointAt works with;
// before the first point and from the last point on it holds constants.
struct SGradientLanes {
    struct SList {
        std::vector<float> aKnots;
        // A lane whose count of knots at or before it, less one, is below 0
        // takes aFirst; equal to nLast, aLast; else the segment of that index.
        int32_t nLast = 0;
        float aFirst[3] = {0, 0, 0}, aLast[3] = {0, 0, 0};
        // Per segment: start and end position and midpoint, and per channel
        // the end values, their mean and the outer control values.
        std::vector<float> aStart, aEnd, aMidpoint;
        std::vector<float> aA[3], aB[3], aMean[3], aPrev[3], aNext[3];
    };

    SList m_Alpha;
    SList m_Colour;
    float m_rSmooth = 0;
};

namespace GradientLanes {

// The colours at n positions, reversed when fReverse is not 0: the same bits
// as PointAt gives for each position.
void Row(const SGradientLanes& lanes, const float* pPositions, int32_t n, int fReverse, SFillColour* pOut);

} // namespace GradientLanes
