// The vector form of the cell lerp over rows, compiled once per processor
// target and chosen at run time. Every lane follows the cell-by-cell
// CPaintCell::Lerp255 exactly; the tail of a row that does not fill a vector
// goes through the cell-by-cell form itself.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cells/CPaintCellRows.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "cells/CPaintCell.h"
#include "cells/CPaintCellLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace pictova_cells {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using PaintCellLanes::HWY_NAMESPACE::Byte;
using PaintCellLanes::HWY_NAMESPACE::D;
using PaintCellLanes::HWY_NAMESPACE::Lerp;
using PaintCellLanes::HWY_NAMESPACE::LerpMaterial;
using PaintCellLanes::HWY_NAMESPACE::V;

// CPixel::LerpPixel256 of two colours with alpha above 0.
HWY_INLINE V LerpPixel(D d, V c, V o, V w)
{
    const V kRgb = hn::Set(d, 0xFFFFFF);
    const V nSameAlpha = hn::ShiftLeft<24>(Lerp(d, hn::ShiftRight<24>(c), hn::ShiftRight<24>(o), w, 127));
    const V nSame = hn::Or(hn::And(c, kRgb), nSameAlpha);
    V nMixed = hn::Zero(d);
    for (int nShift = 0; nShift <= 24; nShift += 8)
        nMixed = hn::Or(nMixed, hn::ShiftLeftSame(Lerp(d, Byte(d, c, nShift), Byte(d, o, nShift), w, 0), nShift));
    return hn::IfThenElse(hn::Eq(hn::And(hn::Xor(c, o), kRgb), hn::Zero(d)), nSame, nMixed);
}

// The colour part of CPaintCell::Lerp256.
HWY_INLINE V LerpColour(D d, V c, V o, V w)
{
    const V kRgb = hn::Set(d, 0xFFFFFF);
    const V ca = hn::ShiftRight<24>(c);
    const V oa = hn::ShiftRight<24>(o);
    const auto fNoAlpha = hn::Eq(ca, hn::Zero(d));
    const auto fNoOtherAlpha = hn::Eq(oa, hn::Zero(d));
    const V nFromOther = hn::Or(hn::And(o, kRgb), hn::ShiftLeft<24>(hn::ShiftRight<8>(hn::Mul(oa, w))));
    const V nFaded = hn::Or(hn::And(c, kRgb), hn::ShiftLeft<24>(hn::ShiftRight<8>(hn::Mul(hn::Sub(hn::Set(d, 256), w), ca))));
    return hn::IfThenElse(fNoAlpha, hn::IfThenElse(fNoOtherAlpha, c, nFromOther),
                          hn::IfThenElse(fNoOtherAlpha, nFaded, LerpPixel(d, c, o, w)));
}

void Lerp255RowVector(CPaintCell* pCells, const CPaintCell* pOther, const uint8_t* pWeights, int32_t n)
{
    const D d;
    const hn::Rebind<uint8_t, D> d8;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        uint32_t* pWords = reinterpret_cast<uint32_t*>(pCells + i);
        const uint32_t* pOtherWords = reinterpret_cast<const uint32_t*>(pOther + i);
        V c, s, o, os;
        hn::LoadInterleaved2(d, pWords, c, s);
        hn::LoadInterleaved2(d, pOtherWords, o, os);
        const V t = hn::PromoteTo(d, hn::LoadU(d8, pWeights + i));
        const V w = hn::Add(t, hn::ShiftRight<7>(t));
        const auto fKeep = hn::Eq(t, hn::Zero(d));
        const auto fCopy = hn::Eq(t, hn::Set(d, 255));
        const V nColour = hn::IfThenElse(fCopy, o, hn::IfThenElse(fKeep, c, LerpColour(d, c, o, w)));
        const V nSecond = hn::IfThenElse(fCopy, os, hn::IfThenElse(fKeep, s, LerpMaterial(d, s, os, w)));
        hn::StoreInterleaved2(nColour, nSecond, d, pWords);
    }
    CPaintCell::Lerp255RowScalar(pCells + i, pOther + i, pWeights + i, n - i);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_cells
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_cells {
HWY_EXPORT(Lerp255RowVector);

void Lerp255Row(CPaintCell* pCells, const CPaintCell* pOther, const uint8_t* pWeights, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Lerp255RowVector)(pCells, pOther, pWeights, n);
}
} // namespace pictova_cells

void CPaintCell::Lerp255Row(CPaintCell* pCells, const CPaintCell* pOther, const uint8_t* pWeights, int32_t n)
{
    if (n > 0)
        pictova_cells::Lerp255Row(pCells, pOther, pWeights, n);
}
#endif
