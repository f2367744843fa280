// The vector body of the navigator's row sampler; a row's last, partial
// group of lanes is sampled whole and only its points kept, the lanes
// sampler reading inside the pixels at any point.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "raster/CImNav8Row.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "raster/CImNav8Lanes-inl.h"
#include "raster/CImNav8Row.h"
#include <algorithm>

HWY_BEFORE_NAMESPACE();
namespace ImNav8Row {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void SubSample(const CImNav8& nav, int32_t x, int32_t y, int32_t dx, int32_t dy, uint8_t* pOut, int32_t n)
{
    const hn::ScalableTag<int32_t> di;
    const hn::RebindToUnsigned<decltype(di)> du;
    const hn::Rebind<uint8_t, decltype(di)> d8;
    const int32_t nLanes = int32_t(hn::Lanes(di));
    // The points of a group's lanes from its first; unsigned, so that far
    // points wrap as the reference's do.
    const auto laneX = hn::Mul(hn::Iota(du, 0), hn::Set(du, uint32_t(dx)));
    const auto laneY = hn::Mul(hn::Iota(du, 0), hn::Set(du, uint32_t(dy)));
    HWY_ALIGN uint8_t tail[HWY_MAX_BYTES];
    for (int32_t i = 0; i < n; i += nLanes) {
        const uint32_t x0 = uint32_t(x) + uint32_t(i) * uint32_t(dx), y0 = uint32_t(y) + uint32_t(i) * uint32_t(dy);
        const auto px = hn::BitCast(di, hn::Add(hn::Set(du, x0), laneX));
        const auto py = hn::BitCast(di, hn::Add(hn::Set(du, y0), laneY));
        const auto out = hn::DemoteTo(d8, hn::BitCast(di, ImNav8Lanes::HWY_NAMESPACE::SubSample(di, nav, px, py)));
        if (n - i >= nLanes) {
            hn::StoreU(out, d8, pOut + i);
        } else {
            hn::Store(out, d8, tail);
            std::copy_n(tail, n - i, pOut + i);
        }
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace ImNav8Row
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ImNav8Row {
HWY_EXPORT(SubSample);

void ScalarSubSample(const CImNav8& nav, int32_t x, int32_t y, int32_t dx, int32_t dy, uint8_t* pOut, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pOut[i] = nav.SubSample(int32_t(uint32_t(x) + uint32_t(i) * uint32_t(dx)),
                                int32_t(uint32_t(y) + uint32_t(i) * uint32_t(dy)));
}

void SubSample(const CImNav8& nav, int32_t x, int32_t y, int32_t dx, int32_t dy, uint8_t* pOut, int32_t n)
{
    if (n <= 0)
        return;
    if (nav.m_pData && nav.m_nWidth > 1 && nav.m_nHeight > 1)
        HWY_DYNAMIC_DISPATCH(SubSample)(nav, x, y, dx, dy, pOut, n);
    else
        ScalarSubSample(nav, x, y, dx, dy, pOut, n);
}
}  // namespace ImNav8Row
#endif
