/*
 * Plain reference for the transform's row sampling and mixing: ScalarSample steps along the line
 * and hands each position to SamplePixel, which fetches four neighbours through At and blends
 * them, while ScalarMix runs MixPixel over two rows and overwrites the first. Nothing is kept
 * between calls.
 */
#include "widgets/XFormRow.h"

#include "base/CPixel.h"
#include "base/gBlerp.h"

namespace XFormRow {

namespace {

uint32_t At(const SSource& src, int32_t x, int32_t y)
{
    const bool inside = x >= 0 && y >= 0 && x < src.m_nWidth && y < src.m_nHeight;
    return inside ? src.m_pPixels[int64_t(y) * src.m_nStride + x] : 0;
}

} // namespace

uint32_t SamplePixel(const SSource& src, int32_t x, int32_t y)
{
    // The shift floors: x = -0x8000 gives column -1 with fraction 0x80, so the first column still
    // fades in at the edge.
    const int32_t ix = x >> 16, iy = y >> 16;
    if (ix < -1 || iy < -1 || ix >= src.m_nWidth || iy >= src.m_nHeight)
        return 0;
    return SafeBlerp(At(src, ix, iy), At(src, ix + 1, iy), At(src, ix, iy + 1), At(src, ix + 1, iy + 1),
                     uint32_t(x >> 8) & 0xFF, uint32_t(y >> 8) & 0xFF);
}

// The positions step in unsigned arithmetic: a wrap far outside the image
// is harmless there and defined.
void ScalarSample(uint32_t* pOut, const SSource& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        pOut[i] = SamplePixel(src, x, y);
        x = int32_t(uint32_t(x) + uint32_t(dx));
        y = int32_t(uint32_t(y) + uint32_t(dy));
    }
}

uint32_t MixPixel(uint32_t p1, uint32_t p2, uint32_t tt)
{
    const uint32_t a1 = p1 >> 24, a2 = p2 >> 24;
    if (a1 == 0 && a2 == 0)
        return p1;
    // With tt = 64, a second sample of alpha 200 comes out at 200 * 64 / 256 = 50, its colour
    // untouched.
    if (a1 == 0)
        return ((a2 * tt) >> 8) << 24 | (p2 & 0xFFFFFF);
    if (a2 == 0)
        return ((a1 * (256 - tt)) >> 8) << 24 | (p1 & 0xFFFFFF);
    return CPixel::LerpPixel256(CPixel(p1), CPixel(p2), tt).m_nValue;
}

void ScalarMix(uint32_t* pFirst, const uint32_t* pSecond, uint32_t tt, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pFirst[i] = MixPixel(pFirst[i], pSecond[i], tt);
}

} // namespace XFormRow
