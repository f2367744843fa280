/*
 * Exercises the airbrush through its lookup tables, through single sprays onto a bare layer and
 * through whole strokes run by the pen fixture. SSprayBrush joins brush and layer: Spray() works
 * out the input effects, runs StrokeMain and leaves 16-bit coverage that the tests read with
 * Transit(). Tests of a table or a step width write the m_rSeg values directly, because BuildLUT()
 * and ToolAdvance() work from those and not from the user's settings. The tables are read through
 * the class, so BuildLUT() has to run for the wanted values first. The rest covers saved settings
 * and compares the vector coverage row with the scalar one.
 */
#include "BrushStroke.h"
#include "base/gMaths.h"
#include "brushes/BrushShared.h"
#include "brushes/CAirBrushNew.h"
#include "brushes/CBrushParts.h"
#include <algorithm>
#include <cmath>
#include <random>
#include <set>

using namespace brushstroke;

namespace {

// An airbrush spraying onto a bare layer, outside any canvas.
struct SSprayBrush : CAirBrushNew, SBareLayer {
    // Both lookups are filled before the first spray, as no canvas is there to prepare them.
    SSprayBrush()
    {
        CToolBase::CreateGaussLut();
        InitSinCosLut();
        m_rSize = 0.1f;
    }
    int Spray(float x, float y, float pressure = 1.0f)
    {
        // Start and end coincide, so each call is a pen held at one spot.
        m_ptSegStart = m_ptSegEnd = CStrokePoint{x, y, pressure};
        // Has to come before StrokeMain: it turns the settings, such as m_rSpatter, into the
        // m_rSeg values of this segment.
        CalcInputEffectsBeforeStrokeSegment();
        gCRect rect{};
        const int rc = StrokeMain(&navs, rect);
        m_rLastRect = rect;
        return rc;
    }
    gCRect m_rLastRect{};
};

TEST(AirBrush, TheFalloffReachesZeroAtTheRim)
{
    SSprayBrush brush;
    brush.m_rSegSpatter = 0;
    brush.BuildLUT();
    // A reference, not a copy: the second BuildLUT() below refills the same table and the later
    // checks see it through this name.
    const auto& gauss = CAirBrushNew::AirGauss();
    EXPECT_FLOAT_EQ(gauss[0], 1.0f);
    EXPECT_EQ(CAirBrushNew::AirGaussZeroPoint(), gauss[CAirBrushNew::kGaussEntries - 1]);
    // The last entry is the bell curve at 3.5 deviations, exp(-6.125) or about 0.0022. That
    // remainder is kept as the zero point, so that taking it off brings the rim to nothing.
    EXPECT_NEAR(CAirBrushNew::AirGaussZeroPoint(), std::exp(-0.5f * 3.5f * 3.5f), 1e-4f);
    // Sorted when read backwards means the falloff never rises from centre to rim; equal
    // neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(gauss.rbegin(), gauss.rend()));
    // Droplets only: no soft spray at all.
    brush.m_rSegSpatter = 1;
    brush.BuildLUT();
    EXPECT_EQ(*std::max_element(gauss.begin(), gauss.end()), 0.0f);
    EXPECT_EQ(CAirBrushNew::AirGaussZeroPoint(), 0.0f);
}

TEST(AirBrush, SpatterAcceptanceByHardness)
{
    struct SCase {
        float hardness;
        int32_t index;
        float expected;
    };
    // Hardness 0 falls from 1 at index 0 to about 0.002 at 199. Hardness 1 still accepts fully at
    // 159 and, within the tolerance, at 160, then drops to about 0.003 by 199.
    for (const SCase& c : {SCase{0, 0, 1.0f}, SCase{0, 199, 0.002324f}, SCase{1, 159, 1.0f},
                           SCase{1, 160, 1.0f - 0.0f}, SCase{1, 199, 0.002963f}}) {
        SSprayBrush brush;
        brush.m_rSegHardness = c.hardness;
        brush.m_rSegSpatter = 0.5f;
        brush.BuildLUT();
        EXPECT_NEAR(CAirBrushNew::SpatterLut()[size_t(c.index)], c.expected, 2e-4f) << c.hardness << " " << c.index;
    }
}

TEST(AirBrush, AdvanceSizeAndTaper)
{
    CAirBrushNew brush;
    struct SCase {
        float hardness, spatter, advance;
    };
    // 32 px: a soft spray or pure spatter steps 1 + 32 / 16 = 3 px, a hard one 1 px.
    for (const SCase& c : {SCase{0, 0, 3}, SCase{1, 0, 1}, SCase{1, 1, 3}, SCase{0.5f, 0, 2}}) {
        // Spatter outweighs hardness: a fully hard brush steps 1 px without spatter but 3 px with
        // full spatter. Half hardness without spatter lands midway, at 2 px.
        brush.m_rSegHardness = c.hardness;
        brush.m_rSegSpatter = c.spatter;
        EXPECT_FLOAT_EQ(brush.ToolAdvance(32), c.advance) << c.hardness << " " << c.spatter;
    }
    brush.m_rSize = 0.1f;
    brush.m_rTaper = 0.5f;
    // The spray fades out over (0.5 + 0.015) x 0.1 x 4000 = 206 px.
    brush.m_rStrokeLength = 103;
    // Half of the 206 px is used up, so the size setting counts half: 1 + 149 x 0.05 = 8.45 px.
    EXPECT_NEAR(brush.ToolPixelSize(Pt(0, 0)), 1 + 149 * 0.5f * 0.1f, 1e-4f);
    // At the end of the taper the width is exactly 0, not the 1 px base or the 3 px minimum, so
    // the spray really stops.
    brush.m_rStrokeLength = 206;
    EXPECT_EQ(brush.ToolPixelSize(Pt(0, 0)), 0.0f);
    // A tiny spray is drawn at least 3 px wide.
    brush.m_rTaper = 0;
    brush.m_rSize = 0;
    EXPECT_EQ(brush.ToolPixelSize(Pt(0, 0)), 3.0f);
    // The minimum applies to the returned width only; m_rSpraySize keeps the computed 1 + 149 x 0
    // = 1.
    EXPECT_EQ(brush.m_rSpraySize, 1.0f);
}

TEST(AirBrush, AHeldPenBuildsTowardsFullCoverage)
{
    SSprayBrush brush;
    uint16_t last = 0;
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(brush.Spray(40, 40), 2);
        const uint16_t now = brush.Transit(40, 40);
        // Coverage may stand still once it is nearly full, but it must never fall, which a 16-bit
        // wrap would show as a sudden drop.
        EXPECT_GE(now, last);
        last = now;
    }
    EXPECT_GT(last, 65000);
    EXPECT_LE(brush.Transit(41, 40), 65535);
    // Outside the spray radius (about 8 px) nothing is sprayed.
    EXPECT_EQ(brush.Transit(40, 60), 0);
}

