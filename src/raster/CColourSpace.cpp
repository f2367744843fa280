/*
 * Converts single colours between RGB and the HLS, HSV, XYZ, LAB and CMYK forms, with components
 * nominally in 0..1. The LAB paths are chains: RGB is made linear, multiplied into XYZ and bent by
 * LabF, and the way back undoes these steps in reverse and cuts the result to 0..1. The functions
 * share no state beyond constants. CColourRow.cpp repeats several of them with the same float
 * operations in the same order, so a change to the arithmetic here, even a regrouping, has to be
 * made there as well.
 */
#include "raster/CColourSpace.h"

#include <algorithm>
#include <cmath>

#include "raster/CColourSpaceConstants.h"

using namespace ColourConstants;

namespace {

// Scaled LAB: the range of a and b over all sRGB colours mapped to 0..1.
constexpr float kScaleAOffset = 0.17236932f;
// An a of -0.17236932 maps to 0 and one of 0.36887777 - 0.17236932 = 0.19650845 maps to 1.
constexpr float kScaleARange = 0.36887777f;
constexpr float kScaleBOffset = 0.53931844f;
constexpr float kScaleBRange = 1.0117309f;

float FromLinear(float c)
{
    // The curve is a straight line up to the knee and a power above it.
    return c > kFromLinearKnee ? kCurveScale * std::pow(c, kFromLinearPower) - kCurveOffset : kCurveSlope * c;
}

// Gamma-encoded and cut to 0..1.
float EncodeClamped(float rLinear)
{
    const float c = FromLinear(rLinear);
    // A value that is not a number fails both comparisons and passes through.
    return c > 1 ? 1.0f : (c <= 0 ? 0.0f : c);
}

float LabF(float t)
{
    return t > kLabEpsilon ? std::pow(t, kLabPower) : kLabSlope * t + kLabOffset;
}

float LabInverse(float t)
{
    return t > kLabKnee ? t * t * t : (t - kLabOffset) / kLabSlope;
}

// Nearest byte of a component 0..1, half away from zero.
uint32_t ToByte(float c)
{
    const float v = c * 255;
    return uint32_t(int32_t(v > 0 ? v + 0.5f : v - 0.5f));
}

} // namespace

void CColourSpace::RGBtoHLS(float r, float g, float b, float& h, float& l, float& s)
{
    const float rMax = std::max({r, g, b});
    const float rMin = std::min({r, g, b});
    const float d = rMax - rMin;
    l = (rMax + rMin) / 2;
    if (d == 0) {
        h = 0;
        s = 0;
        return;
    }
    // With components in 0..1 neither divisor is zero: d > 0 means the largest is above 0 and the
    // smallest below 1.
    s = l < 0.5f ? d / (rMax + rMin) : d / (2 - rMax - rMin);
    float rSixths;
    // Hue is counted in sixths of the circle, from red at 0, green at 2 and blue at 4. Magenta (1,
    // 0, 1) takes the red branch, gives -1, and is wrapped below from -1/6 to 5/6.
    if (r == rMax)
        rSixths = (g - b) / d;
    else if (g == rMax)
        rSixths = (b - r) / d + 2;
    else
        rSixths = (r - g) / d + 4;
    h = rSixths * (1.0f / 6);
    if (h < 0)
        h += 1;
}

void CColourSpace::HLStoRGB(float h, float l, float s, float& r, float& g, float& b)
{
    if (s == 0) {
        r = g = b = l;
        return;
    }
    // m2 is the largest and m1 the smallest component of the result; their mean is l. Value places
    // each channel between them, with red and blue a third of the circle either side of green.
    const float m2 = l <= 0.5f ? l * (1 + s) : l + s - l * s;
    const float m1 = 2 * l - m2;
    r = Value(m1, m2, h + 1.0f / 3);
    g = Value(m1, m2, h);
    b = Value(m1, m2, h - 1.0f / 3);
}

float CColourSpace::Value(float m1, float m2, float rHue)
{
    // One turn is enough, since a hue in 0..1 moved by a third stays within -1/3..4/3.
    if (rHue >= 1)
        rHue -= 1;
    else if (rHue < 0)
        rHue += 1;
    // Over the circle a channel rises for a sixth, stays at m2 up to a half, falls until two
    // thirds and then rests at m1.
    if (rHue < 1.0f / 6)
        return m1 + (m2 - m1) * rHue * 6;
    if (rHue < 0.5f)
        return m2;
    if (rHue < 2.0f / 3)
        return m1 + (m2 - m1) * (2.0f / 3 - rHue) * 6;
    return m1;
}

void CColourSpace::RGBtoHSV(float r, float g, float b, float& h, float& s, float& v)
{
    const float rMax = std::max({r, g, b});
    const float d = rMax - std::min({r, g, b});
    v = rMax;
    if (d == 0) {
        s = 0;
        h = 0;
        return;
    }
    // For components in 0..1 rMax is above zero here, as black has already returned with d == 0.
    s = d / rMax;
    const float k = 1 / (6 * d);
    const float dr = (rMax - r) * k + 0.5f;
    const float dg = (rMax - g) * k + 0.5f;
    const float db = (rMax - b) * k + 0.5f;
    // The halves in dr, dg and db cancel out. Pure green has d = 1 and dr = db = 2/3, which leaves
    // a hue of 1/3.
    if (r == rMax)
        h = db - dg;
    else if (g == rMax)
        h = dr + 1.0f / 3 - db;
    else
        h = dg + 2.0f / 3 - dr;
    if (h < 0)
        h += 1;
    else if (h > 1)
        h -= 1;
}

