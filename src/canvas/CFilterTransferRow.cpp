// The filter run's pixel moves, compiled once per processor target and
// chosen at run time; each tail goes through the pixel-by-pixel form.
#undef HWY_TARGET_INCLUDE
// Highway's foreach_target.h includes this path again for each processor target, so it must go on
// naming this very file and be defined before that include.
#define HWY_TARGET_INCLUDE "canvas/CFilterTransferRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "canvas/CFilterTransferRow.h"

// From here to HWY_AFTER_NAMESPACE the code is compiled once per target, each time in a namespace
// of its own, so the copies don't clash.
HWY_BEFORE_NAMESPACE();
namespace filterrow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Alpha and green stay in place while the bytes at bits 16 and 0 trade places: 0x80112233 keeps
// 0x80002200, gains 0x11 and 0x330000, and becomes 0x80332211.
template <class D, class V>
V SwapLanes(D d, V c)
{
    const auto kKeep = hn::Set(d, 0xFF00FF00u);
    const auto kByte = hn::Set(d, 0xFFu);
    // The mask comes after the shift, since the shift also brings alpha down, to bits 8 to 15.
    const auto lo = hn::And(hn::ShiftRight<16>(c), kByte);
    const auto hi = hn::ShiftLeft<16>(hn::And(c, kByte));
    return hn::Or(hn::And(c, kKeep), hn::Or(lo, hi));
}

void SwapRedBlueVector(const uint32_t* from, uint32_t* to, int64_t n)
{
    const hn::ScalableTag<uint32_t> d;
    const int64_t nLanes = int64_t(hn::Lanes(d));
    int64_t i = 0;
    // Only whole vectors are handled here: with 4 lanes and n = 10, two rounds do 8 pixels and the
    // scalar form does the last 2. Each block is loaded before it is stored, so from and to may be
    // the same.
    for (; i + nLanes <= n; i += nLanes)
        hn::StoreU(SwapLanes(d, hn::LoadU(d, from + i)), d, to + i);
    SwapRedBlueScalar(from + i, to + i, n - i);
}

void CellsToRGBAVector(const CPaintCell* cells, uint32_t* to, int64_t n)
{
    const hn::ScalableTag<uint32_t> d;
    const int64_t nLanes = int64_t(hn::Lanes(d));
    // Cells are read as pairs of 32-bit words, the colour first; the second word is loaded only to
    // be dropped. This relies on CPaintCell being exactly two words with m_nColour in front, so a
    // change to its layout breaks this form but not the scalar one.
    const auto* words = reinterpret_cast<const uint32_t*>(cells);
    int64_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        hn::Vec<decltype(d)> colour, second;
        hn::LoadInterleaved2(d, words + 2 * i, colour, second);
        hn::StoreU(SwapLanes(d, colour), d, to + i);
    }
    CellsToRGBAScalar(cells + i, to + i, n - i);
}

void ClearedRGBAVector(const uint32_t* from, uint32_t* to, int64_t n)
{
    const hn::ScalableTag<uint32_t> d;
    const int64_t nLanes = int64_t(hn::Lanes(d));
    const auto kAlpha = hn::Set(d, 0xFF000000u);
    int64_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const auto c = hn::LoadU(d, from + i);
        // Only the alpha bits decide: 0x00FFFFFF becomes 0, while 0x01FFFFFF passes unchanged.
        hn::StoreU(hn::IfThenElseZero(hn::Ne(hn::And(c, kAlpha), hn::Zero(d)), c), d, to + i);
    }
    ClearedRGBAScalar(from + i, to + i, n - i);
}

void PlanesToPixelsVector(const uint8_t* red, const uint8_t* green, const uint8_t* blue, const uint8_t* alpha,
                          uint32_t* to, int64_t n)
{
    // Lanes are bytes here, so one round takes nLanes pixels from each plane and writes 4 * nLanes
    // bytes.
    const hn::ScalableTag<uint8_t> d;
    const int64_t nLanes = int64_t(hn::Lanes(d));
    auto* bytes = reinterpret_cast<uint8_t*>(to);
    const auto kOpaque = hn::Set(d, uint8_t(0xFF));
    int64_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const auto a = alpha ? hn::LoadU(d, alpha + i) : kOpaque;
        // Blue goes first because a 0xAARRGGBB word lies in memory with its lowest byte first.
        hn::StoreInterleaved4(hn::LoadU(d, blue + i), hn::LoadU(d, green + i), hn::LoadU(d, red + i), a, d,
                              bytes + 4 * i);
    }
    // A null alpha must be passed on as null; with i added, the scalar form would take it for a
    // real plane.
    PlanesToPixelsScalar(red + i, green + i, blue + i, alpha ? alpha + i : nullptr, to + i, n - i);
}

