#pragma once
#include <cstdint>

#include "base/CPixel.h"

// The pixel rules of the canvas view: placing under what the target already
// shows, the tinted backdrop texel, and the smoothed fractions of the
// bilinear samples.
namespace CanvasViewPixels {

// S placed under the target pixel P: the target is painted front to back,
// so what it holds stays in front. An opaque P stays; a clear P becomes S;
// otherwise S's colour moves toward P's by P's alpha and keeps S's alpha.
inline uint32_t PlaceUnder(uint32_t p, uint32_t s)
{
    const uint32_t nAlpha = p >> 24;
    if (nAlpha == 255)
        return p;
    if (nAlpha == 0 || ((p ^ s) & 0xFFFFFF) == 0)
        return s;
    const uint32_t a = CPixel::CoverageWeight(nAlpha);
    uint32_t nResult = s & 0xFF000000;
    for (int nShift = 0; nShift < 24; nShift += 8)
        nResult |= CPixel::Step(CPixel::ChannelAt(s, nShift), CPixel::ChannelAt(p, nShift), a) << nShift;
    return nResult;
}

// The backdrop texel T tinted by the backdrop colour B: B where T is clear,
// B darkened by T's colour where T is opaque, and between by T's alpha;
// always opaque.
inline uint32_t TintedTexel(uint32_t t, uint32_t b)
{
    const uint32_t nAlpha = t >> 24;
    if (nAlpha == 0)
        return b | 0xFF000000;
    uint32_t nResult = 0xFF000000;
    for (int nShift = 0; nShift < 24; nShift += 8) {
        const uint32_t bc = CPixel::ChannelAt(b, nShift);
        const uint32_t m = ((CPixel::ChannelAt(t, nShift) + 1) * bc) >> 8;
        nResult |= (nAlpha == 255 ? m : bc - (((bc - m) * nAlpha + 255) >> 8)) << nShift;
    }
    return nResult;
}

// The smoothstep of a 16-bit fraction, as 8 bits (nShift 24) or 16 bits (16).
inline uint32_t Smooth(uint32_t f, int nShift)
{
    return uint32_t(((uint64_t(0x30000) - 2 * f) * ((uint64_t(f) * f) >> 16)) >> nShift);
}

} // namespace CanvasViewPixels