void CColourSpace::HSVtoRGB(float h, float s, float v, float& r, float& g, float& b)
{
    if (s == 0) {
        r = g = b = v;
        return;
    }
    // Hue 1 is the same as hue 0 and would otherwise fall into the default sector. For h = 0.25, x
    // is 1.5: sector 1, halfway through (f = 0.5).
    const float x = h == 1 ? 0 : 6 * h;
    const int i = int(x);
    const float f = x - float(i);
    const float p = v * (1 - s);
    const float q = v * (1 - s * f);
    const float t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
}

float CColourSpace::ToLinear(float c)
{
    return c > kToLinearKnee ? std::pow((c + kCurveOffset) / kCurveScale, kToLinearPower) : c / kCurveSlope;
}

C3RPoint CColourSpace::RGBtoXYZ(float r, float g, float b)
{
    return LinearToXYZ(ToLinear(r), ToLinear(g), ToLinear(b));
}

C3RPoint CColourSpace::LinearToXYZ(float r, float g, float b)
{
    const auto row = [&](const float (&m)[3]) { return m[0] * r + m[1] * g + m[2] * b; };
    return C3RPoint{row(kToXYZ[0]), row(kToXYZ[1]), row(kToXYZ[2])};
}

void CColourSpace::XYZtoRGB(const C3RPoint& xyz, float& r, float& g, float& b)
{
    const auto row = [&](const float (&m)[3]) { return EncodeClamped(m[0] * xyz.x + m[1] * xyz.y + m[2] * xyz.z); };
    r = row(kFromXYZ[0]);
    g = row(kFromXYZ[1]);
    b = row(kFromXYZ[2]);
}

void CColourSpace::RGBtoLAB(float r, float g, float b, float& L, float& a, float& rB)
{
    XYZtoLAB(RGBtoXYZ(r, g, b), L, a, rB);
}

void CColourSpace::XYZtoLAB(const C3RPoint& xyz, float& L, float& a, float& b)
{
    const float fx = LabF(xyz.x / kWhiteX);
    // y is not divided by a white value, which amounts to a white Y of 1.
    const float fy = LabF(xyz.y);
    const float fz = LabF(xyz.z / kWhiteZ);
    L = kLightnessScale * fy - kLightnessOffset;
    a = fx - fy;
    b = fy - fz;
}

C3RPoint CColourSpace::LABtoXYZ(float L, float a, float b)
{
    const float fy = (L + kLightnessOffset) / kLightnessScale;
    return C3RPoint{LabInverse(fy + a) * kWhiteX, LabInverse(fy), LabInverse(fy - b) * kWhiteZ};
}

void CColourSpace::LABtoRGB(float L, float a, float b, float& r, float& g, float& rB)
{
    XYZtoRGB(LABtoXYZ(L, a, b), r, g, rB);
}

void CColourSpace::RGBtoCMYK(float r, float g, float b, float& c, float& m, float& y, float& k)
{
    c = 1 - r;
    m = 1 - g;
    y = 1 - b;
    // The part common to all three inks moves to black: RGB (0, 0, 0) gives 1, 1, 1 and ends as 0,
    // 0, 0 with k = 1.
    k = std::min({c, m, y});
    c -= k;
    m -= k;
    y -= k;
}

void CColourSpace::CMYKtoRGB(float c, float m, float y, float k, float& r, float& g, float& b)
{
    // Nothing is cut here, so an ink and black that add up to more than 1 give a negative
    // component.
    r = 1 - (c + k);
    g = 1 - (m + k);
    b = 1 - (y + k);
}

void CColourSpace::ScaledPixeltoLAB(uint32_t nPixel, float& L, float& a, float& b)
{
    const float r = float((nPixel >> 16) & 0xFF) / 255;
    // Green is masked without a shift, so it is divided by 255 × 256 = 65280.
    const float g = float(nPixel & 0xFF00) / 65280;
    const float rBlue = float(nPixel & 0xFF) / 255;
    RGBtoLAB(r, g, rBlue, L, a, b);
    if (L < 0)
        L = 0;
    // Only L has a lower limit; a and b are scaled without a cut. The alpha byte is ignored.
    a = (a + kScaleAOffset) / kScaleARange;
    b = (b + kScaleBOffset) / kScaleBRange;
}

CPixel CColourSpace::ScaledLABtoPixel(float L, float a, float b)
{
    float r, g, rBlue;
    LABtoRGB(L, a * kScaleARange - kScaleAOffset, b * kScaleBRange - kScaleBOffset, r, g, rBlue);
    // LABtoRGB has already cut the components to 0..1, so each byte stays within its field. Alpha
    // is set to full.
    return CPixel(0xFF000000u | ToByte(r) << 16 | ToByte(g) << 8 | ToByte(rBlue));
}
