// The bitmap brush's dab coverage along a row, compiled once per processor
// target and chosen at run time; the row's tail goes through the
// value-by-value form. The grain's division by 255 is a float division,
// which rounds down exactly for every product of a coverage and a byte.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "stickers/BitmapDabRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "stickers/BitmapDabRow.h"

HWY_BEFORE_NAMESPACE();
namespace pictova_stickers {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void CoverageRowVector(const uint8_t* pHead, const uint8_t* pGrain, uint32_t s, uint32_t* pOut, int32_t n)
{
    const hn::ScalableTag<uint32_t> d32;
    const hn::Rebind<uint8_t, decltype(d32)> d8;
    const hn::Rebind<float, decltype(d32)> df;
    const hn::RebindToSigned<decltype(d32)> di;
    const int32_t nLanes = int32_t(hn::Lanes(d32));
    const auto strength = hn::Set(d32, s);
    const auto grey = hn::Set(df, 255.0f);
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        auto c = hn::Mul(hn::PromoteTo(d32, hn::LoadU(d8, pHead + i)), strength);
        if (pGrain) {
            const auto g = hn::PromoteTo(d32, hn::LoadU(d8, pGrain + i));
            const auto x = hn::ConvertTo(df, hn::BitCast(di, hn::Mul(c, g)));
            c = hn::BitCast(d32, hn::ConvertTo(di, hn::Div(x, grey)));
        }
        hn::StoreU(c, d32, pOut + i);
    }
    bitmapdab::CoverageRowScalar(pHead + i, pGrain ? pGrain + i : nullptr, s, pOut + i, n - i);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_stickers
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_stickers {
HWY_EXPORT(CoverageRowVector);
} // namespace pictova_stickers

namespace bitmapdab {

void CoverageRowScalar(const uint8_t* pHead, const uint8_t* pGrain, uint32_t s, uint32_t* pOut, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        uint32_t c = uint32_t(pHead[i]) * s;
        if (pGrain)
            c = uint32_t(float(c * pGrain[i]) / 255.0f);
        pOut[i] = c;
    }
}

void CoverageRow(const uint8_t* pHead, const uint8_t* pGrain, uint32_t s, uint32_t* pOut, int32_t n)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_stickers::CoverageRowVector)(pHead, pGrain, s, pOut, n);
}

} // namespace bitmapdab
#endif
