/*
 * Changes a pixel's brightness, then its hue and saturation, then its contrast, and keeps its
 * alpha. Adjust computes this directly for one pixel. For whole rows, MakeTables first works out
 * the per-channel steps for all 256 values, and AdjustRowScalar looks them up, computing only the
 * hue and saturation step per pixel. Tables hold for the parameters they were made from and must
 * be made again when those change.
 */
#include "filters/ColourAdjust.h"
#include "raster/CColourSpace.h"
#include <algorithm>
#include <cmath>

namespace ColourAdjust {

namespace {

inline uint32_t Byte(float x)
{
    return uint32_t(std::clamp(std::round(x * 255.0f), 0.0f, 255.0f));
}

inline float Unit(uint32_t channel)
{
    return float(channel) / 255.0f;
}

// Brightness of one channel: a bias curve, then towards white above 0.5 or
// towards black below -0.5.
uint32_t Brighten(uint32_t channel, float b)
{
    if (b == 0)
        return channel;
    // The curve takes middle grey to g: with b = 0.5, g is 0.8, k is -0.75 and 0.5 becomes 0.5 /
    // 0.625 = 0.8. The limits on g leave the rest of the range to the blend below, which reaches
    // white at b = 1 and black at b = -1.
    const float g = b > 0 ? std::min(2 * b * 0.3f + 0.5f, 0.8f) : std::max(2 * b * 0.3f + 0.5f, 0.19999999f);
    const float k = 1 / g - 2;
    float v = Unit(channel);
    v = v / ((1 - v) * k + 1);
    if (b > 0.5f)
        v = v + (1 - v) * ((b - 0.5f) * 2);
    else if (b < -0.5f)
        v = v * ((b + 0.5f) * 2 + 1);
    return Byte(v);
}

// Contrast of one channel: a gain curve steepening around the middle, or
// a move towards the grey level of the brightness.
uint32_t Contrast(uint32_t channel, float c, float b)
{
    if (c > 0) {
        // The cap keeps 1 - g above zero. With c = 0.5, k is 2, so 0.25 falls to 0.125 and 0.75
        // rises to 0.875.
        const float g = std::min(c, 0.9999f) * 0.5f + 0.5f;
        const float k = 1 / (1 - g) - 2;
        const float v = Unit(channel);
        const float d = (1 - 2 * v) * k;
        return Byte(v < 0.5f ? v / (d + 1) : (d - v) / (d - 1));
    }
    // With b = 0 the grey level m is 128. For c = -0.5 the weight w is 129 of 256, so 200 becomes
    // 200 - (72 * 129 >> 8) = 164; at c = -1 every channel reaches m. Zero contrast gives weight 0
    // and changes nothing.
    const int32_t m = int32_t(std::round((b + 1) * 127.5f));
    const uint32_t n = uint32_t(std::round(-255 * c));
    const int32_t w = int32_t((n * 0x810101u) >> 23);
    const int32_t x = int32_t(channel);
    return uint32_t(x <= m ? x + (((m - x) * w) >> 8) : x - (((x - m) * w) >> 8));
}

// Hue shift, saturation and colourize of a pixel after its brightness.
uint32_t HueSaturation(uint32_t rgb, const SParams& p)
{
    float h, l, s;
    CColourSpace::RGBtoHLS(Unit(rgb >> 16 & 0xFF), Unit(rgb >> 8 & 0xFF), Unit(rgb & 0xFF), h, l, s);
    // Black, white and greys have no usable hue. Colourizing lends one to greys, but only when
    // saturation is being raised.
    bool part = l > 0 && l < 1 && s > 0;
    if (!part && p.fColourize && p.rSaturation > 0) {
        h = p.rColourizeHue;
        part = l > 0 && l < 1;
    }
    // Hue is a turn from 0 to 1: 0.9 + 0.3 wraps to 0.2, and 0.1 - 0.3 becomes 0.8.
    h = std::fmod(h + p.rHueShift, 1.0f);
    if (h < 0)
        h += 1;
    if (!part || (p.rSaturation == 0 && p.rHueShift == 0))
        return rgb;
    if (p.rSaturation > 0)
        s = s + (1 - s) * p.rSaturation * p.rSaturation;
    else if (p.rSaturation < 0)
        s = s * (1 + p.rSaturation);
    if (s == 0) {
        const uint32_t v = Byte(l);
        return v << 16 | v << 8 | v;
    }
    float r, g, b;
    CColourSpace::HLStoRGB(h, l, s, r, g, b);
    return Byte(r) << 16 | Byte(g) << 8 | Byte(b);
}

bool NeedsHLS(const SParams& p)
{
    return p.rSaturation != 0 || p.rHueShift != 0;
}

uint32_t ByTables(uint32_t pixel, const STables& t)
{
    if ((pixel >> 24) == 0)
        return 0;
    // Without a hue step the channels are independent, so one joined table serves; otherwise the
    // pixel must be put together between brightness and contrast.
    if (!t.fHLS)
        return (pixel & 0xFF000000u) | t.aBoth[pixel >> 16 & 0xFF] << 16 | t.aBoth[pixel >> 8 & 0xFF] << 8 |
               t.aBoth[pixel & 0xFF];
    const uint32_t bright =
        t.aBrightness[pixel >> 16 & 0xFF] << 16 | t.aBrightness[pixel >> 8 & 0xFF] << 8 | t.aBrightness[pixel & 0xFF];
    const uint32_t rgb = HueSaturation(bright, t.params);
    return (pixel & 0xFF000000u) | t.aContrast[rgb >> 16 & 0xFF] << 16 | t.aContrast[rgb >> 8 & 0xFF] << 8 |
           t.aContrast[rgb & 0xFF];
}

} // namespace

uint32_t Adjust(uint32_t pixel, const SParams& p)
{
    if ((pixel >> 24) == 0)
        return 0;
    uint32_t rgb = pixel & 0xFFFFFFu;
    if (p.rBrightness != 0 || NeedsHLS(p)) {
        rgb = Brighten(rgb >> 16 & 0xFF, p.rBrightness) << 16 | Brighten(rgb >> 8 & 0xFF, p.rBrightness) << 8 |
              Brighten(rgb & 0xFF, p.rBrightness);
        rgb = HueSaturation(rgb, p);
    }
    const float c = p.rContrast, b = p.rBrightness;
    return (pixel & 0xFF000000u) | Contrast(rgb >> 16 & 0xFF, c, b) << 16 | Contrast(rgb >> 8 & 0xFF, c, b) << 8 |
           Contrast(rgb & 0xFF, c, b);
}

STables MakeTables(const SParams& params)
{
    STables t;
    t.params = params;
    t.fHLS = NeedsHLS(params) ? 1 : 0;
    for (uint32_t v = 0; v < 256; ++v) {
        t.aBrightness[v] = Brighten(v, params.rBrightness);
        // Bytes, as the channels they make.
        t.aContrast[v] = Contrast(v, params.rContrast, params.rBrightness) & 0xFFu;
    }
    // Needs a loop of its own: a brightened value can index a contrast entry above v.
    for (uint32_t v = 0; v < 256; ++v)
        t.aBoth[v] = t.aContrast[t.aBrightness[v]];
    return t;
}

void AdjustRowScalar(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, const STables& tables)
{
    for (int32_t i = 0; i < n; ++i) {
        // The cell is copied first, so source and destination may be the same row.
        const CPaintCell cell = pSource[i];
        pDest[i] = cell;
        if (!cell.IsEmpty())
            pDest[i].m_nColour = ByTables(cell.m_nColour, tables);
    }
}

} // namespace ColourAdjust
