#pragma once
#include <cstdint>

#include "base/gCGeometry.h"

class CPaperGrain;

// The soft range of paper grain values around a segment's end: the lowest
// and highest paper values under the tool's circle, each new extreme pulled
// in only as far as the Gaussian weight of its distance from the centre
// allows.
struct SPaperRange {
    static constexpr int32_t kUnmeasured = 999999999;
    int32_t m_nLow = kUnmeasured;
    int32_t m_nHigh = 0;

    // The smaller low and the larger high of the two.
    void Merge(const SPaperRange& other);
    bool operator==(const SPaperRange&) const = default;
};

// Measures rows nFirstRow.. nFirstRow + nRowCount - 1 of the rectangle (from
// its top) around the tool centre ptCentre of the diameter. The paper value
// is the grain (inverted for a negative depth) times the depth, in 256ths
// when fScaled is set. pLut is the Gaussian table.
SPaperRange MeasurePaperRange(const CPaperGrain& grain, int32_t nDepth, const gCRect& rc, int32_t nFirstRow,
                              int32_t nRowCount, float rDiameter, gCRPoint ptCentre, bool fScaled, const float* pLut);

// The index of the first of n values that lies outside nLow..nHigh, or n;
// several values at a time where the processor allows.
int32_t FirstOutside(const int32_t* pValues, int32_t n, int32_t nLow, int32_t nHigh);
// The value-by-value form of FirstOutside.
int32_t FirstOutsideScalar(const int32_t* pValues, int32_t n, int32_t nLow, int32_t nHigh);

// The least and the greatest of n values (left as they are when n is 0);
// several values at a time where the processor allows.
void ValueExtremes(const int32_t* pValues, int32_t n, int32_t& nMin, int32_t& nMax);
// The value-by-value form of ValueExtremes.
void ValueExtremesScalar(const int32_t* pValues, int32_t n, int32_t& nMin, int32_t& nMax);
