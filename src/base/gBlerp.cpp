/*
 * Blends four pixels into one while keeping the colour of fully transparent pixels out of the
 * result. The 32-bit path works in floats, weighting each colour by its alpha and dividing by the
 * blended alpha. The 64-bit path first replaces the colours of transparent pixels, then blends
 * each 16-bit channel in integers, rows before column.
 */
#include "base/gBlerp.h"

#include <cmath>
#include <cstdint>

#include "base/gMaths.h"

namespace {

// v + (w - v) * f / 65536, rounded down.
int64_t Lerp16(int64_t v, int64_t w, int64_t f)
{
    // The shift floors negative products too: from 10 to 7 at 32768 gives -1.5, so -2, and 8.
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

unsigned int SafeBlerpMixed(unsigned int tl, unsigned int tr, unsigned int bl, unsigned int br,
                            unsigned int fx, unsigned int fy)
{
    const int a[4] = {Channel(tl, 24), Channel(tr, 24), Channel(bl, 24), Channel(br, 24)};
    const float x = float(fx) / 255.0f, y = float(fy) / 255.0f;
    const float rAlpha = BilinearMix(float(a[0]), float(a[1]), float(a[2]), float(a[3]), x, y);
    // Leaving here also keeps the division by rAlpha below away from zero.
    if (rAlpha < 0.5f)
        return 0;
    unsigned int result = unsigned(LRound(rAlpha)) << 24;
    for (int nShift = 0; nShift < 24; nShift += 8) {
        float rMix = BilinearMix(float(Channel(tl, nShift) * a[0]), float(Channel(tr, nShift) * a[1]),
                                 float(Channel(bl, nShift) * a[2]), float(Channel(br, nShift) * a[3]), x, y);
        // Dividing undoes the alpha weight: red 200 at alpha 255 beside a clear pixel, fx 51,
        // gives 40800 / 204 = 200.
        result |= unsigned(LRound(rMix / rAlpha)) << nShift;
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
    // A wholly clear row takes the other row's colours, which must already have been borrowed
    // within that row, or a clear pixel's colour would be passed on.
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
