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
    if (r == g && g == b) {
        l = r;
        if (r > 0 && r < 1)
            s = 0;
        return;
    }
    CColourSpace::RGBtoHLS(r, g, b, h, l, s);
}

void CColourHi::CColourPoint::SetHLS(float hue, float lightness, float saturation)
{
    h = ClampUnit(hue);
    l = ClampUnit(lightness);
    s = ClampUnit(saturation);
    if (l == 0 || l == 1 || s == 0) {
        r = g = b = l;
        return;
    }
    CColourSpace::HLStoRGB(h, l, s, r, g, b);
}

void CColourHi::CColourPoint::SetPixel(uint32_t argb)
{
    a = float(argb >> 24) / 255.0f;
    SetRGB(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f);
}

uint32_t CColourHi::CColourPoint::Pixel() const
{
    auto channel = [](float v) { return uint32_t(std::lround(ClampUnit(v) * 255.0f)); };
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}
