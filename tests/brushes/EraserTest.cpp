/*
 * Checks the eraser's arithmetic one cell at a time, then its effect over whole strokes. The cell
 * tests derive the segment values with CalcInputEffectsBeforeStrokeSegment, adjust some by hand
 * and pass a cell to PutToSurface, which changes it in place. The stroke tests fill a canvas with
 * wet, raised paint and look at the cells a stroke leaves behind.
 */
#include "BrushStroke.h"
#include "brushes/CEraserNew.h"
#include <cmath>

namespace {

using namespace brushstroke;

// An eraser with a flat head (every amount 1) at full pressure in the middle
// of an ordinary segment, its strength set by hand.
struct SFlatEraser : CEraserNew {
    explicit SFlatEraser(float strength, int32_t kind = kSegMain)
    {
        // Softness and pressure go in before the Calc call, which derives the head profile and the
        // strength from them. The strength is set after it, or the derived value would replace the
        // one asked for.
        m_rSoftness = 0;
        m_ptSegStart.pressure = m_ptSegEnd.pressure = 1.0f;
        CalcInputEffectsBeforeStrokeSegment();
        m_rSegStrength = strength;
        m_nSegmentKind = kind;
    }
    CPaintCell Erase(CPaintCell cell, float u = 0.5f, float v = 0.5f)
    {
        PutToSurface(cell, 0, gCRPoint{u, v}, 20.0f, 256);
        return cell;
    }
};

TEST(Eraser, HeightGoesFirst)
{
    // A cell 20 high: the removal is (20 + 280) * 256 * strength / 240.
    struct SCase {
        float strength;
        CPaintCell after;
    };
    const CPaintCell before{0xC8336699u, 20, 100 | 1, 50};
    // Here the removal is 320 * strength: 10, 20, 40 and 320. Of the 40, height takes 20; the
    // other 20 lower alpha from 200 to 180 and the last field from 50 to 30, while the wet value
    // drops its flag and then twice 20, from 100 to 60.
    const SCase cases[] = {
        {0.03125f, CPaintCell{0xC8336699u, 10, 100 | 1, 50}}, // 10 removed: only height
        {0.0625f, CPaintCell{0xC8336699u, 0, 100, 50}},       // exactly the height: only the wet flag
        {0.125f, CPaintCell{0xB4336699u, 0, 60, 30}},         // 20 beyond: alpha, materials
        {1.0f, CPaintCell{0x00336699u, 0, 0, 0}},             // all of it; red, green and blue stay
    };
    for (const SCase& c : cases) {
        SFlatEraser eraser(c.strength);
        EXPECT_EQ(eraser.Erase(before), c.after) << c.strength;
    }
}

TEST(Eraser, ZeroPressureErasesNothing)
{
    // A plain eraser, because SFlatEraser would overwrite the strength that must come out of the
    // pressure here.
    CEraserNew eraser;
    eraser.m_ptSegStart.pressure = eraser.m_ptSegEnd.pressure = 0;
    eraser.CalcInputEffectsBeforeStrokeSegment();
    EXPECT_EQ(eraser.m_rSegStrength, 0.0f);
    eraser.m_nSegmentKind = CToolBase::kSegMain;
    CPaintCell cell{0xFF112233u, 0, 0, 0};
    eraser.PutToSurface(cell, 0, gCRPoint{0.5f, 0.5f}, 20.0f, 256);
    EXPECT_EQ(cell, (CPaintCell{0xFF112233u, 0, 0, 0}));
}

TEST(Eraser, AClickErasesARoundDabWithASoftRim)
{
    const CPaintCell paint{0xFF112233u, 0, 0, 0};
    SFlatEraser eraser(1.0f, CToolBase::kSegSingleDab);
    // 0.95 is 0.9 of the radius from the middle on both axes, so the distance is 0.9 * 1.41 = 1.27
    // radii.
    EXPECT_EQ(eraser.Erase(paint, 0.95f, 0.95f), paint) << "outside the unit circle";
    EXPECT_EQ(eraser.Erase(paint, 0.5f, 0.5f).Alpha(), 0u);
    // Within the last two pixels of a 20 pixel dab the amount fades.
    const uint32_t rim = eraser.Erase(paint, 0.5f, 0.97f).Alpha();
    // At v = 0.97 the point is 9.4 pixels out on a radius of 10. Both bounds are strict, so
    // neither a hard edge nor a missing rim passes.
    EXPECT_GT(rim, 0u);
    EXPECT_LT(rim, 255u);
}

TEST(Eraser, SoftnessShapesTheHeadAndScriptValuesAreClampedAtUse)
{
    CEraserNew eraser;
    eraser.SetLocalToolProperty(CEraserNew::kPropSoftness, 1.0f);
    eraser.CalcInputEffectsBeforeStrokeSegment();
    EXPECT_NEAR(eraser.m_aHeadProfile[60][0], 1.0f, 1e-6f);
    // The Gaussian falls over 3.5 standard deviations from entry 60 to entry 0, where about 0.002
    // is left.
    EXPECT_NEAR(eraser.m_aHeadProfile[0][0], std::exp(-0.5f * 3.5f * 3.5f), 1e-6f);
    EXPECT_EQ(eraser.m_aHeadProfile[0][1], 0.0f);
    // Softness 2 from a script would divide by zero; it stays stored as set.
    eraser.SetLocalToolProperty(CEraserNew::kPropSoftness, 2.0f);
    EXPECT_EQ(eraser.GetLocalToolProperty(CEraserNew::kPropSoftness), 2.0f);
    eraser.CalcInputEffectsBeforeStrokeSegment();
    for (const auto& entry : eraser.m_aHeadProfile)
        EXPECT_TRUE(std::isfinite(entry[0]));
}

TEST(Eraser, LocalData)
{
    CEraserNew a;
    a.m_rSoftness = 0.3f;
    const std::vector<uint8_t> bytes = LocalBytes(a);
    EXPECT_EQ(int64_t(bytes.size()), CEraserNew::kLocalDataBytes);
    gCMemFile block;
    Fill(block, {Bits(4.0f)});
    CEraserNew b;
    ASSERT_EQ(b.LoadLocalToolData(block, 4), kErrNone);
    // The loader clamps what it reads, so 4 becomes 1, unlike the property setter, which stores 2
    // unchanged.
    EXPECT_EQ(b.m_rSoftness, 1.0f);
    gCMemFile empty;
    EXPECT_NE(b.LoadLocalToolData(empty, 4), kErrNone);
}

using EraserStrokeTest = BrushStrokeTest;

TEST_F(EraserStrokeTest, AStrokeNeverChangesTheColourChannels)
{
    Prefill(CPaintCell{0xFF336699u, 300, 0x41, 20});
    CEraserNew eraser;
    eraser.m_rSize = 0.3f;
    eraser.m_rWeight = 1.0f;
    const std::vector<CPaintCell> cells = Stroke(eraser, Line());
    int erased = 0;
    // Alpha falls only after the 300 of height is used up, so the count also proves that the
    // stroke cut through to the paint.
    for (const CPaintCell& c : cells) {
        EXPECT_EQ(c.m_nColour & 0xFFFFFF, 0x336699u);
        erased += c.Alpha() < 0xFF;
    }
    EXPECT_GT(erased, 200);
}

TEST_F(EraserStrokeTest, ReplayAndBands)
{
    Prefill(CPaintCell{0xFF336699u, 300, 0x41, 20});
    CEraserNew eraser;
    eraser.m_rSize = 0.3f;
    ExpectReplayEqual(eraser);
    ExpectBandsEqual<CEraserNew>([](CEraserNew& e) { e.m_rSize = 1.0f; });
}

} // namespace
