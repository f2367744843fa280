// The vector body of the plain mode's LerpPixelRow: LerpPixel256 toward one
// colour in 32-bit lanes, one pixel per lane, its branches as selections.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this path again for each extra target, so it must keep naming this
// file.
#define HWY_TARGET_INCLUDE "brushes/CBlendingProfileRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "brushes/CBlendingProfile.h"

HWY_BEFORE_NAMESPACE();
namespace ProfileRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<int32_t>;
using V = hn::Vec<D>;

HWY_INLINE V K(int32_t n) { return hn::Set(D(), n); }

// x toward y by t of 256 in every lane: truncating, or rounding with 127.
template <int kBias>
HWY_INLINE V StepLanes(V x, V y, V t)
{
    // The shift works on the magnitude because shifting a negative product would round away from
    // x: for d = -3, t = 128 it gives -2, while the magnitude gives 1 and x - 1.
    const V d = hn::Sub(y, x);
    const V m = hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Abs(d), t), K(kBias)));
    return hn::IfThenElse(hn::Lt(d, K(0)), hn::Sub(x, m), hn::Add(x, m));
}

template <int kShift>
HWY_INLINE V Channel(V w)
{
    // The lanes are signed, so the shift copies the sign bit down; the mask turns the -1 from an
    // alpha of 255 back into 255.
    return hn::And(hn::ShiftRight<kShift>(w), K(255));
}

// Returns how many pixels it did (whole vectors only).
int32_t LerpRow(uint32_t* pRow, uint32_t target, uint32_t t, uint32_t fromEmpty, int32_t n)
{
    const D d;
    const int32_t N = int32_t(hn::Lanes(d));
    const V vt = K(int32_t(t)), vTarget = K(int32_t(target)), vEmpty = K(int32_t(fromEmpty));
    const V tColour = hn::And(vTarget, K(0xFFFFFF));
    int32_t i = 0;
    // Stops before a partial vector: with 8 lanes and n = 20 it returns 16, and the caller
    // finishes the other 4.
    for (; i + N <= n; i += N) {
        int32_t* p = reinterpret_cast<int32_t*>(pRow + i);
        const V w = hn::LoadU(d, p);
        const V colour = hn::And(w, K(0xFFFFFF));
        // With t from 0 to 256 each result stays between its two channel values, so the shifted
        // channels can be joined by Or without spilling into each other.
        V mixed = StepLanes<0>(Channel<0>(w), Channel<0>(vTarget), vt);
        mixed = hn::Or(mixed, hn::ShiftLeft<8>(StepLanes<0>(Channel<8>(w), Channel<8>(vTarget), vt)));
        mixed = hn::Or(mixed, hn::ShiftLeft<16>(StepLanes<0>(Channel<16>(w), Channel<16>(vTarget), vt)));
        const V rawAlpha = Channel<24>(w);
        const V tRawAlpha = Channel<24>(vTarget);
        mixed = hn::Or(mixed, hn::ShiftLeft<24>(StepLanes<0>(rawAlpha, tRawAlpha, vt)));
        // Where the colours already match only alpha moves, and it rounds: a step of 3 at t = 129
        // gives (387 + 127) >> 8 = 2, where truncation gives 1.
        const V same = hn::Or(colour, hn::ShiftLeft<24>(StepLanes<127>(rawAlpha, tRawAlpha, vt)));
        V r = hn::IfThenElse(hn::Eq(colour, tColour), same, mixed);
        // Must come last: an empty pixel takes this result even if its leftover colour bits equal
        // the target's.
        r = hn::IfThenElse(hn::Eq(rawAlpha, K(0)), vEmpty, r);
        hn::StoreU(r, d, p);
    }
    return i;
}

}  // namespace HWY_NAMESPACE
}  // namespace ProfileRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ProfileRow {
HWY_EXPORT(LerpRow);
}  // namespace ProfileRow

void CBlendingProfile::LerpPixelRow(CPixel* pRow, CPixel target, float x, int32_t n) const
{
    int32_t done = 0;
    if (!m_fProfileMixing && target.Alpha() != 0 && n > 0) {
        static_assert(sizeof(CPixel) == sizeof(uint32_t));
        // One scalar result serves every pixel with zero alpha, so the lanes need no branch for
        // them.
        const CPixel fromEmpty = LerpPixel(CPixel(0), target, x);
        done = HWY_DYNAMIC_DISPATCH(ProfileRow::LerpRow)(reinterpret_cast<uint32_t*>(pRow), target.m_nValue,
                                                         uint32_t(mixmath::Round(256 * x)), fromEmpty.m_nValue, n);
    }
    // Does the tail, or the whole row when the vector path was not taken and done is still 0.
    for (int32_t i = done; i < n; ++i)
        pRow[i] = LerpPixel(pRow[i], target, x);
}
#endif
