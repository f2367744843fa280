// The vector form of the colour rows: a lane per cell, the channels looked
// up in the same tables as the plain form. Rows that need the per-pixel
// hue and saturation step are left to the plain form. See
// src/raster/VECTOR.md for how this file is built once per instruction set.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filters/ColourAdjustVector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "filters/ColourAdjust.h"

HWY_BEFORE_NAMESPACE();
namespace ColourAdjust {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<uint32_t>;
using DI = hn::RebindToSigned<D>;
using V = hn::Vec<D>;

HWY_INLINE V Look(const uint32_t* table, V colour, int shift)
{
    const V index = hn::And(hn::ShiftRightSame(colour, shift), hn::Set(D(), 0xFF));
    return hn::ShiftLeftSame(hn::GatherIndex(D(), table, hn::BitCast(DI(), index)), shift);
}

// Adjusts the leading whole vectors of cells; returns how many that is.
int32_t AdjustVectors(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, const STables& tables)
{
    if (tables.fHLS)
        return 0;
    const D d;
    const int32_t lanes = int32_t(hn::Lanes(d));
    const V zero = hn::Zero(d);
    int32_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        V colour, second;
        hn::LoadInterleaved2(d, reinterpret_cast<const uint32_t*>(pSource + i), colour, second);
        const V adjusted = hn::Or(hn::And(colour, hn::Set(d, 0xFF000000u)),
                                  hn::Or(Look(tables.aBoth, colour, 16),
                                         hn::Or(Look(tables.aBoth, colour, 8), Look(tables.aBoth, colour, 0))));
        const auto clear = hn::Eq(hn::ShiftRight<24>(colour), zero);
        // A clear cell becomes colour 0 unless it is empty, when it stays.
        const V kept = hn::IfThenElseZero(hn::Eq(second, zero), colour);
        hn::StoreInterleaved2(hn::IfThenElse(clear, kept, adjusted), second, d,
                              reinterpret_cast<uint32_t*>(pDest + i));
    }
    return i;
}

}  // namespace HWY_NAMESPACE
}  // namespace ColourAdjust
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ColourAdjust {

HWY_EXPORT(AdjustVectors);

void AdjustRow(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, const STables& tables)
{
    const int32_t done = HWY_DYNAMIC_DISPATCH(AdjustVectors)(pSource, pDest, n, tables);
    AdjustRowScalar(pSource + done, pDest + done, n - done, tables);
}

}  // namespace ColourAdjust
#endif
