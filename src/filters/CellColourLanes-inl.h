// The walk of the adjustments that give each cell a new colour from its old
// one alone, compiled once per target with each vector file that includes it
// (see src/raster/VECTOR.md): a cell a lane, its other bytes kept.
#if defined(PICTOVA_FILTERS_CELL_COLOUR_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PICTOVA_FILTERS_CELL_COLOUR_LANES_INL_H_
#undef PICTOVA_FILTERS_CELL_COLOUR_LANES_INL_H_
#else
#define PICTOVA_FILTERS_CELL_COLOUR_LANES_INL_H_
#endif

#include <hwy/highway.h>

#include "cells/CPaintCell.h"

HWY_BEFORE_NAMESPACE();
namespace CellColourLanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<uint32_t>;
using V = hn::Vec<D>;

// The leading whole vectors of n cells, each colour with alpha above 0
// through colour(V); a clear cell becomes colour 0 unless it is empty, when
// it stays as it is. Returns how many cells that is; the rest is the plain
// row's.
template <class FColour>
HWY_INLINE int32_t ColourVectors(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, const FColour& colour)
{
    const D d;
    const int32_t lanes = int32_t(hn::Lanes(d));
    const V zero = hn::Zero(d);
    int32_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        V old, second;
        hn::LoadInterleaved2(d, reinterpret_cast<const uint32_t*>(pSource + i), old, second);
        const V changed = colour(old);
        const auto clear = hn::Eq(hn::ShiftRight<24>(old), zero);
        const V kept = hn::IfThenElseZero(hn::Eq(second, zero), old);
        hn::StoreInterleaved2(hn::IfThenElse(clear, kept, changed), second, d, reinterpret_cast<uint32_t*>(pDest + i));
    }
    return i;
}

}  // namespace HWY_NAMESPACE
}  // namespace CellColourLanes
HWY_AFTER_NAMESPACE();

#endif  // include guard