TEST(AirBrush, HardnessOneSpraysTwoLevels)
{
    SSprayBrush brush;
    brush.m_rHardness = 1;
    brush.m_rSpatter = 0.5f;
    // Sprayed once only: a second pass would add to the first and produce further levels.
    ASSERT_EQ(brush.Spray(40, 40), 2);
    std::set<uint16_t> levels;
    for (int32_t y = 20; y < 60; ++y)
        for (int32_t x = 20; x < 60; ++x)
            levels.insert(brush.Transit(x, y));
    EXPECT_LE(levels.size(), 3u); // none, the soft spray, a droplet
    // Droplets are scattered, so perhaps none landed; then only bare layer and soft spray are
    // left, which makes two levels.
    EXPECT_TRUE(levels.count(65535) || levels.size() == 2);
}

TEST(AirBrush, SpatterOneSpraysDropletsOnlyAndATraceIsNone)
{
    SSprayBrush drops;
    drops.m_rSize = 0.3f;
    drops.m_rSpatter = 1;
    ASSERT_EQ(drops.Spray(48, 48), 2);
    int painted = 0, total = 0;
    for (int32_t y = 20; y < 76; ++y)
        for (int32_t x = 20; x < 76; ++x) {
            painted += drops.Transit(x, y) > 0;
            // Counts the pixels nearer than 20 px to the centre. The spray is 1 + 149 x 0.3 = 45.7
            // px wide, so its disc is larger than this one; fewer painted pixels than that proves
            // gaps between the droplets.
            total += (x - 48) * (x - 48) + (y - 48) * (y - 48) < 20 * 20;
        }
    EXPECT_GT(painted, 0);
    EXPECT_LT(painted, total);
    SSprayBrush trace;
    trace.m_rSpatter = 0.003f;
    // No spray is needed: a setting as small as 0.003 already becomes 0 when the segment's values
    // are worked out.
    trace.CalcInputEffectsBeforeStrokeSegment();
    EXPECT_EQ(trace.m_rSegSpatter, 0.0f);
}

TEST(AirBrush, ASprayOffTheCanvasPaintsNothingButTravels)
{
    SSprayBrush brush;
    // Travel is measured from the last spray: from x = -200 to x = -100 is 100 px. It has to count
    // off the canvas too, because m_rStrokeLength drives the taper.
    brush.m_ptLastSpray = {-200, -200};
    EXPECT_EQ(brush.Spray(-100, -200), 2);
    EXPECT_EQ(brush.m_rLastRect.right - brush.m_rLastRect.left, 0);
    EXPECT_FLOAT_EQ(brush.m_rStrokeLength, 100);
}

