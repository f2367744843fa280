#pragma once
#include <cstddef>
#include <cstdint>

// The rows of the canvas view's scaled renders, each a scalar reference and
// a form that runs in vectors where it can, equal bit for bit.
namespace CanvasViewRows {

// Box averages of target columns 0 .. n - 1 on a 16.16 step s: column j
// covers source columns [j s >> 16, min((j + 1) s >> 16, nSourceWidth)), or
// under fMirror that range mirrored within the source width, over nRows rows
// from pFirstRow on (nStride bytes apart). Red, green and blue are each
// their sum divided by the box's pixel count; the result is opaque. Boxes
// are empty only from some column on: the count of columns written.
int32_t BoxRow(uint32_t* pOut, const uint8_t* pFirstRow, ptrdiff_t nStride, int32_t nRows, int32_t nSourceWidth,
               int64_t s, int32_t n, bool fMirror);
int32_t BoxRowScalar(uint32_t* pOut, const uint8_t* pFirstRow, ptrdiff_t nStride, int32_t nRows,
                     int32_t nSourceWidth, int64_t s, int32_t n, bool fMirror);

// Blerp of the columns pLeft[k] and pRight[k] of the two rows by the weight
// pWeights[k] across and wy down (8-bit), for k in [0, n). The vector form
// lerps each row across (LerpAcrossColumns), then the two results down
// (LerpDown), as Blerp does; a caller whose rows repeat keeps the rows
// lerped across and calls the two steps itself.
void BilinearRow(uint32_t* pOut, const uint32_t* pTop, const uint32_t* pBottom, const int32_t* pLeft,
                 const int32_t* pRight, const uint8_t* pWeights, uint32_t wy, int32_t n);
void BilinearRowScalar(uint32_t* pOut, const uint32_t* pTop, const uint32_t* pBottom, const int32_t* pLeft,
                       const int32_t* pRight, const uint8_t* pWeights, uint32_t wy, int32_t n);
void LerpAcrossColumns(uint32_t* pOut, const uint32_t* pRow, const int32_t* pLeft, const int32_t* pRight,
                       const uint8_t* pWeights, int32_t n);
void LerpDown(uint32_t* pOut, const uint32_t* pTop, const uint32_t* pBottom, uint32_t wy, int32_t n);

// Shadow pixels of one row: the shadow colour with alpha the top byte of
// (colour >> 8) x a, a = (vertical x profile[k]) >> 24.
void ShadowRow(uint32_t* pOut, const uint32_t* pProfile, uint32_t nVertical, uint32_t nColour, int32_t n);
void ShadowRowScalar(uint32_t* pOut, const uint32_t* pProfile, uint32_t nVertical, uint32_t nColour, int32_t n);

// A row's 16.16 source positions: pixel k samples (u + k du, v + k dv).
struct SAffineWalk {
    int32_t m_nU;
    int32_t m_nDU;
    int32_t m_nV;
    int32_t m_nDV;
};

// The walk fits 32-bit lanes over n pixels: every position and every k x
// step stays below 2^30 in size.
bool AffineWalkFits(int64_t u, int64_t du, int64_t v, int64_t dv, int32_t n);

// The interior of the rotated bilinear pass: a pixel of the row that is
// clear, whose sample lies wholly inside the w x h image (nStride pixels a
// row) and comes out opaque, becomes the sample (Blerp of its four pixels by
// the 8-bit fractions, smoothed first with fSmooth) and is marked done (1);
// every other pixel is left as it is and marked 0.
void RotatedInteriorRow(uint32_t* pRow, uint32_t* pDone, int32_t n, const SAffineWalk& walk, const uint32_t* pImage,
                        int32_t nStride, int32_t w, int32_t h, bool fSmooth);
void RotatedInteriorRowScalar(uint32_t* pRow, uint32_t* pDone, int32_t n, const SAffineWalk& walk,
                              const uint32_t* pImage, int32_t nStride, int32_t w, int32_t h, bool fSmooth);

} // namespace CanvasViewRows
