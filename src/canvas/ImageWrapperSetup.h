#pragma once
#include <cstdint>

#include "raster/CImageBase.h"

// What the borrowing images are set up with: a size, a depth, the bytes per
// pixel and the memory. Sane when the memory is there, the size lies within
// the images' limits and depth and bytes per pixel are the image class's.
struct SImageWrapperSetup {
    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_nDepth;
    int32_t m_nBytesPerPixel;
    void* m_pPixels;

    bool IsSane(int32_t nClassBytes) const
    {
        return m_pPixels && m_nWidth >= 0 && m_nHeight >= 0 && m_nWidth <= CImageBase::kMaxSide &&
               m_nHeight <= CImageBase::kMaxSide && m_nBytesPerPixel == nClassBytes && m_nDepth == 8 * m_nBytesPerPixel;
    }
    void Apply(int32_t& w, int32_t& h, int32_t& depth, int32_t& bytes, uint8_t*& surface, int32_t& valid) const
    {
        w = m_nWidth;
        h = m_nHeight;
        depth = m_nDepth;
        bytes = m_nBytesPerPixel;
        surface = static_cast<uint8_t*>(m_pPixels);
        valid = 1;
    }
};
