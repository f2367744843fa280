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
// pWeights[k] across and wy down (8-bit), for k in [0, n).
void BilinearRow(uint32_t* pOut, const uint32_t* pTop, const uint32_t* pBottom, const int32_t* pLeft,
                 const int32_t* pRight, const uint8_t* pWeights, uint32_t wy, int32_t n);
void BilinearRowScalar(uint32_t* pOut, const uint32_t* pTop, const uint32_t* pBottom, const int32_t* pLeft,
                       const int32_t* pRight, const uint8_t* pWeights, uint32_t wy, int32_t n);

} // namespace CanvasViewRows
