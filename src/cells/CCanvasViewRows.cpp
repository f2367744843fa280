/*
 * Computes single rows of pixels for the scaled and rotated canvas renders: box averages, bilinear
 * blends, shadow pixels and the opaque interior of a rotated image. The scalar functions work
 * pixel by pixel in integer arithmetic, while the box and bilinear forms pass work to StretchRow.
 * BoxRow falls back to the scalar loop for input the vector form does not take and for boxes cut
 * off at the right edge. No state is kept between calls, and callers supply output buffers and
 * valid column indices.
 */
#include "cells/CCanvasViewRows.h"

#include <algorithm>
#include <vector>

#include "base/gBlerp.h"
#include "cells/CCanvasViewPixels.h"
#include "raster/CStretchRow.h"

namespace {

// Boxes the vector form sums exactly (StretchRow::BoxAverages): below 65793
// pixels, and column ends that a 32-bit lane holds.
bool VectorBoxes(int32_t nRows, int64_t s, int32_t n)
{
    // A box spans at most (s >> 16) + 1 columns. 65792 pixels of value 255 sum to 16776960, still
    // below 2^24. The second test also makes the later cast of s to 32 bits lossless.
    return ((s >> 16) + 1) * nRows < 65793 && (int64_t(n) + 1) * s < (int64_t(1) << 31);
}

// The number of leading columns whose boxes lie wholly inside the source.
int32_t WholeBoxes(int32_t nSourceWidth, int64_t s, int32_t n)
{
    // With a source 11 wide and s = 163840 (2.5), 720896 / 163840 gives 4 whole boxes; the fifth
    // would cover columns 10 and 11 and is clipped to 10.
    return int32_t(std::min<int64_t>(n, ((int64_t(nSourceWidth) << 16) / s)));
}

// The boxes of columns j0 .. n - 1 one by one; the count of columns up to
// the first empty box.
int32_t BoxColumns(uint32_t* pOut, const uint8_t* pFirstRow, ptrdiff_t nStride, int32_t nRows, int32_t nSourceWidth,
                   int64_t s, int32_t j0, int32_t n, bool fMirror)
{
    for (int32_t j = j0; j < n; ++j) {
        // Each box starts where the previous one ended, so no source column is skipped or counted
        // twice: a step of 2.5 gives widths 2, 3, 2, 3.
        const int64_t nStart = (j * s) >> 16;
        const int64_t nEnd = std::min<int64_t>(((j + 1) * s) >> 16, nSourceWidth);
        if (nEnd <= nStart)
            return j;
        // Mirroring counts the same range from the right edge: in a width of 10, [0, 2) becomes
        // [8, 10).
        const int64_t c0 = fMirror ? nSourceWidth - nEnd : nStart;
        const int64_t c1 = fMirror ? nSourceWidth - nStart : nEnd;
        uint32_t aSum[3] = {0, 0, 0};
        for (int32_t y = 0; y < nRows; ++y) {
            const auto* pRow = reinterpret_cast<const uint32_t*>(pFirstRow + y * nStride);
            for (int64_t c = c0; c < c1; ++c)
                for (int k = 0; k < 3; ++k)
                    aSum[k] += (pRow[c] >> (8 * k)) & 0xFF;
        }
        const uint32_t nCount = uint32_t((c1 - c0) * nRows);
        pOut[j] = 0xFF000000 | (aSum[2] / nCount) << 16 | (aSum[1] / nCount) << 8 | aSum[0] / nCount;
    }
    return n;
}

} // namespace

int32_t CanvasViewRows::BoxRowScalar(uint32_t* pOut, const uint8_t* pFirstRow, ptrdiff_t nStride, int32_t nRows,
                                     int32_t nSourceWidth, int64_t s, int32_t n, bool fMirror)
{
    return BoxColumns(pOut, pFirstRow, nStride, nRows, nSourceWidth, s, 0, n, fMirror);
}

int32_t CanvasViewRows::BoxRow(uint32_t* pOut, const uint8_t* pFirstRow, ptrdiff_t nStride, int32_t nRows,
                               int32_t nSourceWidth, int64_t s, int32_t n, bool fMirror)
{
    if (fMirror || !VectorBoxes(nRows, s, n))
        return BoxRowScalar(pOut, pFirstRow, nStride, nRows, nSourceWidth, s, n, fMirror);
    const int32_t nWhole = WholeBoxes(nSourceWidth, s, n);
    StretchRow::BoxAverages(pOut, pFirstRow, nStride, nRows, 0, int32_t(s), nWhole);
    for (int32_t j = 0; j < nWhole; ++j)
        pOut[j] |= 0xFF000000;
    // The boxes clipped at the source's right edge.
    return BoxColumns(pOut, pFirstRow, nStride, nRows, nSourceWidth, s, nWhole, n, false);
}

