/*
 * Checks that an image can be cut into bands of rows and worked on by several threads with the
 * same result as in one pass. CRenderBands::Split makes the bands and Run hands them to a callback
 * on a thread pool; GlitterScene supplies a lighting callback whose bands write to one shared
 * image and one half-size sparkle map. The remaining tests cover the rotation of the lights and
 * the sparkle glow, whose banded passes must equal the filter run over the whole map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/ErrorCodes.h"
#include "cells/CLitRow.h"
#include "cells/CPV2Light.h"
#include "cells/CRenderBands.h"
#include "cells/CSparkle.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"

namespace {

using SBand = CRenderBands::SBand;

// Turns the bands into pairs that can be compared with a literal list; both ends are inclusive.
std::vector<std::pair<int32_t, int32_t>> Pairs(const std::vector<SBand>& bands)
{
    std::vector<std::pair<int32_t, int32_t>> v;
    for (const SBand& b : bands)
        v.emplace_back(b.m_nFirst, b.m_nLast);
    return v;
}

// Holds the global multi-threading flag at a value for one scope. The destructor restores it even
// when an ASSERT leaves the test early, so later tests see the old setting.
class MultiThreadSwitch {
public:
    explicit MultiThreadSwitch(int32_t fOn) : m_fSaved(CAppBase::m_fMultiThreadEnabled)
    {
        CAppBase::m_fMultiThreadEnabled = fOn;
    }
    ~MultiThreadSwitch() { CAppBase::m_fMultiThreadEnabled = m_fSaved; }

private:
    int32_t m_fSaved;
};

} // namespace

TEST(RenderBands, JobAndRowCounts)
{
    using V = std::vector<std::pair<int32_t, int32_t>>;
    // The values fit 2 * n + 1 jobs with a ceiling of 16, and for the fine count 4 * n with a
    // ceiling of 64.
    EXPECT_EQ(CRenderBands::JobCount(1), 3);
    EXPECT_EQ(CRenderBands::JobCount(4), 9);
    EXPECT_EQ(CRenderBands::JobCount(64), 16);
    EXPECT_EQ(CRenderBands::FineJobCount(1), 4);
    EXPECT_EQ(CRenderBands::FineJobCount(4), 16);
    EXPECT_EQ(CRenderBands::FineJobCount(64), 64);
    // Eight rows or fewer, one processor or multi-threading off: one band.
    EXPECT_EQ(Pairs(CRenderBands::Split(0, 7, 8, true, 8)), (V{{0, 7}}));
    EXPECT_EQ(Pairs(CRenderBands::Split(0, 100, 1, true, 8)), (V{{0, 100}}));
    EXPECT_EQ(Pairs(CRenderBands::Split(0, 100, 8, false, 8)), (V{{0, 100}}));
    EXPECT_TRUE(CRenderBands::Split(5, 4, 8, true, 8).empty());
    // Nine rows on two processors: 8 and 1.
    EXPECT_EQ(Pairs(CRenderBands::Split(0, 8, 2, true, 8)), (V{{0, 7}, {8, 8}}));
    // 100 rows, 9 jobs: 100 / 8 + 1 = 13 rows, made even.
    EXPECT_EQ(Pairs(CRenderBands::Split(0, 99, 4, true, 8)),
              (V{{0, 13}, {14, 27}, {28, 41}, {42, 55}, {56, 69}, {70, 83}, {84, 97}, {98, 99}}));
    // 100 rows, 16 jobs: 100 / 15 + 1 = 7 rows, raised to the 8 the least.
    EXPECT_EQ(Pairs(CRenderBands::Split(0, 99, 4, true, 8, 16)),
              (V{{0, 7}, {8, 15}, {16, 23}, {24, 31}, {32, 39}, {40, 47}, {48, 55}, {56, 63}, {64, 71}, {72, 79},
                 {80, 87}, {88, 95}, {96, 99}}));
    // 100 rows, 32 jobs of at least 2: 100 / 31 + 1 = 4 rows.
    EXPECT_EQ(Pairs(CRenderBands::Split(0, 99, 8, true, 2, 32)).size(), 25u);
}

// Whatever the range, every band but the first starts on an even row, the
// bands cover it once, and there are never more than the job count.
TEST(RenderBands, BandsStartOnEvenRows)
{
    for (int32_t nFirst : {0, 1, 7}) {
        for (int32_t nRows : {9, 10, 17, 33, 301, 4096}) {
            for (int32_t nProcessors : {2, 3, 8}) {
                // The last row is inclusive, hence the - 1. The row counts start at 9 because 8
                // rows or fewer are not split.
                const auto bands = CRenderBands::Split(nFirst, nFirst + nRows - 1, nProcessors, true, 8);
                ASSERT_FALSE(bands.empty());
                EXPECT_LE(int32_t(bands.size()), CRenderBands::JobCount(nProcessors));
                // nNext is the row the next band has to start on. A gap or an overlap breaks the
                // equality inside the loop, and rows missing at the end break the one after it.
                int32_t nNext = nFirst;
                for (size_t i = 0; i < bands.size(); ++i) {
                    EXPECT_EQ(bands[i].m_nFirst, nNext);
                    // Rows 2k and 2k + 1 share row k of the half-size sparkle map. A band starting
                    // on an odd row would have two threads writing the same sparkle row. The first
                    // band is exempt because no band comes before it.
                    if (i > 0) {
                        EXPECT_EQ(bands[i].m_nFirst % 2, 0);
                    }
                    EXPECT_LE(bands[i].m_nFirst, bands[i].m_nLast);
                    nNext = bands[i].m_nLast + 1;
                }
                EXPECT_EQ(nNext, nFirst + nRows);
            }
        }
    }
}

TEST(RenderBands, RunReportsAFailingBand)
{
    CThreadPool pool(4);
    const auto bands = CRenderBands::Split(0, 99, 4, true, 8);
    // Band 3 exists, since this split gives 8 bands. The others succeed, so the error must survive
    // their kErrNone results whatever order the threads finish in.
    auto proc = [](void*, int32_t nBand, const SBand&) { return nBand == 3 ? int(kErrOutOfMemory) : int(kErrNone); };
    EXPECT_EQ(CRenderBands::Run(bands, proc, nullptr, &pool), kErrOutOfMemory);
}

namespace {

// A lit glitter image: relief and colours vary per pixel, glints land in a
// sparkle map shared by all bands.
struct GlitterScene {
    static constexpr int32_t kW = 64;
    // An odd height leaves the last row without a partner: the sparkle map has (61 + 1) / 2 = 31
    // rows, and row 60 alone feeds sparkle row 30.
    static constexpr int32_t kH = 61;
    CPV2Light m_aLights[CPV2Light::kStandardCount];
    std::vector<int32_t> m_aHeight;
    std::vector<int32_t> m_aGrain;
    std::vector<uint32_t> m_aMaterial;
    std::vector<CPixel> m_aImage;
    std::vector<CPixel> m_aSparkle;

    GlitterScene()
        : m_aHeight(size_t(kW * kH)), m_aGrain(size_t(kW * kH)), m_aMaterial(size_t(kW * kH)),
          m_aImage(size_t(kW * kH)), m_aSparkle(size_t((kW / 2) * ((kH + 1) / 2)), CPixel(0xFF000000))
    {
        CPV2Light aBase[CPV2Light::kStandardCount];
        CPV2Light::MakeStandard(aBase);
        CPV2Light::Rotate(aBase, m_aLights, CPV2Light::kStandardCount, 0.875f);
        for (int32_t i = 0; i < kW * kH; ++i) {
            // A bowl: its slopes face every way, some of them into a light.
            const int32_t x = i % kW, y = i / kW;
            // The largest value is at pixel (0, 0): 2040 * (1024 + 900) = 3924960, well inside an
            // int32_t.
            m_aHeight[size_t(i)] = 255 * 8 * ((x - 32) * (x - 32) + (y - 30) * (y - 30));
            m_aGrain[size_t(i)] = (i * 31) % 97;
            m_aMaterial[size_t(i)] = (i % 3 == 0) ? 0x00FF00FF : uint32_t(i % 256) << 16 | uint32_t(i % 5);
            // The product wraps modulo 2^32, which is well defined for unsigned values. The shift
            // binds tighter than the |, so it leaves 24 mixed colour bits under an alpha of 255.
            m_aImage[size_t(i)] = CPixel(0xFF000000 | uint32_t(i * 2654435761u) >> 8);
        }
    }

    // Runs on a pool thread for one band. It writes only its own image rows and the sparkle rows r
    // / 2, while the lights, heights, grain and material are shared by all bands as input. The
    // lighting object is built per call, so bands do not share one.
    static int LightBand(void* pUser, int32_t, const SBand& band)
    {
        GlitterScene& s = *static_cast<GlitterScene*>(pUser);
        const CCellLighting lighting(s.m_aLights, CPV2Light::kStandardCount, nullptr);
        for (int32_t r = band.m_nFirst; r <= band.m_nLast; ++r) {
            // Each row also needs the heights and grain of the rows above and below, which may
            // belong to another band. At the top and bottom of the image the row stands in for its
            // missing neighbour.
            const int32_t rp = std::max(r - 1, 0), rn = std::min(r + 1, kH - 1);
            const CLitRow::SRings rings{
                {&s.m_aHeight[size_t(rp * kW)], &s.m_aHeight[size_t(r * kW)], &s.m_aHeight[size_t(rn * kW)]},
                {&s.m_aGrain[size_t(rp * kW)], &s.m_aGrain[size_t(r * kW)], &s.m_aGrain[size_t(rn * kW)]},
                &s.m_aMaterial[size_t(r * kW)]};
            const CLitRow::SGeometry geo{kW, kH, r, 10.0 / 9.0, 0, 0};
            CLitRow::Light(lighting, rings, geo, &s.m_aImage[size_t(r * kW)], 0, kW - 1,
                           &s.m_aSparkle[size_t((r / 2) * (kW / 2))]);
        }
        return kErrNone;
    }
};

} // namespace

TEST(RenderBands, MultiThreadedEqualsSingleThreaded)
{
    CThreadPool pool(4);
    GlitterScene single;
    {
        // The block ends the switch before the threaded rounds set their own. The single band made
        // here gives the reference result.
        MultiThreadSwitch off(0);
        const auto bands = CRenderBands::Split(0, GlitterScene::kH - 1, 4, false, 8);
        ASSERT_EQ(bands.size(), 1u);
        ASSERT_EQ(CRenderBands::Run(bands, GlitterScene::LightBand, &single, &pool), kErrNone);
    }
    // Without a single glint the sparkle maps would be equal for no good reason, so the scene has
    // to produce some.
    int32_t nGlints = 0;
    for (const CPixel& px : single.m_aSparkle)
        nGlints += px.m_nValue != 0xFF000000;
    EXPECT_GT(nGlints, 0);
    // Thread timing differs from run to run, so several rounds give a clash between bands more
    // chances to show. Lighting changes the image in place, so each round needs a new scene, which
    // the constructor fills identically.
    for (int nRound = 0; nRound < 4; ++nRound) {
        GlitterScene threaded;
        MultiThreadSwitch on(1);
        const auto bands = CRenderBands::Split(0, GlitterScene::kH - 1, 4, true, 8);
        // With only one band the comparison would prove nothing about threading.
        ASSERT_GT(bands.size(), 1u);
        ASSERT_EQ(CRenderBands::Run(bands, GlitterScene::LightBand, &threaded, &pool), kErrNone);
        EXPECT_EQ(threaded.m_aImage, single.m_aImage);
        EXPECT_EQ(threaded.m_aSparkle, single.m_aSparkle);
    }
}

TEST(LightRotation, QuarterTurn)
{
    CPV2Light aBase[CPV2Light::kStandardCount], aLights[CPV2Light::kStandardCount];
    CPV2Light::MakeStandard(aBase);
    CPV2Light::Rotate(aBase, aLights, CPV2Light::kStandardCount, 0);
    for (int i = 0; i < CPV2Light::kStandardCount; ++i) {
        EXPECT_NEAR(aLights[i].m_ptDirection.x, aBase[i].m_ptDirection.x, 1e-6f);
        EXPECT_NEAR(aLights[i].m_ptHalf.z, aBase[i].m_ptHalf.z, 1e-6f);
    }
    // The angle is counted in turns, so 0.25 is a quarter. It starts from aBase again, not from
    // aLights, so the rotations do not add up.
    CPV2Light::Rotate(aBase, aLights, CPV2Light::kStandardCount, 0.25f);
    EXPECT_NEAR(aLights[0].m_ptDirection.x, 0.0f, 1e-6f);
    EXPECT_NEAR(aLights[0].m_ptDirection.y, -0.7362103f, 1e-6f);
    EXPECT_NEAR(aLights[0].m_ptDirection.z, 0.6767528f, 1e-6f);
    // The half vector lies midway between the direction and (0, 0, 1), scaled to length 1: (0,
    // -0.7362, 1.6768) divided by its length 1.8313 gives -0.4020 and 0.9156.
    EXPECT_NEAR(aLights[0].m_ptHalf.y, -0.40202436f, 1e-6f);
    EXPECT_NEAR(aLights[0].m_ptHalf.z, 0.91562897f, 1e-6f);
    EXPECT_EQ(aLights[1].m_pxColour, aBase[1].m_pxColour);
}

TEST(Sparkle, DarkMapHasNothingToGlow)
{
    std::vector<CPixel> a(12, CPixel(0xFF202020)), b(12, CPixel(0x12345678));
    const CSparkle::SPixels src{a.data(), 4, 3, 4}, dst{b.data(), 4, 3, 4};
    // With the threshold on, a map with no bright pixel returns 0, which tells the caller there is
    // nothing to add. Without it the blur always runs here, and an even grey comes out unchanged.
    EXPECT_EQ(CSparkle::TriFilter(dst, src, true), 0);
    EXPECT_EQ(CSparkle::TriFilter(dst, src, false), 1);
    EXPECT_EQ(b[5].m_nValue, 0xFF202020u);
}

// A glint two pixels wide: with the threshold only pixels beside a bright
// one keep their blur, so across the glint the rows pass and down the columns
// only the pixels above and below it.
TEST(Sparkle, TriFilterKeepsOnlyPixelsBesideABrightOne)
{
    std::vector<CPixel> a(25, CPixel(0xFF000000)), b(25);
    // The two pixels are columns 1 and 2 of row 2. A lone bright pixel would leave only the 63s
    // beside it after the run across, and 63 is too dark to let anything pass down the columns.
    a[11] = a[12] = CPixel(0xFFFFFFFF);
    const CSparkle::SPixels src{a.data(), 5, 5, 5}, dst{b.data(), 5, 5, 5};
    // Each run weighs a pixel and its two neighbours 1, 2, 1 and shifts by 2: (255 + 0 + 0) >> 2 =
    // 63 beside the glint and (0 + 510 + 255) >> 2 = 191 on it.
    ASSERT_EQ(CSparkle::TriFilter(dst, src, true), 1);
    // Across: 63, 191, 191, 63; down column 1: (0 + 0 + 191) >> 2 = 47 above
    // and below, the row itself lies between dark pixels.
    EXPECT_EQ(b[6].m_nValue, 0xFF2F2F2Fu);
    EXPECT_EQ(b[16].m_nValue, 0xFF2F2F2Fu);
    EXPECT_EQ(b[11].m_nValue, 0xFF000000u);
    EXPECT_EQ(b[5].m_nValue, 0xFF000000u);
    // Without the threshold the plain blur.
    ASSERT_EQ(CSparkle::TriFilter(dst, src, false), 1);
    EXPECT_EQ(b[11].m_nValue, 0xFF5F5F5Fu); // 191 across, (0 + 382 + 0) >> 2 down
    EXPECT_EQ(b[10].m_nValue, 0xFF1F1F1Fu); // 63 across, 126 >> 2 down
}

TEST(Sparkle, GlowAddsAndSpills)
{
    std::vector<CPixel> map(4, CPixel(0xFF000000));
    map[0] = CPixel(0xFF800807);
    const CSparkle::SPixels filtered{map.data(), 2, 2, 2};
    std::vector<CPixel> row = {CPixel(0x80FFFFFF), CPixel(0xFF202020), CPixel(0xFFF0F0F0)};
    // The map has half the image's resolution, so x = 1 falls between two map pixels and takes
    // their mean. With the spill from red, green becomes 32 + 19 + 16 = 67 (0x43) and blue 32 + 10
    // + 16 = 58 (0x3A).
    CSparkle::Glow(row.data(), 0, 1, 0, filtered);
    EXPECT_EQ(row[0].m_nValue, 0x80FFFFFFu); // white stays
    // x = 1: mean of (0x80, 8, 7) and black: (64, 4, 3); 64 * 2200 >> 8 = 550 -> 270 -> glow 255;
    // 4 * 2200 >> 8 = 34 -> 19; 3 -> 25 -> 10. Red 32 + 255 spills 32 / 2 = 16 into each other.
    EXPECT_EQ(row[1].m_nValue, 0xFFFF433Au);
    // Glow of 15 or less adds nothing.
    map[0] = CPixel(0xFF010101);
    std::vector<CPixel> dim = {CPixel(0xFF202020)};
    // Even undiluted, a map value of 1 gives only 1 * 2200 >> 8 = 8, which is below the limit.
    CSparkle::Glow(dim.data(), 0, 0, 0, filtered);
    EXPECT_EQ(dim[0].m_nValue, 0xFF202020u);
}

// The glow filter's three band passes give what the two whole-map runs give,
// however the rows are cut into bands.
TEST(Sparkle, BandPassesEqualTheWholeMapFilter)
{
    // 19 rows do not divide by 2 or 5, so those cuts end in a shorter band.
    constexpr int32_t kW = 23, kH = 19;
    std::vector<CPixel> sparkle(kW * kH, CPixel(0xFF000000));
    for (int32_t i = 0; i < kW * kH; i += 7)
        sparkle[size_t(i)] = CPixel(0xFF000000 | uint32_t(i * 0x9E3779B1u) | (i % 3 == 0 ? 0xF0F0F0 : 0));
    std::vector<CPixel> expected(sparkle.size());
    const CSparkle::SPixels src{sparkle.data(), kW, kH, kW}, want{expected.data(), kW, kH, kW};
    ASSERT_EQ(CSparkle::TriFilter(want, src, true), 1);
    // The second run reads and writes the same pixels, so TriFilter has to cope with the
    // destination being its own source.
    CSparkle::TriFilter(want, want, false);
    for (const int32_t nBand : {1, 2, 5, kH}) {
        std::vector<CPixel> filtered(sparkle.size()), scratch(sparkle.size()), line(kW);
        const CSparkle::SPixels out{filtered.data(), kW, kH, kW}, mid{scratch.data(), kW, kH, kW};
        bool fGlints = false;
        // The call stands to the left of the ||, so it runs for every band. The other way round,
        // the first glint found would skip the remaining bands and leave their rows unfiltered.
        for (int32_t y = 0; y < kH; y += nBand)
            fGlints = CSparkle::GlintRows(src, out, y, std::min(y + nBand, kH) - 1) || fGlints;
        ASSERT_TRUE(fGlints);
        // Each pass has to finish over all bands before the next begins, because the column steps
        // read rows beyond their own band. The passes alternate between out and mid, so no band
        // overwrites rows that another still has to read.
        for (int32_t y = 0; y < kH; y += nBand)
            CSparkle::GlintColumnsBlurRows(out, mid, y, std::min(y + nBand, kH) - 1, line.data());
        for (int32_t y = 0; y < kH; y += nBand)
            CSparkle::BlurColumns(mid, out, y, std::min(y + nBand, kH) - 1);
        EXPECT_TRUE(filtered == expected) << "bands of " << nBand;
    }
}
