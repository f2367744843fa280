// The vector bodies of the shadow and glow rows: one pixel per 32-bit lane,
// the branches of the references in CEffectRowScalar.cpp as selections, the
// leftover pixels of a row done by the reference.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "widgets/CEffectRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "widgets/CEffectRow.h"

// Lets the compiler use the current target's instructions up to HWY_AFTER_NAMESPACE.
HWY_BEFORE_NAMESPACE();
namespace EffectRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<int32_t>;
using V = hn::Vec<D>;
using DF = hn::RebindToFloat<D>;

HWY_INLINE V K(int32_t n) { return hn::Set(D(), n); }

void Profile(int32_t* pOut, const float* pProfile, float k1, float k2, int32_t limit, int32_t n)
{
    const D d;
    const DF df;
    const int32_t N = int32_t(hn::Lanes(d));
    const auto a = hn::Set(df, k1), b = hn::Set(df, k2), half = hn::Set(df, 0.5f);
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        // The two products keep the reference's order and are not fused with the addition, since
        // different float rounding could change a result by one. ConvertTo truncates like the
        // scalar cast: 0.5 * 0.5 * 10 + 0.5 = 3.
        const auto v = hn::Add(hn::Mul(hn::Mul(hn::LoadU(df, pProfile + i), a), b), half);
        hn::StoreU(hn::Min(hn::ConvertTo(d, v), K(limit)), d, pOut + i);
    }
    ScalarProfile(pOut + i, pProfile + i, k1, k2, limit, n - i);
}

// t = red + x: red keeps what fits, the rest is returned.
HWY_INLINE V IntoRed(V& R, V x)
{
    // With red 250 and x 10, t is 260: red becomes 255 and 5 is returned. R is changed in every
    // lane, so callers pass a copy and select afterwards.
    const V t = hn::Add(R, x);
    R = hn::Min(t, K(255));
    return hn::Max(hn::Sub(t, K(255)), K(0));
}

void Glow(uint32_t* pDest, const int32_t* pAmount, uint32_t colour, int32_t n)
{
    const D d;
    const int32_t N = int32_t(hn::Lanes(d));
    const int32_t A = int32_t(colour >> 24);
    const V cr = K(int32_t((colour >> 16) & 0xFF)), cg = K(int32_t((colour >> 8) & 0xFF)), cb = K(int32_t(colour & 0xFF));
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        int32_t* p = reinterpret_cast<int32_t*>(pDest + i);
        const V px = hn::LoadU(d, p);
        const V amount = hn::LoadU(d, pAmount + i);
        // With full alpha and a full channel, the products below fit a signed 32-bit lane for
        // amounts up to 33025.
        const V f = hn::Mul(K(A), amount);
        V R = hn::Add(hn::And(hn::ShiftRight<16>(px), K(255)), hn::ShiftRight<16>(hn::Mul(cr, f)));
        V G = hn::Add(hn::And(hn::ShiftRight<8>(px), K(255)), hn::ShiftRight<16>(hn::Mul(cg, f)));
        V B = hn::Add(hn::And(px, K(255)), hn::ShiftRight<16>(hn::Mul(cb, f)));
        // Red, green and blue are settled in this order because each stage may push the next
        // channel over 255. Lanes without an overflow get x = 0.
        auto over = hn::Gt(R, K(255));
        V x = hn::IfThenElseZero(over, hn::ShiftRight<1>(hn::Sub(R, K(255))));
        G = hn::Add(G, x);
        B = hn::Add(B, x);
        R = hn::Min(R, K(255));
        over = hn::Gt(G, K(255));
        x = hn::IfThenElseZero(over, hn::ShiftRight<1>(hn::Sub(G, K(255))));
        V R2 = R;
        // IntoRed updates R2 as a side effect, so the selection of R has to come after this line.
        B = hn::Add(B, hn::IfThenElseZero(over, hn::Add(x, IntoRed(R2, x))));
        R = hn::IfThenElse(over, R2, R);
        G = hn::Min(G, K(255));
        over = hn::Gt(B, K(255));
        x = hn::IfThenElseZero(over, hn::ShiftRight<1>(hn::Sub(B, K(255))));
        R2 = R;
        const V G2 = hn::Add(G, hn::Add(x, IntoRed(R2, x)));
        // Green's excess after blue's spill goes to red. From red 100, green 250, blue 275, x is
        // 10, red becomes 110 and green 260, and the final pixel is 115, 255, 255.
        const V R3 = hn::Min(hn::Add(R2, hn::Sub(G2, K(255))), K(255));
        R = hn::IfThenElse(over, hn::IfThenElse(hn::Gt(G2, K(255)), R3, R2), R);
        G = hn::IfThenElse(over, hn::Min(G2, K(255)), G);
        B = hn::Min(B, K(255));
        V r = hn::Or(K(int32_t(0xFF000000u)), hn::Or(hn::ShiftLeft<16>(R), hn::Or(hn::ShiftLeft<8>(G), B)));
        // Stands in for the reference's early return: these lanes keep the original pixel with its
        // alpha, whereas computed ones become opaque.
        const auto keep = hn::Or(hn::Eq(amount, K(0)), hn::Eq(hn::And(px, K(0xFFFFFF)), K(0xFFFFFF)));
        r = hn::IfThenElse(keep, px, r);
        hn::StoreU(A == 0 ? px : r, d, p);
    }
    ScalarGlow(pDest + i, pAmount + i, colour, n - i);
}

