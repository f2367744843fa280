/*
 * Plans, reads and folds a segment's paper rows in sequence on the calling thread, and merges
 * ranges.
 */
#include "tools/CPaperRange.h"

#include <algorithm>

#include "tools/CPaperRangeScan.h"

void SPaperRange::Merge(const SPaperRange& other)
{
    // An unmeasured range changes nothing here: 999999999..0 merged with 40..90 gives 40..90.
    m_nLow = std::min(m_nLow, other.m_nLow);
    m_nHigh = std::max(m_nHigh, other.m_nHigh);
}

SPaperRange MeasurePaperRange(const CPaperGrain& grain, int32_t nDepth, const gCRect& rc, int32_t nFirstRow,
                              int32_t nRowCount, float rDiameter, gCRPoint ptCentre, bool fScaled, const float* pLut)
{
    if (nDepth == 0)
        return SPaperRange{};
    // Each thread keeps its scan's rows and values from segment to segment.
    static thread_local CPaperRangeScan scan;
    scan.Plan(rc, nFirstRow, nRowCount, rDiameter, ptCentre);
    // Must precede Fold, which uses each row's values and extremes; Plan leaves old values in the
    // buffer.
    scan.ReadRows(grain, nDepth, fScaled, 0, scan.Rows());
    return scan.Fold(pLut);
}
