/*
 * Checks the single-colour conversions against numbers worked by hand, and then by sending colours
 * out and back. The hand-worked cases fix the scale and meaning of the components, which a round
 * trip alone can't do, since two matching mistakes would cancel. Hue is a fraction of a full turn,
 * not degrees, and most results come back through reference arguments. The last test covers packed
 * pixels, whose L, a and b are fitted into 0..1.
 */
#include "raster/CColourSpace.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr float kTol = 1e-5f;

struct Rgb {
    float r, g, b;
};

// Pure primaries and secondaries, greys, black and white, and a few mixtures.
const Rgb kColours[] = {{1, 0, 0},         {0, 1, 0},       {0, 0, 1},          {1, 1, 0},       {0, 1, 1},
                        {1, 0, 1},         {0, 0, 0},       {1, 1, 1},          {0.5f, 0.5f, 0.5f},
                        {0.2f, 0.6f, 0.9f}, {0.9f, 0.3f, 0.1f}, {0.25f, 0.1f, 0.7f}, {0.04f, 0.02f, 0.03f}};

// The EXPECT form lets all three channels report before the test goes on. A tolerance of 0 demands
// equal values.
void ExpectRgb(const Rgb& expected, float r, float g, float b, float rTol)
{
    EXPECT_NEAR(r, expected.r, rTol);
    EXPECT_NEAR(g, expected.g, rTol);
    EXPECT_NEAR(b, expected.b, rTol);
}

} // namespace

TEST(ColourSpace, HlsHandWorked)
{
    float h, l, s;
    // Blue has maximum 1 and minimum 0, so its lightness is their mean, 0.5, and its hue is four
    // sixths of the turn.
    CColourSpace::RGBtoHLS(0, 0, 1, h, l, s);
    EXPECT_NEAR(h, 2.0f / 3, kTol);
    EXPECT_FLOAT_EQ(l, 0.5f);
    EXPECT_FLOAT_EQ(s, 1);
    CColourSpace::RGBtoHLS(0.3f, 0.3f, 0.3f, h, l, s);
    // Grey has no spread between its components, so hue and saturation must be exactly 0 and not
    // the outcome of a division by zero.
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_FLOAT_EQ(l, 0.3f);
    // Magenta's hue comes out negative in sixths and wraps to 5/6.
    CColourSpace::RGBtoHLS(1, 0, 1, h, l, s);
    EXPECT_NEAR(h, 5.0f / 6, kTol);

    float r, g, b;
    for (float rHue : {0.0f, 1.0f}) {
        CColourSpace::HLStoRGB(rHue, 0.5f, 1, r, g, b);
        ExpectRgb({1, 0, 0}, r, g, b, kTol);
    }
    // With saturation 0 the hue of 0.7 must have no effect, and each channel equals the lightness
    // exactly.
    CColourSpace::HLStoRGB(0.7f, 0.4f, 0, r, g, b);
    ExpectRgb({0.4f, 0.4f, 0.4f}, r, g, b, 0);
    EXPECT_FLOAT_EQ(CColourSpace::Value(0.2f, 0.8f, 1.5f), 0.8f);   // 1.5 wraps to 0.5: m2 is for below 0.5
    EXPECT_FLOAT_EQ(CColourSpace::Value(0.2f, 0.8f, -0.25f), 0.2f); // -0.25 wraps to 0.75
}

TEST(ColourSpace, HsvHandWorked)
{
    float h, s, v, r, g, b;
    CColourSpace::RGBtoHSV(0, 1, 0, h, s, v);
    EXPECT_NEAR(h, 1.0f / 3, kTol);
    EXPECT_FLOAT_EQ(s, 1);
    EXPECT_FLOAT_EQ(v, 1);
    CColourSpace::RGBtoHSV(0, 0, 0, h, s, v);
    // One sum covers three outputs, and a NaN from dividing by black's zero maximum would fail it
    // too.
    EXPECT_EQ(h + s + v, 0);
    // Hue 1 is the same red as hue 0, so it must not fall into a seventh sector beyond the six.
    CColourSpace::HSVtoRGB(1, 1, 1, r, g, b);
    ExpectRgb({1, 0, 0}, r, g, b, 0);
    CColourSpace::HSVtoRGB(0.5f, 0, 0.25f, r, g, b);
    ExpectRgb({0.25f, 0.25f, 0.25f}, r, g, b, 0);
}

TEST(ColourSpace, RoundTrips)
{
    for (const Rgb& c : kColours) {
        // x, y and z are reused for each model in turn: HLS, HSV, then the c, m, y of CMYK.
        float x, y, z, r, g, b;
        CColourSpace::RGBtoHLS(c.r, c.g, c.b, x, y, z);
        CColourSpace::HLStoRGB(x, y, z, r, g, b);
        ExpectRgb(c, r, g, b, kTol);
        CColourSpace::RGBtoHSV(c.r, c.g, c.b, x, y, z);
        CColourSpace::HSVtoRGB(x, y, z, r, g, b);
        ExpectRgb(c, r, g, b, kTol);
        float L, A, B;
        CColourSpace::RGBtoLAB(c.r, c.g, c.b, L, A, B);
        CColourSpace::LABtoRGB(L, A, B, r, g, b);
        ExpectRgb(c, r, g, b, 2e-3f);  // the matrices are rounded to 4 places
        float k;
        CColourSpace::RGBtoCMYK(c.r, c.g, c.b, x, y, z, k);
        CColourSpace::CMYKtoRGB(x, y, z, k, r, g, b);
        ExpectRgb(c, r, g, b, kTol);
    }
}

