/*
 * Tests rendering of noise into 16-bit images: seeding, gradient remapping, blending,
 * displacement, sampling positions and error results. Most tests replace the noise procedure with
 * Recorder, which returns a constant and logs each position, so positions and pixel values can be
 * checked separately. RenderGrid draws on a grid where, without displacement, pixel and sample
 * positions coincide, and Mix gives the expected weighted result. Remapped must be called before
 * the render under test, because it renders a pixel itself and then clears the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "raster/CNoisePaint.h"
#include "NoiseRenderFixture.h"

namespace {

using ENoiseType = CNoise::ENoiseType;
using EBlendType = CNoise::EBlendType;

// A noise procedure that records where it is sampled and returns g_nValue.
std::vector<gCRPoint> g_samples;
// Noise procedures are plain function pointers without a context argument, so the recorder's value
// and log have to be globals. SetUp resets both before each test.
uint16_t g_nValue = 0;
uint16_t Recorder(float x, float y)
{
    g_samples.push_back({x, y});
    return g_nValue;
}

// A mask that gives column a of the grid below g_aMask[a].
uint16_t g_aMask[8] = {};
// The index is truncated, so this needs the exact grid positions: x = 203 selects entry 3, but
// 202.9999 would select entry 2. A displaced sample could leave the array.
uint16_t MaskByColumn(float x, float) { return g_aMask[int(x) - 200]; }
uint16_t FullMask(float, float) { return 0xFFFF; }

// On this grid the pixel in column a, row b samples exactly (200 + a, 200 + b):
// the zoom equals the feature divisor of scale 0.5 and the area's corner
// lies at the navigator's first pixel.
constexpr int32_t kW = 8;
constexpr int32_t kH = 4;
constexpr float kScale = 0.5f;
// This is 1.0001 for scale 0.5. Sampling divides the zoom by the same 2 * scale + 0.0001, so one
// pixel is exactly one noise unit.
const float kZoom = 2.0f * kScale + 0.0001f;

class NoiseRenderTest : public NoiseRenderFixture {
protected:
    void SetUp() override
    {
        NoiseRenderFixture::SetUp();
        g_samples.clear();
        g_nValue = 0;
        m_noise.m_ptScale = {kScale, kScale};
        m_noise.m_pNoiseProc = Recorder;
    }

    // Blend type 11 sets the noise type again, so the recorder goes back in.
    void SetBlend(EBlendType eType, CNoise::NoiseFn pMask)
    {
        m_noise.SetBlendType(eType);
        m_noise.m_pNoiseProc = Recorder;
        // Set after SetBlendType, because the random mask type draws a second procedure of its own
        // and would overwrite this one.
        m_noise.m_pSecondProc = pMask;
    }

    int RenderGrid(int fRaw = 0)
    {
        CImNav16 nav(&m_image);
        // The origin is half the area's size, which cancels the centring and puts the first pixel
        // at sample (200, 200).
        return m_noise.Render(&nav, kZoom, kW, kH, kW / 2.0f, kH / 2.0f, fRaw);
    }

    // g_nValue as the gradient remaps it.
    uint32_t Remapped()
    {
        CImage16 one(1, 1);
        CImNav16 nav(&one);
        // A raw render of one pixel stores the gradient's output without blending, so the current
        // blend type and amount have no influence.
        EXPECT_EQ(m_noise.Render(&nav, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1), 0);
        g_samples.clear();
        return nav.Row(0)[0];
    }

    // Weights run from 0 to 65536 = full. The two weights add up to 65536, so the sum is at most
    // 65535 * 65536 and fits in 32 bits. Mix(1000, 60000, 32768) is 30500.
    static uint32_t Mix(uint32_t p, uint32_t g, uint32_t w) { return (p * (65536 - w) + g * w) >> 16; }

    CNoise m_noise;
    CImage16 m_image{kW, kH};
};

TEST_F(NoiseRenderTest, SameSeedRendersTheSameAndSeedsTheProcedures)
{
    auto render = [](uint64_t nSeed, CImage16& image) {
        CNoise noise;
        noise.SetNoiseType(ENoiseType::PerlinNoise);
        noise.m_nSeed = nSeed;
        CImNav16 nav(&image);
        EXPECT_EQ(noise.Render(&nav, 1.0f, 32.0f, 16.0f, 0.0f, 0.0f, 0), 0);
        EXPECT_EQ(noise.m_fDirty, 0);
    };
    CImage16 first(32, 16), second(32, 16), other(32, 16);
    render(0x0000000500000007ull, first);
    // The seed's high word goes to w0 and its low word to w1. Both are unchanged after the render,
    // so this render did not advance the generator.
    EXPECT_EQ(CNoise::m_rndRand.w0, 5u);
    EXPECT_EQ(CNoise::m_rndRand.w1, 7u);
    render(0x0000000500000007ull, second);
    render(0x0000000600000007ull, other);
    const std::vector<uint16_t> pixels = Pixels(first);
    EXPECT_EQ(pixels, Pixels(second));
    EXPECT_NE(pixels, Pixels(other));
    // Of the 512 pixels more than 50 values must differ, so two flat images cannot pass as a
    // match.
    EXPECT_GT(std::set<uint16_t>(pixels.begin(), pixels.end()).size(), 50u);
}

TEST_F(NoiseRenderTest, RawStoresRemappedValuesWhateverTheBlend)
{
    // White at 0 and black at 1 turn a value v into about 65535 - v, so 10000 becomes roughly
    // 55535 and cannot be confused with the unmapped value.
    CGradient inverted(CPixel(0xFFFFFFFF), CPixel(0xFF000000));
    inverted.SetGrey(1);
    m_noise.m_Gradient = inverted;
    g_nValue = 10000;
    const uint32_t nRemapped = Remapped();
    EXPECT_NEAR(int(nRemapped), 65535 - 10000, 64);

    const EBlendType types[] = {EBlendType::BlendReplace, EBlendType::BlendMultiply,
                                EBlendType::BlendSlope,   EBlendType::BlendRandomMask,
                                EBlendType::BlendNone,    EBlendType(0xFFFFFFFF)};
    for (EBlendType eType : types) {
        SCOPED_TRACE(uint32_t(eType));
        SetBlend(eType, nullptr);  // the raw path has no mask
        m_noise.m_rBlendAmount = 0.3f;
        // A varying background, so a pixel that was skipped or blended would differ from the flat
        // expected image.
        Fill(m_image, [](int x, int y) { return 777 + x + y; });
        EXPECT_EQ(RenderGrid(1), 0);
        EXPECT_EQ(Pixels(m_image), std::vector<uint16_t>(kW * kH, uint16_t(nRemapped)));
    }
}

TEST_F(NoiseRenderTest, DefaultGradientRemapsToAboutTheValue)
{
    CNoise noise;
    const CNoisePaint paint(noise, 1, true);
    int nWorst = 0;
    for (uint32_t v = 0; v <= 65535; ++v)
        nWorst = std::max(nWorst, std::abs(int(paint.Remap(v)) - int(v)));
    EXPECT_LE(nWorst, 2);
    EXPECT_EQ(paint.Remap(0), 0u);
}

TEST_F(NoiseRenderTest, WeightZeroLeavesTheImageForEveryWeightedBlend)
{
    m_noise.m_rBlendAmount = 0.0f;
    g_nValue = 50000;
    Fill(m_image, [](int x, int y) { return 3000 * x + 7000 * y + 11; });
    const std::vector<uint16_t> before = Pixels(m_image);
    // BlendNone belongs in this loop: the procedure of that name ignores its weight, but rendering
    // with the type mixes by the blend amount.
    for (uint32_t t = 0; t <= uint32_t(EBlendType::BlendNone); ++t) {
        SCOPED_TRACE(t);
        // The mask is full, so only the blend amount can bring the random mask's weight down to
        // zero.
        SetBlend(EBlendType(t), FullMask);
        EXPECT_EQ(RenderGrid(), 0);
        EXPECT_EQ(Pixels(m_image), before);
    }
}

TEST_F(NoiseRenderTest, ValueDisplacementMovesEachPixelByItsOwnValue)
{
    g_nValue = 60000;
    const uint32_t g = Remapped();
    m_noise.SetBlendType(EBlendType::BlendNone);
    m_noise.m_rBlendAmount = 0.5f;
    auto source = [](int x, int y) { return 400 * x + 2000 * y; };
    Fill(m_image, source);
    ASSERT_EQ(RenderGrid(), 0);
    ASSERT_EQ(g_samples.size(), size_t(kW * kH));
    const std::vector<uint16_t> pixels = Pixels(m_image);
    for (int b = 0; b < kH; ++b)
        for (int a = 0; a < kW; ++a) {
            SCOPED_TRACE(testing::Message() << a << ", " << b);
            const uint32_t p = source(a, b);
            // The pixel's own value moves its sample equally in x and y. Pixel (3, 1) holds 3200,
            // so the offset is 3200 * 0.5 * 0.005 = 8 and the sample lies at (211, 209).
            const float o = float(p) * 0.5f * 0.005f;
            EXPECT_NEAR(g_samples[b * kW + a].x, 200.0f + a + o, 1e-3f);
            EXPECT_NEAR(g_samples[b * kW + a].y, 200.0f + b + o, 1e-3f);
            // The blend amount 0.5 is weight 32768, applied to the value the pixel had before the
            // render.
            EXPECT_EQ(pixels[b * kW + a], Mix(p, g, 32768));
        }
}

TEST_F(NoiseRenderTest, SlopeDisplacementReadsTheUntouchedImage)
{
    // The painted values (about 60000) are far from the source, so a slope
    // taken from painted pixels would move the samples elsewhere.
    g_nValue = 60000;
    const uint32_t g = Remapped();
    m_noise.SetBlendType(EBlendType::BlendSlope);
    Fill(m_image, [](int x, int y) { return 1000 * x + 3000 * y; });
    ASSERT_EQ(RenderGrid(), 0);
    ASSERT_EQ(g_samples.size(), size_t(kW * kH));
    // Left minus right, clamped at the row's ends; below minus above, the
    // first row its own row above and the last its own row below.
    auto h = [](int a) { return a == 0 || a == kW - 1 ? -1000.0f : -2000.0f; };
    auto v = [](int b) { return b == 0 || b == kH - 1 ? 3000.0f : 6000.0f; };
    for (int b = 0; b < kH; ++b)
        for (int a = 0; a < kW; ++a) {
            SCOPED_TRACE(testing::Message() << a << ", " << b);
            const float dx = h(a) * 0.005f;
            const float dy = v(b) * 0.005f;
            // The constant is 5000 squared, so the divisor is at least 5000 and a flat area gives
            // no displacement instead of a division by zero. Inside the grid dx = -10 and dy = 30,
            // so n is about 3.2765 and the sample moves by about (-32.77, 98.30).
            const float n = 16383.0f / std::sqrt(dx * dx + dy * dy + 25000000.0f);
            EXPECT_NEAR(g_samples[b * kW + a].x, 200.0f + a + dx * n, 1e-3f);
            EXPECT_NEAR(g_samples[b * kW + a].y, 200.0f + b + dy * n, 1e-3f);
        }
    // The blend amount is still 1, so the displaced noise replaces each pixel completely.
    EXPECT_EQ(Pixels(m_image), std::vector<uint16_t>(kW * kH, uint16_t(g)));
}

TEST_F(NoiseRenderTest, SlopeWithoutItsRowsGivesFiveAndLeavesTheImage)
{
    m_noise.SetBlendType(EBlendType::BlendSlope);
    g_nValue = 60000;
    Fill(m_image, [](int x, int y) { return 1000 * x + 3000 * y; });
    const std::vector<uint16_t> before = Pixels(m_image);
    // Switched on after the image is filled and copied, so that the failure falls into the render.
    // The render must give up before its first sample, as the empty log shows.
    FailAllocations();
    EXPECT_EQ(RenderGrid(), kErrOutOfMemory);
    EXPECT_EQ(Pixels(m_image), before);
    EXPECT_TRUE(g_samples.empty());
}

TEST_F(NoiseRenderTest, RandomMaskWeighsByTheSecondNoise)
{
    g_nValue = 60000;
    const uint32_t g = Remapped();
    SetBlend(EBlendType::BlendRandomMask, MaskByColumn);
    const uint16_t masks[kW] = {0, 0x7000, 0x7001, 0x8000, 0x8FFF, 0x9000, 0xFFFF, 0x4000};
    // The weight is (mask - 0x7000) * 8, clamped to 0 .. 65536. So 0x7001 gives 8, 0x8000 gives
    // 0x1000 * 8 = 32768, 0x8FFF gives 65528, and everything from 0x9000 up is full weight.
    const uint32_t weights[kW] = {0, 0, 8, 32768, 65528, 65536, 65536, 0};
    std::copy(masks, masks + kW, g_aMask);
    Fill(m_image, [](int, int) { return 1000; });
    ASSERT_EQ(RenderGrid(), 0);
    const std::vector<uint16_t> pixels = Pixels(m_image);
    for (int b = 0; b < kH; ++b)
        for (int a = 0; a < kW; ++a)
            EXPECT_EQ(pixels[b * kW + a], Mix(1000, g, weights[a])) << a << ", " << b;
}

TEST_F(NoiseRenderTest, SamplingPositionsFollowPanZoomOriginAndAngle)
{
    // In the centred case k = 1 / 1.0001 = 0.9999, and half the area is (2, 1), so pixel (0, 0)
    // samples (200 - 2k, 200 - k) = (198.0002, 199.0001). In the second case the pan (4, 2)
    // cancels half the area times zoom 2. Angles count whole turns: at 0.25 a step in x becomes a
    // step of -k in y.
    struct Case {
        const char* pszName;
        float rZoom;
        gCRPoint ptScale, ptPan, ptOrigin;
        float rAngle;
        gCRPoint at00, at10, at01;  // pixels (0, 0), (1, 0) and (0, 1)
    };
    // Area 4 x 2; k = zoom / (2 scale + 0.0001); x pairs with scale.y.
    const Case cases[] = {
        {"centred", 1, {0.5f, 0.5f}, {0, 0}, {0, 0}, 0, {198.0002f, 199.0001f}, {199.0001f, 199.0001f},
         {198.0002f, 200}},
        {"pan and zoom", 2, {0.5f, 0.5f}, {4, 2}, {0, 0}, 0, {200, 200}, {201.9998f, 200}, {200, 201.9998f}},
        {"quarter turn", 1, {0.5f, 0.5f}, {0, 0}, {2, 1}, 0.25f, {200, 200}, {200, 199.0001f},
         {200.9999f, 200}},
        {"axis scales", 1, {0.25f, 0.5f}, {0, 0}, {2, 1}, 0, {200, 200}, {200.9999f, 200}, {200, 201.9996f}},
    };
    CImage16 image(4, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        g_samples.clear();
        m_noise.m_ptScale = c.ptScale;
        m_noise.m_ptPan = c.ptPan;
        m_noise.m_rAngle = c.rAngle;
        CImNav16 nav(&image);
        ASSERT_EQ(m_noise.Render(&nav, c.rZoom, 4, 2, c.ptOrigin.x, c.ptOrigin.y, 0), 0);
        // Samples arrive row by row, four to a row, so index 4 is pixel (0, 1).
        ASSERT_EQ(g_samples.size(), 8u);
        const std::pair<gCRPoint, gCRPoint> checks[] = {
            {g_samples[0], c.at00}, {g_samples[1], c.at10}, {g_samples[4], c.at01}};
        for (const auto& [got, want] : checks) {
            EXPECT_NEAR(got.x, want.x, 1e-3f);
            EXPECT_NEAR(got.y, want.y, 1e-3f);
        }
    }
}

TEST_F(NoiseRenderTest, EmptyNavigatorDrawsNothing)
{
    CImage16 none;
    const gCRect rcEmpty{2, 1, 2, 3};
    for (uint32_t t = 0; t <= uint32_t(EBlendType::BlendNone); ++t) {
        SCOPED_TRACE(t);
        SetBlend(EBlendType(t), FullMask);
        CImNav16 unlocked(&none);
        CImNav16 narrow(&m_image, &rcEmpty);
        // Having nothing to draw counts as success, and the noise procedure must not be called at
        // all.
        EXPECT_EQ(m_noise.Render(&unlocked, 1, 8, 8, 0, 0, 0), 0);
        EXPECT_EQ(m_noise.Render(&narrow, 1, 8, 8, 0, 0, 0), 0);
    }
    EXPECT_TRUE(g_samples.empty());
}

TEST_F(NoiseRenderTest, MissingProcedureGivesSixAndLeavesTheImage)
{
    Fill(m_image, [](int x, int y) { return 100 * x + y; });
    const std::vector<uint16_t> before = Pixels(m_image);
    // The setter accepts a type without a procedure and stores null; the error comes only from
    // Render, in raw mode as well.
    m_noise.SetNoiseType(ENoiseType(38));
    EXPECT_EQ(m_noise.m_pNoiseProc, nullptr);
    EXPECT_EQ(RenderGrid(), kErrBadParam);
    EXPECT_EQ(RenderGrid(1), kErrBadParam);

    m_noise.SetNoiseType(ENoiseType::PerlinNoise);
    // SetBlend puts the recorder back as main procedure, so here the null mask alone causes the
    // error.
    SetBlend(EBlendType::BlendRandomMask, nullptr);
    EXPECT_EQ(RenderGrid(), kErrBadParam);
    EXPECT_EQ(Pixels(m_image), before);
}

}  // namespace
