// The well blur's byte rows, compiled once per processor target and chosen
// at run time; the row's tail goes through the byte-by-byte form.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "brushes/WaterWellRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "brushes/WaterWellRow.h"

// Compiled once, though the file is read once per target.
#ifndef PICTOVA_WATER_WELL_ROW_ONCE
#define PICTOVA_WATER_WELL_ROW_ONCE
namespace waterwell {
namespace {

void BlurFrom(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t first, int32_t n,
              const SLanes& lanes)
{
    for (int32_t j = first; j < n; ++j) {
        switch (lanes.aMode[j & 7]) {
        case kKeep: out[j] = b[j]; break;
        case kZero: out[j] = 0; break;
        default: out[j] = uint8_t((a[j] + 2 * b[j] + c[j] + lanes.aAdd[j & 7]) >> 2); break;
        }
    }
}

} // namespace
} // namespace waterwell
#endif

HWY_BEFORE_NAMESPACE();
namespace pictova_brushes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void WellBlurVector(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t n,
                    const waterwell::SLanes& lanes)
{
    using D16 = hn::ScalableTag<uint16_t>;
    const D16 d16;
    const hn::Rebind<uint8_t, D16> d8;
    // Every result is at most 255: the narrowing goes through signed lanes.
    const hn::Rebind<int16_t, D16> di16;
    const int32_t nLanes = int32_t(hn::Lanes(d16));
    // The lane rules repeated so that a vector starting at any place of a
    // cell finds its own.
    constexpr int32_t kTable = HWY_MAX_BYTES / 2 + 8;
    uint16_t add[kTable], keep[kTable], zero[kTable];
    for (int32_t j = 0; j < kTable; ++j) {
        add[j] = lanes.aAdd[j & 7];
        keep[j] = lanes.aMode[j & 7] == waterwell::kKeep ? 0xFFFF : 0;
        zero[j] = lanes.aMode[j & 7] == waterwell::kZero ? 0xFFFF : 0;
    }
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const int32_t o = i & 7;
        const auto va = hn::PromoteTo(d16, hn::LoadU(d8, a + i));
        const auto vb = hn::PromoteTo(d16, hn::LoadU(d8, b + i));
        const auto vc = hn::PromoteTo(d16, hn::LoadU(d8, c + i));
        const auto sum = hn::Add(hn::Add(va, vc), hn::Add(hn::Add(vb, vb), hn::LoadU(d16, add + o)));
        auto r = hn::IfThenElse(hn::MaskFromVec(hn::LoadU(d16, keep + o)), vb, hn::ShiftRight<2>(sum));
        r = hn::IfThenZeroElse(hn::MaskFromVec(hn::LoadU(d16, zero + o)), r);
        hn::StoreU(hn::DemoteTo(d8, hn::BitCast(di16, r)), d8, out + i);
    }
    waterwell::BlurFrom(out, a, b, c, i, n, lanes);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_brushes
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_brushes {
HWY_EXPORT(WellBlurVector);
} // namespace pictova_brushes

namespace waterwell {

void BlurBytesScalar(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t n,
                     const SLanes& lanes)
{
    BlurFrom(out, a, b, c, 0, n, lanes);
}

void BlurBytes(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t n, const SLanes& lanes)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_brushes::WellBlurVector)(out, a, b, c, n, lanes);
}

} // namespace waterwell
#endif
