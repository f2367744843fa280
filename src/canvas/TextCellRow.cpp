// The vector body of the text's cell rows, one cell per 32-bit lane: the
// colours blended as SafeBlerp does (plainly where the four alphas agree,
// weighted by alpha in single precision where they differ), the second words
// plainly.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "canvas/TextCellRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>

#include "canvas/TextCellRow.h"
#include "raster/CPixelLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace TextCellRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DI = hn::ScalableTag<int32_t>;
using VI = hn::Vec<DI>;
using PixelLanes::HWY_NAMESPACE::LerpPixels;

using DU = hn::RebindToUnsigned<DI>;
using VU = hn::Vec<DU>;
using DF = hn::RebindToFloat<DI>;
using VF = hn::Vec<DF>;

HWY_INLINE VI K(int32_t n) { return hn::Set(DI(), n); }
HWY_INLINE VF KF(float f) { return hn::Set(DF(), f); }

#if HWY_TARGET != HWY_SCALAR
// The four box cells around each lane's position, 0 outside the box, and
// the position's fractions.
struct SNeighbours {
    VU tl, tr, bl, br;
    VU fx, fy;
};

// Two neighbours side by side for each lane, read as one 64-bit word from
// the cell index: the left into left, the right into right.
HWY_INLINE void GatherPairs(const uint32_t* base, VI index, VU& left, VU& right)
{
    const DU d;
    const hn::Half<DI> dh;
    const hn::Rebind<int64_t, decltype(dh)> d64i;
    const hn::Rebind<uint64_t, decltype(dh)> d64;
    const VI bytes = hn::ShiftLeft<2>(index);
    const auto* words = reinterpret_cast<const uint64_t*>(base);
    const VU lo = hn::BitCast(d, hn::GatherOffset(d64, words, hn::PromoteTo(d64i, hn::LowerHalf(dh, bytes))));
    const VU hi = hn::BitCast(d, hn::GatherOffset(d64, words, hn::PromoteTo(d64i, hn::UpperHalf(dh, bytes))));
    left = hn::ConcatEven(d, hi, lo);
    right = hn::ConcatOdd(d, hi, lo);
}

HWY_INLINE SNeighbours Gather(const uint32_t* base, const SBox& box, VI U, VI V)
{
    const DI di;
    const DU d;
    const VI x = hn::ShiftRight<16>(U), y = hn::ShiftRight<16>(V);
    // Lanes whose neighbours all lie outside the box read the cell above
    // and left of it, and are cleared; the others read across the border.
    const auto near = hn::And(hn::And(hn::Gt(x, K(-2)), hn::Lt(x, K(box.m_nWidth))),
                              hn::And(hn::Gt(y, K(-2)), hn::Lt(y, K(box.m_nHeight))));
    const VI at = hn::BitCast(di, hn::Add(hn::Mul(hn::BitCast(d, y), hn::Set(d, uint32_t(box.m_nStride))), hn::BitCast(d, x)));
    const VI index = hn::IfThenElse(near, at, K(-box.m_nStride - 1));
    SNeighbours q;
    GatherPairs(base, index, q.tl, q.tr);
    GatherPairs(base, hn::Add(index, K(box.m_nStride)), q.bl, q.br);
    const auto far = hn::RebindMask(d, hn::Not(near));
    q.tl = hn::IfThenZeroElse(far, q.tl), q.tr = hn::IfThenZeroElse(far, q.tr);
    q.bl = hn::IfThenZeroElse(far, q.bl), q.br = hn::IfThenZeroElse(far, q.br);
    q.fx = hn::BitCast(d, hn::And(hn::ShiftRight<8>(U), K(255)));
    q.fy = hn::BitCast(d, hn::And(hn::ShiftRight<8>(V), K(255)));
    return q;
}

// The positions of N lanes from lane i of a row, in unsigned lanes: far
// outside the box they may wrap, harmlessly, and defined.
HWY_INLINE VI Positions(int32_t start, int32_t step, int32_t i)
{
    const DU d;
    const VU lanes = hn::Mul(hn::Iota(d, 0), hn::Set(d, uint32_t(step)));
    return hn::BitCast(DI(), hn::Add(hn::Set(d, uint32_t(start) + uint32_t(i) * uint32_t(step)), lanes));
}

// The bilinear mix of four values in the reference's order of operations.
HWY_INLINE VF BilinearMix(VF tl, VF tr, VF bl, VF br, VF x, VF y)
{
    const VF across = hn::Add(tl, hn::Mul(hn::Sub(tr, tl), x));
    const VF slope = hn::Add(hn::Sub(hn::Sub(br, bl), tr), tl);
    return hn::Add(across, hn::Mul(hn::Sub(hn::Add(hn::Mul(slope, x), bl), tl), y));
}

// Rounded half away from zero, for values well below 2^23.
HWY_INLINE VI RoundAway(VF v)
{
    const VF t = hn::Trunc(v), rest = hn::Sub(v, t);
    const VI up = hn::IfThenElseZero(hn::RebindMask(DI(), hn::Ge(rest, KF(0.5f))), K(1));
    const VI down = hn::IfThenElseZero(hn::RebindMask(DI(), hn::Le(rest, KF(-0.5f))), K(1));
    return hn::Sub(hn::Add(hn::ConvertTo(DI(), t), up), down);
}

