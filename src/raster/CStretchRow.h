#pragma once
#include <cstddef>
#include <cstdint>

// Vector rows of the 32-bit stretches (see VECTOR.md), bit for bit what the
// pixel-by-pixel forms give: the rounding lerp is CPixel::Step on each of
// the four channels, as in Blerp, and a box average truncates every
// channel's sum divided by the box's pixel count.
namespace StretchRow {

// out[k] = the lerp of row[c] toward row[c + 1] by (x >> 8) & 255, for
// x = x0 + k * fx and c = x >> 16, k in [0, n). Every x is at least 0 and
// every c + 1 a pixel of the row.
void LerpAcross(uint32_t* pOut, const uint32_t* pRow, int32_t x0, int32_t fx, int32_t n);

// out[k] = the lerp of a[k] toward b[k] by t (0..255), for k in [0, n).
void LerpBetween(uint32_t* pOut, const uint32_t* pA, const uint32_t* pB, uint32_t t, int32_t n);

// Box averages of destination columns j0 .. j0 + n - 1 on a 16.16 step
// fx of at least 1: column j covers the source columns from (j fx) >> 16
// up to ((j + 1) fx) >> 16 of nRows rows, the first at pFirstRow and each
// next nStride bytes further. The caller keeps every box below 65793
// pixels, so that its channel sums stay below 2^24.
void BoxAverages(uint32_t* pOut, const uint8_t* pFirstRow, ptrdiff_t nStride, int32_t nRows, int32_t j0,
                 int32_t fx, int32_t n);

// out[k] = the lerp of row[left[k]] toward row[right[k]] by weights[k]
// (0..255), for k in [0, n); every index a pixel of the row.
void LerpColumns(uint32_t* pOut, const uint32_t* pRow, const int32_t* pLeft, const int32_t* pRight,
                 const uint8_t* pWeights, int32_t n);

}  // namespace StretchRow
