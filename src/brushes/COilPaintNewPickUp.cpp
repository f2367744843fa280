// The oil brush's pick-up across its head, compiled once per processor
// target and chosen at run time: the head cells' inputs are laid out in
// planes, their numbers (the paint released, the load kept, the pick-up
// alphas) worked out a vector of cells at a time with the cell-by-cell
// form's operations in its order, and the colours then mixed a row at a time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "brushes/COilPaintNewPickUp.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "brushes/CBlendingProfile.h"
#include "brushes/COilPaintNew.h"
#include "brushes/MixMathLanes-inl.h"
#include "cells/CPaintCell.h"

#ifndef PICTOVA_OIL_PICK_UP_ONCE
#define PICTOVA_OIL_PICK_UP_ONCE
namespace oilpickup {

constexpr int32_t kCells = CToolBase::kHeadCells;

// A load at or above this stays with the cell-by-cell form, so that every
// product and rounding in lanes stays within 32 bits.
constexpr uint32_t kLaneLoadLimit = 1u << 20;

// The inputs of the head cells in planes, and the numbers worked out.
struct SPlanes {
    float aNoise[kCells], aRelease[kCells], aDeposit[kCells];
    int32_t aMaterialB[kCells], aLoad[kCells];
    int32_t aAlpha[kCells], aHeight[kCells], aWet[kCells];
    int32_t aRel[kCells], aKept[kCells], aEA[kCells], aEB[kCells], aWetPaint[kCells], aLd[kCells];
    float aF[kCells];
};

} // namespace oilpickup
#endif

HWY_BEFORE_NAMESPACE();
namespace oilpickup {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using VF = hn::Vec<DF>;
using VI = hn::Vec<DI>;

HWY_INLINE VF F(float x) { return hn::Set(DF(), x); }
HWY_INLINE VI I(int32_t x) { return hn::Set(DI(), x); }

using MixMathLanes::HWY_NAMESPACE::RoundLanes;

// std::min (a, b): b only when it is below a.
HWY_INLINE VF MinOf(VF a, VF b) { return hn::IfThenElse(hn::Lt(b, a), b, a); }

// x * 256 / 3 rounded down for 0 <= x < 65536: the float quotient of a
// value below 2^24, mended by its remainder.
HWY_INLINE VI WetPaint(VI x)
{
    const VI num = hn::ShiftLeft<8>(x);
    VI q = hn::ConvertTo(DI(), hn::Div(hn::ConvertTo(DF(), num), F(3.0f)));
    const VI r = hn::Sub(num, hn::Mul(q, I(3)));
    q = hn::IfThenElse(hn::Lt(r, I(0)), hn::Sub(q, I(1)), q);
    return hn::IfThenElse(hn::Gt(r, I(2)), hn::Add(q, I(1)), q);
}

// Works out cells first .. first + n - 1 a vector at a time; returns how
// many it did (whole vectors only).
int32_t PickUpLanes(SPlanes& p, const COilPaintNew::SPickUpRow& row, int32_t first, int32_t n)
{
    const DF df;
    const DI di;
    const int32_t N = int32_t(hn::Lanes(df));
    const VF P = F(row.P), cap = F(row.cap), body = F(row.body), one = F(1);
    const bool fDrain = row.L > 0.5f, fTexture = row.st > 0;
    int32_t done = 0;
    for (; done + N <= n; done += N) {
        const int32_t k = first + done;
        const VF noise = hn::LoadU(df, p.aNoise + k);
        const VF b = hn::Add(hn::Mul(hn::Mul(body, hn::Sub(one, noise)), F(0.8f)), noise);
        const VF m = hn::Div(hn::Mul(F(0.5f), hn::ConvertTo(df, hn::LoadU(di, p.aMaterialB + k))), F(255));
        const VF q = hn::Add(b, hn::Mul(m, hn::Sub(one, b)));
        const VF r = hn::LoadU(df, p.aRelease + k);
        const VI ld = hn::Mul(hn::LoadU(di, p.aLoad + k), I(20));
        const VI wet = WetPaint(hn::LoadU(di, p.aHeight + k));
        const VF f = hn::Add(hn::Mul(F(0.8f), q), F(0.2f));
        const VF alpha = hn::ConvertTo(df, hn::LoadU(di, p.aAlpha + k));
        const VI eA = RoundLanes(hn::Mul(hn::Mul(r, alpha), f));
        const VI eB = RoundLanes(hn::Mul(hn::Mul(hn::LoadU(df, p.aDeposit + k), alpha), f));
        const VI drain = fDrain ? RoundLanes(hn::Mul(hn::Mul(hn::Mul(F(row.drain), noise), P), F(500))) : I(0);
        const auto fFromWet = hn::Not(hn::Gt(ld, wet));
        const VI carried = hn::IfThenElse(fFromWet, hn::Add(wet, ld), hn::Sub(ld, wet));
        const VF held = MinOf(cap, hn::Mul(r, hn::ConvertTo(df, carried)));
        VI rel = RoundLanes(MinOf(cap, hn::Mul(hn::Mul(hn::Add(hn::Mul(P, q), F(0.5f)), held), q)));
        const VI kept = hn::IfThenElse(fFromWet, hn::Add(hn::Max(I(0), hn::Sub(hn::Sub(wet, rel), drain)), ld),
                                       hn::Max(I(0), hn::Sub(hn::Sub(ld, rel), drain)));
        if (fTexture) {
            const VF n2 = hn::Mul(noise, noise);
            const VF n4 = hn::Mul(hn::Mul(n2, noise), noise);
            const VF fRel = hn::ConvertTo(df, rel);
            const VF spread = hn::Div(hn::Mul(hn::Sub(hn::Mul(n4, fRel), fRel), F(row.st)), F(row.stDen));
            rel = RoundLanes(hn::Add(fRel, spread));
        }
        hn::StoreU(rel, di, p.aRel + k);
        hn::StoreU(kept, di, p.aKept + k);
        hn::StoreU(eA, di, p.aEA + k);
        hn::StoreU(eB, di, p.aEB + k);
        hn::StoreU(wet, di, p.aWetPaint + k);
        hn::StoreU(ld, di, p.aLd + k);
        hn::StoreU(f, df, p.aF + k);
    }
    return done;
}

}  // namespace HWY_NAMESPACE
}  // namespace oilpickup
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace oilpickup {
HWY_EXPORT(PickUpLanes);
}  // namespace oilpickup

