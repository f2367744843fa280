#include "app/CColourHi.h"
#include "raster/CColourSpace.h"
#include <algorithm>
#include <cmath>

float ClampUnit(float v)
{
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

void CColourHi::CColourPoint::SetRGB(float red, float green, float blue)
{
    r = ClampUnit(red);
    g = ClampUnit(green);
    b = ClampUnit(blue);
    CColourSpace::RGBtoHLS(r, g, b, h, l, s);
}

void CColourHi::CColourPoint::SetHLS(float hue, float lightness, float saturation)
{
    h = ClampUnit(hue);
    l = ClampUnit(lightness);
    s = ClampUnit(saturation);
    CColourSpace::HLStoRGB(h, l, s, r, g, b);
}

void CColourHi::CColourPoint::SetPixel(uint32_t argb)
{
    SetRGB(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f);
    a = float(argb >> 24) / 255.0f;
}

uint32_t CColourHi::CColourPoint::Pixel() const
{
    auto channel = [](float v) { return uint32_t(std::lround(ClampUnit(v) * 255.0f)); };
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}
