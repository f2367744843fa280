// The vector body of LerpABRow in plain mode, one cell a lane as two words.
// A lane keeps its cell (weight 0), takes the other (weight 1 or more) or,
// for a weight between, steps colour, alpha and materials as LerpAB does,
// with the same float steps in the same order. Only a lane of any other
// weight (below 0, not a number) is left to LerpAB. The row's tail is one
// more vector over copies whose spare lanes keep.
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

using PaintCellLanes::HWY_NAMESPACE::D;
using PaintCellLanes::HWY_NAMESPACE::StepColour;
using PaintCellLanes::HWY_NAMESPACE::LerpMaterial;
using PaintCellLanes::HWY_NAMESPACE::V;
using DF = hn::Rebind<float, D>;
using VF = hn::Vec<DF>;

// mixmath::Round(v) for v of 0 or more, as unsigned lanes.
HWY_INLINE V RoundHalfUp(VF v)
{
    const DF df;
    return hn::BitCast(D(), hn::ConvertTo(hn::Rebind<int32_t, D>(), hn::Add(v, hn::Set(df, 0.5f))));
}

HWY_INLINE V Round256(VF v) { return RoundHalfUp(hn::Mul(v, hn::Set(DF(), 256.0f))); }

// The colour word of LerpAB for weights between 0 and 1: an empty side
// takes the other's colour at a share of its alpha, two painted sides meet
// by their alpha shares. Two opaque sides keep alpha 255 and step the
// colour by (x + 1) - 1, which the shorter form works out alone when all
// lanes but those that stay are such.
template <class M>
HWY_INLINE V BetweenColour(D d, V c, V o, VF x, M fStay)
{
    const DF df;
    const VF one = hn::Set(df, 1.0f);
    const V nAlphaC = hn::ShiftRight<24>(c), nAlphaO = hn::ShiftRight<24>(o);
    const V k255 = hn::Set(d, 255);
    if (hn::AllTrue(d, hn::Or(fStay, hn::Eq(hn::And(nAlphaC, nAlphaO), k255))))
        return StepColour(d, c, o, Round256(hn::Sub(hn::Add(x, one), one)), k255);
    const VF fAlphaC = hn::ConvertTo(df, hn::BitCast(hn::Rebind<int32_t, D>(), nAlphaC));
    const VF fAlphaO = hn::ConvertTo(df, hn::BitCast(hn::Rebind<int32_t, D>(), nAlphaO));
    const VF f255 = hn::Set(df, 255.0f);
    const VF fa = hn::Div(fAlphaC, f255), fb = hn::Div(fAlphaO, f255);
    // Two empty sides would divide 0 by 0; their lanes take 0 below.
    const VF g = hn::Add(fa, hn::Mul(hn::Sub(fb, fa), x));
    const VF gSafe = hn::IfThenElse(hn::Eq(g, hn::Zero(df)), one, g);
    const VF w = hn::Sub(hn::Div(hn::Add(hn::Mul(hn::Sub(hn::Add(fb, fb), fa), x), fa), gSafe), one);
    const V nMixed = StepColour(d, c, o, Round256(w), RoundHalfUp(hn::Mul(f255, g)));
    const V kRgb = hn::Set(d, 0xFFFFFF);
    const V nFromO = hn::Or(hn::And(o, kRgb), hn::ShiftLeft<24>(RoundHalfUp(hn::Mul(x, fAlphaO))));
    const V nFromC = hn::Or(hn::And(c, kRgb), hn::ShiftLeft<24>(RoundHalfUp(hn::Mul(hn::Sub(one, x), fAlphaC))));
    const V zero = hn::Zero(d);
    const auto fEmptyC = hn::Eq(nAlphaC, zero), fEmptyO = hn::Eq(nAlphaO, zero);
    const V nEmptyC = hn::IfThenZeroElse(fEmptyO, nFromO);
    return hn::IfThenElse(fEmptyC, nEmptyC, hn::IfThenElse(fEmptyO, nFromC, nMixed));
}

// LerpAB of one vector of cells in place; lanes of weights outside keep,
// copy and between are left as they were, and whether there are any is
// returned. A vector that only keeps is not touched.
HWY_INLINE bool LerpVector(CPaintCell* pA, const CPaintCell* pB, const float* pX)
{
    const D d;
    const DF df;
    const VF one = hn::Set(df, 1.0f);
    const VF x = hn::LoadU(df, pX);
    const auto fKeepF = hn::Eq(x, hn::Zero(df));
    if (hn::AllTrue(df, fKeepF))
        return false;
    const auto fBetween = hn::And(hn::Gt(x, hn::Zero(df)), hn::Lt(x, one));
    const auto fKeep = hn::RebindMask(d, fKeepF);
    const auto fCopy = hn::RebindMask(d, hn::Ge(x, one));
    const auto fStay = hn::Not(hn::RebindMask(d, fBetween));
    uint32_t* pWords = reinterpret_cast<uint32_t*>(pA);
    V c, s, o, os;
    hn::LoadInterleaved2(d, pWords, c, s);
    hn::LoadInterleaved2(d, reinterpret_cast<const uint32_t*>(pB), o, os);
    V nColour = hn::IfThenElse(fCopy, o, c), nSecond = hn::IfThenElse(fCopy, os, s);
    if (!hn::AllFalse(df, fBetween)) {
        // Lanes that stay work out a weight of one half, so that no lane
        // converts a number out of range.
        const VF xBetween = hn::IfThenElse(fBetween, x, hn::Set(df, 0.5f));
        nColour = hn::IfThenElse(fStay, nColour, BetweenColour(d, c, o, xBetween, fStay));
        nSecond = hn::IfThenElse(fStay, nSecond, LerpMaterial(d, s, os, Round256(xBetween)));
    }
    hn::StoreInterleaved2(nColour, nSecond, d, pWords);
    return !hn::AllFalse(d, hn::AndNot(hn::Or(fKeep, fCopy), fStay));
}

// Whether LerpVector leaves a lane of this weight.
HWY_INLINE bool OtherWeight(float x) { return !(x == 0 || x >= 1 || (x > 0 && x < 1)); }

void LerpABRowVector(const CBlendingProfile& profile, CPaintCell* pA, const CPaintCell* pB, const float* pX,
                     int32_t n)
{
    const D d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const auto others = [&](int32_t i, int32_t nEnd) {
        for (; i < nEnd; ++i)
            if (OtherWeight(pX[i]))
                profile.LerpAB(pA[i], pB[i], pX[i]);
    };
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes)
        if (LerpVector(pA + i, pB + i, pX + i))
            others(i, i + nLanes);
    if (i >= n)
        return;
    HWY_ALIGN CPaintCell aA[hn::MaxLanes(d)] = {}, aB[hn::MaxLanes(d)] = {};
    HWY_ALIGN float aX[hn::MaxLanes(d)] = {};
    std::copy(pA + i, pA + n, aA);
    std::copy(pB + i, pB + n, aB);
    std::copy(pX + i, pX + n, aX);
    const bool fOthers = LerpVector(aA, aB, aX);
    std::copy(aA, aA + (n - i), pA + i);
    if (fOthers)
        others(i, n);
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
