/*
 * Serves an image's pixels as paint cells with no height, gloss or metallic value. BeginRows must
 * succeed before ReadRow, which uses the pointer and row size stored there and checks no bounds.
 */
#include "cells/CCloneSource.h"

#include <cstring>

#include "base/ErrorCodes.h"
#include "raster/CImage.h"

int32_t CImageCloneSource::Width() const { return m_Image.Width(); }

int32_t CImageCloneSource::Height() const { return m_Image.Height(); }

int CImageCloneSource::BeginRows(int32_t)
{
    void* p = nullptr;
    if (!m_Image.IsValid() || m_Image.BitsPerPixel() != 32 || m_Image.Lock(p) != kErrNone || !p)
        return kErrInvalidObject;
    m_pPixels = static_cast<const uint8_t*>(p);
    m_nRowBytes = m_Image.RowBytes();
    return kErrNone;
}

void CImageCloneSource::ReadRow(int32_t y, int32_t x0, int32_t n, CPaintCell* pCells)
{
    // Widening before the multiplication keeps the byte offset of a far row from overflowing 32
    // bits.
    const uint8_t* pRow = m_pPixels + ptrdiff_t(y) * m_nRowBytes + ptrdiff_t(x0) * 4;
    for (int32_t i = 0; i < n; ++i) {
        std::memcpy(&pCells[i].m_nColour, pRow + i * 4, 4);
        pCells[i].m_nHeight = 0;
        pCells[i].m_nGlossWet = 0;
        pCells[i].m_nMetallic = 0;
    }
}
