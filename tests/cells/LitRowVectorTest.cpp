#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "cells/CLitRow.h"
#include "raster/TargetsKit.h"

namespace {

// Rings, materials and colours of a random canvas row: steep and flat relief,
// glitter and plain paint, transparent and opaque pixels.
struct SRandomRow {
    int32_t m_nWidth;
    std::vector<int32_t> m_aHeight[3], m_aGrain[3];
    std::vector<uint32_t> m_aMaterial;
    std::vector<CPixel> m_aColour;

    SRandomRow(int32_t nWidth, std::mt19937& rng) : m_nWidth(nWidth)
    {
        for (int i = 0; i < 3; ++i) {
            for (int32_t x = 0; x < nWidth; ++x) {
                const bool fFlat = rng() % 4 == 0;
                m_aHeight[i].push_back(fFlat ? 1000 : int32_t(rng() % 200000) - 100000);
                m_aGrain[i].push_back(fFlat ? 0 : int32_t(rng() % 2000) - 1000);
            }
        }
        static const uint32_t kMaterials[] = {0, 0x00FE00FF, 0x00FF00FF, 0x00FE0000, 0x00800040, 0x000000FF};
        for (int32_t x = 0; x < nWidth; ++x) {
            const uint32_t r = rng();
            m_aMaterial.push_back(r % 3 == 0 ? (rng() & 0x00FF00FF) : kMaterials[r % 6]);
            uint32_t nColour = rng();
            if (r % 7 == 0)
                nColour &= 0x00FFFFFF;
            else if (r % 5 == 0)
                nColour |= 0xFF000000;
            m_aColour.push_back(CPixel(nColour));
        }
    }