void RGBToPixelsVector(const uint8_t* rgb, uint32_t* to, int64_t n)
{
    const hn::ScalableTag<uint8_t> d;
    const int64_t nLanes = int64_t(hn::Lanes(d));
    auto* bytes = reinterpret_cast<uint8_t*>(to);
    const auto kOpaque = hn::Set(d, uint8_t(0xFF));
    int64_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        hn::Vec<decltype(d)> r, g, b;
        // Splits 3 bytes per pixel into planes, so the source advances by 3 * i while the target
        // advances by 4 * i.
        hn::LoadInterleaved3(d, rgb + 3 * i, r, g, b);
        hn::StoreInterleaved4(b, g, r, kOpaque, d, bytes + 4 * i);
    }
    RGBToPixelsScalar(rgb + 3 * i, to + i, n - i);
}

} // namespace HWY_NAMESPACE
} // namespace filterrow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace filterrow {
// This part is compiled once. Each HWY_EXPORT builds the table of one function's per-target
// copies, from which HWY_DYNAMIC_DISPATCH picks at run time, so a new vector form needs its own
// line here.
HWY_EXPORT(SwapRedBlueVector);
HWY_EXPORT(CellsToRGBAVector);
HWY_EXPORT(ClearedRGBAVector);
HWY_EXPORT(PlanesToPixelsVector);
HWY_EXPORT(RGBToPixelsVector);

namespace {
// The one-pixel counterpart of SwapLanes; the two must change together, or the tail of a row would
// differ from the rest.
constexpr uint32_t Swapped(uint32_t c)
{
    return (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
}
} // namespace

void SwapRedBlueScalar(const uint32_t* from, uint32_t* to, int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        to[i] = Swapped(from[i]);
}

void CellsToRGBAScalar(const CPaintCell* cells, uint32_t* to, int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        to[i] = Swapped(cells[i].m_nColour);
}

void ClearedRGBAScalar(const uint32_t* from, uint32_t* to, int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        to[i] = (from[i] >> 24) != 0 ? from[i] : 0u;
}

void PlanesToPixelsScalar(const uint8_t* red, const uint8_t* green, const uint8_t* blue, const uint8_t* alpha,
                          uint32_t* to, int64_t n)
{
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t a = alpha ? alpha[i] : 0xFFu;
        // Red 0x11, green 0x22 and blue 0x33 without an alpha plane give 0xFF112233.
        to[i] = a << 24 | uint32_t(red[i]) << 16 | uint32_t(green[i]) << 8 | blue[i];
    }
}

void RGBToPixelsScalar(const uint8_t* rgb, uint32_t* to, int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        to[i] = 0xFF000000u | uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
}

void SwapRedBlue(const uint32_t* from, uint32_t* to, int64_t n)
{
    // A zero or negative count returns before either pointer is used; the other dispatching
    // functions below do the same.
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(SwapRedBlueVector)(from, to, n);
}

void CellsToRGBA(const CPaintCell* cells, uint32_t* to, int64_t n)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(CellsToRGBAVector)(cells, to, n);
}

void ClearedRGBA(const uint32_t* from, uint32_t* to, int64_t n)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(ClearedRGBAVector)(from, to, n);
}

void PlanesToPixels(const uint8_t* red, const uint8_t* green, const uint8_t* blue, const uint8_t* alpha, uint32_t* to,
                    int64_t n)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(PlanesToPixelsVector)(red, green, blue, alpha, to, n);
}

void RGBToPixels(const uint8_t* rgb, uint32_t* to, int64_t n)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(RGBToPixelsVector)(rgb, to, n);
}
} // namespace filterrow
#endif
