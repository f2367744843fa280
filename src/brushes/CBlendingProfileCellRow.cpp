// The vector body of LerpABRow in plain mode, one cell a lane as two words.
// A lane keeps its cell (weight 0), takes the other (weight 1 or more) or,
// when both cells are opaque and the weight lies between, steps colour and
// materials as LerpAB does: the colour weight works out to (x + 1) - 1 and
// the alpha stays 255. A vector with any other lane goes cell by cell; the
// row's tail is one more vector whose spare lanes are dropped.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "brushes/CBlendingProfileCellRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>

#include "brushes/CBlendingProfile.h"
#include "cells/CPaintCellLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace ProfileCellRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using PaintCellLanes::HWY_NAMESPACE::Byte;
using PaintCellLanes::HWY_NAMESPACE::D;
using PaintCellLanes::HWY_NAMESPACE::Lerp;
using PaintCellLanes::HWY_NAMESPACE::LerpMaterial;
using PaintCellLanes::HWY_NAMESPACE::V;
using DF = hn::Rebind<float, D>;
using VF = hn::Vec<DF>;

// Round(256 v) of mixmath for v of 0 or more, as unsigned lanes.
HWY_INLINE V Round256(VF v)
{
    const DF df;
    return hn::BitCast(D(), hn::ConvertTo(hn::Rebind<int32_t, D>(), hn::Add(hn::Mul(v, hn::Set(df, 256.0f)), hn::Set(df, 0.5f))));
}

// TruncStepColour of two opaque colours by k, alpha 255.
HWY_INLINE V OpaqueColour(D d, V c, V o, V k)
{
    V colour = hn::Set(d, 0xFF000000u);
    for (int nShift = 0; nShift <= 16; nShift += 8)
        colour = hn::Or(colour, hn::ShiftLeftSame(Lerp(d, Byte(d, c, nShift), Byte(d, o, nShift), k, 0), nShift));
    return colour;
}

void LerpABRowVector(const CBlendingProfile& profile, CPaintCell* pA, const CPaintCell* pB, const float* pX,
                     int32_t n)
{
    const D d;
    const DF df;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const VF one = hn::Set(df, 1.0f);
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        uint32_t* pWords = reinterpret_cast<uint32_t*>(pA + i);
        V c, s, o, os;
        hn::LoadInterleaved2(d, pWords, c, s);
        hn::LoadInterleaved2(d, reinterpret_cast<const uint32_t*>(pB + i), o, os);
        const VF x = hn::LoadU(df, pX + i);
        const auto fKeep = hn::RebindMask(d, hn::Eq(x, hn::Zero(df)));
        const auto fCopy = hn::RebindMask(d, hn::Ge(x, one));
        const auto fBetween = hn::RebindMask(d, hn::And(hn::Gt(x, hn::Zero(df)), hn::Lt(x, one)));
        const auto fOpaque = hn::Eq(hn::ShiftRight<24>(hn::And(c, o)), hn::Set(d, 0xFF));
        if (!hn::AllTrue(d, hn::Or(hn::Or(fKeep, fCopy), hn::And(fBetween, fOpaque)))) {
            profile.LerpABRowScalar(pA + i, pB + i, pX + i, nLanes);
            continue;
        }
        const V nColour = OpaqueColour(d, c, o, Round256(hn::Sub(hn::Add(x, one), one)));
        const V nSecond = LerpMaterial(d, s, os, Round256(x));
        hn::StoreInterleaved2(hn::IfThenElse(fCopy, o, hn::IfThenElse(fKeep, c, nColour)),
                              hn::IfThenElse(fCopy, os, hn::IfThenElse(fKeep, s, nSecond)), d, pWords);
    }
    if (i >= n)
        return;
    // The tail as one more vector whose spare lanes keep their cells.
    HWY_ALIGN CPaintCell aA[hn::MaxLanes(d)] = {}, aB[hn::MaxLanes(d)] = {};
    HWY_ALIGN float aX[hn::MaxLanes(d)] = {};
    std::copy(pA + i, pA + n, aA);
    std::copy(pB + i, pB + n, aB);
    std::copy(pX + i, pX + n, aX);
    LerpABRowVector(profile, aA, aB, aX, nLanes);
    std::copy(aA, aA + (n - i), pA + i);
}

} // namespace HWY_NAMESPACE
} // namespace ProfileCellRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ProfileCellRow {
HWY_EXPORT(LerpABRowVector);
} // namespace ProfileCellRow

void CBlendingProfile::LerpABRow(CPaintCell* pA, const CPaintCell* pB, const float* pX, int32_t n) const
{
    if (m_fProfileMixing)
        LerpABRowScalar(pA, pB, pX, n);
    else if (n > 0)
        HWY_DYNAMIC_DISPATCH(ProfileCellRow::LerpABRowVector)(*this, pA, pB, pX, n);
}

void CBlendingProfile::LerpABRowScalar(CPaintCell* pA, const CPaintCell* pB, const float* pX, int32_t n) const
{
    for (int32_t i = 0; i < n; ++i)
        LerpAB(pA[i], pB[i], pX[i]);
}
#endif
