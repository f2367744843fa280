/*
 * Sprays glitter onto a small bare layer and examines the painted cells, and checks the gun's
 * settings, its saved block and its use in whole strokes. Burst sets a segment of no length, lets
 * the gun derive its segment values and then runs StrokeMain, so no canvas or clock is involved.
 * Flakes are placed by random draws from the state in m_aRandom, so tests that compare two sprays
 * cell by cell first give both guns the same state. The stroke test at the end goes through the
 * shared fixture instead.
 */
#include "BrushStroke.h"
#include "base/gMaths.h"
#include "brushes/CBrushParts.h"
#include "brushes/CGlitterGun.h"
#include "canvas/CLayerLoadContext.h"
#include "tools/CPaperGrain.h"
#include <cmath>

using namespace brushstroke;

namespace {

// The glitter tool spraying onto a bare layer, outside any canvas.
struct SGlitter : CGlitterGun, SBareLayer {
    SGlitter()
    {
        // The Gauss and sine tables are built here, before a burst can need them.
        CToolBase::CreateGaussLut();
        InitSinCosLut();
        m_rSize = 0.2f;
    }
    int Burst(float x, float y, float pressure = 1.0f, int times = 1)
    {
        int rc = 0;
        for (int i = 0; i < times; ++i) {
            // The points must be in place before the Calc call, which reads pressure and tilt from
            // them, and StrokeMain then works with the derived values. Start and end are equal, so
            // the segment itself has no length.
            m_ptSegStart = m_ptSegEnd = CStrokePoint{x, y, pressure};
            CalcInputEffectsBeforeStrokeSegment();
            gCRect rect{};
            rc = StrokeMain(&navs, rect);
            // Each burst starts with an empty rectangle, so after several bursts this holds the
            // area of the last one, not their union.
            m_rcLast = rect;
        }
        return rc;
    }
    // Null is possible for a cell, so callers test the pointer and count null as unpainted.
    const CPaintCell* Cell(int32_t x, int32_t y) { return nav.PeekCell(x, y); }
    int Painted()
    {
        int n = 0;
        for (int32_t y = 0; y < kPenSide; ++y)
            for (int32_t x = 0; x < kPenSide; ++x)
                n += Cell(x, y) && Cell(x, y)->Alpha() > 0;
        return n;
    }
    using CGlitterGun::BuildFlake;
    gCRect m_rcLast{};
};

// Spraying without a clock: the points of a test stroke are all it paints.
struct SSteadyGlitter : CGlitterGun {
    int ContinuousFlowRegulation() override { return 1; }
};

TEST(Glitter, SettingsAndFactory)
{
    CGlitterGun gun;
    EXPECT_EQ(gun.Type(), 4913);
    EXPECT_EQ(gun.SizeLowLimit(), 5.0f);
    EXPECT_EQ(gun.SizeHighLimit(), 140.0f);
    EXPECT_EQ(gun.ToolAdvance(32), 3.0f);
    EXPECT_EQ(gun.ContinuousFlow(), 1);
    EXPECT_EQ(gun.m_rFlakeSize, 0.25f);
    // The shape is a whole number: 2.6 is rounded to 3, not cut to 2. The colour variation below
    // keeps its fraction.
    gun.SetLocalToolProperty(CGlitterGun::kPropFlakeShape, 2.6f);
    EXPECT_EQ(gun.GetLocalToolProperty(CGlitterGun::kPropFlakeShape), 3.0f);
    gun.SetLocalToolProperty(CGlitterGun::kPropColourVariation, 0.4f);
    EXPECT_EQ(gun.GetLocalToolProperty(CGlitterGun::kPropColourVariation), 0.4f);
    EXPECT_EQ(gun.GetLocalToolProperty(12345), 0.0f);
    gun.ResetTool();
    EXPECT_EQ(gun.m_nFlakeShape, 0);
    EXPECT_EQ(gun.m_rColourVariation, 0.0f);
    gCArray<CToolProperty*> list;
    EXPECT_EQ(gun.GetPropertyList(&list), kErrNone);
    EXPECT_EQ(list.GetSize(), 6);
    // GetPropertyList hands over ownership of the entries, so the caller deletes them.
    for (int i = 0; i < list.GetSize(); ++i)
        delete list[i];
    // Pressure drives the density and the wheel the size; tilt the squash.
    EXPECT_EQ(gun.InputEffect(CToolBase::kInputPressure, CToolBase::kPropWeight), 1.0f);
    EXPECT_EQ(gun.InputEffect(CToolBase::kInputWheel, CToolBase::kPropSize), 1.0f);
    EXPECT_EQ(gun.InputEffect(CToolBase::kInputTilt, unsigned(CGlitterGun::kPropSquash)), 1.0f);
    CBrushParts parts;
    EXPECT_NE(dynamic_cast<CGlitterGun*>(parts.NewTool(CGlitterGun::kType).get()), nullptr);
}

TEST(Glitter, PixelSizeAndSquash)
{
    CGlitterGun gun;
    gun.m_rSize = 1;
    // Without pressure the spray is 0.6 of its full size.
    EXPECT_FLOAT_EQ(gun.ToolPixelSize(Pt(0, 0, 0)), 5 + 135 * 0.6f);
    EXPECT_FLOAT_EQ(gun.ToolPixelSize(Pt(0, 0, 1)), 140);
    struct SCase {
        float tilt, limit, aspect;
    };
    // A tilt of 0 counts as upright and gives 1, while 0.001 is raised to the smallest aspect. The
    // limit acts as a cap and not as a factor: 0.8 brings an aspect of 1 down to 0.5 but leaves
    // 0.5 as it is, and a limit of 0 caps nothing.
    for (const SCase& c : {SCase{1, 0, 1}, SCase{0.5f, 0, 0.5f}, SCase{0.5f, 0.8f, 0.5f}, SCase{1, 0.8f, 0.5f},
                           SCase{0, 0, 1}, SCase{0.001f, 0, CGlitterGun::kMinAspect}}) {
        gun.m_rTiltLimit = c.limit;
        EXPECT_FLOAT_EQ(gun.Aspect(c.tilt), c.aspect) << c.tilt << " " << c.limit;
        EXPECT_FLOAT_EQ(gun.CursorTilt(Pt(0, 0, 1, c.tilt)), c.aspect);
    }
}

TEST(Glitter, AWeightOfZeroStillSprays)
{
    SGlitter none, full;
    for (SGlitter* g : {&none, &full})
        g->m_rSize = 1;
    none.m_rWeight = 0;
    // At full weight the density is 1.02 / 50, or 51 times as many candidates. The painted cells
    // are only required to grow more than fourfold, because flakes overlap and part of the spray
    // box hangs off the layer.
    full.m_rWeight = 1;
    // (0 + 0.02) / 50 candidates per square pixel: about 8 over the 140 x 140 spray box.
    ASSERT_EQ(none.Burst(48, 48, 1, 10), 2);
    ASSERT_EQ(full.Burst(48, 48, 1, 10), 2);
    EXPECT_GT(none.Painted(), 0);
    EXPECT_GT(full.Painted(), 4 * none.Painted());
    // The flakes are dry glossy paint.
    for (int32_t y = 0; y < kPenSide; ++y)
        for (int32_t x = 0; x < kPenSide; ++x)
            if (const CPaintCell* c = full.Cell(x, y); c && c->Alpha() > 0) {
                EXPECT_EQ(c->Wet(), 0u);
                EXPECT_GT(c->Gloss(), 200u);
            }
}

TEST(Glitter, AFlakeWithAllCornersOffTheCanvasIsDropped)
{
    SGlitter gun;
    const CPaperGrain grain = CPaperGrain::Of(gun.navs, gun.layer.m_Cells);
    CGlitterGun::SFlake flake;
    // The two words of random state are kept so that the third flake starts from the same draws as
    // the first, whatever the dropped flakes have used up.
    const uint32_t before[2] = {gun.m_aRandom[0], gun.m_aRandom[1]};
    EXPECT_FALSE(gun.BuildFlake(&gun.navs, grain, gCRPoint{-10, -10}, 1.6f, flake));
    EXPECT_FALSE(gun.BuildFlake(&gun.navs, grain, gCRPoint{50, 110}, 1.6f, flake));
    // A corner off the canvas takes no draw and stands at 0.
    gun.m_aRandom[0] = before[0];
    gun.m_aRandom[1] = before[1];
    // A square of half-width 1.6 around x = -1.2 has a corner at 0.4 or further right at any
    // angle, and the opposite one at -2.8 or further left. So the flake is kept, yet at least one
    // corner is off the canvas.
    ASSERT_TRUE(gun.BuildFlake(&gun.navs, grain, gCRPoint{-1.2f, 20}, 1.6f, flake));
    int zeros = 0;
    for (int32_t z : flake.aZ)
        zeros += z == 0;
    EXPECT_GE(zeros, 1);
    // A burst far off the canvas paints nothing but travels.
    gun.m_ptLastSpray = {-300, 48};
    EXPECT_EQ(gun.Burst(-200, 48), 2);
    EXPECT_EQ(gun.m_rcLast.right - gun.m_rcLast.left, 0);
    EXPECT_FLOAT_EQ(gun.m_rStrokeLength, 100);
    EXPECT_EQ(gun.Painted(), 0);
}

TEST(Glitter, ColourVariationNeverMovesAFlake)
{
    for (int32_t shape = 0; shape <= CGlitterGun::kMixed; ++shape) {
        SGlitter plain, varied;
        for (SGlitter* g : {&plain, &varied}) {
            g->m_rWeight = 1;
            g->m_nFlakeShape = shape;
            // Both guns start from the same random state. If the colour took its draws from the
            // sequence that places the flakes, the varied gun would put later flakes elsewhere and
            // the alpha or height comparison would fail.
            g->m_aRandom[0] = 7;
            g->m_aRandom[1] = 11;
        }
        varied.m_rColourVariation = 1;
        ASSERT_EQ(plain.Burst(48, 48, 1, 3), 2);
        ASSERT_EQ(varied.Burst(48, 48, 1, 3), 2);
        int painted = 0;
        for (int32_t y = 0; y < kPenSide; ++y)
            for (int32_t x = 0; x < kPenSide; ++x) {
                const CPaintCell* a = plain.Cell(x, y);
                const CPaintCell* b = varied.Cell(x, y);
                const uint32_t alphaA = a ? a->Alpha() : 0, alphaB = b ? b->Alpha() : 0;
                ASSERT_EQ(alphaA, alphaB) << shape << " " << x << "," << y;
                ASSERT_EQ(a ? a->m_nHeight : 0, b ? b->m_nHeight : 0) << shape;
                painted += alphaA > 0;
            }
        // Two empty layers would also compare equal, so each shape must have painted something.
        EXPECT_GT(painted, 20) << shape;
    }
}

TEST(Glitter, AnUprightPenSpraysADisc)
{
    SGlitter gun;
    gun.m_rWeight = 1;
    // Flake size 0 gives the smallest half-width, 1.6, which keeps the allowance for flakes
    // sticking out of the disc small.
    gun.m_rFlakeSize = 0;
    ASSERT_EQ(gun.Burst(48, 48, 1, 20), 2);
    const float r = gun.ToolPixelSize(Pt(0, 0, 1)) / 2;
    // A flake centred on the edge of the disc reaches half its diagonal further, 1.6 * 1.41 =
    // 2.26, and one pixel is added for rounding. A spray that filled its square box would reach r
    // * 1.41 in the corners.
    const float reach = r + 1.6f * std::sqrt(2.0f) + 1;
    for (int32_t y = 0; y < kPenSide; ++y)
        for (int32_t x = 0; x < kPenSide; ++x)
            if (const CPaintCell* c = gun.Cell(x, y); c && c->Alpha() > 0) {
                EXPECT_LE(std::hypot(float(x) - 48, float(y) - 48), reach) << x << "," << y;
            }
    EXPECT_GT(gun.Painted(), 30);
}

TEST(Glitter, BeadsStandAboveFlatFlakes)
{
    SGlitter flat, beads;
    for (SGlitter* g : {&flat, &beads}) {
        g->m_rWeight = 1;
        g->m_rFlakeSize = 1;
    }
    beads.m_nFlakeShape = CGlitterGun::kBead;
    ASSERT_EQ(flat.Burst(48, 48), 2);
    ASSERT_EQ(beads.Burst(48, 48), 2);
    uint32_t flatTop = 0, beadTop = 0;
    for (int32_t y = 0; y < kPenSide; ++y)
        for (int32_t x = 0; x < kPenSide; ++x) {
            if (const CPaintCell* c = flat.Cell(x, y))
                flatTop = std::max<uint32_t>(flatTop, c->m_nHeight);
            if (const CPaintCell* c = beads.Cell(x, y))
                beadTop = std::max<uint32_t>(beadTop, c->m_nHeight);
        }
    // A bead of half-width 6.8 rises about 6.8^2 x 15 = 694 in its middle.
    EXPECT_GT(beadTop, 500u);
    EXPECT_GT(flatTop, 0u);
}

TEST(Glitter, LocalDataRoundTripAndOlderBlocks)
{
    CGlitterGun gun;
    // The four values differ from each other and from the defaults, so a field that is swapped or
    // left out shows up in the comparison.
    gun.m_rTiltLimit = 0.25f;
    gun.m_rFlakeSize = 0.5f;
    gun.m_rColourVariation = 0.75f;
    gun.m_nFlakeShape = 3;
    gCMemFile block;
    ASSERT_EQ(gun.SaveLocalToolData(block), kErrNone);
    EXPECT_EQ(block.Length(), CGlitterGun::kLocalDataBytes);
    // Saving leaves the position at the end of the block, so it is rewound before loading.
    block.SetFilePos(0);
    CGlitterGun copy;
    ASSERT_EQ(copy.LoadLocalToolData(block, block.Length()), kErrNone);
    EXPECT_EQ(LocalBytes(copy), LocalBytes(gun));
    // Three fields: the shape stays as it was.
    gCMemFile old;
    Fill(old, {Bits(0.5f), Bits(0.5f), Bits(0.5f), 2});
    // The block holds 16 bytes but the stated length is 12. The loader has to go by the length, so
    // the 2 stored for the shape is ignored.
    ASSERT_EQ(copy.LoadLocalToolData(old, 12), kErrNone);
    EXPECT_EQ(copy.m_nFlakeShape, 3);
    EXPECT_EQ(copy.m_rTiltLimit, 0.5f);
}

TEST(Glitter, DamagedBlocks)
{
    struct SCase {
        uint32_t shape;
        int32_t expected;
    };
    // As signed numbers 0xFFFFFFFF is -1 and 0x80000000 the lowest int32_t, so both are raised to
    // 0, while 7 is lowered to 4, the last shape.
    for (const SCase& c : {SCase{7, 4}, SCase{0xFFFFFFFFu, 0}, SCase{0x80000000u, 0}, SCase{4, 4}, SCase{1, 1}}) {
        CGlitterGun gun;
        gCMemFile block;
        // The floats are held to 0..1. NaN compares false with everything and so needs a rule of
        // its own: it becomes 0.
        Fill(block, {Bits(NAN), Bits(INFINITY), Bits(-2.0f), c.shape});
        ASSERT_EQ(gun.LoadLocalToolData(block, block.Length()), kErrNone);
        EXPECT_EQ(gun.m_nFlakeShape, c.expected) << c.shape;
        EXPECT_EQ(gun.m_rTiltLimit, 0.0f);
        EXPECT_EQ(gun.m_rFlakeSize, 1.0f);
        EXPECT_EQ(gun.m_rColourVariation, 0.0f);
    }
    // A block too short for the first three fields changes nothing.
    for (int64_t length : {0, 4, 11, 100}) {
        CGlitterGun gun;
        gCMemFile block;
        Fill(block, {Bits(0.5f), Bits(0.5f)});
        EXPECT_NE(gun.LoadLocalToolData(block, length), kErrNone) << length;
        EXPECT_EQ(gun.m_rFlakeSize, 0.25f);
    }
    // A shape field cut short is not read past the block.
    CGlitterGun gun;
    gCMemFile block;
    Fill(block, {Bits(0.5f), Bits(0.5f), Bits(0.5f), 2});
    // 14 bytes hold the three floats and half of the shape. That is no error: the floats load and
    // the shape keeps its default.
    ASSERT_EQ(gun.LoadLocalToolData(block, 14), kErrNone);
    EXPECT_EQ(gun.m_nFlakeShape, 0);
}

TEST(Glitter, TheScriptLoadScaleGrowsTheFlakesUpToTheLargest)
{
    struct SCase {
        float scale, stored, expected;
    };
    // The stored size is clamped before scaling and the product again after it. The last case
    // shows the first clamp: 2 becomes 1 and 1 * 0.5 = 0.5, where 2 * 0.5 would give 1. In the
    // third, 10 * 0.5 = 5 is cut to 1.
    for (const SCase& c : {SCase{1, 0.3f, 0.3f}, SCase{2, 0.3f, 0.6f}, SCase{10, 0.5f, 1.0f}, SCase{-1, 0.5f, 0},
                           SCase{NAN, 0.5f, 0}, SCase{0.5f, 2.0f, 0.5f}}) {
        CLayerLoadContext::m_rScriptLoadScale = c.scale;
        CGlitterGun gun;
        gCMemFile block;
        Fill(block, {0, Bits(c.stored), 0});
        ASSERT_EQ(gun.LoadLocalToolData(block, 12), kErrNone);
        EXPECT_FLOAT_EQ(gun.m_rFlakeSize, c.expected) << c.scale << " " << c.stored;
    }
    // The scale is static and shared by all loads, so it is put back to 1 for the tests that
    // follow.
    CLayerLoadContext::m_rScriptLoadScale = 1;
}

TEST(Glitter, ScriptedSettingsAreHeldAtUse)
{
    SGlitter gun;
    gun.SetLocalToolProperty(CGlitterGun::kPropFlakeSize, 1e9f);
    gun.SetToolWeight(1e9f);
    gun.SetLocalToolProperty(CGlitterGun::kPropFlakeShape, 99);
    gun.CalcInputEffectsBeforeStrokeSegment();
    // Flake size and weight are limited in the values derived for the segment. Unlimited, a weight
    // of 1e9 would ask for millions of candidates per square pixel.
    EXPECT_EQ(gun.m_rSegmentFlakeSize, 1.0f);
    EXPECT_EQ(gun.m_rSegmentWeight, 1.0f);
    EXPECT_EQ(gun.m_nFlakeShape, CGlitterGun::kMixed);
    EXPECT_EQ(gun.Burst(48, 48), 2);
}

using GlitterStroke = BrushStrokeTest;

TEST_F(GlitterStroke, AReplayEqualsTheFirstStroke)
{
    SSteadyGlitter gun;
    gun.m_rSize = 0.1f;
    // Mixed shapes and colour variation are switched on so that the replay has to repeat those
    // random choices too, not just the flake positions.
    gun.m_nFlakeShape = CGlitterGun::kMixed;
    gun.m_rColourVariation = 0.5f;
    ExpectReplayEqual(gun);
    const std::vector<CPaintCell> cells = Stroke(gun, Line());
    EXPECT_GT(Painted(cells), 50);
    EXPECT_EQ(At(cells, 80, 10).Alpha(), 0u);
}

} // namespace
