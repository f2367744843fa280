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

void MaxLowByte(uint16_t* pRow, const uint8_t* pCoverage, int32_t n)
{
    const hn::ScalableTag<uint16_t> d;
    const hn::Rebind<uint8_t, decltype(d)> d8;
    const int32_t N = int32_t(hn::Lanes(d));
    const auto low = hn::Set(d, uint16_t(0xFF));
    const auto high = hn::Set(d, uint16_t(0xFF00));
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        const auto px = hn::LoadU(d, pRow + i);
        const auto c = hn::PromoteTo(d, hn::LoadU(d8, pCoverage + i));
        hn::StoreU(hn::Or(hn::And(px, high), hn::Max(hn::And(px, low), c)), d, pRow + i);
    }
    ScalarMaxLowByte(pRow + i, pCoverage + i, n - i);
}

void SetLowByte(uint16_t* pRow, const uint8_t* pCoverage, int32_t n)
{
    const hn::ScalableTag<uint16_t> d;
    const hn::Rebind<uint8_t, decltype(d)> d8;
    const int32_t N = int32_t(hn::Lanes(d));
    const auto high = hn::Set(d, uint16_t(0xFF00));
    int32_t i = 0;
    for (; i + N <= n; i += N)
        hn::StoreU(hn::Or(hn::And(hn::LoadU(d, pRow + i), high), hn::PromoteTo(d, hn::LoadU(d8, pCoverage + i))), d,
                   pRow + i);
    ScalarSetLowByte(pRow + i, pCoverage + i, n - i);
}

// The alphas of the pixels as 16-bit values (0..255), lane by lane.
template <class D16, class D32>
hn::Vec<D16> Alphas(D16 d, D32 d32, const uint32_t* pPixels)
{
    const hn::RebindToSigned<D32> di32;
    return hn::DemoteTo(d, hn::BitCast(di32, hn::ShiftRight<24>(hn::LoadU(d32, pPixels))));
}

void MaxLowByteFromAlpha(uint16_t* pRow, const uint32_t* pPixels, int32_t n)
{
    const hn::ScalableTag<uint32_t> d32;
    const hn::Rebind<uint16_t, decltype(d32)> d;
    const int32_t N = int32_t(hn::Lanes(d32));
    const auto low = hn::Set(d, uint16_t(0xFF));
    const auto high = hn::Set(d, uint16_t(0xFF00));
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        const auto px = hn::LoadU(d, pRow + i);
        hn::StoreU(hn::Or(hn::And(px, high), hn::Max(hn::And(px, low), Alphas(d, d32, pPixels + i))), d, pRow + i);
    }
    ScalarMaxLowByteFromAlpha(pRow + i, pPixels + i, n - i);
}

void SetLowByteFromAlpha(uint16_t* pRow, const uint32_t* pPixels, int32_t n)
{
    const hn::ScalableTag<uint32_t> d32;
    const hn::Rebind<uint16_t, decltype(d32)> d;
    const int32_t N = int32_t(hn::Lanes(d32));
    const auto high = hn::Set(d, uint16_t(0xFF00));
    int32_t i = 0;
    for (; i + N <= n; i += N)
        hn::StoreU(hn::Or(hn::And(hn::LoadU(d, pRow + i), high), Alphas(d, d32, pPixels + i)), d, pRow + i);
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
