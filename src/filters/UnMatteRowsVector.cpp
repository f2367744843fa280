// The vector form of the unmatte rows: a lane per cell, the separation's
// float operations in the order CPixel::CUnBlend::Extract takes them, the
// gamma table gathered from the tables made for the call. See
// src/raster/VECTOR.md for how this file is built once per instruction set.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filters/UnMatteRowsVector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "filters/CellColourLanes-inl.h"
#include "filters/UnMatteRows.h"

HWY_BEFORE_NAMESPACE();
namespace UnMatteRows {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<uint32_t>;
using DI = hn::RebindToSigned<D>;
using DF = hn::Rebind<float, D>;
using V = hn::Vec<D>;
using VF = hn::Vec<DF>;

HWY_INLINE VF K(float r) { return hn::Set(DF(), r); }

HWY_INLINE V Channel(V colour, int shift) { return hn::And(hn::ShiftRightSame(colour, shift), hn::Set(D(), 0xFF)); }

HWY_INLINE VF Linear(const STables& t, V colour, int shift)
{
    return hn::GatherIndex(DF(), t.aLinear, hn::BitCast(DI(), Channel(colour, shift)));
}

// Nearest of a value that is never negative: half up, then truncation.
HWY_INLINE V Nearest(VF x) { return hn::BitCast(D(), hn::ConvertTo(DI(), hn::Add(x, K(0.5f)))); }

// One channel through the separation, back to 8 bits at its place.
HWY_INLINE V Separate(const STables& t, VF linear, float reference, VF opacity, int shift)
{
    VF x = hn::Add(hn::Div(hn::Sub(linear, K(reference)), opacity), K(reference));
    x = hn::IfThenElse(hn::Gt(x, K(1.0f)), K(1.0f), hn::IfThenElseZero(hn::Gt(x, K(0.0f)), x));
    const V level = Nearest(hn::Mul(x, K(4095.0f)));
    return hn::ShiftLeftSame(hn::GatherIndex(D(), t.aFromLinear, hn::BitCast(DI(), level)), shift);
}

HWY_INLINE V Extract(const STables& t, V colour)
{
    const CPixel::CUnBlend& ub = t.ub;
    const VF red = Linear(t, colour, 16), green = Linear(t, colour, 8), blue = Linear(t, colour, 0);
    const VF distance = hn::Max(hn::Abs(hn::Sub(K(ub.m_rRed), red)),
                                hn::Max(hn::Abs(hn::Sub(K(ub.m_rGreen), green)), hn::Abs(hn::Sub(K(ub.m_rBlue), blue))));
    // Lanes that end before the division throw its result away.
    const VF opacity = hn::Min(K(1.0f), hn::Div(distance, K(ub.m_rTolerance)));
    const VF alpha = hn::ConvertTo(DF(), hn::BitCast(DI(), hn::ShiftRight<24>(colour)));
    V separated = hn::ShiftLeft<24>(Nearest(hn::Mul(alpha, opacity)));
    separated = hn::Or(separated, Separate(t, red, ub.m_rRed, opacity, 16));
    separated = hn::Or(separated, Separate(t, green, ub.m_rGreen, opacity, 8));
    separated = hn::Or(separated, Separate(t, blue, ub.m_rBlue, opacity, 0));
    // The matte itself clears; a colour beyond the reach keeps its colour
    // with alpha 0.
    separated = hn::IfThenZeroElse(hn::RebindMask(D(), hn::Lt(distance, K(0.001f))), separated);
    return hn::IfThenElse(hn::RebindMask(D(), hn::Gt(distance, K(ub.m_rTolerance))),
                          hn::And(colour, hn::Set(D(), 0xFFFFFFu)), separated);
}

// Separates the leading whole vectors of cells; returns how many that is.
int32_t UnMatteVectors(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, const STables& tables)
{
    return CellColourLanes::HWY_NAMESPACE::ColourVectors(pSource, pDest, n,
                                                          [&](V colour) { return Extract(tables, colour); });
}

}  // namespace HWY_NAMESPACE
}  // namespace UnMatteRows
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace UnMatteRows {

HWY_EXPORT(UnMatteVectors);

void UnMatteRow(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, const STables& tables)
{
    const int32_t done = HWY_DYNAMIC_DISPATCH(UnMatteVectors)(pSource, pDest, n, tables);
    UnMatteRowScalar(pSource + done, pDest + done, n - done, tables);
}

}  // namespace UnMatteRows
#endif
