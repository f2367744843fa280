#include "base/gBlerp.h"

#include <cmath>
#include <cstdint>

namespace {

// The four bytes of a 32-bit pixel spread into 16-bit lanes, and back.
constexpr uint64_t kLanes = 0x0001000100010001ull;
uint64_t Spread(uint32_t px)
{
    uint64_t x = px;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    return (x | (x << 8)) & (0xFF * kLanes);
}
uint32_t Gather(uint64_t x)
{
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
    return uint32_t(x | (x >> 16));
}

// Each lane of v (0..255) toward w's by f of 0..255, rounding: v + d or
// v - d with d = (|w - v| * f + 127) >> 8. t = w - v + 256 has bit 8 set
// where w >= v; no lane borrows from or carries into its neighbour.
uint64_t LerpLanes(uint64_t v, uint64_t w, uint32_t f)
{
    const uint64_t t = (w | (0x100 * kLanes)) - v;
    const uint64_t fUp = ((t >> 8) & kLanes) * 0xFFFF;
    const uint64_t nDistance = ((t & fUp) | (((0x200 * kLanes) - t) & ~fUp)) - 0x100 * kLanes;
    const uint64_t nDelta = ((nDistance * f + 127 * kLanes) >> 8) & (0xFF * kLanes);
    return v + (nDelta & fUp) - (nDelta & ~fUp);
}

// v + (w - v) * f / 65536, rounded down.
int64_t Lerp16(int64_t v, int64_t w, int64_t f)
{
    return v + (((w - v) * f) >> 16);
}

int Channel(unsigned int px, int nShift)
{
    return int((px >> nShift) & 0xFF);
}

float BilinearMix(float tl, float tr, float bl, float br, float x, float y)
{
    return tl + (tr - tl) * x + ((br - bl - tr + tl) * x + bl - tl) * y;
}

constexpr unsigned long long kColour64 = 0x0000FFFFFFFFFFFFull;

bool Transparent64(unsigned long long px)
{
    return (px >> 48) == 0;
}

// A transparent pixel takes its partner's colour with alpha 0.
void BorrowColour(unsigned long long& px, unsigned long long partner)
{
    if (Transparent64(px))
        px = partner & kColour64;
}

} // namespace

unsigned int Blerp(unsigned int tl, unsigned int tr, unsigned int bl, unsigned int br,
                   unsigned int fx, unsigned int fy)
{
    const uint64_t top = LerpLanes(Spread(tl), Spread(tr), fx);
    const uint64_t bottom = LerpLanes(Spread(bl), Spread(br), fx);
    return Gather(LerpLanes(top, bottom, fy));
}

unsigned int SafeBlerp(unsigned int tl, unsigned int tr, unsigned int bl, unsigned int br,
                       unsigned int fx, unsigned int fy)
{
    const int a[4] = {Channel(tl, 24), Channel(tr, 24), Channel(bl, 24), Channel(br, 24)};
    if (a[0] == a[1] && a[0] == a[2] && a[0] == a[3])
        return a[0] == 0 ? 0 : Blerp(tl, tr, bl, br, fx, fy);
    const float x = float(fx) / 255.0f, y = float(fy) / 255.0f;
    const float rAlpha = BilinearMix(float(a[0]), float(a[1]), float(a[2]), float(a[3]), x, y);
    if (rAlpha < 0.5f)
        return 0;
    unsigned int result = unsigned(std::lround(rAlpha)) << 24;
    for (int nShift = 0; nShift < 24; nShift += 8) {
        float rMix = BilinearMix(float(Channel(tl, nShift) * a[0]), float(Channel(tr, nShift) * a[1]),
                                 float(Channel(bl, nShift) * a[2]), float(Channel(br, nShift) * a[3]), x, y);
        result |= unsigned(std::lround(rMix / rAlpha)) << nShift;
    }
    return result;
}

unsigned long long SafeBlerp64(unsigned long long tl, unsigned long long tr, unsigned long long bl,
                               unsigned long long br, unsigned int fx, unsigned int fy)
{
    const bool fTopClear = Transparent64(tl) && Transparent64(tr);
    const bool fBottomClear = Transparent64(bl) && Transparent64(br);
    if (fTopClear && fBottomClear)
        return 0;
    BorrowColour(tl, tr);
    BorrowColour(tr, tl);
    BorrowColour(bl, br);
    BorrowColour(br, bl);
    if (fTopClear) {
        tl = bl & kColour64;
        tr = br & kColour64;
    } else if (fBottomClear) {
        bl = tl & kColour64;
        br = tr & kColour64;
    }
    unsigned long long result = 0;
    for (int nShift = 0; nShift < 64; nShift += 16) {
        auto ch = [nShift](unsigned long long px) { return int64_t((px >> nShift) & 0xFFFF); };
        int64_t top = Lerp16(ch(tl), ch(tr), fx);
        int64_t bottom = Lerp16(ch(bl), ch(br), fx);
        result |= (unsigned long long)(Lerp16(top, bottom, fy)) << nShift;
    }
    return result;
}
