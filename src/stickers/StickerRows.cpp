/*
 * Applies a sticker's opacity and colour shifts to rows of pixels and blends them over a
 * destination. FlatRow picks the cheapest of three routes: blend directly, scale the alphas into
 * the scratch row first, or also recolour each visible pixel through Vary.
 */
#include "stickers/StickerRows.h"

#include "base/gRound.h"
#include "raster/CColourSpace.h"

#include <algorithm>

namespace StickerRows {

CPixel Vary(CPixel px, const SStickerVariation& v)
{
    float h = 0, l = 0, s = 0;
    CColourSpace::RGBtoHLS(float(px.Red()) / 255.0f, float(px.Green()) / 255.0f, float(px.Blue()) / 255.0f, h, l, s);
    // One step of wrapping is enough for shifts between -1 and 1: 0.9 + 0.3 becomes 0.2.
    h += v.m_rHue;
    if (h < 0)
        h += 1;
    else if (h >= 1)
        h -= 1;
    s = std::clamp(s + v.m_rSaturation, 0.0f, 1.0f);
    l = std::clamp(l + v.m_rLightness, 0.0f, 1.0f);
    float r = l, g = l, b = l;
    if (s != 0)
        CColourSpace::HLStoRGB(h, l, s, r, g, b);
    const auto byte = [](float c) { return uint32_t(std::clamp(RoundHalfAway(double(c) * 255.0), 0, 255)); };
    return CPixel((px.m_nValue & 0xFF000000u) | byte(r) << 16 | byte(g) << 8 | byte(b));
}

void OpacityRowReference(const CPixel* pColour, CPixel* pOut, int32_t n, float rOpacity)
{
    for (int32_t x = 0; x < n; ++x) {
        // Alpha 255 at opacity 0.5 gives 127.5, rounded to 128; alpha 1 at 0.4 gives 0 and clears
        // the colour too.
        const uint32_t a = uint32_t(RoundHalfAway(double(float(pColour[x].Alpha()) * rOpacity)));
        pOut[x] = a ? CPixel(a << 24 | (pColour[x].m_nValue & 0xFFFFFF)) : CPixel(0);
    }
}

void FlatRow(CPixel* pDest, const CPixel* pColour, CPixel* pScratch, int32_t n, const SStickerVariation& v)
{
    const bool fShifts = v.Shifts();
    if (v.m_rOpacity == 1.0f && !fShifts) {
        CPixel::AlphaBlendRow(pDest, pColour, n);
        return;
    }
    if (!fShifts) {
        OpacityRow(pColour, pScratch, n, v.m_rOpacity);
        CPixel::AlphaBlendRow(pDest, pScratch, n);
        return;
    }
    for (int32_t x = 0; x < n; ++x) {
        const uint32_t a = uint32_t(RoundHalfAway(double(float(pColour[x].Alpha()) * v.m_rOpacity)));
        // Skips the colour conversion for pixels that would not show.
        if (!a) {
            pScratch[x] = CPixel(0);
            continue;
        }
        const CPixel px = fShifts ? Vary(pColour[x], v) : pColour[x];
        pScratch[x] = CPixel(a << 24 | (px.m_nValue & 0xFFFFFF));
    }
    CPixel::AlphaBlendRow(pDest, pScratch, n);
}

} // namespace StickerRows
