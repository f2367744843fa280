// The effect maps: the areas the effects cover, the values computed from
// the paint, and their chunked computation in the canvas's working image.
#include "EffectsFixture.h"
#include "brushes/CCloneBrush.h"
#include "richlayers/EffectRects.h"

#include <algorithm>
#include <functional>

namespace {

using Manager = CLayerEffectManager;

// The right and bottom are exclusive: the paint covers pixels 100 to 199, and 200 is the first one
// outside.
constexpr gCRect kSquare{100, 100, 200, 200};

using EffectRects::Inside;

class EffectMapTest : public EffectsTest {};

TEST_F(EffectMapTest, AShadowIsDisplacedTowardItsDirection)
{
    struct SCase {
        float direction;
        int32_t useGlobal;
        gCPoint expected;
    };
    const SCase cases[] = {{0.375f, 0, {4, 4}}, {0.0f, 0, {0, -5}}, {0.25f, 0, {5, 0}},
                           {0.5f, 0, {0, 5}},   {0.1f, 1, {-5, 0}}, {0.625f, 0, {-4, 4}}};
    for (const SCase& c : cases) {
        Manager::CShadowGlowEffectData e;
        e.m_nOffset = 5;
        e.m_rDirection = c.direction;
        e.m_fUseGlobalDirection = c.useGlobal;
        // 0.75 is the global direction. Only the case with useGlobal 1 takes it, and moves left by
        // 5 in spite of its own 0.1.
        const gCPoint d = e.CalcOffset(0.75f);
        EXPECT_EQ(d.x, c.expected.x) << c.direction;
        EXPECT_EQ(d.y, c.expected.y) << c.direction;
    }
}

// Checks the area to redraw for each kind. The cases build on one another: each setUp changes the
// same manager and nothing is turned off again, so their order matters.
TEST_F(EffectMapTest, EachEffectCoversItsOwnAreaAroundThePaint)
{
    Start();
    Paint(Layer(), kSquare);
    Manager& effects = Effects();
    struct SCase {
        const char* what;
        std::function<void()> setUp;
        int32_t kind;
        gCRect expected;
    };
    // The drop shadow in numbers: a reach of 10 moved by (4, 4) gives 100 - 10 + 4 = 94 and 200 +
    // 10 + 4 = 214. The inner shadow's area is the square moved by (4, 4). Kinds that stay within
    // the paint, and a hidden one, give the square itself.
    const SCase cases[] = {
        {"hidden drop shadow", [] {}, 0, kSquare},
        {"drop shadow", [&] { effects.SetEffectVisible(0, 1, 0); }, 0, {94, 94, 214, 214}},
        {"inner shadow", [&] { effects.SetEffectVisible(1, 1, 0); }, 1, {104, 104, 204, 204}},
        {"outer glow", [&] { effects.SetEffectVisible(2, 1, 0); }, 2, {90, 90, 210, 210}},
        {"inner glow", [&] { effects.SetEffectVisible(3, 1, 0); }, 3, kSquare},
        {"inner bevel", [&] { effects.SetEffectVisible(4, 1, 0); }, 4, kSquare},
        {"pillow emboss", [&] { effects.SetEffectEmbossStyle(3, 0); }, 4, {60, 60, 240, 240}},
        {"outside stroke", [&] { effects.SetEffectVisible(5, 1, 0); }, 5, {96, 96, 204, 204}},
        {"inside stroke", [&] { effects.SetEffectStrokeStyle(0, 0); }, 5, kSquare},
    };
    for (const SCase& c : cases) {
        c.setUp();
        const gCRect r = effects.GetLayerEffectInvalidationArea(c.kind);
        EXPECT_TRUE(r.left == c.expected.left && r.top == c.expected.top && r.right == c.expected.right &&
                    r.bottom == c.expected.bottom)
            << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    // Without a kind, the area joins those of all the effects. The pillow emboss reaches 40 on
    // every side and so sets all four edges.
    const gCRect all = effects.GetLayerEffectInvalidationArea();
    EXPECT_TRUE(all.left == 60 && all.top == 60 && all.right == 240 && all.bottom == 240);
}

TEST_F(EffectMapTest, TheDefaultDropShadowOfASquareLiesBelowRightOfItAndNotUnderIt)
{
    Start();
    Paint(Layer(), kSquare);
    Manager& effects = Effects();
    ASSERT_EQ(effects.SetEffectVisible(Manager::kDropShadow, 1, 0), kErrNone);
    ASSERT_NE(effects.Map(Manager::kDropShadow), nullptr);
    const gCRect r = Bounds(effects, Manager::kDropShadow);
    EXPECT_TRUE(Inside(r, gCRect{94, 94, 214, 214})) << "within the reach of 10 moved by (4, 4)";
    // The right and bottom are exclusive, so this needs a value at column 205 or beyond, farther
    // than the displacement of 4 alone would take the square's last column, 199.
    EXPECT_GT(r.right, 205);
    EXPECT_GT(r.bottom, 205);
    EXPECT_EQ(At(effects, 0, 150, 150), 0) << "nothing under the covered paint";
    EXPECT_EQ(At(effects, 0, 50, 50), 0);
    // Just beyond the square's right edge, where the shadow falls fully.
    const uint16_t v = At(effects, 0, 201, 150);
    EXPECT_GT(v, 150);
    EXPECT_LE(v, 255);
    // Column 99 is the first one left of the square and 201 the second one right of it. Moving the
    // shadow to the right weakens the one and strengthens the other.
    EXPECT_LT(At(effects, 0, 99, 150), At(effects, 0, 201, 150)) << "the shadow falls to the right";
}

TEST_F(EffectMapTest, InnerEffectsStayInsideAndOuterEffectsOutsideThePaint)
{
    Start();
    Paint(Layer(), kSquare);
    Manager& effects = Effects();
    // Kinds 0 to 3 are the two shadows and the two glows. All are on at once, so the checks also
    // show that none writes into another's map.
    for (int32_t k = 0; k < 4; ++k)
        ASSERT_EQ(effects.SetEffectVisible(k, 1, 0), kErrNone);
    EXPECT_TRUE(Inside(Bounds(effects, Manager::kInnerShadow), kSquare));
    EXPECT_TRUE(Inside(Bounds(effects, Manager::kInnerGlow), kSquare));
    // Moved down and to the right, the inner shadow leaves a strip along the square's left and top
    // edges, and column 101 lies in it.
    EXPECT_GT(At(effects, Manager::kInnerShadow, 101, 150), 0) << "the inner shadow on the lit edge";
    EXPECT_GT(At(effects, Manager::kInnerGlow, 100, 150), 0);
    // A grid of every seventh pixel, from 100 to 198 each way, takes 225 samples in place of
    // 10000.
    for (const int32_t k : {Manager::kDropShadow, Manager::kOuterGlow})
        for (int32_t y = kSquare.top; y < kSquare.bottom; y += 7)
            for (int32_t x = kSquare.left; x < kSquare.right; x += 7)
                ASSERT_EQ(At(effects, k, x, y), 0) << k << " at " << x << "," << y;
    EXPECT_GT(At(effects, Manager::kOuterGlow, 98, 150), 0);
}

// A stroke value holds its strength in the low byte and, above it, what paint lies beneath: 0x8000
// for an empty pixel, 0x4000 for partly covering paint, no flag for full cover. The compositing
// depends on these flags.
TEST_F(EffectMapTest, AStrokeOutsideBandsThePaintsEdge)
{
    Start();
    Paint(Layer(), kSquare);
    Manager& effects = Effects();
    ASSERT_EQ(effects.SetEffectVisible(Manager::kStroke, 1, 0), kErrNone);
    // Column 200 is the first one without paint, so it has full strength and the empty flag. The
    // strength falls off at 201 and is gone at 202.
    EXPECT_EQ(At(effects, 5, 200, 150), 0x80FF) << "full strength just outside";
    const uint16_t ramp = At(effects, 5, 201, 150);
    EXPECT_EQ(ramp & 0xFF00, 0x8000);
    EXPECT_GT(ramp & 0xFF, 0);
    EXPECT_LT(ramp & 0xFF, 255);
    EXPECT_EQ(At(effects, 5, 202, 150), 0);
    EXPECT_EQ(At(effects, 5, 199, 150), 0) << "nothing inside";
    // Inside: the band lies within the edge, the pixels just out marked empty.
    ASSERT_EQ(effects.SetEffectStrokeStyle(0, 0), kErrNone);
    // Now 199, the last painted column, has full strength without a flag. Column 200 keeps its
    // flag at strength 0, so a value other than 0 does not by itself mean that the stroke shows
    // there.
    EXPECT_EQ(At(effects, 5, 199, 150), 0x00FF);
    EXPECT_EQ(At(effects, 5, 200, 150), 0x8000);
    // Partly covering paint is marked.
    Paint(Layer(), gCRect{150, 20, 160, 30}, 0x803366CC);
    gCRect changed{150, 20, 160, 30};
    // Paint writes the cells directly and tells the effects nothing, so the map has to be updated
    // before it is read.
    ASSERT_EQ(Layer().UpdateLayerEffects(changed, nullptr), kErrNone);
    EXPECT_EQ(At(effects, 5, 150, 25), 0x40FF) << "the band just inside, over half-covered paint";
}

TEST_F(EffectMapTest, TheEmbossLightsOneSideAndShadesTheOther)
{
    Start();
    Paint(Layer(), kSquare);
    Manager& effects = Effects();
    ASSERT_EQ(effects.SetEffectVisible(Manager::kEmboss, 1, 0), kErrNone);
    // Both points lie two or three pixels inside the square, at opposite corners: one slopes
    // toward the light, the other away from it.
    const uint16_t lit = At(effects, 4, 102, 102), shaded = At(effects, 4, 197, 197);
    EXPECT_GT(lit & 0xFF, 0);
    EXPECT_EQ(lit & Manager::kShadedSide, 0);
    EXPECT_GT(shaded & 0xFF, 0);
    EXPECT_NE(shaded & Manager::kShadedSide, 0);
    EXPECT_EQ(At(effects, 4, 150, 150), 0) << "flat paint has no slope";
    // Turning the light turns the emboss.
    float direction = 0.875f;
    ASSERT_EQ(Canvas().LayerManager().ProcessData(Manager::kDataGlobalDirection, &direction, sizeof direction, 1),
              kErrNone);
    EXPECT_NE(At(effects, 4, 102, 102) & Manager::kShadedSide, 0);
    EXPECT_EQ(At(effects, 4, 197, 197) & Manager::kShadedSide, 0);
}

TEST_F(EffectMapTest, MapsFollowThePaintAndGoWithIt)
{
    Start();
    Paint(Layer(), kSquare);
    Manager& effects = Effects();
    ASSERT_EQ(effects.SetEffectVisible(Manager::kDropShadow, 1, 0), kErrNone);
    // New paint: the rectangle grows by where its shadow went.
    Paint(Layer(), gCRect{20, 20, 40, 40});
    // Goes in as the painted area and comes back enlarged to what must be redrawn: 20 - 6 = 14 on
    // the left, 40 + 14 = 54 on the right and at the bottom.
    gCRect changed{20, 20, 40, 40};
    ASSERT_EQ(Layer().UpdateLayerEffects(changed, nullptr), kErrNone);
    EXPECT_TRUE(changed.left <= 14 && changed.right >= 54 && changed.bottom >= 54);
    EXPECT_GT(At(effects, 0, 41, 30), 0);
    // Nothing to update, or no paint at all: the map goes only with the paint.
    gCRect nothing{};
    // An empty rectangle means that nothing changed and must not be taken for a layer without
    // paint, which would drop the map.
    ASSERT_EQ(Layer().UpdateLayerEffects(nothing, nullptr), kErrNone);
    EXPECT_NE(effects.Map(0), nullptr);
    // With the cells cleared, the full update finds no paint and lets go of the map, so Map can
    // return null even for a visible effect. Callers have to allow for that.
    Layer().m_Cells.Zero();
    ASSERT_EQ(Layer().UpdateAllLayerEffects(), kErrNone);
    EXPECT_EQ(effects.Map(0), nullptr);
}

// With the cloner chosen but no cloner stroke under way, the map still comes
// from the paint, not from whatever the working image held before.
TEST_F(EffectMapTest, OutsideAClonersStrokeTheMapComesFromThePaint)
{
    Start();
    Paint(Layer(), kSquare);
    Manager& effects = Effects();
    ASSERT_EQ(effects.SetEffectVisible(Manager::kOuterGlow, 1, 0), kErrNone);
    // The glow as it is without a brush, pixel by pixel; the update with the cloner must give
    // exactly this again.
    std::vector<uint16_t> expected;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 300; ++x)
            expected.push_back(At(effects, Manager::kOuterGlow, x, y));
    // The stroke's distances leave other data in the working image.
    ASSERT_EQ(effects.SetEffectVisible(Manager::kStroke, 1, 0), kErrNone);
    CCloneBrush cloner;
    gCRect whole{-1, -1, -1, -1};
    // Only the glow is updated, while the working image still holds what the stroke left there. A
    // map made from that would differ from the expected one.
    ASSERT_EQ(effects.UpdateLayerEffect(Manager::kOuterGlow, whole, &cloner), kErrNone);
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 300; ++x)
            ASSERT_EQ(At(effects, Manager::kOuterGlow, x, y), expected[size_t(y) * 300 + size_t(x)]) << x << "," << y;
}

