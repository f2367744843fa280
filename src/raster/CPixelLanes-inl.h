// Lane helpers shared by the vector files, compiled once per target with
// each file that includes it (see VECTOR.md): the pixel lerp (CPixel::Step
// on each channel of 32-bit pixels, one pixel a lane, as Blerp does) and the
// loads and stores of a row's tail.
#if defined(PICTOVA_RASTER_PIXEL_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PICTOVA_RASTER_PIXEL_LANES_INL_H_
#undef PICTOVA_RASTER_PIXEL_LANES_INL_H_
#else
#define PICTOVA_RASTER_PIXEL_LANES_INL_H_
#endif

#include <hwy/highway.h>

#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace PixelLanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Unsigned lanes: the lerps multiply a channel pair by a fraction, which
// runs past the top bit of the lane by design.
using DPixel = hn::ScalableTag<uint32_t>;
using VPixel = hn::Vec<DPixel>;

// The first n lanes of v stored at p (n below the lane count), and the
// first n loaded (the others 0): the tails of rows.
HWY_INLINE void StoreFirst(VPixel v, uint32_t* p, size_t n)
{
    HWY_ALIGN uint32_t aOut[HWY_MAX_BYTES / sizeof(uint32_t)];
    hn::Store(v, DPixel(), aOut);
    std::memcpy(p, aOut, n * sizeof(uint32_t));
}

HWY_INLINE VPixel LoadFirst(const uint32_t* p, size_t n)
{
    HWY_ALIGN uint32_t aIn[HWY_MAX_BYTES / sizeof(uint32_t)] = {};
    std::memcpy(aIn, p, n * sizeof(uint32_t));
    return hn::Load(DPixel(), aIn);
}

// Blerp's lerp on two channels per lane, in bits 0..7 and 16..23: each
// moves from a's value toward b's by f, rounding. t = b + 256 - a in each
// half has bit 8 set where b >= a; no half borrows from or carries into the
// other, and the product of a distance and f stays within its half.
HWY_INLINE VPixel LerpPair(VPixel a, VPixel b, VPixel f)
{
    const DPixel d;
    const VPixel t = hn::Sub(hn::Or(b, hn::Set(d, 0x01000100u)), a);
    const VPixel fUp = hn::Mul(hn::And(hn::ShiftRight<8>(t), hn::Set(d, 0x00010001u)), hn::Set(d, 0xFFFFu));
    const VPixel nDistance = hn::Sub(hn::Or(hn::And(t, fUp), hn::AndNot(fUp, hn::Sub(hn::Set(d, 0x02000200u), t))),
                                     hn::Set(d, 0x01000100u));
    const VPixel nDelta =
        hn::And(hn::ShiftRight<8>(hn::Add(hn::Mul(nDistance, f), hn::Set(d, 0x007F007Fu))), hn::Set(d, 0x00FF00FFu));
    return hn::Sub(hn::Add(a, hn::And(nDelta, fUp)), hn::AndNot(fUp, nDelta));
}

// CPixel::Step of every channel of v toward w's by f (0..255 per lane).
HWY_INLINE VPixel LerpPixels(VPixel v, VPixel w, VPixel f)
{
    const VPixel nPair = hn::Set(DPixel(), 0x00FF00FFu);
    const VPixel nLow = LerpPair(hn::And(v, nPair), hn::And(w, nPair), f);
    const VPixel nHigh = LerpPair(hn::And(hn::ShiftRight<8>(v), nPair), hn::And(hn::ShiftRight<8>(w), nPair), f);
    return hn::Or(nLow, hn::ShiftLeft<8>(nHigh));
}

// The byte of every lane kShift bits up (a pixel's channel).
template <int kShift, class VI>
HWY_INLINE VI Channel(VI w)
{
    return hn::And(hn::ShiftRight<kShift>(w), hn::Set(hn::DFromV<VI>(), hn::TFromV<VI>(255)));
}

// a moved toward b by f of 256 (0..256), rounded toward each end, on signed
// 32-bit lanes for any two values: with their distance t = 256 h + l,
// (t f + 127) >> 8 is h f + ((l f + 127) >> 8), so no product passes 2^32.
template <class VI>
HWY_INLINE VI Lerp256(VI a, VI b, VI f)
{
    const hn::DFromV<VI> di;
    const hn::RebindToUnsigned<decltype(di)> du;
    const auto fDown = hn::Lt(b, a);
    const auto t = hn::BitCast(du, hn::IfThenElse(fDown, hn::Sub(a, b), hn::Sub(b, a)));
    const auto fu = hn::BitCast(du, f);
    const auto nStep = hn::Add(hn::Mul(hn::ShiftRight<8>(t), fu),
                               hn::ShiftRight<8>(hn::Add(hn::Mul(hn::And(t, hn::Set(du, 0xFFu)), fu), hn::Set(du, 127u))));
    const VI s = hn::BitCast(di, nStep);
    return hn::IfThenElse(fDown, hn::Sub(a, s), hn::Add(a, s));
}

// n / m truncated, for 0 <= n < 2^31 and 0 < m where n is at most 2^24 +
// 2^17 or the quotient below 2^21: the single-precision quotient is then
// within one of the exact one, so one correction each way makes it exact.
// Signed 32-bit lanes.
template <class VI>
HWY_INLINE VI Quotient(VI n, VI m)
{
    const hn::DFromV<VI> di;
    const hn::RebindToFloat<decltype(di)> df;
    VI q = hn::ConvertTo(di, hn::Div(hn::ConvertTo(df, n), hn::ConvertTo(df, m)));
    const VI r = hn::Sub(n, hn::Mul(q, m));
    q = hn::IfThenElse(hn::Lt(r, hn::Zero(di)), hn::Sub(q, hn::Set(di, 1)), q);
    return hn::IfThenElse(hn::Lt(r, m), q, hn::Add(q, hn::Set(di, 1)));
}

}  // namespace HWY_NAMESPACE
}  // namespace PixelLanes
HWY_AFTER_NAMESPACE();

#endif  // PICTOVA_RASTER_PIXEL_LANES_INL_H_