void CanvasViewRows::BilinearRowScalar(uint32_t* pOut, const uint32_t* pTop, const uint32_t* pBottom,
                                       const int32_t* pLeft, const int32_t* pRight, const uint8_t* pWeights,
                                       uint32_t wy, int32_t n)
{
    for (int32_t k = 0; k < n; ++k)
        pOut[k] = Blerp(pTop[pLeft[k]], pTop[pRight[k]], pBottom[pLeft[k]], pBottom[pRight[k]], pWeights[k], wy);
}

void CanvasViewRows::LerpAcrossColumns(uint32_t* pOut, const uint32_t* pRow, const int32_t* pLeft,
                                       const int32_t* pRight, const uint8_t* pWeights, int32_t n)
{
    StretchRow::LerpColumns(pOut, pRow, pLeft, pRight, pWeights, n);
}

void CanvasViewRows::LerpDown(uint32_t* pOut, const uint32_t* pTop, const uint32_t* pBottom, uint32_t wy, int32_t n)
{
    StretchRow::LerpBetween(pOut, pTop, pBottom, wy, n);
}

void CanvasViewRows::BilinearRow(uint32_t* pOut, const uint32_t* pTop, const uint32_t* pBottom, const int32_t* pLeft,
                                 const int32_t* pRight, const uint8_t* pWeights, uint32_t wy, int32_t n)
{
    // pOut holds the top row's lerp and is then blended in place, so the bottom row needs a buffer
    // of its own.
    std::vector<uint32_t> aBottom(static_cast<size_t>(n));
    LerpAcrossColumns(pOut, pTop, pLeft, pRight, pWeights, n);
    LerpAcrossColumns(aBottom.data(), pBottom, pLeft, pRight, pWeights, n);
    LerpDown(pOut, pOut, aBottom.data(), wy, n);
}

void CanvasViewRows::ShadowRowScalar(uint32_t* pOut, const uint32_t* pProfile, uint32_t nVertical, uint32_t nColour,
                                     int32_t n)
{
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t a = (nVertical * pProfile[k]) >> 24;
        // The colour's own alpha scales the result: for opaque black and a = 128, 0xFF0000 x 128 =
        // 0x7F800000, alpha 127.
        pOut[k] = (nColour & 0xFFFFFF) | (((nColour >> 8) * a) & 0xFF000000);
    }
}

bool CanvasViewRows::AffineWalkFits(int64_t u, int64_t du, int64_t v, int64_t dv, int32_t n)
{
    // Start and offset each stay below 2^30, so their sum fits a signed 32-bit lane. In 16.16 that
    // is 16384 pixels.
    constexpr int64_t kLimit = int64_t(1) << 30;
    auto fits = [&](int64_t p, int64_t dp) {
        return p > -kLimit && p < kLimit && dp * n > -kLimit && dp * n < kLimit;
    };
    return fits(u, du) && fits(v, dv);
}

void CanvasViewRows::RotatedInteriorRowScalar(uint32_t* pRow, uint32_t* pDone, int32_t n, const SAffineWalk& walk,
                                              const uint32_t* pImage, int32_t nStride, int32_t w, int32_t h,
                                              bool fSmooth)
{
    for (int32_t k = 0; k < n; ++k) {
        // Cleared first, so each early exit below leaves the pixel to the caller's own pass.
        pDone[k] = 0;
        const int32_t u = walk.m_nU + k * walk.m_nDU, v = walk.m_nV + k * walk.m_nDV;
        const int32_t col = u >> 16, row = v >> 16;
        if (pRow[k] >> 24 != 0 || col < 0 || col >= w - 1 || row < 0 || row >= h - 1)
            continue;
        uint32_t fu = uint32_t(u) & 0xFFFF, fv = uint32_t(v) & 0xFFFF;
        if (fSmooth) {
            fu = CanvasViewPixels::Smooth(fu, 16);
            fv = CanvasViewPixels::Smooth(fv, 16);
        }
        const uint32_t* p = pImage + ptrdiff_t(row) * nStride + col;
        const uint32_t s = Blerp(p[0], p[1], p[nStride], p[nStride + 1], fu >> 8, fv >> 8);
        // A sample that is not opaque needs backdrop and shadow blended beneath it, which only the
        // caller's pass does.
        if (s >> 24 != 255)
            continue;
        pRow[k] = s;
        pDone[k] = 1;
    }
}
