// The vector body of the navigator's row sampler; a row's last, partial
// group of lanes is sampled whole and only its points kept, the lanes
// sampler reading inside the pixels at any point. A group whose points all
// lie inside on one pair of rows, within a few pixels of each other (a
// level or slightly turned row, not scaled far down), looks its neighbours
// up in those rows' bytes rather than gathering them point by point.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "raster/CImNav8Row.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "raster/CImNav8Lanes-inl.h"
#include "raster/CImNav8Row.h"
#include <algorithm>

#ifndef PICTOVA_RASTER_IMNAV8_ROW_ONCE
#define PICTOVA_RASTER_IMNAV8_ROW_ONCE
namespace {

// Whether a group's points from (x0, y0) to (xEnd, yEnd) (16.16, in the
// 32-bit range, so that none wraps) lie on one pair of rows with every
// neighbour inside and within 15 columns from left on, the sixteen bytes
// from there on in both rows being pixels; left and iy get that column and
// the upper row.
bool OnOneRowPair(const CImNav8& nav, int64_t x0, int64_t y0, int64_t xEnd, int64_t yEnd, int32_t& left, int32_t& iy)
{
    const int64_t low = std::min(x0, xEnd) >> 16, high = std::max(x0, xEnd) >> 16, row = y0 >> 16;
    const int64_t stride = nav.m_nRowBytes, lastByte = stride * (nav.m_nHeight - 1) + nav.m_nWidth - 1;
    if (xEnd != int32_t(xEnd) || yEnd != int32_t(yEnd) || row != yEnd >> 16 || row < 0 || row + 1 >= nav.m_nHeight ||
        low < 0 || high + 1 >= nav.m_nWidth || high - low > 14 || (row + 1) * stride + low + 15 > lastByte)
        return false;
    left = int32_t(low), iy = int32_t(row);
    return true;
}

} // namespace
#endif

HWY_BEFORE_NAMESPACE();
namespace ImNav8Row {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR
// The samples of a group of points px (whole pixels ix, fractions fx and
// fy), all on the rows iy and iy + 1 and between the columns left and
// left + 14; sixteen bytes from left on are pixels of both rows.
template <class DU>
HWY_INLINE hn::Vec<DU> SameRows(DU du, const CImNav8& nav, int32_t left, int32_t iy, hn::Vec<DU> ix,
                                hn::Vec<DU> fx, hn::Vec<DU> fy)
{
    const hn::Repartition<uint8_t, DU> d8;
    const auto* pTop = static_cast<const uint8_t*>(nav.m_pData) + ptrdiff_t(iy) * nav.m_nRowBytes + left;
    // Each lane takes the bytes at its column and the next; the others 0.
    const auto column = hn::Sub(ix, hn::Set(du, uint32_t(left)));
    const auto from = hn::BitCast(
        d8, hn::Or(hn::Or(column, hn::ShiftLeft<8>(hn::Add(column, hn::Set(du, 1u)))), hn::Set(du, 0x80800000u)));
    const auto top = hn::BitCast(du, hn::TableLookupBytesOr0(hn::LoadDup128(d8, pTop), from));
    const auto bottom = hn::BitCast(du, hn::TableLookupBytesOr0(hn::LoadDup128(d8, pTop + nav.m_nRowBytes), from));
    return ImNav8Lanes::HWY_NAMESPACE::BlendRows(du, top, bottom, fx, fy);
}
#endif

// The samples of the group of points from (x0, y0) on: from the rows'
// bytes where the group allows, else through the lanes sampler.
template <class DI>
HWY_INLINE hn::Vec<hn::RebindToUnsigned<DI>> Group(DI di, const CImNav8& nav, uint32_t x0, uint32_t y0, int32_t dx,
                                                   int32_t dy, hn::Vec<DI> px, hn::Vec<DI> py)
{
#if HWY_TARGET != HWY_SCALAR
    const hn::RebindToUnsigned<DI> du;
    const int64_t last = int64_t(hn::Lanes(di)) - 1;
    const int64_t xStart = int32_t(x0), yStart = int32_t(y0);
    int32_t left = 0, iy = 0;
    if (OnOneRowPair(nav, xStart, yStart, xStart + last * dx, yStart + last * dy, left, iy)) {
        const auto bytes = hn::Set(du, 0xFFu);
        return SameRows(du, nav, left, iy, hn::BitCast(du, hn::ShiftRight<16>(px)),
                        hn::And(hn::BitCast(du, hn::ShiftRight<8>(px)), bytes),
                        hn::And(hn::BitCast(du, hn::ShiftRight<8>(py)), bytes));
    }
#endif
    return ImNav8Lanes::HWY_NAMESPACE::SubSample(di, nav, px, py);
}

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
        const auto out = hn::DemoteTo(d8, hn::BitCast(di, Group(di, nav, x0, y0, dx, dy, px, py)));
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
