#pragma once
#include <cstdint>

#include "base/CPixel.h"

// What a placed sticker's colour variation and opacity do to its pixels.
struct SStickerVariation {
    float m_rOpacity = 1;
    float m_rHue = 0;
    float m_rLightness = 0;
    float m_rSaturation = 0;

    bool Shifts() const { return m_rHue != 0 || m_rLightness != 0 || m_rSaturation != 0; }
};

namespace StickerRows {

// The pixel's colour moved by the hue, lightness and saturation shifts
// (hue wrapped, the others limited to 0..1); alpha unchanged.
CPixel Vary(CPixel px, const SStickerVariation& v);

// Each colour pixel at its alpha times the opacity, to the nearest integer
// (halves up): the pixel's colour with that alpha, or 0 where it is 0. The
// vector form (chosen at run time) gives the reference's bits.
void OpacityRow(const CPixel* pColour, CPixel* pOut, int32_t n, float rOpacity);
void OpacityRowReference(const CPixel* pColour, CPixel* pOut, int32_t n, float rOpacity);

// Lays n colour pixels over the destination row: each at its alpha times
// the opacity (to the nearest integer), recoloured, source over with
// straight alpha. scratch has room for n pixels.
void FlatRow(CPixel* pDest, const CPixel* pColour, CPixel* pScratch, int32_t n, const SStickerVariation& v);

} // namespace StickerRows
