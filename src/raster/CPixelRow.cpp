// The row form of CPixel::BlendProc, several pixels per step.
//
// BlendProc's early exits need no branches here: a weight of 0 (source alpha
// 0) and equal channels both leave a channel as it is, and the weight 256 of
// source alpha 255 steps every channel onto the source's. The alpha byte is
// stepped by 256 at source alpha 255 and by 0 otherwise, which gives 255 or
// keeps the destination's.
#include "raster/CPixelRow.h"

#include "raster/CLayerMix.h"
#include "raster/CMixRow.h"

#include <cstring>

namespace {

// Lanes of N bytes in all: bytes, 16-bit and 32-bit words.
template <int N>
struct CLanes {
    typedef uint8_t U8 __attribute__((vector_size(N)));
    typedef uint16_t U16 __attribute__((vector_size(N)));
    typedef uint32_t U32 __attribute__((vector_size(N)));
};

// N / 4 pixels of the source blended into the destination. Written with
// generic vectors and always inlined, so that the instruction set of the
// function it lands in decides the instructions.
template <int N>
[[gnu::always_inline]] inline void BlendPixels(CPixel* pDest, const CPixel* pSource)
{
    using U8 = typename CLanes<N>::U8;
    using U16 = typename CLanes<N>::U16;
    using U32 = typename CLanes<N>::U32;
    U8 d, s;
    std::memcpy(&d, static_cast<const void*>(pDest), N);
    std::memcpy(&s, static_cast<const void*>(pSource), N);
    const U8 fDown = d > s;
    const U8 nDistance = fDown ? U8(d - s) : U8(s - d);
    // CoverageWeight: (a * 4227199) >> 22 equals a + (a >> 7) for every a of 0..255.
    const U32 nAlpha = U32(s) >> 24;
    const U32 nWeight = nAlpha + (nAlpha >> 7);
    // Blue and red are the low bytes of the 16-bit words, green and alpha the
    // high ones; alpha steps by 256 or 0.
    const U16 nWeightBR = U16(nWeight | (nWeight << 16));
    const U16 nWeightGA = U16(nWeight | ((nWeight & 0x100) << 16));
    const U16 nBR = U16(nDistance) & 0xFF;
    const U16 nGA = U16(nDistance) >> 8;
    // Products reach 255 * 256 + 127 = 65407 at most: they fit the 16-bit words.
    const U16 nDelta = ((nBR * nWeightBR + 127) >> 8) | ((nGA * nWeightGA + 127) & 0xFF00);
    const U8 r = fDown ? U8(d - U8(nDelta)) : U8(d + U8(nDelta));
    std::memcpy(static_cast<void*>(pDest), &r, N);
}

template <int N>
[[gnu::always_inline]] inline int32_t BlendVectors(CPixel* pDest, const CPixel* pSource, int32_t n)
{
    constexpr int32_t kStep = N / 4;
    int32_t i = 0;
    for (; i + kStep <= n; i += kStep)
        BlendPixels<N>(pDest + i, pSource + i);
    return i;
}

}  // namespace

int32_t PixelRow::BlendVectorsSse2(CPixel* pDest, const CPixel* pSource, int32_t n)
{
    return BlendVectors<16>(pDest, pSource, n);
}

[[gnu::target("avx2")]] int32_t PixelRow::BlendVectorsAvx2(CPixel* pDest, const CPixel* pSource, int32_t n)
{
    return BlendVectors<32>(pDest, pSource, n);
}

bool PixelRow::HasAvx2()
{
    static const bool s_fAvx2 = __builtin_cpu_supports("avx2");
    return s_fAvx2;
}

void CPixel::BlendRow(CPixel* pDest, const CPixel* pSource, int32_t n)
{
    int32_t i = PixelRow::HasAvx2() ? PixelRow::BlendVectorsAvx2(pDest, pSource, n)
                                    : PixelRow::BlendVectorsSse2(pDest, pSource, n);
    for (; i < n; ++i)
        BlendProc(pDest + i, pSource[i]);
}

// Source-over of s onto d is the Over mode with d as the bottom.
void CPixel::AlphaBlendRow(CPixel* pDest, const CPixel* pSource, int32_t n)
{
    MixRow::ForMode(CLayerMix::eOver)(pDest, pSource, pDest, n);
}
