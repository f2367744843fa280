#include "tools/CPaperRange.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/CGaussLut.h"
#include "tools/CPaperGrain.h"

void SPaperRange::Merge(const SPaperRange& other)
{
    m_nLow = std::min(m_nLow, other.m_nLow);
    m_nHigh = std::max(m_nHigh, other.m_nHigh);
}

namespace {

// Widens the range toward v by the weight of v's place.
void Pull(SPaperRange& range, int32_t v, int32_t w)
{
    if (range.m_nHigh == 0) {
        range.m_nLow = range.m_nHigh = v;
    } else if (v > range.m_nHigh) {
        range.m_nHigh += int32_t((int64_t(v - range.m_nHigh) * w + 127) >> 8);
    } else if (v < range.m_nLow) {
        range.m_nLow -= int32_t((int64_t(range.m_nLow - v) * w + 127) >> 8);
    }
}

} // namespace

SPaperRange MeasurePaperRange(const CPaperGrain& grain, int32_t nDepth, const gCRect& rc, int32_t nFirstRow,
                              int32_t nRowCount, float rDiameter, gCRPoint ptCentre, bool fScaled, const float* pLut)
{
    SPaperRange range;
    const int32_t nColumns = rc.right - rc.left;
    if (nDepth == 0 || nColumns <= 0 || nRowCount <= 0)
        return range;
    const float k = 100.0f / std::max(1.0f, rDiameter / 2);
    // Each thread keeps its row of grain from segment to segment.
    static thread_local std::vector<uint32_t> aGrain;
    aGrain.resize(static_cast<size_t>(nColumns));
    for (int32_t i = 0; i < nRowCount; ++i) {
        const int32_t y = rc.top + nFirstRow + i;
        const float dy = (float(y) - ptCentre.y) * k;
        if (dy * dy >= float(kGaussLutSize))
            continue; // the whole row lies outside the tool's circle
        grain.Row(grain.PositionX(rc.left), grain.PositionY(y), nColumns, aGrain.data());
        for (int32_t j = 0; j < nColumns; ++j) {
            const float dx = (float(rc.left + j) - ptCentre.x) * k;
            const float rDistanceSq = dx * dx + dy * dy;
            if (rDistanceSq >= float(kGaussLutSize))
                continue; // outside the tool's circle
            const int32_t nDistanceSq = int32_t(std::lround(rDistanceSq));
            if (nDistanceSq >= kGaussLutSize)
                continue;
            Pull(range, CPaperGrain::Value(aGrain[size_t(j)], nDepth, fScaled), GaussWeight256(pLut, nDistanceSq));
        }
    }
    return range;
}
