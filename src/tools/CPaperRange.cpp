#include "tools/CPaperRange.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/gMaths.h"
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
    if (nDepth == 0 || rc.right <= rc.left || nRowCount <= 0)
        return range;
    const float k = 100.0f / std::max(1.0f, rDiameter / 2);
    // Each thread keeps its rows of grain and values from segment to segment.
    static thread_local std::vector<uint32_t> aGrain;
    static thread_local std::vector<int32_t> aValues;
    for (int32_t i = 0; i < nRowCount; ++i) {
        const int32_t y = rc.top + nFirstRow + i;
        const float dy = (float(y) - ptCentre.y) * k;
        if (dy * dy >= float(kGaussLutSize))
            continue; // the whole row lies outside the tool's circle
        const auto distanceSq = [&](int32_t x) {
            const float dx = (float(x) - ptCentre.x) * k;
            return dx * dx + dy * dy;
        };
        // The squared distance falls toward the centre's column and rises
        // beyond it, so the cells inside the circle are one run of the row:
        // from a little outside the chord, its ends are found cell by cell.
        int32_t nLeft = rc.left, nRight = rc.right;
        const float rHalf = std::sqrt(float(kGaussLutSize) - dy * dy) / k + 2;
        if (std::isfinite(ptCentre.x) && std::isfinite(rHalf)) {
            nLeft = std::max(nLeft, int32_t(std::floor(std::clamp(ptCentre.x - rHalf, -1e9f, 1e9f))));
            nRight = std::min(nRight, int32_t(std::ceil(std::clamp(ptCentre.x + rHalf, -1e9f, 1e9f))) + 1);
        }
        while (nLeft < nRight && distanceSq(nLeft) >= float(kGaussLutSize))
            ++nLeft;
        while (nLeft < nRight && distanceSq(nRight - 1) >= float(kGaussLutSize))
            --nRight;
        const int32_t n = nRight - nLeft;
        if (n <= 0)
            continue;
        aGrain.resize(size_t(n));
        aValues.resize(size_t(n));
        grain.Row(grain.PositionX(nLeft), grain.PositionY(y), n, aGrain.data());
        for (int32_t j = 0; j < n; ++j)
            aValues[size_t(j)] = CPaperGrain::Value(aGrain[size_t(j)], nDepth, fScaled);
        for (int32_t j = 0; j < n; ++j) {
            // A value inside the range found so far leaves it as it is.
            if (range.m_nHigh != 0) {
                j += FirstOutside(aValues.data() + j, n - j, range.m_nLow, range.m_nHigh);
                if (j == n)
                    break;
            }
            const int32_t nDistanceSq = int32_t(LRound(distanceSq(nLeft + j)));
            if (nDistanceSq < kGaussLutSize)
                Pull(range, aValues[size_t(j)], GaussWeight256(pLut, nDistanceSq));
        }
    }
    return range;
}
