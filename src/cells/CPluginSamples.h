#pragma once
#include <cstdint>
#include <algorithm>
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

// The grey of a colour word: the mean of red, green and blue.
inline uint32_t GreyOf(uint32_t c) { return (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3; }
// An 8-bit value as a sample, and a sample back to 8 bits (16-bit samples
// run from 0 to 32768; larger ones count as 32768).
inline uint32_t ToSample(uint32_t v, bool f16) { return f16 ? v * 32768 / 255 : v; }
inline uint32_t FromSample(uint32_t v, bool f16) { return f16 ? std::min(255u, v * 255 / 32768) : std::min(255u, v); }

// The colour byte of plane 0 red, 1 green, 2 blue, 3 alpha in a colour word;
// -1 for another plane.
inline int ShiftOfPlane(int32_t nPlane)
{
    static constexpr int kShift[4] = {16, 8, 0, 24};
    return nPlane >= 0 && nPlane <= 3 ? kShift[nPlane] : -1;
}

// The samples of one pixel of the colour word c (0xAARRGGBB) at p: grey
// and alpha for two-channel grey, grey or alpha for one channel (by the
// first plane), the planes first to last for colour, a transparent pixel
// giving 0 in every colour plane.
inline void PutColour(uint8_t* p, uint32_t c, const CPluginFilterTargetImageData& d)
{
    const CPSFilterImageBuffer& b = *d.m_pBuffer;
    const bool f16 = Sixteen(b);
    const uint32_t a = c >> 24;
    if (Grey(b)) {
        if (b.m_nPlanes >= 2) {
            Put(p, 0, ToSample(GreyOf(c), f16), f16);
            Put(p, 1, ToSample(a, f16), f16);
        } else {
            Put(p, 0, ToSample(d.m_nFirstPlane != 0 ? a : GreyOf(c), f16), f16);
        }
        return;
    }
    for (int32_t nPlane = d.m_nFirstPlane; nPlane <= d.m_nLastPlane; ++nPlane) {
        const int nShift = ShiftOfPlane(nPlane);
        const uint32_t v = a > 0 && nShift >= 0 ? (c >> nShift) & 0xFF : 0;
        Put(p, nPlane - d.m_nFirstPlane, ToSample(v, f16), f16);
    }
}

} // namespace plugin_samples
