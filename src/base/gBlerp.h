#pragma once
#include <cstdint>

// Bilinear blends of four pixels: top-left, top-right, bottom-left,
// bottom-right, then the horizontal and the vertical fraction.

namespace blerplanes {

// The four bytes of a 32-bit pixel spread into 16-bit lanes, and back.
constexpr uint64_t kLanes = 0x0001000100010001ull;
inline uint64_t Spread(uint32_t px)
{
    uint64_t x = px;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    return (x | (x << 8)) & (0xFF * kLanes);
}
inline uint32_t Gather(uint64_t x)
{
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
    return uint32_t(x | (x >> 16));
}

// Each lane of v (0..255) toward w's by f of 0..255, rounding: v + d or
// v - d with d = (|w - v| * f + 127) >> 8. t = w - v + 256 has bit 8 set
// where w >= v; no lane borrows from or carries into its neighbour.
inline uint64_t LerpLanes(uint64_t v, uint64_t w, uint32_t f)
{
    const uint64_t t = (w | (0x100 * kLanes)) - v;
    const uint64_t fUp = ((t >> 8) & kLanes) * 0xFFFF;
    const uint64_t nDistance = ((t & fUp) | (((0x200 * kLanes) - t) & ~fUp)) - 0x100 * kLanes;
    const uint64_t nDelta = ((nDistance * f + 127 * kLanes) >> 8) & (0xFF * kLanes);
    return v + (nDelta & fUp) - (nDelta & ~fUp);
}

} // namespace blerplanes

// 32-bit pixels 0xAARRGGBB with 8-bit fractions, channel by channel, in
// integer arithmetic.
inline unsigned int Blerp(unsigned int tl, unsigned int tr, unsigned int bl, unsigned int br, unsigned int fx,
                          unsigned int fy)
{
    using namespace blerplanes;
    const uint64_t top = LerpLanes(Spread(tl), Spread(tr), fx);
    const uint64_t bottom = LerpLanes(Spread(bl), Spread(br), fx);
    return Gather(LerpLanes(top, bottom, fy));
}

// SafeBlerp of four pixels whose alphas differ.
unsigned int SafeBlerpMixed(unsigned int tl, unsigned int tr, unsigned int bl, unsigned int br, unsigned int fx,
                            unsigned int fy);

// As Blerp when the four alphas are equal (0 when that alpha is 0); otherwise
// the colours are weighted by alpha, and a blended alpha below 0.5 gives 0.
inline unsigned int SafeBlerp(unsigned int tl, unsigned int tr, unsigned int bl, unsigned int br, unsigned int fx,
                              unsigned int fy)
{
    const unsigned int a = tl >> 24;
    if (a != tr >> 24 || a != bl >> 24 || a != br >> 24)
        return SafeBlerpMixed(tl, tr, bl, br, fx, fy);
    return a == 0 ? 0 : Blerp(tl, tr, bl, br, fx, fy);
}

// 64-bit pixels (16 bits per channel, alpha in the top 16 bits) with 16-bit
// fractions; a transparent pixel lends its place the colour of its row
// neighbour (or of the other row) so that no black fringe bleeds in.
unsigned long long SafeBlerp64(unsigned long long tl, unsigned long long tr, unsigned long long bl,
                               unsigned long long br, unsigned int fx, unsigned int fy);
