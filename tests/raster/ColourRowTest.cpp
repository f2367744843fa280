#include "raster/CColourSpace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "TargetsKit.h"

namespace {

using Single = void (*)(float, float, float, float&, float&, float&);
using Row = void (*)(const float*, float*, int32_t);

struct Conversion {
    const char* m_pszName;
    Single m_pSingle;
    Row m_pRow;
};

void XYZtoLABSingle(float x, float y, float z, float& L, float& a, float& b)
{
    CColourSpace::XYZtoLAB(C3RPoint{x, y, z}, L, a, b);
}

const Conversion kConversions[] = {
    {"RGBtoHSV", CColourSpace::RGBtoHSV, CColourSpace::RGBtoHSVRow},
    {"HSVtoRGB", CColourSpace::HSVtoRGB, CColourSpace::HSVtoRGBRow},
    {"RGBtoLAB", CColourSpace::RGBtoLAB, CColourSpace::RGBtoLABRow},
    {"LABtoRGB", CColourSpace::LABtoRGB, CColourSpace::LABtoRGBRow},
    {"XYZtoLAB", XYZtoLABSingle, CColourSpace::XYZtoLABRow},
};

// Components mostly in 0..1, often at the values where the conversions
// change course (0, 1, the knees of the curves, hue 1), some a little
// outside, and greys (three equal components).
std::vector<float> RandomColours(std::mt19937& rng, size_t n)
{
    static constexpr float kEdges[] = {0.0f, 1.0f, 0.5f, 0.04045f, 0.0031308f, 0.008856f, 0.20689304f, -0.25f, 1.5f};
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> v(3 * n);
    for (float& r : v)
        r = rng() % 6 == 0 ? kEdges[rng() % 9] : unit(rng);
    for (size_t i = 0; i < n; i += 5)
        v[3 * i + 1] = v[3 * i + 2] = v[3 * i];
    return v;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each row against its single conversion, bit for bit, at every width and
// start offset, on every vector target; the floats after the row untouched.
TEST(ColourRow, RowsEqualSingleConversions)
{
    std::mt19937 rng(2718);
    ForEachVectorTarget([&](const char* pszTarget) {
        for (const Conversion& c : kConversions)
            for (const int nWidth : kRowWidths)
                for (const int nOffset : kRowOffsets) {
                    const std::vector<float> in = RandomColours(rng, size_t(nOffset + nWidth + 1));
                    std::vector<float> expected = in, actual = in;
                    for (int i = nOffset; i < nOffset + nWidth; ++i) {
                        const float* p = &in[size_t(3 * i)];
                        float* q = &expected[size_t(3 * i)];
                        c.m_pSingle(p[0], p[1], p[2], q[0], q[1], q[2]);
                    }
                    std::vector<float> out = in;
                    c.m_pRow(in.data() + 3 * nOffset, out.data() + 3 * nOffset, nWidth);
                    c.m_pRow(actual.data() + 3 * nOffset, actual.data() + 3 * nOffset, nWidth);
                    for (size_t i = 0; i < in.size(); ++i) {
                        ASSERT_TRUE(SameBits(expected[i], out[i]))
                            << pszTarget << " " << c.m_pszName << " width " << nWidth << " offset " << nOffset
                            << " float " << i << ": " << expected[i] << " and " << out[i] << " from "
                            << in[i - i % 3] << ", " << in[i - i % 3 + 1] << ", " << in[i - i % 3 + 2];
                        ASSERT_TRUE(SameBits(expected[i], actual[i])) << pszTarget << " " << c.m_pszName << " in place";
                    }
                }
    });
}

// The powers of the curves on many colours near white and near black, where
// the rows' powers are decided apart from the C library's.
TEST(ColourRow, PowersEqualTheLibrarysOnDenseRanges)
{
    std::vector<float> in;
    for (float r = 0.0f; r < 0.0625f; r += 1.0f / 65536)
        in.insert(in.end(), {r, 1.0f - r, r * 16});
    ForEachVectorTarget([&](const char* pszTarget) {
        for (const Conversion& c : kConversions) {
            std::vector<float> out(in.size());
            c.m_pRow(in.data(), out.data(), int32_t(in.size() / 3));
            for (size_t i = 0; i < in.size(); i += 3) {
                float q[3];
                c.m_pSingle(in[i], in[i + 1], in[i + 2], q[0], q[1], q[2]);
                for (size_t k = 0; k < 3; ++k)
                    ASSERT_TRUE(SameBits(q[k], out[i + k])) << pszTarget << " " << c.m_pszName << " at " << in[i];
            }
        }
    });
}

}  // namespace
