// The 8-bit navigator's bilinear sample (CImNav8::SubSample at 16.16
// points) with one point a 32-bit lane, compiled once per target with each
// vector file that includes it (see VECTOR.md); every lane gives what the
// navigator gives at its point, bit for bit.
#if defined(PICTOVA_RASTER_IMNAV8_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PICTOVA_RASTER_IMNAV8_LANES_INL_H_
#undef PICTOVA_RASTER_IMNAV8_LANES_INL_H_
#else
#define PICTOVA_RASTER_IMNAV8_LANES_INL_H_
#endif

#include <hwy/highway.h>

#include "raster/CImNav8.h"

HWY_BEFORE_NAMESPACE();
namespace ImNav8Lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The 8-bit rounding lerp of the navigator, lane by lane.
template <class D, class V>
HWY_INLINE V Lerp(D d, V a, V b, V f)
{
    const auto gt = hn::Gt(a, b);
    const auto diff = hn::Sub(hn::Max(a, b), hn::Min(a, b));
    const auto m = hn::ShiftRight<8>(hn::Add(hn::Mul(diff, f), hn::Set(d, hn::TFromD<D>(127))));
    return hn::IfThenElse(gt, hn::Sub(a, m), hn::Add(a, m));
}

// The bilinear blend of each lane's neighbours, paired as 16-bit halves:
// left holds the top-left neighbour in its low half and the bottom-left in
// its high half, right the top-right and bottom-right. Both rows' lerps
// across run at once on 16-bit lanes, where the rounding lerp of bytes
// always fits.
template <class DU>
HWY_INLINE hn::Vec<DU> Blend(DU du, hn::Vec<DU> left, hn::Vec<DU> right, hn::Vec<DU> fx, hn::Vec<DU> fy)
{
    const auto low = hn::Set(du, 0xFFFFu);
#if HWY_TARGET == HWY_SCALAR
    // One lane has no halves to pair.
    const auto top = Lerp(du, hn::And(left, low), hn::And(right, low), fx);
    return Lerp(du, top, Lerp(du, hn::ShiftRight<16>(left), hn::ShiftRight<16>(right), fx), fy);
#else
    const hn::Repartition<uint16_t, DU> d16;
    const auto across = hn::BitCast(du, Lerp(d16, hn::BitCast(d16, left), hn::BitCast(d16, right),
                                             hn::BitCast(d16, hn::Or(fx, hn::ShiftLeft<16>(fx)))));
    return Lerp(du, hn::And(across, low), hn::ShiftRight<16>(across), fy);
#endif
}

// The blend of the lanes' points from their neighbours' rows: the low
// bytes of top the top-left and top-right neighbour, of bottom the bottom
// ones (the higher bytes are ignored).
template <class DU>
HWY_INLINE hn::Vec<DU> BlendRows(DU du, hn::Vec<DU> top, hn::Vec<DU> bottom, hn::Vec<DU> fx, hn::Vec<DU> fy)
{
    // Bytes top-left, top-right, bottom-left, bottom-right from low to high.
    const auto quad = hn::Or(hn::And(top, hn::Set(du, 0xFFFFu)), hn::ShiftLeft<16>(bottom));
    const auto pairs = hn::Set(du, 0x00FF00FFu);
    return Blend(du, hn::And(quad, pairs), hn::And(hn::ShiftRight<8>(quad), pairs), fx, fy);
}

// The samples (0..255) of the navigator's rectangle at the 16.16 points
// (x, y) of the lanes: neighbours outside the rectangle count as 0, a point
// more than a pixel out gives 0. Any point may be given; the rectangle is at
// least 2 x 2 and locked. Every read lies within its pixels.
template <class DI>
HWY_INLINE hn::Vec<hn::RebindToUnsigned<DI>> SubSample(DI di, const CImNav8& nav, hn::Vec<DI> x, hn::Vec<DI> y)
{
    const hn::RebindToUnsigned<DI> du;
    const int32_t w = nav.m_nWidth, h = nav.m_nHeight, stride = nav.m_nRowBytes;
    const auto* pBits = static_cast<const uint32_t*>(nav.m_pData);
    const auto below = hn::Set(di, -1), width = hn::Set(di, w), height = hn::Set(di, h);
    const auto bytes = hn::Set(du, 0xFFu);
    // The last byte offset from which four bytes lie within the pixels.
    const int32_t nLastWord = stride * (h - 1) + w - 4;
    const auto lastWord = hn::Set(di, nLastWord);
    const auto ix = hn::ShiftRight<16>(x), iy = hn::ShiftRight<16>(y);
    const auto fx = hn::And(hn::BitCast(du, hn::ShiftRight<8>(x)), bytes);
    const auto fy = hn::And(hn::BitCast(du, hn::ShiftRight<8>(y)), bytes);
    // Offsets wrap rather than overflow for points far out; only those of
    // points inside are used.
    const auto offsetOf = [&](hn::Vec<DI> px, hn::Vec<DI> py) {
        const auto rowAt = hn::Mul(hn::BitCast(du, py), hn::Set(du, uint32_t(stride)));
        return hn::BitCast(di, hn::Add(rowAt, hn::BitCast(du, px)));
    };
    const auto at = offsetOf(ix, iy), under = offsetOf(ix, hn::Add(iy, hn::Set(di, 1)));
    const auto inside = hn::And(hn::And(hn::Gt(ix, below), hn::Lt(hn::Add(ix, hn::Set(di, 1)), width)),
                                hn::And(hn::And(hn::Gt(iy, below), hn::Lt(hn::Add(iy, hn::Set(di, 1)), height)),
                                        hn::Lt(under, hn::Set(di, nLastWord + 1))));
    // Both neighbours of a row in one 32-bit read at the pixel's byte.
    if (hn::AllTrue(di, inside))
        return BlendRows(du, hn::GatherOffset(du, pBits, at), hn::GatherOffset(du, pBits, under), fx, fy);
    // Near the edges each neighbour is read alone, 0 outside the rectangle,
    // and all four are 0 more than a pixel out.
    const auto valid = hn::And(hn::And(hn::Gt(ix, hn::Set(di, -2)), hn::Gt(iy, hn::Set(di, -2))),
                               hn::And(hn::Lt(ix, width), hn::Lt(iy, height)));
    const auto one = [&](int32_t ddx, int32_t ddy) {
        const auto px = hn::Add(ix, hn::Set(di, ddx)), py = hn::Add(iy, hn::Set(di, ddy));
        const auto in = hn::And(valid, hn::And(hn::And(hn::Gt(px, below), hn::Lt(px, width)),
                                               hn::And(hn::Gt(py, below), hn::Lt(py, height))));
        const auto offset = hn::IfThenElseZero(in, offsetOf(px, py));
        // A 32-bit read that ends inside the pixels, shifted to the byte.
        const auto base = hn::Min(offset, lastWord);
        const auto word = hn::GatherOffset(du, pBits, base);
        const auto shift = hn::BitCast(du, hn::ShiftLeft<3>(hn::Sub(offset, base)));
        return hn::IfThenElseZero(hn::RebindMask(du, in), hn::And(hn::Shr(word, shift), bytes));
    };
    return Blend(du, hn::Or(one(0, 0), hn::ShiftLeft<16>(one(0, 1))), hn::Or(one(1, 0), hn::ShiftLeft<16>(one(1, 1))),
                 fx, fy);
}

}  // namespace HWY_NAMESPACE
}  // namespace ImNav8Lanes
HWY_AFTER_NAMESPACE();

#endif
