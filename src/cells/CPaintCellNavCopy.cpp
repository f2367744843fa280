// Same-size copies between a navigator and an image or another navigator.
#include <algorithm>

#include "base/ErrorCodes.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav.h"

namespace {

// x mod n, never negative.
int32_t Wrap(int64_t x, int32_t n)
{
    // C++ rounds division toward zero, so -6 % 4 is -2, and adding n gives 2. n must be positive,
    // which Tile ensures by returning early on an empty image.
    const int64_t r = x % n;
    return int32_t(r < 0 ? r + n : r);
}

} // namespace

// The image pixel as a cell: its colour and a zero second word; a tile is
// made only for a pixel with alpha, while an existing cell takes any pixel.
void CPaintCellNav::PutPixel(CPixel px)
{
    // A null result means there is no cell to write, and the pixel is dropped. The callers set the
    // position once per row with StartAt and then call this for consecutive columns, so no column
    // may be skipped.
    if (CPaintCell* p = StepForWrite(px.Alpha() != 0))
        *p = CPaintCell{px.m_nValue, 0, 0, 0};
}

// Copies the top-left overlap of the two sizes; cells beyond the image stay as they are. A null or
// dataless image counts as success with nothing done.
int CPaintCellNav::Blit(CImNav* pImage)
{
    if (!pImage || !pImage->m_pData)
        return kErrNone;
    const int32_t nRows = std::min(m_nHeight, pImage->m_nHeight);
    const int32_t nColumns = std::min(m_nWidth, pImage->m_nWidth);
    for (int32_t r = 0; r < nRows; ++r) {
        StartAt(0, r);
        const CPixel* pRow = pImage->Row(r);
        for (int32_t c = 0; c < nColumns; ++c)
            PutPixel(pRow[c]);
    }
    return kErrNone;
}

int CPaintCellNav::BlitToImNav(CImNav* pImage)
{
    if (!pImage || !pImage->m_pData)
        return kErrNone;
    const int32_t nRows = std::min(m_nHeight, pImage->m_nHeight);
    const int32_t nColumns = std::min(m_nWidth, pImage->m_nWidth);
    for (int32_t r = 0; r < nRows; ++r) {
        StartAt(0, r);
        CPixel* pRow = pImage->Row(r);
        for (int32_t c = 0; c < nColumns; ++c) {
            // An absent cell is written as 0, so old image pixels inside the overlap never show
            // through.
            const CPaintCell* p = GetNext();
            pRow[c] = CPixel(p ? p->m_nColour : 0);
        }
    }
    return kErrNone;
}

// Both cursors are set to the same row and advance together, one GetNext for one SetNext. Absent
// cells are handed on as null.
int CPaintCellNav::Blit(CPaintCellNav* pOther)
{
    if (!pOther)
        return kErrNone;
    const int32_t nRows = std::min(m_nHeight, pOther->m_nHeight);
    const int32_t nColumns = std::min(m_nWidth, pOther->m_nWidth);
    for (int32_t r = 0; r < nRows; ++r) {
        StartAt(0, r);
        pOther->StartAt(0, r);
        for (int32_t c = 0; c < nColumns; ++c)
            SetNext(pOther->GetNext());
    }
    return kErrNone;
}

int CPaintCellNav::Tile(CImNav* pImage, uint32_t nAlignment)
{
    if (!pImage || !pImage->m_pData || pImage->m_nWidth <= 0 || pImage->m_nHeight <= 0)
        return kErrNone;
    const int32_t wi = pImage->m_nWidth, hi = pImage->m_nHeight;
    // Alignment 1 anchors the tiling at the right edge, 2 at the bottom, 3 at both and 4 at the
    // centre; other values anchor it top left.
    const bool fRight = nAlignment == 1 || nAlignment == 3;
    const bool fBottom = nAlignment == 2 || nAlignment == 3;
    int32_t x0 = fRight ? m_nWidth - wi : 0;
    int32_t y0 = fBottom ? m_nHeight - hi : 0;
    if (nAlignment == 4) {
        x0 = (m_nWidth - wi) / 2;
        y0 = (m_nHeight - hi) / 2;
    }
    for (int32_t r = 0; r < m_nHeight; ++r) {
        StartAt(0, r);
        const CPixel* pRow = pImage->Row(Wrap(int64_t(r) - y0, hi));
        // This is the image column that falls on column 0. With width 10, wi 4 and right
        // alignment, x0 is 6 and x starts at 2, so columns 6 to 9 show image columns 0 to 3.
        int32_t x = Wrap(-int64_t(x0), wi);
        for (int32_t c = 0; c < m_nWidth; ++c) {
            PutPixel(pRow[x]);
            if (++x == wi)
                x = 0;
        }
    }
    return kErrNone;
}
