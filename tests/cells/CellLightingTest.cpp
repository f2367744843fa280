#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cells/CCellLighting.h"
#include "cells/CPV2Light.h"

namespace {

constexpr C3RPoint kFlat{0, 0, -1};

struct StandardLights {
    CPV2Light m_a[CPV2Light::kStandardCount];
    StandardLights() { CPV2Light::MakeStandard(m_a); }
};

// One light straight above a flat surface whose highlight is exactly
// rSpecular times the gloss weight, and no diffuse light.
CPV2Light OverheadSpecular(float rSpecular)
{
    return CPV2Light{CPixel(0), {0, 0, 1}, {0, 0, 1}, 255, 1, 100.0f, rSpecular};
}

// A uniform environment map of 2 by 2 pixels.
struct UniformMap {
    uint8_t m_a[4];
    SEnvironmentMap m_map;
    explicit UniformMap(uint8_t n) : m_a{n, n, n, n}, m_map{m_a, 2, 2, 2} {}
};

} // namespace

TEST(CellLighting, FlatNormalPointsAtTheViewer)
{
    const C3RPoint n = CCellLighting::Normal(0, 0);
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, -1.0f);
    const C3RPoint s = CCellLighting::Normal(112680.0, 0);
    EXPECT_NEAR(s.x, 0.70710677f, 1e-6f);
    EXPECT_EQ(s.y, 0.0f);
    EXPECT_NEAR(s.z, -0.70710677f, 1e-6f);
}

// With both standard lights a flat matt pixel takes 44006 + 21325 = 65331 of
// 65536 of its colour.
TEST(CellLighting, FlatMattPixelUnderTheStandardLights)
{
    StandardLights lights;
    const CCellLighting lighting(lights.m_a, CPV2Light::kStandardCount, nullptr);
    for (uint32_t c : {0u, 1u, 2u, 100u, 128u, 200u, 255u}) {
        CPixel pxSparkle(0x12345678);
        const CPixel px =
            lighting.RenderPixel(kFlat, kFlat, CPixel(0x80000000 | c << 16 | c << 8 | c), 0, 1, pxSparkle);
        const uint32_t nLit = (c * 65331) >> 16;
        EXPECT_EQ(px.m_nValue, 0x80000000 | nLit << 16 | nLit << 8 | nLit) << "channel " << c;
        EXPECT_EQ(pxSparkle.m_nValue, 0x12345678u);
    }
}

TEST(CellLighting, TransparentColourGivesTransparentBlack)
{
    StandardLights lights;
    const CCellLighting lighting(lights.m_a, CPV2Light::kStandardCount, nullptr);
    CPixel pxSparkle(0);
    EXPECT_EQ(lighting.RenderPixel(kFlat, kFlat, CPixel(0x00FFFFFF), 254, 256, pxSparkle).m_nValue, 0u);
}

// A normal turned into the key light's half vector shines only with gloss:
// gloss 0 lights like lights without a highlight.
TEST(CellLighting, GlossZeroHasNoHighlight)
{
    StandardLights lights;
    StandardLights unlit;
    for (CPV2Light& light : unlit.m_a)
        light.m_fSpecular = 0;
    const CCellLighting lighting(lights.m_a, CPV2Light::kStandardCount, nullptr);
    const CCellLighting lightingUnlit(unlit.m_a, CPV2Light::kStandardCount, nullptr);
    const C3RPoint n{lights.m_a[0].m_ptHalf.x, -lights.m_a[0].m_ptHalf.y, -lights.m_a[0].m_ptHalf.z};
    CPixel pxSparkle(0);
    const CPixel pxMatt = lighting.RenderPixel(n, n, CPixel(0xFF404040), 0, 1, pxSparkle);
    EXPECT_EQ(pxMatt, lightingUnlit.RenderPixel(n, n, CPixel(0xFF404040), 254, 1, pxSparkle));
    EXPECT_GT(lighting.RenderPixel(n, n, CPixel(0xFF404040), 2, 1, pxSparkle).Red(), pxMatt.Red());
    // Metal 255 removes the diffuse light: without a map only the highlight
    // stays.
    EXPECT_EQ(lighting.RenderPixel(n, n, CPixel(0xFF404040), 0, 256, pxSparkle).m_nValue, 0xFF000000u);
}

