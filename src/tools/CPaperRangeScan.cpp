#include "tools/CPaperRangeScan.h"

#include <algorithm>
#include <cmath>

#include "base/gMaths.h"
#include "tools/CGaussLut.h"
#include "tools/CPaperGrain.h"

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

void CPaperRangeScan::Plan(const gCRect& rc, int32_t nFirstRow, int32_t nRowCount, float rDiameter, gCRPoint ptCentre)
{
    m_aRows.clear();
    if (rc.right <= rc.left || nRowCount <= 0)
        return;
    const float k = 100.0f / std::max(1.0f, rDiameter / 2);
    m_rScale = k;
    m_ptCentre = ptCentre;
    size_t nValues = 0;
    for (int32_t i = 0; i < nRowCount; ++i) {
        SRow row;
        row.m_nY = rc.top + nFirstRow + i;
        row.m_rDy = (float(row.m_nY) - ptCentre.y) * k;
        const float dy = row.m_rDy;
        if (dy * dy >= float(kGaussLutSize))
            continue; // the whole row lies outside the tool's circle
        const auto distanceSq = [&](int32_t x) {
            const float dx = (float(x) - ptCentre.x) * k;
            return dx * dx + dy * dy;
        };
        // The squared distance falls toward the centre's column and rises
        // beyond it, so the cells inside the circle are one run of the
        // row: from a little outside the chord, its ends are found cell by
        // cell.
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
        if (nRight <= nLeft)
            continue;
        row.m_nLeft = nLeft;
        row.m_nCount = nRight - nLeft;
        row.m_nOffset = nValues;
        nValues += size_t(row.m_nCount);
        m_aRows.push_back(row);
    }
    if (m_aValues.size() < nValues)
        m_aValues.resize(nValues);
}

void CPaperRangeScan::ReadRows(const CPaperGrain& grain, int32_t nDepth, bool fScaled, int32_t nFirst, int32_t nEnd)
{
    static_assert(sizeof(uint32_t) == sizeof(int32_t));
    for (int32_t r = std::max(nFirst, 0); r < std::min(nEnd, Rows()); ++r) {
        SRow& row = m_aRows[size_t(r)];
        int32_t* pValues = m_aValues.data() + row.m_nOffset;
        // The grain samples are read into the values' place and turned into
        // values there.
        uint32_t* pGrain = reinterpret_cast<uint32_t*>(pValues);
        grain.Row(grain.PositionX(row.m_nLeft), grain.PositionY(row.m_nY), row.m_nCount, pGrain);
        CPaperGrain::Values(pGrain, row.m_nCount, nDepth, fScaled);
        ValueExtremes(pValues, row.m_nCount, row.m_nMin, row.m_nMax);
    }
}

bool CPaperRangeScan::RowLeavesRange(const SRow& row, const float* pLut, const SPaperRange& range) const
{
    // An empty range takes the first value whatever its weight.
    if (range.m_nHigh == 0)
        return false;
    // The row's cell nearest the centre's column lies nearest the centre, and
    // the weight falls with the distance: no cell of the row weighs more.
    const float rNearest = std::clamp(std::round(m_ptCentre.x), float(row.m_nLeft), float(row.m_nLeft + row.m_nCount - 1));
    const float dx = (rNearest - m_ptCentre.x) * m_rScale;
    if (!std::isfinite(dx * dx + row.m_rDy * row.m_rDy))
        return false;
    const int32_t nDistanceSq = int32_t(LRound(dx * dx + row.m_rDy * row.m_rDy));
    if (nDistanceSq >= kGaussLutSize)
        return true;
    const int64_t w = GaussWeight256(pLut, nDistanceSq);
    // A pull moves an extreme by (gap x weight + 127) >> 8: nothing below a
    // gap of one whole step.
    const auto moves = [w](int64_t nGap) { return nGap > 0 && ((nGap * w + 127) >> 8) != 0; };
    return !moves(int64_t(row.m_nMax) - range.m_nHigh) && !moves(int64_t(range.m_nLow) - row.m_nMin);
}

void CPaperRangeScan::FoldRow(const SRow& row, const float* pLut, SPaperRange& range) const
{
    if (RowLeavesRange(row, pLut, range))
        return;
    const int32_t* pValues = m_aValues.data() + row.m_nOffset;
    const int32_t n = row.m_nCount;
    for (int32_t j = 0; j < n; ++j) {
        // A value inside the range found so far leaves it as it is.
        if (range.m_nHigh != 0) {
            j += FirstOutside(pValues + j, n - j, range.m_nLow, range.m_nHigh);
            if (j == n)
                break;
        }
        const float dx = (float(row.m_nLeft + j) - m_ptCentre.x) * m_rScale;
        const int32_t nDistanceSq = int32_t(LRound(dx * dx + row.m_rDy * row.m_rDy));
        if (nDistanceSq < kGaussLutSize)
            Pull(range, pValues[j], GaussWeight256(pLut, nDistanceSq));
    }
}

SPaperRange CPaperRangeScan::Fold(const float* pLut) const
{
    SPaperRange range;
    FoldRows(pLut, 0, Rows(), range);
    return range;
}

void CPaperRangeScan::FoldRows(const float* pLut, int32_t nFirst, int32_t nEnd, SPaperRange& range) const
{
    for (int32_t r = std::max(nFirst, 0); r < std::min(nEnd, Rows()); ++r)
        FoldRow(m_aRows[size_t(r)], pLut, range);
}