TEST(AirBrush, AFlatPenStaysBounded)
{
    SSprayBrush brush;
    brush.m_ptSegStart.tilt = 0;
    brush.m_ptSegEnd.tilt = 0;
    brush.m_ptSegStart = brush.m_ptSegEnd = CToolBase::CStrokePoint{40, 40, 1, 0};
    // Spray() would replace the points set above with its own, so its two steps are made here by
    // hand, in the same order.
    brush.CalcInputEffectsBeforeStrokeSegment();
    gCRect rect{};
    EXPECT_EQ(brush.StrokeMain(&brush.navs, rect), 2);
    EXPECT_LE(rect.bottom - rect.top, kPenSide);
    // Without this check a spray that painted nothing would also pass the height limit.
    EXPECT_GT(rect.right, rect.left);
}

TEST(AirBrush, LocalDataRoundTripAndOlderBlocks)
{
    CAirBrushNew brush;
    brush.m_rTiltLimit = 0.25f;
    brush.m_rTaper = 0.5f;
    brush.m_fRegulation = 1;
    brush.m_nStrokeBlendMode = 7;
    brush.m_aStrokeBlendParams[0] = 0.5f;
    brush.m_rHardness = 0.75f;
    brush.m_rSpatter = 0.125f;
    gCMemFile block;
    ASSERT_EQ(brush.SaveLocalToolData(block), kErrNone);
    // Seven fields of 4 bytes, in the order tilt limit, taper, regulation, blend mode, blend
    // parameter, hardness, spatter.
    EXPECT_EQ(block.Length(), 28);
    // Saving leaves the position at the end of the block; loading has to start from the front.
    block.SetFilePos(0);
    CAirBrushNew copy;
    ASSERT_EQ(copy.LoadLocalToolData(block, block.Length()), kErrNone);
    EXPECT_EQ(copy.m_rTiltLimit, 0.25f);
    EXPECT_EQ(copy.m_rTaper, 0.5f);
    EXPECT_EQ(copy.m_fRegulation, 1);
    EXPECT_EQ(copy.m_nStrokeBlendMode, 7);
    EXPECT_EQ(copy.m_aStrokeBlendParams[0], 0.5f);
    EXPECT_EQ(copy.m_rHardness, 0.75f);
    EXPECT_EQ(copy.m_rSpatter, 0.125f);
    // Fields 1-3 only: the later ones keep their values.
    gCMemFile old;
    // Out-of-range values are held: 2 becomes 1, -1 becomes 0 and the flag 9 becomes 1. The copy
    // still has mode 7 and hardness 0.75 from the round trip, so a reset of the later fields would
    // show.
    Fill(old, {Bits(2.0f), Bits(-1.0f), 9});
    ASSERT_EQ(copy.LoadLocalToolData(old, 12), kErrNone);
    EXPECT_EQ(copy.m_rTiltLimit, 1.0f);
    EXPECT_EQ(copy.m_rTaper, 0.0f);
    EXPECT_EQ(copy.m_fRegulation, 1);
    EXPECT_EQ(copy.m_nStrokeBlendMode, 7);
    EXPECT_EQ(copy.m_rHardness, 0.75f);
}

TEST(AirBrush, DamagedBlocks)
{
    for (uint32_t mode : {28u, 0xFFFFFFFFu}) {
        CAirBrushNew brush;
        brush.m_nStrokeBlendMode = 3;
        gCMemFile block;
        // Bad values are mended and the load still succeeds: NaN becomes 0, infinity and 7 become
        // 1, -3 becomes 0. Either mode gives 0 and does not leave the 3 set before.
        Fill(block, {Bits(NAN), Bits(INFINITY), 0, mode, Bits(7.0f), Bits(-3.0f), Bits(NAN)});
        ASSERT_EQ(brush.LoadLocalToolData(block, block.Length()), kErrNone);
        EXPECT_EQ(brush.m_nStrokeBlendMode, 0);
        EXPECT_EQ(brush.m_rTiltLimit, 0.0f);
        EXPECT_EQ(brush.m_rTaper, 1.0f);
        EXPECT_EQ(brush.m_aStrokeBlendParams[0], 1.0f);
        EXPECT_EQ(brush.m_rHardness, 0.0f);
        EXPECT_EQ(brush.m_rSpatter, 0.0f);
    }
    CAirBrushNew cut;
    gCMemFile block;
    // Only 4 bytes are there although 28 are announced, and running out of data is an error,
    // unlike a bad value.
    Fill(block, {Bits(0.5f)});
    EXPECT_NE(cut.LoadLocalToolData(block, 28), kErrNone);
}

