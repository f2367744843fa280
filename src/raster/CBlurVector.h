#pragma once
#include <cstddef>
#include <cstdint>

// Vector forms of the Gaussian blur's line filters on 32-bit words (see
// VECTOR.md), each equal to the routine of its layout: BlurH and BlurV1 on
// the low halves, BlurHi16H and BlurHi16V1 on the high halves, BlurH_16x2 and
// BlurV1_16x2 on both.
namespace BlurVector {

// Columns: many adjacent columns at once. Each filters the leading columns
// of [0, nColumns) that fill whole vectors and returns how many that is; the
// caller filters the rest.

int32_t Low16(uint32_t* pTop, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t nStride,
              int32_t nColumns);
int32_t High16(uint32_t* pTop, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t nStride,
               int32_t nColumns);
int32_t Both16(uint32_t* pTop, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t nStride,
               int32_t nColumns);

// Rows: each pass reads a copy of the row taken before it, padded with the
// row's end values, so that every position is computed at once. pScratch
// holds RowScratch (nLength) words: the row, a gap of at most its length at
// each end, and the widest vector of any target more.
inline constexpr size_t kRowPad = 64;
inline constexpr size_t RowScratch(uint32_t nLength) { return 3 * size_t(nLength) + kRowPad; }
void Low16Row(uint32_t* p, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t* pScratch);
void High16Row(uint32_t* p, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t* pScratch);
void Both16Row(uint32_t* p, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t* pScratch);

}  // namespace BlurVector
