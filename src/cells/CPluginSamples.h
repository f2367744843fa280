#pragma once
#include <cstdint>
#include <cstring>

#include "cells/CPluginFilterTargetImageData.h"

// Samples of a plug-in buffer, 8 or 16 bits each, and the planes a copy
// writes for each pixel.
namespace plugin_samples {

inline bool Sixteen(const CPSFilterImageBuffer& b)
{
    return b.m_nMode == CPSFilterImageBuffer::eGrey16 || b.m_nMode == CPSFilterImageBuffer::eColour16;
}
inline bool Grey(const CPSFilterImageBuffer& b)
{
    return b.m_nMode == CPSFilterImageBuffer::eGrey8 || b.m_nMode == CPSFilterImageBuffer::eGrey16;
}
inline bool Colour(const CPSFilterImageBuffer& b)
{
    return b.m_nMode == CPSFilterImageBuffer::eColour8 || b.m_nMode == CPSFilterImageBuffer::eColour16;
}

// The samples each pixel gets: grey and alpha for two-plane grey, one for
// one-plane grey, the planes first to last for colour; 0 for another mode.
inline int32_t SamplesPerPixel(const CPluginFilterTargetImageData& d)
{
    const CPSFilterImageBuffer& b = *d.m_pBuffer;
    if (Grey(b))
        return b.m_nPlanes >= 2 ? 2 : 1;
    return Colour(b) ? d.m_nLastPlane - d.m_nFirstPlane + 1 : 0;
}

// The first sample of pixel x of buffer row y.
inline uint8_t* PixelAddress(const CPSFilterImageBuffer& b, int32_t x, int32_t y)
{
    return b.m_pData + int64_t(b.m_nRowBytes) * y + int64_t(x) * b.m_nPlanes * b.m_nBytesPerSample;
}

inline void Put(uint8_t* p, int32_t i, uint32_t v, bool fSixteen)
{
    if (fSixteen) {
        const uint16_t w = uint16_t(v);
        std::memcpy(p + 2 * i, &w, 2);
    } else {
        p[i] = uint8_t(v);
    }
}

inline uint32_t Get(const uint8_t* p, int32_t i, bool fSixteen)
{
    if (!fSixteen)
        return p[i];
    uint16_t w;
    std::memcpy(&w, p + 2 * i, 2);
    return w;
}

} // namespace plugin_samples
