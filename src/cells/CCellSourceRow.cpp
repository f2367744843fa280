// The vector form of CellSourceRow::Row: a cell's two words taken apart
// into 32-bit lanes, one cell a lane; every product stays below 2^32.
#undef HWY_TARGET_INCLUDE
// Prepares one layer's cells for blending: each cell yields a source pixel, written outright, and
// shifts the material word that the row already holds. Row checks the count and dispatches to the
// target's kernel, which runs Block over whole vectors and then once more over a padded copy of
// what is left. Reference computes the same results cell by cell with StackRows::MoveMaterial, so
// the two must be changed together.
#define HWY_TARGET_INCLUDE "cells/CCellSourceRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <cstring>

#include "cells/CCellSourceRow.h"

HWY_BEFORE_NAMESPACE();
namespace CellSourceRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<int32_t>;
using V = hn::Vec<D>;
using DU = hn::RebindToUnsigned<D>;

HWY_INLINE V K(int32_t n) { return hn::Set(D(), n); }

// One byte of the material word moved toward the cell's by w of 256,
// rounded down.
HWY_INLINE V Move(V nOld, V nNew, V w)
{
    // The signed shift rounds toward minus infinity: with w = 1, moving from 10 to 0 gives 9, but
    // from 0 to 10 stays at 0. A weight of 256 lands exactly on the new value.
    return hn::And(hn::Add(nOld, hn::ShiftRight<8>(hn::Mul(hn::Sub(nNew, nOld), w))), K(0xFF));
}

// Cells i .. i + lanes - 1, given as pairs of words (colour, second word).
HWY_INLINE void Block(int32_t* pSource, int32_t* pMaterial, const int32_t* pCells, V o)
{
    const D d;
    const DU du;
    V c, nSecond;
    hn::LoadInterleaved2(d, pCells, c, nSecond);
    // The shift is done unsigned because the lanes are signed: an alpha of 128 or more would
    // otherwise come out negative.
    const V nAlpha = hn::BitCast(d, hn::ShiftRight<24>(hn::BitCast(du, c)));
    // Weight 0 to 256: alpha 255 at opacity 256 gives (65535 + 127) x 256 >> 16 = 256, and at
    // opacity 128 it gives 128.
    const V w = hn::BitCast(d, hn::ShiftRight<16>(hn::Mul(hn::BitCast(du, hn::Add(hn::Mul(nAlpha, K(257)),
                                                                                    hn::ShiftRight<1>(nAlpha))),
                                                           hn::BitCast(du, o))));
    const V nWord = hn::LoadU(d, pMaterial);
    const V nMetallic = hn::BitCast(d, hn::ShiftRight<24>(hn::BitCast(du, nSecond)));
    // The mask drops bit 0 of the byte, the wet bit, so only gloss moves the material.
    const V nGloss = hn::And(hn::ShiftRight<16>(nSecond), K(0xFE));
    // The word is rebuilt from these two bytes alone, so its bits 8 to 15 and 24 to 31 come out
    // zero.
    const V nMoved = hn::Or(Move(hn::And(nWord, K(0xFF)), nMetallic, w),
                            hn::ShiftLeft<16>(Move(hn::And(hn::ShiftRight<16>(nWord), K(0xFF)), nGloss, w)));
    hn::StoreU(nMoved, d, pMaterial);
    const V a = hn::ShiftRight<8>(hn::Mul(nAlpha, o));
    const V nSource = hn::Or(hn::And(c, K(0xFFFFFF)), hn::ShiftLeft<24>(hn::Min(a, K(255))));
    // Where the scaled alpha falls to 0 the whole pixel is cleared, colour bits included: alpha 1
    // at opacity 128 gives 0.
    hn::StoreU(hn::IfThenZeroElse(hn::Lt(a, K(1)), nSource), d, pSource);
}

void Row(CPixel* pSource, uint32_t* pMaterial, const CPaintCell* pCells, int32_t n, uint32_t o)
{
    const D d;
    // The arrays need a size known at compile time, while the lane count may be known only at run
    // time.
    constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(int32_t);
    const size_t N = hn::Lanes(d);
    const V vO = K(int32_t(o));
    int32_t* pS = reinterpret_cast<int32_t*>(pSource);
    int32_t* pM = reinterpret_cast<int32_t*>(pMaterial);
    const int32_t* pC = reinterpret_cast<const int32_t*>(pCells);
    size_t i = 0;
    for (; i + N <= size_t(n); i += N)
        Block(pS + i, pM + i, pC + 2 * i, vO);
    if (i == size_t(n))
        return;
    // The row's tail through padded lanes: nothing past the row is touched.
    const size_t nLeft = size_t(n) - i;
    HWY_ALIGN int32_t aSource[kMaxLanes] = {};
    HWY_ALIGN int32_t aMaterial[kMaxLanes] = {};
    HWY_ALIGN int32_t aCells[2 * kMaxLanes] = {};
    // The material is copied in because Block reads it; the source array is only written and needs
    // no copy.
    std::memcpy(aMaterial, pM + i, nLeft * sizeof(int32_t));
    std::memcpy(aCells, pC + 2 * i, nLeft * sizeof(CPaintCell));
    Block(aSource, aMaterial, aCells, vO);
    std::memcpy(pS + i, aSource, nLeft * sizeof(int32_t));
    std::memcpy(pM + i, aMaterial, nLeft * sizeof(int32_t));
}

}  // namespace HWY_NAMESPACE
}  // namespace CellSourceRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "cells/CStackRows.h"

namespace CellSourceRow {
HWY_EXPORT(Row);

void Row(CPixel* pSource, uint32_t* pMaterial, const CPaintCell* pCells, int32_t n, uint32_t o)
{
    // This guard is required: the kernel casts n to size_t, which would turn a negative count into
    // a huge one.
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(Row)(pSource, pMaterial, pCells, n, o);
}

void Reference(CPixel* pSource, uint32_t* pMaterial, const CPaintCell* pCells, int32_t n, uint32_t o)
{
    for (int32_t i = 0; i < n; ++i) {
        const CPaintCell& cell = pCells[i];
        const uint32_t nAlpha = cell.Alpha();
        pMaterial[i] = StackRows::MoveMaterial(pMaterial[i], cell, ((nAlpha * 257 + nAlpha / 2) * o) >> 16);
        const uint32_t a = (nAlpha * o) >> 8;
        pSource[i] = a >= 1 ? CPixel((cell.m_nColour & 0xFFFFFF) | std::min<uint32_t>(a, 255) << 24) : CPixel(0);
    }
}

} // namespace CellSourceRow
#endif