TEST(ColourSpace, XyzAndLabHandWorked)
{
    // sRGB white is Y = 1 at D65.
    const C3RPoint white = CColourSpace::RGBtoXYZ(1, 1, 1);
    // White is 1 in each linear channel, so each XYZ component is the sum of a matrix row, such as
    // Y = 0.2126 + 0.7152 + 0.0722.
    EXPECT_NEAR(white.x, 0.9505f, kTol);
    EXPECT_NEAR(white.y, 1.0f, kTol);
    EXPECT_NEAR(white.z, 1.089f, kTol);
    const C3RPoint red = CColourSpace::RGBtoXYZ(1, 0, 0);
    EXPECT_FLOAT_EQ(red.y, 0.2126f);

    float L, a, b;
    CColourSpace::RGBtoLAB(1, 1, 1, L, a, b);
    EXPECT_NEAR(L, 1, 1e-4f);
    EXPECT_NEAR(a, 0, 1e-4f);
    EXPECT_NEAR(b, 0, 1e-4f);
    CColourSpace::RGBtoLAB(0, 0, 0, L, a, b);
    EXPECT_NEAR(L, 0, 1e-6f);
    EXPECT_NEAR(a, 0, 1e-6f);
    // Mid grey: Y = ((0.5 + 0.055) / 1.055)^2.4 = 0.21404, L* = 53.39.
    CColourSpace::RGBtoLAB(0.5f, 0.5f, 0.5f, L, a, b);
    EXPECT_NEAR(L, 0.5339f, 1e-4f);
    EXPECT_NEAR(b, 0, 1e-4f);
    // Red: L* 53.24, a* 80.09, b* 67.20 (in the /100, /500, /200 units).
    CColourSpace::RGBtoLAB(1, 0, 0, L, a, b);
    EXPECT_NEAR(L, 0.5324f, 2e-4f);
    EXPECT_NEAR(a, 0.1602f, 2e-4f);
    EXPECT_NEAR(b, 0.3360f, 2e-4f);
}

TEST(ColourSpace, ClampsAndLimits)
{
    float r, g, b;
    CColourSpace::XYZtoRGB(C3RPoint{2.0f, 0.1f, -0.5f}, r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    CColourSpace::LABtoRGB(1.5f, 0.5f, -0.5f, r, g, b);
    for (float c : {r, g, b}) {
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 1);
    }
    // The way back from CMYK is not clamped.
    CColourSpace::CMYKtoRGB(0.8f, 0, 0, 0.5f, r, g, b);
    // Red is 1 - 0.8 - 0.5 = -0.3, as ink and black are both subtracted from 1.
    EXPECT_NEAR(r, -0.3f, kTol);
    EXPECT_FLOAT_EQ(g, 0.5f);
    float c, m, y, k;
    CColourSpace::RGBtoCMYK(0.2f, 0.6f, 0.8f, c, m, y, k);
    // Black is 1 - 0.8 = 0.2, taken from the largest channel, and c is then 1 - 0.2 - 0.2 = 0.6.
    // Yellow belongs to that same largest channel, so it cancels to exactly 0.
    EXPECT_NEAR(k, 0.2f, kTol);
    EXPECT_NEAR(c, 0.6f, kTol);
    EXPECT_NEAR(m, 0.2f, kTol);
    EXPECT_EQ(y, 0);
}

TEST(ColourSpace, ScaledLabPixels)
{
    float L, a, b;
    CColourSpace::ScaledPixeltoLAB(0x00FFFFFF, L, a, b);
    EXPECT_NEAR(L, 1, 1e-4f);
    EXPECT_NEAR(a, 0.17236932f / 0.36887777f, 1e-4f);
    EXPECT_NEAR(b, 0.53931844f / 1.0117309f, 1e-4f);
    // Every sRGB colour lands in 0..1, and comes back within one step, opaque.
    for (uint32_t n = 0; n < 0x1000000; n += 0x010F07) {
        // The step adds 1, 15 and 7 to the three colour bytes before carries, which gives 242
        // samples. The alpha of 0x40 must not survive the trip.
        const uint32_t px = 0x40000000u | n;
        CColourSpace::ScaledPixeltoLAB(px, L, a, b);
        EXPECT_GE(a, -1e-4f);
        EXPECT_LE(a, 1 + 1e-4f);
        EXPECT_GE(b, -1e-4f);
        EXPECT_LE(b, 1 + 1e-4f);
        const CPixel back = CColourSpace::ScaledLABtoPixel(L, a, b);
        ASSERT_EQ(back.Alpha(), 255u);
        // Shift 24 is left out because alpha changes from 0x40 to 0xFF.
        for (int nShift = 0; nShift <= 16; nShift += 8)
            ASSERT_LE(std::abs(int(CPixel::ChannelAt(back.m_nValue, nShift)) - int(CPixel::ChannelAt(px, nShift))), 1)
                << std::hex << px;
    }
    EXPECT_EQ(CColourSpace::ScaledLABtoPixel(0, 0.17236932f / 0.36887777f, 0.53931844f / 1.0117309f), CPixel(0xFF000000));
}