void COilPaintNew::PickUpRow(const CPaintCell* pSurface, const uint8_t* pOn, CHeadCell* pHead, int32_t first,
                             int32_t n)
{
    using namespace oilpickup;
    const SPickUpRow row = PickUpRowValues();
    SPlanes planes;
    for (int32_t k = first; k < first + n; ++k) {
        const CPaintCell& s = pSurface[k];
        planes.aNoise[k] = BristleNoise(k);
        planes.aRelease[k] = m_aHeadProfile[k][1];
        planes.aDeposit[k] = m_aHeadProfile[k][0];
        planes.aMaterialB[k] = int32_t(pHead[k].materialB & 0xFFFFFF);
        planes.aLoad[k] = int32_t(pHead[k].toolValue & (kLaneLoadLimit - 1));
        planes.aAlpha[k] = int32_t(s.Alpha());
        planes.aHeight[k] = s.Wet() && !row.fDry ? int32_t(s.m_nHeight) : 0;
    }
    const int32_t done = HWY_DYNAMIC_DISPATCH(PickUpLanes)(planes, row, first, n);
    SPickUp aValues[kCells];
    SHeadMix aMix[kCells];
    CPixel aColour[kCells], aPaint[kCells];
    for (int32_t k = first; k < first + n; ++k) {
        const CHeadCell& h = pHead[k];
        const CPaintCell* pCell = pOn[k] ? &pSurface[k] : nullptr;
        SPickUp& v = aValues[k];
        if (pCell && k < first + done && h.toolValue < kLaneLoadLimit && h.materialB < (1u << 24))
            v = SPickUp{planes.aRel[k], planes.aKept[k], planes.aEA[k], planes.aEB[k],
                        planes.aWetPaint[k], planes.aLd[k], planes.aF[k]};
        else
            v = PickUpValues(row, pCell, h, k, planes.aNoise[k]);
        aMix[k] = BeginPickUp(pCell, pHead[k], v);
        aColour[k] = pHead[k].colour;
        aPaint[k] = aMix[k].paint;
    }
    // The head's colours take in the surface's paint a row at a time.
    CBlendingProfile::Shared().BlendRow(aColour + first, aPaint + first, n);
    for (int32_t k = first; k < first + n; ++k)
        if (pOn[k]) {
            pHead[k].colour = aColour[k];
            EndPickUp(pSurface[k], pHead[k], k, aValues[k], aMix[k]);
        }
}
#endif
