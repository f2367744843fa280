// The plain reference of the shadow's and the light's row loops.
#include "stencils/ShadowRow.h"
#include "base/CPixel.h"
#include <algorithm>

namespace ShadowRow {

namespace {

// The distance is taken unsigned in whichever direction it is positive, so nothing wraps and both
// directions round alike: with f = 128, 10 toward 20 and 20 toward 10 both give 15.
uint32_t Lerp(uint32_t p, uint32_t q, uint32_t f)
{
    return q >= p ? p + (((q - p) * f + 127) >> 8) : p - (((p - q) * f + 127) >> 8);
}

uint32_t GreenOf(uint32_t px)
{
    return (px >> 8) & 0xFF;
}

} // namespace

void ScalarShadowPixels(uint32_t* pOut, const uint8_t* pShadow, uint32_t amount, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pOut[i] = ((pShadow[i] * amount) >> 8) << 24;
}

void ScalarScaleAlphas(uint32_t* pRow, uint32_t k, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pRow[i] = (((pRow[i] >> 24) * k) >> 8) << 24 | (pRow[i] & 0xFFFFFFu);
}

// The stride counts pixels, not bytes. Sixteen alphas sum to at most 4080, so the shift by 4 fits
// a byte.
void ScalarBoxAlphas(uint8_t* pOut, const uint32_t* pRow, size_t stride, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        uint32_t sum = 0;
        for (size_t r = 0; r < 4; ++r)
            for (int32_t j = 0; j < 4; ++j)
                sum += pRow[r * stride + size_t(4 * i + j)] >> 24;
        pOut[i] = uint8_t(sum >> 4);
    }
}

void ScalarLerpRows(uint8_t* pOut, const uint8_t* pP, const uint8_t* pQ, uint32_t f, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pOut[i] = uint8_t(Lerp(pP[i], pQ[i], f));
}

// Reads pIn[n] as well, so the input needs n + 1 values; 0 followed by 100 gives 0, 25, 50, 75.
void ScalarQuadruple(uint8_t* pOut, const uint8_t* pIn, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < 4; ++j)
            pOut[4 * i + int32_t(j)] = uint8_t(Lerp(pIn[i], pIn[i + 1], 64 * j));
}

void ScalarWidenBytes(uint32_t* pOut, const uint8_t* pIn, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pOut[i] = pIn[i];
}

void ScalarLowBytes(uint8_t* pOut, const uint32_t* pIn, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pOut[i] = uint8_t(pIn[i]);
}

// Coverage goes into alpha, green and blue; red stays zero, the byte that ScalarLightRange writes.
// 0x80 gives 0x80008080.
void ScalarCoverageWords(uint32_t* pOut, const uint8_t* pCoverage, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pOut[i] = pCoverage[i] * 0x01000101u;
}

void ScalarLight(uint32_t* pRow, const uint32_t* pBelow, const uint32_t* pAbove, int32_t n)
{
    ScalarLightRange(pRow, pBelow, pAbove, n, 0, n);
}

void ScalarLightRange(uint32_t* pRow, const uint32_t* pBelow, const uint32_t* pAbove, int32_t n, int32_t first,
                      int32_t last)
{
    // The neighbours are clamped by the row's n, not by the range, so a row done in pieces comes
    // out as if done whole. Green is read and red written, so lit pixels can still serve as
    // neighbours.
    for (int32_t i = first; i < last; ++i) {
        if (pRow[i] < 0x01000000u)
            continue;
        // Both halves are at most 127, so e stays within 1..255 and fits the red byte; equal
        // neighbours give 128.
        const uint32_t e =
            128 + (GreenOf(pBelow[std::min(i + 1, n - 1)]) >> 1) - (GreenOf(pAbove[std::max(i - 1, 0)]) >> 1);
        pRow[i] = (pRow[i] & 0xFF00FFFFu) | (e << 16);
    }
}

void ScalarShade(uint32_t* pRow, uint32_t colour, uint32_t base, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        if (pRow[i] < 0x01000000u)
            continue;
        // An e of 128 is flat: below it the colour moves toward black, above it toward base, by
        // the distance from 128.
        const uint32_t e = (pRow[i] >> 16) & 0xFF;
        const uint32_t toward = e <= 128 ? 0u : base;
        const uint32_t f = CPixel::CoverageWeight(e <= 128 ? 128 - e : e - 128);
        uint32_t out = pRow[i] & 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8)
            out |= CPixel::Step(CPixel::ChannelAt(colour, shift), CPixel::ChannelAt(toward, shift), f) << shift;
        pRow[i] = out;
    }
}

} // namespace ShadowRow