void WideAlphas(uint32_t* pOut, const uint32_t* pIn, int32_t n)
{
    const hn::ScalableTag<uint32_t> d;
    const int32_t N = int32_t(hn::Lanes(d));
    int32_t i = 0;
    // The factor 257 repeats the byte: 128 becomes 0x8080 and 255 becomes 65535. The lanes are
    // unsigned so that the shift brings in zeros.
    for (; i + N <= n; i += N)
        hn::StoreU(hn::Mul(hn::ShiftRight<24>(hn::LoadU(d, pIn + i)), hn::Set(d, 257u)), d, pOut + i);
    ScalarWideAlphas(pOut + i, pIn + i, n - i);
}

void HighBytes(uint8_t* pOut, const uint32_t* pIn, int32_t n)
{
    const D d;
    const hn::Rebind<uint8_t, D> d8;
    const int32_t N = int32_t(hn::Lanes(d));
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        // The signed shift may copy the sign bit downwards; the mask removes that and the upper
        // half, leaving 0 to 255, which DemoteTo narrows without saturating.
        const V v = hn::And(hn::ShiftRight<8>(hn::LoadU(d, reinterpret_cast<const int32_t*>(pIn + i))), K(0xFF));
        hn::StoreU(hn::DemoteTo(d8, v), d8, pOut + i);
    }
    ScalarHighBytes(pOut + i, pIn + i, n - i);
}

}  // namespace HWY_NAMESPACE
}  // namespace EffectRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace EffectRow {
// The exported tables must sit in the namespace that encloses the per-target ones, where the
// dispatch below looks them up.
HWY_EXPORT(Profile);
HWY_EXPORT(Glow);
HWY_EXPORT(HighBytes);
HWY_EXPORT(WideAlphas);

void WideAlphas(uint32_t* pOut, const uint32_t* pIn, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(WideAlphas)(pOut, pIn, n);
}

void HighBytes(uint8_t* pOut, const uint32_t* pIn, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(HighBytes)(pOut, pIn, n);
}

void Profile(int32_t* pOut, const float* pProfile, float k1, float k2, int32_t limit, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Profile)(pOut, pProfile, k1, k2, limit, n);
}

void Glow(uint32_t* pDest, const int32_t* pAmount, uint32_t colour, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Glow)(pDest, pAmount, colour, n);
}
}  // namespace EffectRow
#endif
