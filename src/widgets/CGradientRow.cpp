// The vector bodies of the gradient rows: one pixel per 32-bit lane, the
// same integer and single-precision steps as the references in
// CGradientRowScalar.cpp (a float square root is exact in both), the
// leftover pixels of a row done by the reference.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here once per CPU target, so the code between
// HWY_BEFORE_NAMESPACE and HWY_AFTER_NAMESPACE is compiled for each target in a namespace of its
// own. The path has to name this very file.
#define HWY_TARGET_INCLUDE "widgets/CGradientRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "widgets/CGradientRow.h"

HWY_BEFORE_NAMESPACE();
namespace GradientRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<int32_t>;
using V = hn::Vec<D>;
using DU = hn::RebindToUnsigned<D>;
using DF = hn::RebindToFloat<D>;

HWY_INLINE V K(int32_t n) { return hn::Set(D(), n); }

HWY_INLINE V Lookup(const uint32_t* pTable, V index)
{
    // GatherIndex does no bounds check, so the clamp has to come first: -1 becomes 0 and 4096
    // becomes 4095.
    const V i = hn::Min(hn::Max(index, K(0)), K(kLastIndex));
    return hn::GatherIndex(D(), reinterpret_cast<const int32_t*>(pTable), i);
}

void Angled(uint32_t* pOut, const uint32_t* pTable, int32_t acc, int32_t step, int32_t n)
{
    const D d;
    const int32_t N = int32_t(hn::Lanes(d));
    // Lane j starts at acc + j * step, wrapping as the reference does.
    const auto vStep = hn::Set(DU(), uint32_t(step));
    auto a = hn::Add(hn::Set(DU(), uint32_t(acc)), hn::Mul(hn::Iota(DU(), 0), vStep));
    const auto jump = hn::Set(DU(), uint32_t(step) * uint32_t(N));
    int32_t i = 0;
    for (; i + N <= n; i += N, a = hn::Add(a, jump))
        hn::StoreU(Lookup(pTable, hn::ShiftRight<16>(hn::BitCast(d, a))), d, reinterpret_cast<int32_t*>(pOut + i));
    // The tail's accumulator is worked out afresh from i, in unsigned arithmetic so that it wraps
    // like the lanes. With n = 10 and 8 lanes, i is 8 here and two pixels are left.
    ScalarAngled(pOut + i, pTable, int32_t(uint32_t(acc) + uint32_t(step) * uint32_t(i)), step, n - i);
}

void Radial(uint32_t* pOut, const uint32_t* pTable, int32_t x0, int32_t dy2, float k, int32_t n)
{
    const D d;
    const DF df;
    const int32_t N = int32_t(hn::Lanes(d));
    V dx = hn::Add(K(x0), hn::Iota(d, 0));
    const auto vk = hn::Set(df, k);
    const auto half = hn::Set(df, 0.5f);
    int32_t i = 0;
    for (; i + N <= n; i += N, dx = hn::Add(dx, K(N))) {
        // The sum is formed in 32-bit integers and must not overflow. RadialRow holds both
        // distances to 32767, and 2 * 32767 * 32767 = 2147352578 still fits.
        const auto sum = hn::ConvertTo(df, hn::Add(hn::Mul(dx, dx), K(dy2)));
        const auto v = hn::Add(hn::Mul(hn::Sqrt(sum), vk), half);
        // ConvertTo truncates toward zero; with the half added above, that rounds these
        // non-negative values to the nearest entry.
        hn::StoreU(Lookup(pTable, hn::ConvertTo(d, v)), d, reinterpret_cast<int32_t*>(pOut + i));
    }
    ScalarRadial(pOut + i, pTable, x0 + i, dy2, k, n - i);
}

template <int kShift>
HWY_INLINE V Channel(V w)
{
    return hn::And(hn::ShiftRight<kShift>(w), K(255));
}

// CPixel::Step of one channel: b toward g by the 8.8 weight w.
HWY_INLINE V Step(V b, V g, V w)
{
    // Taking the absolute difference rounds both directions alike: between 200 and 100 with w =
    // 129, delta is (12900 + 127) >> 8 = 50, so either way the result is 150.
    const V delta = hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Abs(hn::Sub(b, g)), w), K(127)));
    return hn::IfThenElse(hn::Gt(b, g), hn::Sub(b, delta), hn::Add(b, delta));
}

void BlendOver(uint32_t* pDest, const uint32_t* pGradient, uint32_t opacity, int32_t n)
{
    const D d;
    const DU du;
    const int32_t N = int32_t(hn::Lanes(d));
    const auto op = hn::Set(du, opacity + 1);
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        int32_t* p = reinterpret_cast<int32_t*>(pDest + i);
        const V b = hn::LoadU(d, p);
        const V g = hn::LoadU(d, reinterpret_cast<const int32_t*>(pGradient + i));
        // g >> 8 leaves alpha in bits 16 to 23, so a product with at most 256 stays within 32 bits
        // and its top byte is the scaled alpha. Alpha 255 at opacity 127 gives e = 127.
        const V e = hn::BitCast(d, hn::ShiftRight<24>(hn::Mul(hn::ShiftRight<8>(hn::BitCast(du, g)), op)));
        // e * 0x40807F passes 2^31: unsigned lanes.
        const V w = hn::BitCast(d, hn::ShiftRight<22>(hn::Mul(hn::BitCast(du, e), hn::Set(du, 0x40807Fu))));
        V r = hn::And(b, K(int32_t(0xFF000000u)));
        r = hn::Or(r, Step(Channel<0>(b), Channel<0>(g), w));
        r = hn::Or(r, hn::ShiftLeft<8>(Step(Channel<8>(b), Channel<8>(g), w)));
        r = hn::Or(r, hn::ShiftLeft<16>(Step(Channel<16>(b), Channel<16>(g), w)));
        // Lanes cannot branch, so the blend is computed for all of them and the lanes at either
        // end of the range are replaced afterwards.
        r = hn::IfThenElse(hn::Eq(e, K(255)), hn::Or(g, K(int32_t(0xFF000000u))), r);
        r = hn::IfThenElse(hn::Eq(e, K(0)), b, r);
        hn::StoreU(r, d, p);
    }
    ScalarBlendOver(pDest + i, pGradient + i, opacity, n - i);
}

}  // namespace HWY_NAMESPACE
}  // namespace GradientRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace GradientRow {
// The export builds a table of the per-target versions, from which HWY_DYNAMIC_DISPATCH picks one
// for the running CPU; it has to precede the wrapper that uses it.
HWY_EXPORT(Angled);
HWY_EXPORT(Radial);
HWY_EXPORT(BlendOver);

void Angled(uint32_t* pOut, const uint32_t* pTable, int32_t acc, int32_t step, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Angled)(pOut, pTable, acc, step, n);
}

void Radial(uint32_t* pOut, const uint32_t* pTable, int32_t x0, int32_t dy2, float k, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Radial)(pOut, pTable, x0, dy2, k, n);
}

void BlendOver(uint32_t* pDest, const uint32_t* pGradient, uint32_t opacity, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(BlendOver)(pDest, pGradient, opacity, n);
}
}  // namespace GradientRow
#endif
