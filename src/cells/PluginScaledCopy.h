#pragma once
// The scaled copy of an image-like source into a filter plug-in's active
// area: bilinear below a reduction of 2 on both axes (or when the request
// asks for it), box averages from there; shared by every source a plug-in
// reads (paint cells, the filter images, the composite, the mask).
#include <cstdint>

#include "base/ErrorCodes.h"
#include "base/gBlerp.h"
#include "cells/CPluginSamples.h"
#include "cells/SScaleAxis.h"

namespace plugin_scaled {

using namespace plugin_samples;

// A 16-bit channel value as a plug-in sample of 0..32768.
inline uint32_t To32768(uint64_t v) { return uint32_t((v * 0x80008001ull) >> 32); }

// Each 8-bit channel widened to 16 bits (x 257).
inline uint64_t Widen(uint32_t c)
{
    uint64_t w = 0;
    for (int i = 0; i < 4; ++i)
        w |= uint64_t(((c >> (8 * i)) & 0xFF) * 257) << (16 * i);
    return w;
}

// Channel k (0 blue, 1 green, 2 red, 3 alpha) of an 8-bit or 16-bit colour.
inline uint32_t Channel(uint64_t c, int k, bool fSixteen)
{
    return fSixteen ? uint32_t((c >> (16 * k)) & 0xFFFF) : uint32_t((c >> (8 * k)) & 0xFF);
}

// The samples of one pixel of the colour c (8 or 16 bits per channel).
inline void WritePixel(uint8_t* p, uint64_t c, const CPluginFilterTargetImageData& d)
{
    const CPSFilterImageBuffer& b = *d.m_pBuffer;
    const bool f16 = Sixteen(b);
    auto sample = [f16](uint32_t v) { return f16 ? To32768(v) : v; };
    const uint32_t a = Channel(c, 3, f16);
    if (Grey(b)) {
        const uint32_t grey = (Channel(c, 0, f16) + Channel(c, 1, f16) + Channel(c, 2, f16)) / 3;
        if (b.m_nPlanes >= 2) {
            Put(p, 0, sample(grey), f16);
            Put(p, 1, sample(a), f16);
        } else {
            Put(p, 0, sample(d.m_nFirstPlane != 0 ? a : grey), f16);
        }
        return;
    }
    static constexpr int kChannelOfPlane[4] = {2, 1, 0, 3};
    for (int32_t nPlane = d.m_nFirstPlane; nPlane <= d.m_nLastPlane; ++nPlane) {
        const bool fKnown = nPlane >= 0 && nPlane <= 3;
        const uint32_t v = a != 0 && fKnown ? sample(Channel(c, kChannelOfPlane[nPlane], f16)) : 0;
        Put(p, nPlane - d.m_nFirstPlane, v, f16);
    }
}

// The w x h source, read through colourAt(x, y) (a colour word), into the
// buffer's active area: 0, or 6 for a buffer whose samples do not fit.
template <class FColourAt>
int CopyScaled(const CPluginFilterTargetImageData& d, int32_t w, int32_t h, FColourAt colourAt)
{
    const CPSFilterImageBuffer& b = *d.m_pBuffer;
    const gCRect& rc = b.m_rcActive;
    const int32_t aw = rc.right - rc.left, ah = rc.bottom - rc.top;
    if (aw <= 0 || ah <= 0 || w <= 0 || h <= 0)
        return kErrNone;
    if (!b.Fits(SamplesPerPixel(d)))
        return kErrBadParam;
    const bool f16 = Sixteen(b);
    const SScaleAxis ax(w, aw), ay(h, ah);
    const bool fBilinear = SScaleAxis::Bilinear(ax, ay) || d.m_fForceBilinear;
    for (int32_t k = 0; k < ah; ++k) {
        for (int32_t c = 0; c < aw; ++c) {
            uint64_t colour = 0;
            if (fBilinear) {
                const SScaleAxis::SPair x = ax.Pair(c), y = ay.Pair(k);
                const uint32_t q[4] = {colourAt(x.i0, y.i0), colourAt(x.i1, y.i0), colourAt(x.i0, y.i1),
                                       colourAt(x.i1, y.i1)};
                colour = f16 ? SafeBlerp64(Widen(q[0]), Widen(q[1]), Widen(q[2]), Widen(q[3]), SScaleAxis::Smooth16(x.f),
                                           SScaleAxis::Smooth16(y.f))
                             : SafeBlerp(q[0], q[1], q[2], q[3], SScaleAxis::Smooth8(x.f), SScaleAxis::Smooth8(y.f));
            } else {
                int32_t x0, x1, y0, y1;
                ax.Block(c, x0, x1);
                ay.Block(k, y0, y1);
                SColourSums sums;
                for (int32_t y = y0; y < y1; ++y)
                    for (int32_t x = x0; x < x1; ++x)
                        sums.Add(colourAt(x, y));
                const uint64_t n = uint64_t(x1 - x0) * uint64_t(y1 - y0);
                colour = f16 ? sums.Mean16(n) : sums.Mean(n);
            }
            WritePixel(PixelAddress(b, rc.left + c, rc.top + k), colour, d);
        }
    }
    return kErrNone;
}

} // namespace plugin_scaled