    CLitRow::SRings Rings() const
    {
        return CLitRow::SRings{{m_aHeight[0].data(), m_aHeight[1].data(), m_aHeight[2].data()},
                               {m_aGrain[0].data(), m_aGrain[1].data(), m_aGrain[2].data()},
                               m_aMaterial.data()};
    }
};

// A smooth environment map with a bright and a dark side.
std::vector<uint8_t> Environment(int32_t w, int32_t h)
{
    std::vector<uint8_t> bytes(size_t(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            bytes[size_t(y) * w + x] = uint8_t((x * 255 / (w - 1) + y * 3) & 0xFF);
    return bytes;
}

// The renderer's two lights turned by rTurns.
struct SStandardLights {
    CPV2Light m_a[CPV2Light::kStandardCount];

    explicit SStandardLights(float rTurns)
    {
        CPV2Light aBase[CPV2Light::kStandardCount];
        CPV2Light::MakeStandard(aBase);
        CPV2Light::Rotate(aBase, m_a, CPV2Light::kStandardCount, rTurns);
    }
};

// A row lit from column x0 to its end by the scalar and by the vector form,
// over sparkle rows that start as pxSparkle.
struct SLitBothWays {
    std::vector<CPixel> m_aScalar, m_aVector, m_aSparkleScalar, m_aSparkleVector;

    SLitBothWays(const CCellLighting& lighting, const SRandomRow& row, const CLitRow::SGeometry& geo, int32_t x0,
                 CPixel pxSparkle)
        : m_aScalar(row.m_aColour), m_aVector(row.m_aColour),
          m_aSparkleScalar(size_t(row.m_nWidth) / 2 + 1, pxSparkle), m_aSparkleVector(m_aSparkleScalar)
    {
        const CLitRow::SRings rings = row.Rings();
        CLitRow::LightScalar(lighting, rings, geo, m_aScalar.data(), x0, row.m_nWidth - 1, m_aSparkleScalar.data());
        CLitRow::Light(lighting, rings, geo, m_aVector.data(), x0, row.m_nWidth - 1, m_aSparkleVector.data());
    }
};

} // namespace

// Every vector target lights random rows of odd widths exactly as the scalar
// form, colours and glints alike, with and without an environment map.
TEST(LitRowVector, EqualsScalarOnRandomRows)
{
    const SStandardLights lights(0.875f);
    const std::vector<uint8_t> envBytes = Environment(61, 37);
    const SEnvironmentMap env{envBytes.data(), 61, 37, 61};
    int nGlints = 0;
    ForEachVectorTarget([&](const char* pTarget) {
        std::mt19937 rng(1234);
        for (const SEnvironmentMap* pEnv : {static_cast<const SEnvironmentMap*>(nullptr), &env}) {
            const CCellLighting lighting(lights.m_a, CPV2Light::kStandardCount, pEnv);
            for (const int nWidth : kRowWidths) {
                for (const int nOffset : kRowOffsets) {
                    if (nOffset >= nWidth)
                        continue;
                    const SRandomRow row(nWidth, rng);
                    const double rScale = (rng() % 3) * 1.7;
                    const CLitRow::SGeometry geo{nWidth, 41, int32_t(rng() % 41), rScale, pEnv ? -11.03 : 0,
                                                 pEnv ? -9.7 : 0};
                    const SLitBothWays lit(lighting, row, geo, nOffset, CPixel(0xFF102030));
                    ASSERT_EQ(lit.m_aScalar, lit.m_aVector) << pTarget << " width " << nWidth << " offset " << nOffset;
                    ASSERT_EQ(lit.m_aSparkleScalar, lit.m_aSparkleVector) << pTarget << " width " << nWidth;
                    for (const CPixel px : lit.m_aSparkleScalar)
                        nGlints += px.m_nValue != 0xFF102030;
                }
            }
        }
    });
    EXPECT_GT(nGlints, 0) << "the rows should make glitter sparkle";
}

// Metallic paint in runs between plain paint, so that blocks of pixels with
// and without a reflection of the map follow one another in every order the
// lighting meets them: each row lights as the scalar form lights it.
TEST(LitRowVector, MetalRunsBetweenPlainPaintEqualScalar)
{
    const SStandardLights lights(0.3f);
    const std::vector<uint8_t> envBytes = Environment(256, 256);
    const SEnvironmentMap env{envBytes.data(), 256, 256, 256};
    const CCellLighting lighting(lights.m_a, CPV2Light::kStandardCount, &env);
    // Lengths of the metallic and the plain runs.
    static const int32_t kRuns[][2] = {{1, 1}, {1, 17}, {5, 3}, {8, 8}, {13, 40}, {16, 1}, {40, 9}};
    ForEachVectorTarget([&](const char* pTarget) {
        std::mt19937 rng(77);
        for (const auto& run : kRuns) {
            for (const int nWidth : kRowWidths) {
                SRandomRow row(nWidth, rng);
                for (int32_t x = 0; x < nWidth; ++x) {
                    const bool fMetal = x % (run[0] + run[1]) < run[0];
                    row.m_aMaterial[size_t(x)] = fMetal ? 0x00C00000u | (1 + rng() % 255) : 0x00400000u;
                    row.m_aColour[size_t(x)] = CPixel(rng() | 0xFF000000u);
                }
                const CLitRow::SGeometry geo{nWidth, 57, int32_t(rng() % 57), 0.9, -3.1, -2.3};
                const SLitBothWays lit(lighting, row, geo, 0, CPixel(0xFF000000));
                ASSERT_EQ(lit.m_aScalar, lit.m_aVector)
                    << pTarget << " runs " << run[0] << "/" << run[1] << " width " << nWidth;
            }
        }
    });
}

// Every vector target lays random rows over the checkerboard as the scalar
// form does: opaque, transparent and translucent pixels, on rows of both
// phases of the squares, in canvases of odd and even sizes.
TEST(LitRowVector, CheckerboardEqualsScalarOnRandomRows)
{
    ForEachVectorTarget([&](const char* pTarget) {
        std::mt19937 rng(99);
        for (const int nWidth : kRowWidths) {
            for (const int nOffset : kRowOffsets) {
                if (nOffset >= nWidth)
                    continue;
                const int32_t nHeight = int32_t(rng() % 50) + 1;
                const int32_t r = int32_t(rng() % uint32_t(nHeight));
                std::vector<CPixel> row(static_cast<size_t>(nWidth));
                for (CPixel& px : row) {
                    const uint32_t n = rng();
                    px = CPixel(n % 3 == 0 ? n | 0xFF000000 : n % 3 == 1 ? n & 0x00FFFFFF : n);
                }
                std::vector<CPixel> expected = row;
                CLitRow::CheckerboardScalar(expected.data(), nOffset, nWidth - 1, r, nWidth, nHeight);
                CLitRow::Checkerboard(row.data(), nOffset, nWidth - 1, r, nWidth, nHeight);
                ASSERT_EQ(row, expected) << pTarget << " width " << nWidth << " offset " << nOffset;
            }
        }
    });
}