// L is the highlight level; a glint needs L >= 2370 and reaches the target
// colour outright at 3342.
TEST(CellLighting, GlintsOfGlitter)
{
    struct Case {
        int32_t nLevel;
        uint32_t nSparkleBefore;
        uint32_t nSparkleAfter;
    };
    const Case aCases[] = {
        {2369, 0x00FFFFFF, 0x00FFFFFF}, // q = 256: no glint
        {2370, 0x00FFFFFF, 0x00FEFEFE}, // q = 257: weight 1 of 255
        {2897, 0x00000000, 0x00151515}, // q = 384: half way to 42, alpha stays
        {2897, 0x772A2A2A, 0x772A2A2A}, // already the target colour
        {3342, 0x00000000, 0xFF2A2A2A}, // q = 511: the target, opaque
    };
    for (const Case& c : aCases) {
        const CPV2Light light = OverheadSpecular(float(c.nLevel) / 256.0f);
        const CCellLighting lighting(&light, 1, nullptr);
        CPixel pxSparkle(c.nSparkleBefore);
        // Black paint: the target is (256 / 6) = 42 in every channel.
        const CPixel px = lighting.RenderPixel(kFlat, kFlat, CPixel(0xFF000000), 255, 256, pxSparkle);
        EXPECT_EQ(pxSparkle.m_nValue, c.nSparkleAfter) << "level " << c.nLevel;
        const uint32_t nWhite = (768u * uint32_t(c.nLevel)) >> 16;
        EXPECT_EQ(px.m_nValue, 0xFF000000 | nWhite << 16 | nWhite << 8 | nWhite);
    }
    // Gloss 253 or metal 254 never glints.
    const CPV2Light light = OverheadSpecular(3342.0f / 256.0f);
    const CCellLighting lighting(&light, 1, nullptr);
    CPixel pxSparkle(0);
    lighting.RenderPixel(kFlat, kFlat, CPixel(0xFF000000), 253, 256, pxSparkle);
    lighting.RenderPixel(kFlat, kFlat, CPixel(0xFF000000), 255, 255, pxSparkle);
    EXPECT_EQ(pxSparkle.m_nValue, 0u);
}

// Light paint glints darker.
TEST(CellLighting, GlintTargetOfLightPaint)
{
    const CPV2Light light = OverheadSpecular(3342.0f / 256.0f);
    const CCellLighting lighting(&light, 1, nullptr);
    CPixel pxSparkle(0);
    lighting.RenderPixel(kFlat, kFlat, CPixel(0xFFFFFFFF), 255, 256, pxSparkle);
    // lum = 255 * 3 * 87382 >> 17 = 510; 255 * (768 - 510) >> 9 = 128.
    EXPECT_EQ(pxSparkle.m_nValue, 0xFF808080u);
}

