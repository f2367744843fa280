/*
 * Copies part of one image row into plain pixels, either by decoding runs through a reader or by
 * locking the row directly.
 */
#include "stickers/StickerRowReader.h"

#include "raster/CImNav.h"

#include <algorithm>

CRLEWrapper::CRLEWrapper(const CRLE& source)
{
    m_nWidth = source.m_nWidth;
    m_nHeight = source.m_nHeight;
    m_fCompressed = source.m_fCompressed;
    m_pData = source.m_pData;
    m_nCount = source.m_nCount;
}

// Drops the borrowed runs before the base destructor runs, so that it finds none to release.
CRLEWrapper::~CRLEWrapper()
{
    m_pData = nullptr;
    m_nCount = 0;
}

bool ReadRow(CImage& image, CRLE* pReader, int32_t x0, int32_t y, int32_t n, CPixel* out)
{
    if (pReader) {
        if (pReader->StartRLE(x0, y))
            return false;
        for (int32_t i = 0; i < n; ++i, pReader->NextPixel())
            out[i] = CPixel(*pReader->m_pCur);
        // Checked once after the loop, so a failed read may leave out partly overwritten.
        return !pReader->ReadError();
    }
    const gCRect row{x0, y, x0 + n, y + 1};
    CImNav nav(&image, &row);
    if (!nav.m_pData)
        return false;
    std::copy(nav.Row(0), nav.Row(0) + n, out);
    return true;
}
