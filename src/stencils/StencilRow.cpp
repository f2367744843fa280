// The vector bodies of the stencils' row loops; the leftover pixels of a
// row are done by the reference.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "stencils/StencilRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "stencils/StencilRow.h"

HWY_BEFORE_NAMESPACE();
namespace StencilRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The vector part of the low-byte loops: each pixel's low byte becomes the
// lane value that value(i) gives for the pixels from i on (the larger of
// the two where kRaise), the high byte kept. The pixels done; the rest are
// the reference's.
template <bool kRaise, class D, class F>
int32_t LowByteLanes(D d, uint16_t* pRow, int32_t n, const F& value)
{
    const int32_t N = int32_t(hn::Lanes(d));
    const auto low = hn::Set(d, uint16_t(0xFF));
    const auto high = hn::Set(d, uint16_t(0xFF00));
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        const auto px = hn::LoadU(d, pRow + i);
        if constexpr (kRaise)
            hn::StoreU(hn::Or(hn::And(px, high), hn::Max(hn::And(px, low), value(i))), d, pRow + i);
        else
            hn::StoreU(hn::Or(hn::And(px, high), value(i)), d, pRow + i);
    }
    return i;
}

// The coverage bytes from pixel i on as 16-bit lanes.
template <class D>
auto CoverageFrom(D d, const uint8_t* pCoverage)
{
    return [d, pCoverage](int32_t i) { return hn::PromoteTo(d, hn::LoadU(hn::Rebind<uint8_t, D>(), pCoverage + i)); };
}

// The alphas (0..255) of the pixels from pixel i on as 16-bit lanes.
template <class D16>
auto AlphasFrom(D16 d, const uint32_t* pPixels)
{
    return [d, pPixels](int32_t i) {
        const hn::Rebind<uint32_t, D16> d32;
        const hn::RebindToSigned<decltype(d32)> di32;
        return hn::DemoteTo(d, hn::BitCast(di32, hn::ShiftRight<24>(hn::LoadU(d32, pPixels + i))));
    };
}

void MaxLowByte(uint16_t* pRow, const uint8_t* pCoverage, int32_t n)
{
    const hn::ScalableTag<uint16_t> d;
    const int32_t i = LowByteLanes<true>(d, pRow, n, CoverageFrom(d, pCoverage));
    ScalarMaxLowByte(pRow + i, pCoverage + i, n - i);
}

void SetLowByte(uint16_t* pRow, const uint8_t* pCoverage, int32_t n)
{
    const hn::ScalableTag<uint16_t> d;
    const int32_t i = LowByteLanes<false>(d, pRow, n, CoverageFrom(d, pCoverage));
    ScalarSetLowByte(pRow + i, pCoverage + i, n - i);
}

void MaxLowByteFromAlpha(uint16_t* pRow, const uint32_t* pPixels, int32_t n)
{
    const hn::Rebind<uint16_t, hn::ScalableTag<uint32_t>> d;
    const int32_t i = LowByteLanes<true>(d, pRow, n, AlphasFrom(d, pPixels));
    ScalarMaxLowByteFromAlpha(pRow + i, pPixels + i, n - i);
}

void SetLowByteFromAlpha(uint16_t* pRow, const uint32_t* pPixels, int32_t n)
{
    const hn::Rebind<uint16_t, hn::ScalableTag<uint32_t>> d;
    const int32_t i = LowByteLanes<false>(d, pRow, n, AlphasFrom(d, pPixels));
    ScalarSetLowByteFromAlpha(pRow + i, pPixels + i, n - i);
}

void Tint(uint32_t* pRow, const uint8_t* pCoverage, uint32_t rgb, int32_t n)
{
    const hn::ScalableTag<uint32_t> d;
    const hn::Rebind<uint8_t, decltype(d)> d8;
    const int32_t N = int32_t(hn::Lanes(d));
    const auto colour = hn::Set(d, rgb & 0xFFFFFFu);
    const auto zero = hn::Zero(d);
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        const auto c = hn::PromoteTo(d, hn::LoadU(d8, pCoverage + i));
        const auto px = hn::Or(hn::ShiftLeft<24>(c), colour);
        hn::StoreU(hn::IfThenZeroElse(hn::Eq(c, zero), px), d, pRow + i);
    }
    ScalarTint(pRow + i, pCoverage + i, rgb, n - i);
}

}  // namespace HWY_NAMESPACE
}  // namespace StencilRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace StencilRow {
HWY_EXPORT(MaxLowByte);
HWY_EXPORT(SetLowByte);
HWY_EXPORT(Tint);
HWY_EXPORT(MaxLowByteFromAlpha);
HWY_EXPORT(SetLowByteFromAlpha);

void SetLowByteFromAlpha(uint16_t* pRow, const uint32_t* pPixels, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(SetLowByteFromAlpha)(pRow, pPixels, n);
}

void MaxLowByteFromAlpha(uint16_t* pRow, const uint32_t* pPixels, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(MaxLowByteFromAlpha)(pRow, pPixels, n);
}

void MaxLowByte(uint16_t* pRow, const uint8_t* pCoverage, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(MaxLowByte)(pRow, pCoverage, n);
}

void SetLowByte(uint16_t* pRow, const uint8_t* pCoverage, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(SetLowByte)(pRow, pCoverage, n);
}

void Tint(uint32_t* pRow, const uint8_t* pCoverage, uint32_t rgb, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Tint)(pRow, pCoverage, rgb, n);
}
}  // namespace StencilRow
#endif
