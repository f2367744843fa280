#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "base/CPixel.h"

// Conversions between sRGB and the colour models HLS, HSV, CIE XYZ,
// CIE L*a*b* and CMYK, in single precision. No state; static operations only.
//
// RGB, HLS, HSV and CMYK components are fractions 0..1; hue is a fraction of
// a turn (0 red, 1/3 green, 2/3 blue). XYZ is scaled so that sRGB white has
// Y = 1 (white point D65). LAB is L = L*/100, a = a*/500, b = b*/200. The
// "scaled" LAB of the pixel forms moves a and b into 0..1 for every sRGB
// colour.
class CColourSpace {
public:
    CColourSpace() = delete;

    static void RGBtoHLS(float r, float g, float b, float& h, float& l, float& s);
    static void HLStoRGB(float h, float l, float s, float& r, float& g, float& b);
    // One RGB component of HLStoRGB for a hue (wrapped once into 0..1).
    static float Value(float m1, float m2, float rHue);

    static void RGBtoHSV(float r, float g, float b, float& h, float& s, float& v);
    static void HSVtoRGB(float h, float s, float v, float& r, float& g, float& b);

    static C3RPoint RGBtoXYZ(float r, float g, float b);
    // Clamped to 0..1 (colours outside the sRGB gamut are cut).
    static void XYZtoRGB(const C3RPoint& xyz, float& r, float& g, float& b);

    static void RGBtoLAB(float r, float g, float b, float& L, float& a, float& rB);
    static void XYZtoLAB(const C3RPoint& xyz, float& L, float& a, float& b);
    static C3RPoint LABtoXYZ(float L, float a, float b);
    static void LABtoRGB(float L, float a, float b, float& r, float& g, float& rB);

    // k is the part common to c, m and y. The way back is not clamped.
    static void RGBtoCMYK(float r, float g, float b, float& c, float& m, float& y, float& k);
    static void CMYKtoRGB(float c, float m, float y, float k, float& r, float& g, float& b);

    // The parts of RGBtoXYZ, for callers that need them apart: the sRGB
    // curve to linear, and linear RGB to XYZ.
    static float ToLinear(float c);
    static C3RPoint LinearToXYZ(float r, float g, float b);

    // Row forms: n colours of three interleaved floats (r, g, b, r, g, b, ...
    // or the other model's components), in vectors, bit for bit what the
    // single conversions give. The output may be the input array.
    static void RGBtoHSVRow(const float* pIn, float* pOut, int32_t n);
    static void HSVtoRGBRow(const float* pIn, float* pOut, int32_t n);
    static void RGBtoLABRow(const float* pIn, float* pOut, int32_t n);
    static void LABtoRGBRow(const float* pIn, float* pOut, int32_t n);
    static void XYZtoLABRow(const float* pIn, float* pOut, int32_t n);

    // The scaled LAB of a pixel word 0xAARRGGBB (alpha ignored).
    static void ScaledPixeltoLAB(uint32_t nPixel, float& L, float& a, float& b);
    // An opaque pixel from scaled LAB.
    static CPixel ScaledLABtoPixel(float L, float a, float b);
};
