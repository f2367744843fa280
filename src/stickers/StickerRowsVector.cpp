// The vector form of the sticker rows, compiled once per processor target
// and chosen at run time. Alphas times the opacity are exact in single
// precision, so the rounding of the reference (through double) is the
// floor plus one where the fraction is at least one half.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "stickers/StickerRowsVector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "stickers/StickerRows.h"

HWY_BEFORE_NAMESPACE();
namespace pictova_sticker_rows {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void OpacityRowVector(const CPixel* pColour, CPixel* pOut, int32_t n, float rOpacity)
{
    const hn::ScalableTag<uint32_t> d32;
    const hn::RebindToSigned<decltype(d32)> di;
    const hn::Rebind<float, decltype(d32)> df;
    const int32_t nLanes = int32_t(hn::Lanes(d32));
    const auto opacity = hn::Set(df, rOpacity);
    const auto half = hn::Set(df, 0.5f);
    const auto colour = hn::Set(d32, 0xFFFFFFu);
    const auto* pIn = reinterpret_cast<const uint32_t*>(pColour);
    auto* pDst = reinterpret_cast<uint32_t*>(pOut);
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const auto px = hn::LoadU(d32, pIn + i);
        const auto f = hn::Mul(hn::ConvertTo(df, hn::BitCast(di, hn::ShiftRight<24>(px))), opacity);
        const auto t = hn::ConvertTo(di, f);
        const auto up = hn::RebindMask(di, hn::Ge(hn::Sub(f, hn::ConvertTo(df, t)), half));
        const auto a = hn::BitCast(d32, hn::Add(t, hn::IfThenElseZero(up, hn::Set(di, 1))));
        const auto out = hn::Or(hn::ShiftLeft<24>(a), hn::And(px, colour));
        hn::StoreU(hn::IfThenElseZero(hn::Ne(a, hn::Zero(d32)), out), d32, pDst + i);
    }
    StickerRows::OpacityRowReference(pColour + i, pOut + i, n - i, rOpacity);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_sticker_rows
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_sticker_rows {
HWY_EXPORT(OpacityRowVector);
} // namespace pictova_sticker_rows

void StickerRows::OpacityRow(const CPixel* pColour, CPixel* pOut, int32_t n, float rOpacity)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_sticker_rows::OpacityRowVector)(pColour, pOut, n, rOpacity);
}
#endif