TEST(AirBrush, SettingsAndFactory)
{
    CAirBrushNew brush;
    EXPECT_EQ(brush.ContinuousFlow(), 1);
    // The property and the query are opposites: regulation 1 answers 0, and 0 answers 1.
    brush.SetLocalToolProperty(CAirBrushNew::kPropRegulation, 1.0f);
    EXPECT_EQ(brush.ContinuousFlowRegulation(), 0);
    EXPECT_EQ(brush.GetLocalToolProperty(CAirBrushNew::kPropRegulation), 1.0f);
    brush.SetLocalToolProperty(CAirBrushNew::kPropRegulation, 0.0f);
    EXPECT_EQ(brush.ContinuousFlowRegulation(), 1);
    // Setting a property does not hold it to 0..1: 1.5 is read back unchanged.
    brush.SetLocalToolProperty(CAirBrushNew::kPropHardness, 1.5f);
    EXPECT_EQ(brush.GetLocalToolProperty(CAirBrushNew::kPropHardness), 1.5f);
    EXPECT_EQ(brush.GetLocalToolProperty(12345), 0.0f);
    CBrushParts parts;
    EXPECT_NE(dynamic_cast<CAirBrushNew*>(parts.NewTool(CAirBrushNew::kType).get()), nullptr);
}

using AirBrushStroke = PenStrokeTest;

TEST_F(AirBrushStroke, AReplayEqualsTheFirstStroke)
{
    CAirBrushNew first, replay;
    for (CAirBrushNew* brush : {&first, &replay}) {
        brush->m_rSize = 0.08f;
        brush->m_rSpatter = 0.4f;
        brush->m_rHardness = 0.3f;
        // Held-still points come by the clock: regulated flow keeps the test to the points given.
        brush->m_fRegulation = 1;
    }
    // Both brushes are new and set alike, so scattered droplets have to fall in the same places
    // for the byte comparison at the end to hold.
    const std::vector<CPaintCell> a = Stroke(first, Line());
    EXPECT_GT(Painted(a), 100);
    EXPECT_GT(At(a, 45, 46).Alpha(), 0u);
    EXPECT_EQ(At(a, 45, 10).Alpha(), 0u);
    const std::vector<CPaintCell> b = Stroke(replay, Line());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(CPaintCell)), 0);
}

TEST_F(AirBrushStroke, BandedEqualsSingleThreaded)
{
    CAirBrushNew a, b;
    for (CAirBrushNew* brush : {&a, &b}) {
        brush->m_rSize = 0.2f;
        brush->m_rSpatter = 0.2f;
        brush->m_fRegulation = 1;
    }
    ExpectBandedEqualsSingle(a, b);
}

} // namespace

namespace {

TEST(AirBrush, TheVectorSprayRowEqualsTheScalarOne)
{
    // A fixed seed gives the same rows on each run, so a failure can be repeated.
    std::mt19937 draw(11);
    const uint32_t amounts[] = {0, 1, 255, 65535, 65536, 70000};
    // The widths lie on and beside multiples of 4 and 8, so full vector steps and leftover tails
    // both occur; 0 checks an empty row.
    for (int32_t n : {0, 1, 3, 4, 7, 8, 9, 16, 17, 33, 128}) {
        std::vector<uint16_t> dst(size_t(n), 0);
        std::vector<uint32_t> src(size_t(n), 0);
        for (int32_t i = 0; i < n; ++i) {
            // Full and empty pixels are made common on purpose, as random 16-bit values would
            // rarely hit either end.
            dst[size_t(i)] = uint16_t(draw() % 4 == 0 ? 0 : draw() % 3 == 0 ? 65535 : draw());
            // Amounts are fractions of 65536. Half come from the list, which includes 70000, more
            // than a full amount; the others run from 0 to 65536.
            src[size_t(i)] = draw() % 2 ? amounts[draw() % 6] : draw() % 65537;
        }
        std::vector<uint16_t> ref = dst;
        int32_t f1 = 0, l1 = 0, f2 = 0, l2 = 0;
        brushshared::AddCoverageRow(dst.data(), src.data(), n, f1, l1);
        brushshared::AddCoverageRowScalar(ref.data(), src.data(), n, f2, l2);
        EXPECT_EQ(dst, ref) << n;
        EXPECT_EQ(f1, f2) << n;
        EXPECT_EQ(l1, l2) << n;
    }
    // A full amount fills what is left; none leaves it.
    uint16_t row[2] = {1000, 1000};
    // With 1000 covered, 64535 is left, and the full amount adds all of it to reach 65535. The 0
    // beside it does not extend the changed range, so first and last both stay at pixel 0.
    const uint32_t add[2] = {65536, 0};
    int32_t first = 0, last = 0;
    brushshared::AddCoverageRowScalar(row, add, 2, first, last);
    EXPECT_EQ(row[0], 65535);
    EXPECT_EQ(row[1], 1000);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

} // namespace