TEST_F(EffectMapTest, APreviewCanvasComputesNoMaps)
{
    Start();
    // Set before the effect is turned on, as that is when a map would be computed. The call still
    // succeeds and the setting is kept; just the map is missing.
    Canvas().SetType(CCanvas::kPreviewFollowing);
    Paint(Layer(), kSquare);
    ASSERT_EQ(Effects().SetEffectVisible(Manager::kOuterGlow, 1, 0), kErrNone);
    EXPECT_EQ(Effects().Map(Manager::kOuterGlow), nullptr);
}

// A map computed in chunks equals one computed whole: the same paint on a
// layer wide enough for several chunks and, shifted, on a narrow one.
TEST_F(EffectMapTest, AMapComputedInChunksEqualsOneComputedWhole)
{
    struct SCase {
        const char* what;
        int32_t kind, radius, wide, narrow, shift, height;
    };
    // The 16-bit view holds 2828 columns, the 32-bit one 2000; a radius of
    // 350 leaves the canvas's view no room for a chunk, and the update takes
    // a view of its own, 1024 columns a chunk.
    const SCase cases[] = {
        {"drop shadow", Manager::kDropShadow, 5, 3000, 400, 2600, 12},
        {"stroke", Manager::kStroke, 3, 2300, 300, 1850, 12},
        {"outer glow of radius 350", Manager::kOuterGlow, 350, 1300, 300, 900, 160},
    };
    for (const SCase& c : cases) {
        std::vector<std::vector<uint16_t>> rows[2];
        // The first pass uses the wide layer, the second the narrow one. Both lay the same paint
        // at the same place within a window of c.narrow columns, which starts at c.shift on the
        // wide layer and at 0 on the narrow one.
        for (int pass = 0; pass < 2; ++pass) {
            const int32_t width = pass ? c.narrow : c.wide;
            const int32_t offset = pass ? 0 : c.shift;
            // Start replaces the canvas, which ends the layers and managers of the pass before.
            // The manager is therefore fetched again below, and the rows are copied out.
            Start(width, c.height);
            // The paint is laid across the end of a view or chunk: columns 2740 to 2860 for the
            // 2828 of the drop shadow, 1940 to 2060 for the 2000 of the stroke, 990 to 1110 for
            // the 1024 of the wide glow. A seam would thus fall where there are values to spoil.
            Paint(Layer(), gCRect{offset + c.narrow / 2 - 60, c.height / 4, offset + c.narrow / 2 + 60, c.height * 3 / 4});
            Manager& effects = Effects();
            // The radius is set while the effect is hidden, so that turning it on computes the map
            // with that radius.
            ASSERT_EQ(effects.SetEffectRadius(c.kind, c.radius, 0), kErrNone);
            ASSERT_EQ(effects.SetEffectVisible(c.kind, 1, 0), kErrNone) << c.what;
            ASSERT_NE(effects.Map(c.kind), nullptr) << c.what;
            for (int32_t y = 0; y < c.height; ++y) {
                std::vector<uint16_t> row(size_t(c.narrow));
                // ReadRow includes its last column, hence the - 1.
                effects.Map(c.kind)->ReadRow(y, offset, offset + c.narrow - 1, row.data());
                rows[pass].push_back(row);
            }
        }
        for (int32_t y = 0; y < c.height; ++y)
            ASSERT_EQ(rows[0][size_t(y)], rows[1][size_t(y)]) << c.what << " row " << y;
        // Two empty maps would be equal too. The middle row crosses the paint, which fills the
        // height from a quarter to three quarters, so it must hold some value.
        const std::vector<uint16_t>& middle = rows[1][size_t(c.height / 2)];
        EXPECT_TRUE(std::any_of(middle.begin(), middle.end(), [](uint16_t v) { return v != 0; })) << c.what;
    }
}

} // namespace