TEST(CellLighting, OverBrightLightSpillsIntoTheOtherChannels)
{
    struct Case {
        int64_t r, g, b;
        int64_t rOut, gOut, bOut;
    };
    const Case aCases[] = {
        {0x1200000, 0x100000, 0x100000, 0xFFFFFF, 0x200000, 0x200000},
        {0xFFFFFF, 0x1200001, 0, 0xFFFFFF, 0xFFFFFF, 0x200002},
        {0, 0, 0x1000003, 2, 2, 0xFFFFFF},
        {0xFFFFF0, 0xFFFFF8, 0x1000040, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
        {0x100, 0x200, 0x300, 0x100, 0x200, 0x300},
    };
    for (const Case& c : aCases) {
        int64_t r = c.r, g = c.g, b = c.b;
        CCellLighting::Spill(r, g, b, 0xFFFFFF);
        EXPECT_EQ(r, c.rOut);
        EXPECT_EQ(g, c.gOut);
        EXPECT_EQ(b, c.bOut);
    }
}

// The dark half of the map darkens metallic paint toward c * c / 256, the
// bright half brightens it to slightly above c.
TEST(CellLighting, EnvironmentMapOfFullyMetallicPaint)
{
    struct Case {
        uint8_t nMap;
        uint32_t nChannel;
        uint32_t nLit;
    };
    const Case aCases[] = {
        {0, 200, 0}, {128, 128, 64}, {128, 255, 254}, {255, 128, 129}, {255, 0, 0},
    };
    for (const Case& c : aCases) {
        const UniformMap map(c.nMap);
        const CCellLighting lighting(nullptr, 0, &map.m_map);
        CPixel pxSparkle(0);
        const CPixel px = lighting.RenderPixel(kFlat, kFlat, CPixel(0xFF000000 | c.nChannel << 16), 0, 256, pxSparkle);
        EXPECT_EQ(px.m_nValue, 0xFF000000 | c.nLit << 16) << int(c.nMap) << " " << c.nChannel;
    }
}

// The map is read bilinearly at E: a ramp from 0 on the left to 255 on the
// right gives its middle for a flat surface and more toward the right.
TEST(CellLighting, EnvironmentLookupFollowsTheVector)
{
    const uint8_t aRamp[] = {0, 128, 255, 0, 128, 255, 0, 128, 255};
    const SEnvironmentMap map{aRamp, 3, 3, 3};
    const CCellLighting lighting(nullptr, 0, &map);
    const uint32_t c[3] = {128, 128, 128};
    int64_t aMiddle[3], aRight[3], aNone[3];
    lighting.EnvironmentTerm(0, 0, c, 256, aMiddle);
    lighting.EnvironmentTerm(0.5f, 0, c, 256, aRight);
    lighting.EnvironmentTerm(0, 0, c, 1, aNone);
    EXPECT_EQ(aMiddle[0], (128 * 128 * ((32768 * 256) >> 7)) >> 8);
    // Half way between 128 and 255: v = (128 * 65536 + 127 * 32768) * 16 >> 12.
    const int64_t v = ((128 * 65536 + 127 * 32768) * 16) >> 12;
    EXPECT_EQ(aRight[0], 128 * 256 * (128 + ((132 * (v - 32768)) >> 15)));
    EXPECT_EQ(aNone[0], 0);
}

TEST(CellLighting, TooSmallEnvironmentMapIsIgnored)
{
    const uint8_t aOne[] = {255};
    const SEnvironmentMap map{aOne, 1, 1, 1};
    const CCellLighting lighting(nullptr, 0, &map);
    CPixel pxSparkle(0);
    EXPECT_EQ(lighting.RenderPixel(kFlat, kFlat, CPixel(0xFF808080), 0, 256, pxSparkle).m_nValue, 0xFF000000u);
}

// A fully transparent glossy pixel shows the highlight alone: white at an
// alpha of the highlight level / 32 (457 + 123 = 580 under the standard
// lights).
TEST(CellLighting, TransparentGlossyPixelShowsTheHighlightAlone)
{
    StandardLights lights;
    const CCellLighting lighting(lights.m_a, CPV2Light::kStandardCount, nullptr);
    const CPixel px = lighting.RenderTransparentPixel(kFlat, CPixel(0), 254, 1, nullptr);
    EXPECT_EQ(px.m_nValue, 0x12FFFFFFu);
    // Matt: no highlight, the colour lit and its alpha kept.
    const CPixel pxMatt = lighting.RenderTransparentPixel(kFlat, CPixel(0x80FF0000), 0, 1, nullptr);
    EXPECT_EQ(pxMatt.m_nValue, 0x80FE0000u);
}

TEST(CellLighting, TransparentPixelGlintsOnlyWithASparklePixel)
{
    const CPV2Light light = OverheadSpecular(3342.0f / 256.0f);
    const CCellLighting lighting(&light, 1, nullptr);
    CPixel pxSparkle(0);
    lighting.RenderTransparentPixel(kFlat, CPixel(0xFF000000), 255, 256, nullptr);
    lighting.RenderTransparentPixel(kFlat, CPixel(0xFF000000), 255, 256, &pxSparkle);
    EXPECT_EQ(pxSparkle.m_nValue, 0xFF2A2A2Au);
}
