// Packing a row of cells for the blur blend: the cell-by-cell reference and
// the vector form, which takes each cell's two words into 32-bit lanes and
// folds the row's flags with lane-wise minimum, maximum and comparisons.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here again for each further SIMD target, so the path
// must name this file itself.
#define HWY_TARGET_INCLUDE "brushes/CSmudgeBlurRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>

#include "brushes/CSmudgeBlurRow.h"

HWY_BEFORE_NAMESPACE();
namespace SmudgeBlurRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<uint32_t>;
using V = hn::Vec<D>;

HWY_INLINE V K(uint32_t n) { return hn::Set(D(), n); }

// Returns how many cells it did (whole vectors only).
int32_t PackRow(const CPaintCell* pCells, int32_t n, uint32_t* pAR, uint32_t* pGB, uint32_t* pBS,
                SBlurRowFlags& flags)
{
    const D d;
    const int32_t N = int32_t(hn::Lanes(d));
    // Needs n >= 1, since the first cell is the reference for the three comparisons. In the second
    // word the height fills the low 16 bits, followed by byte 6 and byte 7.
    const uint32_t first = pCells[0].SecondWord();
    const V vHeight0 = K(first & 0xFFFF), vA0 = K((first >> 16) & 0xFF), vB0 = K(first >> 24);
    V vMin = K(255), vMax = K(0), vDiffH = K(0), vDiffA = K(0), vDiffB = K(0);
    const uint32_t* pWords = reinterpret_cast<const uint32_t*>(pCells);
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        V c, s;
        // Splits the alternating words into a vector of colours and one of second words; two words
        // a cell make the offset 2 * i.
        hn::LoadInterleaved2(d, pWords + 2 * i, c, s);
        const V a = hn::ShiftRight<24>(c);
        const V r = hn::And(hn::ShiftRight<16>(c), K(255));
        const V g = hn::And(hn::ShiftRight<8>(c), K(255));
        const V b = hn::And(c, K(255));
        // Scales a product of two bytes to 16 bits held in the upper half: 255 * 255 * 66050 =
        // 4294901250 still fits 32 bits and gives 65534 after the shift.
        const V f = hn::Mul(a, K(0x10202));
        hn::StoreU(hn::Or(hn::Mul(a, K(0x1010000)), hn::ShiftRight<16>(hn::Mul(r, f))), d, pAR + i);
        // Green's 16 bits already sit in the upper half of its product, so they are masked in
        // place while blue's are shifted down.
        hn::StoreU(hn::Or(hn::And(hn::Mul(g, f), K(0xFFFF0000u)), hn::ShiftRight<16>(hn::Mul(b, f))), d, pGB + i);
        const V height = hn::And(s, K(0xFFFF));
        const V byte6 = hn::And(hn::ShiftRight<16>(s), K(0xFF));
        // The packed value drops the lowest bit, so 0x81 is stored as 0x8080, while the comparison
        // below takes the whole byte.
        const V m = hn::And(byte6, K(0xFE));
        hn::StoreU(hn::Or(hn::ShiftLeft<16>(height), hn::Or(hn::ShiftLeft<8>(m), m)), d, pBS + i);
        vMin = hn::Min(vMin, a);
        vMax = hn::Max(vMax, a);
        vDiffH = hn::Or(vDiffH, hn::VecFromMask(d, hn::Ne(height, vHeight0)));
        vDiffA = hn::Or(vDiffA, hn::VecFromMask(d, hn::Ne(byte6, vA0)));
        vDiffB = hn::Or(vDiffB, hn::VecFromMask(d, hn::Ne(hn::ShiftRight<24>(s), vB0)));
    }
    // Merged into what flags already holds. When n is under one vector the loop does not run, and
    // the starting values 255 and 0 change nothing.
    flags.m_nMinAlpha = std::min(flags.m_nMinAlpha, hn::GetLane(hn::MinOfLanes(d, vMin)));
    flags.m_nMaxAlpha = std::max(flags.m_nMaxAlpha, hn::GetLane(hn::MaxOfLanes(d, vMax)));
    flags.m_fHeightVaries |= hn::GetLane(hn::MaxOfLanes(d, vDiffH)) != 0;
    flags.m_fValueAVaries |= hn::GetLane(hn::MaxOfLanes(d, vDiffA)) != 0;
    flags.m_fValueBVaries |= hn::GetLane(hn::MaxOfLanes(d, vDiffB)) != 0;
    return i;
}

}  // namespace HWY_NAMESPACE
}  // namespace SmudgeBlurRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace SmudgeBlurRow {
// Inside HWY_ONCE, so the dispatch table and the plain functions below are defined a single time
// although the file is compiled for several targets.
HWY_EXPORT(PackRow);
}  // namespace SmudgeBlurRow

void PackBlurRowScalar(const CPaintCell* pCells, int32_t i0, int32_t n, uint32_t* pAR, uint32_t* pGB, uint32_t* pBS,
                       uint16_t* pRF, SBlurRowFlags& flags)
{
    const CPaintCell& first = pCells[0];
    // Starts where the vectors stopped but still compares with cell 0, so both parts judge the row
    // by the same reference.
    for (int32_t i = i0; i < n; ++i) {
        const CPaintCell& cell = pCells[i];
        const uint32_t c = cell.m_nColour;
        const uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        const uint32_t f = a * 0x10202u;
        const uint32_t m = cell.Gloss();
        pAR[i] = (a * 0x1010000u) | ((r * f) >> 16);
        pGB[i] = ((g * f) & 0xFFFF0000u) | ((b * f) >> 16);
        pBS[i] = (uint32_t(cell.m_nHeight) << 16) | (m << 8) | m;
        flags.m_nMinAlpha = std::min(flags.m_nMinAlpha, a);
        flags.m_nMaxAlpha = std::max(flags.m_nMaxAlpha, a);
        flags.m_fHeightVaries |= cell.m_nHeight != first.m_nHeight;
        flags.m_fValueAVaries |= cell.m_nGlossWet != first.m_nGlossWet;
        flags.m_fValueBVaries |= cell.m_nMetallic != first.m_nMetallic;
    }
    // Covers the row from 0, not from i0, because PackRow does not fill pRF.
    for (int32_t i = 0; i < n; ++i)
        pRF[i] = uint16_t((uint32_t(pCells[i].m_nMetallic) << 8) | pCells[i].m_nMetallic);
}

void PackBlurRow(const CPaintCell* pCells, int32_t n, uint32_t* pAR, uint32_t* pGB, uint32_t* pBS, uint16_t* pRF,
                 SBlurRowFlags& flags)
{
    static_assert(sizeof(CPaintCell) == 2 * sizeof(uint32_t));
    // PackRow reads the first cell, so an empty row must not reach it. The scalar pass finishes
    // the cells that did not fill a vector.
    const int32_t done = n > 0 ? HWY_DYNAMIC_DISPATCH(SmudgeBlurRow::PackRow)(pCells, n, pAR, pGB, pBS, flags) : 0;
    PackBlurRowScalar(pCells, done, n, pAR, pGB, pBS, pRF, flags);
}
#endif
