#pragma once
#include <cstdint>
#include <vector>

#include "cells/CRenderCanvas.h"

// The paper grain of the rows of one render, StackRows::GrainRow's result
// worked out faster: where each column falls in the grain image is the same
// for every row, so it is found once for the render's columns; each grain
// row a render row reads is resampled to those columns once (a few gathers
// and lerps in vector lanes) and kept while the next row reads it too, and
// each render row is then a lerp between two kept rows. Belongs to one
// render job; its buffers are kept from render to render.
class CGrainRows {
public:
    // Sets the rows up for columns x0..x1 of a canvas nWidth by nHeight at
    // paper alpha P: false when the paper has no grain or one whose values
    // the lanes cannot hold (GrainRow serves then), or memory ran out.
    bool Prepare(const SRenderPaper& paper, int32_t nWidth, int32_t nHeight, int32_t x0, int32_t x1,
                 int32_t nPaperAlpha);
    // GrainRow of canvas row y for the prepared columns.
    void Row(int32_t y, int32_t* pGrain);

private:
    // The grain image's row resampled to the prepared columns, from the two
    // kept.
    const int32_t* Resampled(int32_t nRow);

    SRenderPaper m_Paper;
    int32_t m_nHeight = 0;
    int32_t m_x0 = 0, m_nColumns = 0;
    int64_t m_nStep = 0;
    int64_t m_gy = 0;
    int32_t m_k = 0;
    int32_t m_nWeight = 0;
    // Per column: the grain columns it lies between and its fraction.
    std::vector<int32_t> m_aLeft, m_aRight, m_aFraction;
    // The grain row being resampled as 32-bit values, and two resampled rows.
    std::vector<int32_t> m_aWidened;
    std::vector<int32_t> m_aRows[2];
    int32_t m_anRow[2] = {-1, -1};
    int32_t m_nNext = 0;
};

// The vector bodies of CGrainRows (see raster/VECTOR.md).
namespace GrainRowVector {

// For i below n: pOut[i] = the lerp between pRow[pLeft[i]] and pRow[pRight[i]]
// by pFraction[i] (StackRows::Lerp).
void Resample(int32_t* pOut, int32_t n, const int32_t* pRow, const int32_t* pLeft, const int32_t* pRight,
              const int32_t* pFraction);

// For i below n: v = the lerp between pTop[i] and pBottom[i] by fy; the grain
// v x k (or (v - 255) x k for a negative k); pGrain[i] moves toward it by
// nWeight (StackRows::Lerp throughout).
void Row(int32_t* pGrain, int32_t n, const int32_t* pTop, const int32_t* pBottom, int32_t fy, int32_t k,
         int32_t nWeight);

} // namespace GrainRowVector