HWY_INLINE VF ChannelF(VU px, int shift, VF alpha)
{
    const VU c = hn::And(hn::ShiftRightSame(px, shift), hn::Set(DU(), 255u));
    return hn::ConvertTo(DF(), hn::Mul(hn::BitCast(DI(), c), hn::ConvertTo(DI(), alpha)));
}

// The colours of four neighbours whose alphas differ: colour weighted by
// alpha, and 0 where the blended alpha is below one half.
HWY_INLINE VU MixedAlpha(const SNeighbours& q)
{
    const DU d;
    const DF df;
    const auto alphaOf = [&](VU px) { return hn::ConvertTo(df, hn::BitCast(DI(), hn::ShiftRight<24>(px))); };
    const VF a0 = alphaOf(q.tl), a1 = alphaOf(q.tr), a2 = alphaOf(q.bl), a3 = alphaOf(q.br);
    const VF x = hn::Div(hn::ConvertTo(df, hn::BitCast(DI(), q.fx)), KF(255.0f));
    const VF y = hn::Div(hn::ConvertTo(df, hn::BitCast(DI(), q.fy)), KF(255.0f));
    const VF alpha = BilinearMix(a0, a1, a2, a3, x, y);
    // Lanes whose alpha gives 0 divide by 1, so that no lane makes a NaN.
    const auto clear = hn::Lt(alpha, KF(0.5f));
    const VF divisor = hn::IfThenElse(clear, KF(1.0f), alpha);
    VU out = hn::ShiftLeft<24>(hn::BitCast(d, RoundAway(alpha)));
    for (int shift = 0; shift < 24; shift += 8) {
        const VF mix = BilinearMix(ChannelF(q.tl, shift, a0), ChannelF(q.tr, shift, a1), ChannelF(q.bl, shift, a2),
                                   ChannelF(q.br, shift, a3), x, y);
        out = hn::Or(out, hn::ShiftLeftSame(hn::BitCast(d, RoundAway(hn::Div(mix, divisor))), shift));
    }
    return hn::IfThenZeroElse(hn::RebindMask(d, clear), out);
}

#endif

void Colours(uint32_t* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n)
{
#if HWY_TARGET == HWY_SCALAR
    ScalarColours(pOut, box, u, v, du, dv, n);
#else
    const DU d;
    const int32_t N = int32_t(hn::Lanes(d));
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        if (EmptyOver(box, Stepped(u, du, i), Stepped(v, dv, i), du, dv, N)) {
            hn::StoreU(hn::Zero(d), d, pOut + i);
            continue;
        }
        const SNeighbours q = Gather(box.m_pColours, box, Positions(u, du, i), Positions(v, dv, i));
        const VU a = hn::ShiftRight<24>(q.tl);
        const auto same = hn::And(hn::And(hn::Eq(a, hn::ShiftRight<24>(q.tr)), hn::Eq(a, hn::ShiftRight<24>(q.bl))),
                                  hn::Eq(a, hn::ShiftRight<24>(q.br)));
        const VU plain = LerpPixels(LerpPixels(q.tl, q.tr, q.fx), LerpPixels(q.bl, q.br, q.fx), q.fy);
        VU out = hn::IfThenZeroElse(hn::Eq(a, hn::Zero(d)), plain);
        if (!hn::AllTrue(d, same))
            out = hn::IfThenElse(same, out, MixedAlpha(q));
        hn::StoreU(out, d, pOut + i);
    }
    ScalarColours(pOut + i, box, Stepped(u, du, i), Stepped(v, dv, i), du, dv, n - i);
#endif
}

void Materials(uint32_t* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n)
{
#if HWY_TARGET == HWY_SCALAR
    ScalarMaterials(pOut, box, u, v, du, dv, n);
#else
    if (!box.m_pMaterials)
        return ScalarMaterials(pOut, box, u, v, du, dv, n);
    const DU d;
    const int32_t N = int32_t(hn::Lanes(d));
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        if (EmptyOver(box, Stepped(u, du, i), Stepped(v, dv, i), du, dv, N)) {
            hn::StoreU(hn::Zero(d), d, pOut + i);
            continue;
        }
        const SNeighbours q = Gather(box.m_pMaterials, box, Positions(u, du, i), Positions(v, dv, i));
        const VU blend = LerpPixels(LerpPixels(q.tl, q.tr, q.fx), LerpPixels(q.bl, q.br, q.fx), q.fy);
        hn::StoreU(hn::And(blend, hn::Set(d, 0xFFFE0000u)), d, pOut + i);
    }
    ScalarMaterials(pOut + i, box, Stepped(u, du, i), Stepped(v, dv, i), du, dv, n - i);
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace TextCellRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace TextCellRow {
HWY_EXPORT(Materials);
HWY_EXPORT(Colours);

void Colours(uint32_t* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Colours)(pOut, box, u, v, du, dv, n);
}

void Materials(uint32_t* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Materials)(pOut, box, u, v, du, dv, n);
}

void Row(CPaintCell* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n,
         uint32_t* pColours, uint32_t* pMaterials)
{
    Colours(pColours, box, u, v, du, dv, n);
    if (box.m_pMaterials)
        Materials(pMaterials, box, u, v, du, dv, n);
    else
        std::memset(pMaterials, 0, size_t(n) * sizeof(uint32_t));
    for (int32_t i = 0; i < n; ++i) {
        pOut[i].m_nColour = pColours[i];
        std::memcpy(&pOut[i].m_nHeight, &pMaterials[i], sizeof(uint32_t));
    }
}
}  // namespace TextCellRow
#endif
