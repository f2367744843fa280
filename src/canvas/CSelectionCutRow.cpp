// The selection cut of a row, compiled once per processor target and chosen
// at run time; the row's tail goes through the pixel-by-pixel form.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this file again for each processor target, so the path must name this
// very file. Code outside HWY_ONCE is compiled on every pass.
#define HWY_TARGET_INCLUDE "canvas/CSelectionCutRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "canvas/CSelectionCutRow.h"

HWY_BEFORE_NAMESPACE();
namespace pictova_canvas {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void CutRowVector(const CPixel* from, const uint16_t* mask, CPixel* to, int32_t n)
{
    const hn::ScalableTag<uint32_t> d;
    // Half-width lanes, as many as d has, so one load of mask values matches one load of pixels.
    const hn::Rebind<uint16_t, decltype(d)> d16;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const auto* pFrom = reinterpret_cast<const uint32_t*>(from);
    auto* pTo = reinterpret_cast<uint32_t*>(to);
    const auto kColours = hn::Set(d, 0x00FFFFFFu);
    const auto kAlpha = hn::Set(d, 0xFF000000u);
    const auto k256 = hn::Set(d, 256u);
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const auto px = hn::LoadU(d, pFrom + i);
        const auto m = hn::ShiftRight<8>(hn::PromoteTo(d, hn::LoadU(d16, mask + i)));
        // The product cannot overflow: px >> 8 is at most 0x00FFFFFF and the factor at most 256.
        // For pixel 0x80000000 and m 128, 0x800000 * 128 is 0x40000000, so alpha 0x80 becomes
        // 0x40.
        const auto alpha = hn::And(hn::Mul(hn::ShiftRight<8>(px), hn::Sub(k256, m)), kAlpha);
        hn::StoreU(hn::Or(hn::And(px, kColours), alpha), d, pTo + i);
    }
    // Fewer than nLanes pixels remain, or the whole row if it is shorter than a vector.
    CutRowToSelectionScalar(from + i, mask + i, to + i, n - i);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_canvas
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_canvas {
// Builds the table of compiled targets from which HWY_DYNAMIC_DISPATCH picks at run time.
HWY_EXPORT(CutRowVector);
} // namespace pictova_canvas

void CutRowToSelectionScalar(const CPixel* from, const uint16_t* mask, CPixel* to, int32_t n)
{
    // Each pixel is read before it is written, so from and to may be the same row.
    for (int32_t x = 0; x < n; ++x) {
        const uint32_t m = uint32_t(mask[x] >> 8);
        const uint32_t alpha = ((from[x].m_nValue >> 8) * (256u - m)) & 0xFF000000u;
        to[x] = CPixel((from[x].m_nValue & 0x00FFFFFFu) | alpha);
    }
}

void CutRowToSelection(const CPixel* from, const uint16_t* mask, CPixel* to, int32_t n)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_canvas::CutRowVector)(from, mask, to, n);
}
#endif
