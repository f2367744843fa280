#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "raster/CNoisePaint.h"
#include "raster/CNoiseTileFrame.h"
#include "NoiseRenderFixture.h"

namespace {

using ENoiseType = CNoise::ENoiseType;
using EBlendType = CNoise::EBlendType;

class NoiseTiledRenderTest : public NoiseRenderFixture {
protected:
    // The frame of a type at the angle with k noise units per pixel asked
    // for along u and v; zoom 1, no pan, origin 0.
    static CNoiseTileFrame Frame(ENoiseType eType, float rAngle, gCRPoint ptK, float w, float h)
    {
        CNoise noise;
        noise.m_rAngle = rAngle;
        return CNoiseTileFrame(noise, eType, ptK, CNoiseTileArea{1.0f, w, h, 0.0f, 0.0f});
    }

    static int RenderTiled(CNoise& noise, CImage16& image, int fRaw = 0)
    {
        CImNav16 nav(&image);
        return noise.RenderTiled(&nav, 1.0f, 16.0f, 8.0f, 0.0f, 0.0f, fRaw);
    }
};

TEST_F(NoiseTiledRenderTest, QuadrantSwitchesAtOddEighthTurns)
{
    const std::pair<float, int> cases[] = {{0.0f, 0},    {0.1249f, 0}, {0.1251f, 1}, {0.25f, 1},
                                           {0.3749f, 1}, {0.3751f, 2}, {0.6249f, 2}, {0.6251f, 3},
                                           {0.8749f, 3}, {0.8751f, 0}, {1.0f, 0}};
    for (const auto& [rAngle, nQuadrant] : cases)
        EXPECT_EQ(CNoiseTileTurn(rAngle).m_nQuadrant, nQuadrant) << rAngle;
}

TEST_F(NoiseTiledRenderTest, QuarterTurnsFollowRowsAndColumns)
{
    struct Case {
        float rAngle;
        gCRPoint ptU, ptV;  // per (column, row), in steps
    };
    const Case cases[] = {{0.0f, {1, 0}, {0, 1}},
                          {0.25f, {0, 1}, {1, 0}},
                          {0.5f, {-1, 0}, {0, -1}},
                          {0.75f, {0, -1}, {-1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rAngle);
        const CNoiseTileFrame f = Frame(ENoiseType::PerlinNoise, c.rAngle, {5, 5}, 80, 24);
        const float su = f.m_ptStep.x;
        const float sv = f.m_ptStep.y;
        EXPECT_FLOAT_EQ(f.m_walk.m_ptColumn.x, c.ptU.x * su);
        EXPECT_FLOAT_EQ(f.m_walk.m_ptRow.x, c.ptU.y * su);
        EXPECT_FLOAT_EQ(f.m_walk.m_ptColumn.y, c.ptV.x * sv);
        EXPECT_FLOAT_EQ(f.m_walk.m_ptRow.y, c.ptV.y * sv);
        // u runs along the height for odd quadrants.
        const bool fOdd = f.m_turn.m_nQuadrant & 1;
        EXPECT_EQ(f.m_nFrameSize, fOdd ? 24 : 80);
        EXPECT_FLOAT_EQ(f.m_ptExtent.x, (fOdd ? 24 : 80) * su);
    }
}

TEST_F(NoiseTiledRenderTest, SmallAngleShearsByWholeExtentsOrPeriods)
{
    // 0.03 turns: quadrant 0 with the shear B = -0.24; the frame holds 4 v periods.
    const float w = 80;
    const float h = 24;
    const CNoiseTileFrame plain = Frame(ENoiseType::PerlinNoise, 0.03f, {5, 4.5f * 157.53847f / h}, w, h);
    EXPECT_FLOAT_EQ(plain.m_walk.m_ptColumn.x, plain.m_ptStep.x);
    EXPECT_FLOAT_EQ(plain.m_walk.m_ptRow.x, 0);
    EXPECT_FLOAT_EQ(plain.m_walk.m_ptRow.y, plain.m_ptStep.y);
    EXPECT_FLOAT_EQ(plain.m_walk.m_ptColumn.y * w, -plain.m_ptExtent.y);
    EXPECT_EQ(plain.m_nShift, 0);

    const CNoiseTileFrame fine = Frame(ENoiseType::Checkers, 0.03f, {5, 4.5f * 400 / h}, w, h);
    EXPECT_NEAR(fine.m_ptExtent.y, 1600, 0.01f);
    EXPECT_EQ(fine.m_nShift, -3);  // round(-0.24 * 4 periods * 80 / 24)
    EXPECT_NEAR(fine.m_walk.m_ptColumn.y * w, -3 * 400, 0.01f);
}

TEST_F(NoiseTiledRenderTest, FrameHoldsWholePeriodsAndANarrowFrameExactlyOne)
{
    // 40 x 30 is narrower than every type's base period.
    for (uint32_t t = 0; t < CNoise::kNoiseTypeCount; ++t)
        for (float rScale : {0.5f, 5.0f, 500.0f}) {
            SCOPED_TRACE(testing::Message() << "type " << t << " scale " << rScale);
            const float k = CNoisePaint::FeatureStep(1, rScale);
            const CNoiseTileFrame f = Frame(ENoiseType(t), 0, {k, k}, 40, 30);
            const gCRPoint p = CNoise::m_ptTileBasePeriod[t];
            EXPECT_FLOAT_EQ(f.m_ptExtent.x, p.x);
            EXPECT_FLOAT_EQ(f.m_ptExtent.y, p.y);
            EXPECT_FLOAT_EQ(f.m_rPixelsPerPeriod, 40);
        }
    // 1000 / 400 * 5 = 12.5 periods asked for: 12 fit.
    const CNoiseTileFrame wide = Frame(ENoiseType::Checkers, 0, {5, 5}, 1000, 30);
    EXPECT_NEAR(wide.m_ptExtent.x, 12 * 400, 0.01f);
    EXPECT_NEAR(wide.m_rPixelsPerPeriod, 1000.0f / 12, 1e-3f);
}

TEST_F(NoiseTiledRenderTest, TileAdjustScaleFitsOnePeriodAndWrapsThePan)
{
    struct Case {
        const char* pszName;
        ENoiseType eType;
        EBlendType eBlend;
        float rAngle;
        gCRPoint ptScale;  // after the adjustment
        gCRPoint ptPan;
    };
    // Zoom 2, area 100 x 50, pan 1.5 frames, scale (1, 0.01); Checkers has
    // periods of 400: v holds less than one at scale.x = 1, along the height
    // (50 pixels) or, a quarter turned, along the width (100 pixels).
    const Case cases[] = {
        {"v along the height", ENoiseType::Checkers, EBlendType::BlendReplace, 0, {0.12495f, 0.01f},
         {100, 50}},
        {"v along the width", ENoiseType::Checkers, EBlendType::BlendReplace, 0.25f, {0.24995f, 0.01f},
         {100, 50}},
        {"random mask", ENoiseType::Checkers, EBlendType::BlendRandomMask, 0, {1, 0.01f}, {300, 150}},
        {"no tiled type", ENoiseType(38), EBlendType::BlendReplace, 0, {1, 0.01f}, {100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CNoise noise;
        noise.SetNoiseType(c.eType);
        noise.SetBlendType(c.eBlend);
        noise.m_rAngle = c.rAngle;
        noise.m_ptScale = {1.0f, 0.01f};
        noise.m_ptPan = {1.5f * 100 * 2, 1.5f * 50 * 2};
        noise.m_fDirty = 0;
        noise.TileAdjustScale(2, 100, 50);
        EXPECT_NEAR(noise.m_ptScale.x, c.ptScale.x, 1e-6f);
        EXPECT_NEAR(noise.m_ptScale.y, c.ptScale.y, 1e-6f);
        EXPECT_FLOAT_EQ(noise.m_ptPan.x, c.ptPan.x);
        EXPECT_FLOAT_EQ(noise.m_ptPan.y, c.ptPan.y);
        EXPECT_EQ(noise.m_fDirty, 0);
    }
}

TEST_F(NoiseTiledRenderTest, TypeWithoutTiledProcedureGivesSixAndLeavesTheImage)
{
    CImage16 image(16, 8);
    Fill(image, [](int x, int y) { return 1000 * x + y; });
    const std::vector<uint16_t> before = Pixels(image);
    CNoise noise;
    for (uint32_t t : {38u, 0xFFFFFFFFu}) {
        noise.SetNoiseType(ENoiseType(t));
        EXPECT_EQ(RenderTiled(noise, image), kErrBadParam) << t;
        EXPECT_EQ(RenderTiled(noise, image, 1), kErrBadParam) << t;
    }
    noise.SetNoiseType(ENoiseType::PerlinNoise);
    noise.SetBlendType(EBlendType::BlendRandomMask);
    noise.m_eSecondType = ENoiseType(38);
    EXPECT_EQ(RenderTiled(noise, image), kErrBadParam);
    EXPECT_EQ(Pixels(image), before);
}

TEST_F(NoiseTiledRenderTest, SlopeDisplacesOnlyWhereTheImageSlopes)
{
    CNoise noise;
    noise.SetNoiseType(ENoiseType::PerlinNoise);
    CImage16 replaced(16, 8), flat(16, 8), ramp(16, 8), raw(16, 8);
    ASSERT_EQ(RenderTiled(noise, replaced), 0);

    noise.SetBlendType(EBlendType::BlendSlope);
    Fill(flat, [](int, int) { return 5000; });
    Fill(ramp, [](int x, int) { return 4000 * x; });
    ASSERT_EQ(RenderTiled(noise, flat), 0);
    ASSERT_EQ(RenderTiled(noise, ramp), 0);
    EXPECT_EQ(Pixels(flat), Pixels(replaced));
    EXPECT_NE(Pixels(ramp), Pixels(replaced));

    // The raw path needs no rows; the sloped path reports their lack.
    FailAllocations();
    Fill(raw, [](int x, int) { return 4000 * x; });
    EXPECT_EQ(RenderTiled(noise, raw, 1), 0);
    EXPECT_EQ(Pixels(raw), Pixels(replaced));
    Fill(ramp, [](int x, int) { return 4000 * x; });
    const std::vector<uint16_t> before = Pixels(ramp);
    EXPECT_EQ(RenderTiled(noise, ramp), kErrOutOfMemory);
    EXPECT_EQ(Pixels(ramp), before);
    gCMemory::ResetProcs();

    CImage16 none;
    CImNav16 empty(&none);
    EXPECT_EQ(noise.RenderTiled(&empty, 1, 16, 8, 0, 0, 0), kErrOutOfMemory);  // a frame 0 pixels wide
}

// An area of kAreaW x kAreaH rendered into a navigator twice as large each
// way must repeat: every pixel equals the one an area to its right and the
// one an area below it. The frame holds several periods each way (6 along
// u, 4 along v) so that every lattice wraps more than once. Float rounding
// of the positions leaves small differences, and now and then a larger one
// on a steep edge; a seam differs along a whole edge.
constexpr int32_t kAreaW = 80;
constexpr int32_t kAreaH = 24;  // wide enough that 0.03 turns shear by a whole extent

struct CSeam {
    int nOutliers = 0;  // pixels that differ by more than 1/64 of the range
    int nCompared = 0;
    int nRange = 0;     // of the whole render
};

CSeam MeasureSeam(CNoise& noise)
{
    CImage16 image(2 * kAreaW, 2 * kAreaH);
    CImNav16 nav(&image);
    nav.Fill(20000);
    EXPECT_EQ(noise.RenderTiled(&nav, 1.0f, kAreaW, kAreaH, 0.37f, 0.61f, 0), 0);
    CSeam seam;
    auto compare = [&](uint16_t a, uint16_t b) {
        seam.nOutliers += std::abs(int(a) - int(b)) > 1024;
        seam.nCompared++;
    };
    uint16_t nMin = 65535, nMax = 0;
    for (int32_t y = 0; y < 2 * kAreaH; ++y)
        for (int32_t x = 0; x < 2 * kAreaW; ++x) {
            const uint16_t v = nav.Row(y)[x];
            nMin = std::min(nMin, v);
            nMax = std::max(nMax, v);
            if (x < kAreaW)
                compare(v, nav.Row(y)[x + kAreaW]);
            if (y < kAreaH)
                compare(v, nav.Row(y + kAreaH)[x]);
        }
    seam.nRange = nMax - nMin;
    return seam;
}

TEST_F(NoiseTiledRenderTest, EveryTypeRepeatsWithoutSeam)
{
    struct Case {
        const char* pszName;
        float rAngle;
        bool fMask;
    };
    const Case cases[] = {{"straight", 0.0f, false}, {"sheared", 0.03f, false}, {"masked", 0.03f, true}};
    for (const Case& c : cases)
        for (uint32_t t = 0; t < CNoise::kNoiseTypeCount; ++t) {
            SCOPED_TRACE(testing::Message() << c.pszName << ", " << CNoise::m_csName[t + 1]);
            CNoise noise;
            noise.SetNoiseType(ENoiseType(t));
            noise.m_nSeed = 0x0123456789ABCDEFull;
            noise.m_rAngle = c.rAngle;
            const gCRPoint p = CNoise::m_ptTileBasePeriod[t];
            const float kU = 6.5f * p.x / kAreaW;
            const float kV = 4.5f * p.y / kAreaH;
            noise.m_ptScale = {(1.0f / kV - 0.0001f) / 2, (1.0f / kU - 0.0001f) / 2};
            if (c.fMask) {
                noise.SetBlendType(EBlendType::BlendRandomMask);
                noise.m_eSecondType = ENoiseType((t + 11) % CNoise::kNoiseTypeCount);
            }
            const CSeam seam = MeasureSeam(noise);
            EXPECT_LE(seam.nOutliers, seam.nCompared / 1000);
            if (!c.fMask) {
                EXPECT_GT(seam.nRange, 8192);  // a flat render would prove nothing
            }
        }
}

}  // namespace
