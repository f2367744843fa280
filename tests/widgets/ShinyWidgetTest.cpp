/*
 * Checks a widget that lights a source picture by treating it as a surface with heights. Widget
 * tests set a source image, call MakeContents or let a drawing do so, then read the finished image
 * and the lights prepared for it. Row tests skip the widget and fill a ShinyRow::SRow by hand, so
 * that the fixed-point sums can be followed number by number. The scalar row function is the
 * reference for the vector one. Shared lights are static state of the class, so the fixture resets
 * them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "WidgetTestKit.h"
#include "framework/gCCmdTarget.h"
#include "raster/TargetsKit.h"
#include "widgets/CShinyWidget.h"
#include "widgets/CShinyWidgetRow.h"

namespace {

// The shared lights are program-wide: each test starts and ends with the defaults.
class ShinyWidgetTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // A fatal failure here keeps the test body from running, so no test works with unknown
        // lights. TearDown still runs and resets them again.
        ASSERT_EQ(CShinyWidget::SetDefaultLights(), 0);
    }
    void TearDown() override
    {
        // The lights are reset before the base fixture is taken down, in the reverse order of
        // SetUp.
        CShinyWidget::SetDefaultLights();
        WidgetFixture::TearDown();
    }
};

// A w x h source: an opaque disc of the colour on a clear ground.
CImage* Disc(int w, int h, uint32_t colour)
{
    auto* image = new CImage(w, h);
    CImNav nav(image);
    // The radius is 0.35 of the shorter side, and the centre is pixel (w / 2, h / 2). For 20 x 20
    // that is radius 7 around (10, 10), so row 10 is opaque from x 3 to 17. The corners stay clear
    // at every size used here.
    const float r = float(std::min(w, h)) * 0.35f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) - float(w) / 2, dy = float(y) - float(h) / 2;
            nav.Row(y)[x] = CPixel(dx * dx + dy * dy <= r * r ? colour : 0u);
        }
    return image;
}

// A lit widget of w x h showing the disc at scale 1.
CShinyWidget* LitDisc(int w, int h, uint32_t colour = 0xFF4080C0)
{
    auto* shiny = Place(new CShinyWidget, 0, 0, w, h);
    shiny->SetSize(w, h, 0);
    // EXPECT is used because the ASSERT macros need a function that returns void. The image is
    // handed to the widget and the widget to the caller, who must delete it or add it to a parent.
    EXPECT_EQ(shiny->SetSourceImage(Disc(w, h, colour), 0), 0);
    return shiny;
}

CPixel ImagePixel(CShinyWidget& w, int x, int y)
{
    // This reads the picture as last made, so MakeContents or a drawing must have run before. The
    // coordinates are those of the finished image, not of the source.
    CImNav nav(w.Image());
    return nav.Row(y)[x];
}

// One row of a flat height field (all heights h) under the given lights.
uint32_t LitFlat(uint32_t pixel, int32_t base, const std::vector<ShinyRow::SLight>& lights)
{
    // All three rows share one array of equal heights, so there is no slope in either direction.
    // The result is taken from the middle pixel, which has a neighbour on both sides.
    const uint32_t heights[3] = {0x8000, 0x8000, 0x8000};
    const uint32_t source[3] = {pixel, pixel, pixel};
    uint32_t out[3] = {};
    ShinyRow::SRow row;
    row.up = row.mid = row.down = heights;
    row.source = source;
    row.width = 3;
    row.height = 1;
    // 65536 is 1.0 in 16.16 fixed point, the cosine of angle 0; the random row test below computes
    // p6 in the same way.
    row.p6 = 65536;
    row.baseR = row.baseG = row.baseB = base;
    row.lights = lights.data();
    row.lightCount = int32_t(lights.size());
    ShinyRow::ScalarLightRow(out, row, 0, 2);
    return out[1];
}

} // namespace

TEST_F(ShinyWidgetTest, DefaultsAndTheTwoSharedLights)
{
    CShinyWidget w;
    EXPECT_EQ(w.TypeID(), gFourCC("sywg"));
    EXPECT_EQ(w.ContentsDirty(), 1);
    EXPECT_EQ(w.BlurMapDirty(), 1);
    EXPECT_EQ(CShinyWidget::m_errLight, 0);
    const gCArray<CLight>& lights = CShinyWidget::SharedLights();
    ASSERT_EQ(lights.GetSize(), 2);
    EXPECT_EQ(lights[0].m_pxColour.m_nValue, 0xFFFFFFFFu);
    EXPECT_EQ(lights[0].m_nPhongExponent, 42);
    EXPECT_EQ(lights[0].m_fMetallic, 1);
    EXPECT_EQ(lights[1].m_pxColour.m_nValue, 0x80D0D0FFu);
    // 20100 is 100 x 100 + 100 x 100 + 10 x 10: directions are stored with length 1, so x is about
    // 0.705 and z about 0.071.
    EXPECT_NEAR(lights[1].m_ptDirection.x, 100 / std::sqrt(20100.0f), 1e-6);
    EXPECT_NEAR(lights[1].m_ptDirection.z, 10 / std::sqrt(20100.0f), 1e-6);
}

TEST_F(ShinyWidgetTest, AngleZeroTurnsALightFromXYZToMinusYMinusXZ)
{
    std::unique_ptr<CShinyWidget> w(LitDisc(16, 16));
    CLight light;
    light.SetDirection({1, 2, 3});
    // A local light takes the place of the shared ones, so RenderLights holds just this one. Its
    // length is the root of 1 + 4 + 9 = 14, and turning leaves z alone.
    ASSERT_EQ(w->AddLocalLight(light, 0), 0);
    ASSERT_EQ(w->MakeContents(), 0);
    ASSERT_EQ(w->RenderLights().GetSize(), 1);
    const C3RPoint d = w->RenderLights()[0].m_ptDirection;
    const float n = std::sqrt(14.0f);
    EXPECT_NEAR(d.x, -2 / n, 1e-6);
    EXPECT_NEAR(d.y, -1 / n, 1e-6);
    EXPECT_NEAR(d.z, 3 / n, 1e-6);
    // A quarter turn: (x, y, z) becomes (x, -y, z).
    w->SetAngle(float(M_PI / 2), 0);
    // RenderLights still holds the directions for the old angle until MakeContents has run again.
    ASSERT_EQ(w->MakeContents(), 0);
    const C3RPoint q = w->RenderLights()[0].m_ptDirection;
    EXPECT_NEAR(q.x, 1 / n, 1e-6);
    EXPECT_NEAR(q.y, -2 / n, 1e-6);
}

TEST_F(ShinyWidgetTest, ClearSourcePixelsStayTransparentAndOpaqueOnesKeepTheirAlpha)
{
    std::unique_ptr<CShinyWidget> w(LitDisc(40, 40));
    ASSERT_EQ(w->MakeContents(), 0);
    EXPECT_EQ(w->ContentsDirty(), 0);
    EXPECT_EQ(w->BlurMapDirty(), 0);
    // The disc has radius 14 around (20, 20), and all four points lie outside it.
    for (const gCPoint p : {gCPoint{0, 0}, gCPoint{39, 0}, gCPoint{2, 37}, gCPoint{38, 38}})
        EXPECT_EQ(ImagePixel(*w, p.x, p.y).m_nValue, 0u) << PointText(p);
    const CPixel centre = ImagePixel(*w, 20, 20);
    EXPECT_EQ(centre.Alpha(), 255u);
    EXPECT_NE(centre.m_nValue & 0xFFFFFF, 0u);
}

TEST_F(ShinyWidgetTest, NoLightsAndABlackBaseLeaveBlackWithTheSourceAlpha)
{
    const uint32_t pixel = 0x80FFC040;
    // Colour goes to 0 with no light at all, but the alpha of 0x80 is carried over from the
    // source.
    EXPECT_EQ(LitFlat(pixel, 0, {}), 0x80000000u);
    // The default base light alone: 255 x 0x3300 >> 16 is 50 for a white surface.
    EXPECT_EQ(LitFlat(0xFFFFFFFF, 0x3300, {}), 0xFF323232u);
    EXPECT_EQ(LitFlat(0x00FFFFFF, 0x3300, {}), 0u) << "clear stays clear";
}

TEST_F(ShinyWidgetTest, SumsAtTheBrightLimitAreWhiteAndBrightChannelsAreNotBlackedOut)
{
    struct Case {
        uint32_t pixel;
        int32_t base;
        uint32_t expected;
    };
    // 255 x base per channel: 3 x 255 x 65793 = 3 x 2^24 - 3 is just below
    // the limit; one more step of base reaches it.
    const Case cases[] = {{0x40FFFFFF, 65793, 0x40FFFFFF}, {0x40FFFFFF, 65794, 0x40FFFFFF},
                          {0x40FF0000, 1 << 20, 0x40FFFFFF}, {0x40FF0000, ShinyRow::kMaxBase, 0x40FFFFFF},
                          {0xFF808080, -(1 << 20), 0xFF000000}};
    for (const Case& c : cases)
        EXPECT_EQ(LitFlat(c.pixel, c.base, {}), c.expected) << std::hex << c.pixel << " base " << c.base;
}

TEST_F(ShinyWidgetTest, AHighlightStraightOnGivesTheFullSpecularStrength)
{
    // Flat surface (0, 0, 16384), light from the viewer: the half vector is
    // (0, 0, 65536), d = 65536 and the highlight is the whole strength.
    const int32_t half[3] = {0, 0, 65536}, none[3] = {0, 0, 0};
    const ShinyRow::SLight white = ShinyRow::HoldLight(255, 255, 255, half, none, 0x100, 42, 0, 0);
    // 0x100 x 255 = 0xFF00 per channel: the diffuse term (f = 1) adds
    // ((255 x 1) >> 8) x surface = 0, so the highlight alone is left.
    EXPECT_EQ(LitFlat(0xFF000000, 0, {white}), 0xFF000000u);
    const ShinyRow::SLight bright = ShinyRow::HoldLight(255, 255, 255, half, none, 0x10000, 42, 0, 0);
    EXPECT_EQ(LitFlat(0xFF000000, 0, {bright}), 0xFFFFFFFFu) << "65536 x 255 in each channel";
    // Half strength gives 0x8000 x 255 >> 16 = 127, which is 0x7F, in red only.
    const ShinyRow::SLight red = ShinyRow::HoldLight(255, 0, 0, half, none, 0x8000, 42, 0, 0);
    EXPECT_EQ(LitFlat(0xFF000000, 0, {red}), 0xFF7F0000u);
    const ShinyRow::SLight negative = ShinyRow::HoldLight(255, 0, 0, half, none, 0x8000, 42, 1, 0);
    // The base light gives 0x32 in each channel; the negative red highlight
    // takes red away, below 0.
    EXPECT_EQ(LitFlat(0xFFFFFFFF, 0x3300, {negative}), 0xFF003232u);
}

TEST_F(ShinyWidgetTest, VectorRowsEqualTheReferenceOnEveryWidthUpTo257)
{
    std::mt19937 rng(134);
    // One time in three this returns one of the edge values, otherwise a number from lo to hi,
    // both included. The span hi - lo + 1 must fit in an int32_t and must not be 0.
    const auto pick = [&](std::initializer_list<int32_t> edges, int32_t lo, int32_t hi) {
        if (rng() % 3 == 0)
            return *(edges.begin() + rng() % edges.size());
        return lo + int32_t(rng() % uint32_t(hi - lo + 1));
    };
    std::vector<uint32_t> env(37 * 23);
    for (uint32_t& p : env)
        p = rng();
    // The generator is not seeded again between targets, so each target gets other rows. The
    // target's name is part of the failure text.
    ForEachVectorTarget([&](const char* target) {
        for (int32_t w = 2; w <= 258; ++w) {
            const int32_t h = 3;
            std::vector<uint32_t> heights(static_cast<size_t>(w * h)), source(static_cast<size_t>(w));
            for (uint32_t& v : heights)
                v = rng() % 4 == 0 ? 0 : (rng() % 4 == 0 ? 0xFFFF : rng() & 0xFFFF);
            // Rows often clear for long runs, where whole blocks are skipped.
            const uint32_t clearShare = rng() % 2 ? 5 : 40;
            for (uint32_t& p : source)
                p = rng() % 41 < clearShare ? rng() : (rng() & 0xFFFFFF);
            std::vector<ShinyRow::SLight> lights;
            for (int i = int(rng() % 4); i > 0; --i) {
                const int32_t half[3] = {pick({0, 65536, -65536}, -65536, 65536), pick({0}, -65536, 65536),
                                         pick({65536}, -65536, 65536)};
                const int32_t diffuse[3] = {pick({0}, -80000, 80000), pick({0}, -80000, 80000),
                                            pick({65536}, -80000, 80000)};
                // C++ leaves the order in which arguments are evaluated open, so one seed may give
                // different lights under different compilers. The comparison still holds, as both
                // functions get the same row.
                lights.push_back(ShinyRow::HoldLight(pick({0, 255}, 0, 255), pick({0, 255}, 0, 255),
                                                     pick({0, 255}, 0, 255), half, diffuse,
                                                     pick({0, 52429, 1 << 21}, 0, 1 << 22), pick({0, 1, 42}, 0, 40000),
                                                     int32_t(rng() % 4 == 0), int32_t(rng() % 2)));
            }
            ShinyRow::SRow row;
            row.up = heights.data();
            row.mid = heights.data() + w;
            row.down = heights.data() + 2 * w;
            row.source = source.data();
            row.width = w;
            // The height may go up to 600 although only three rows of heights exist. Neighbouring
            // rows are reached through up, mid and down, so height and y are plain numbers here. y
            // must stay below the height.
            row.height = pick({1, 3}, 1, 600);
            row.y = pick({0}, 0, row.height - 1);
            row.tilt = ShinyRow::HoldSlope(pick({0, 8}, -5000, 5000), std::max(w, row.height));
            row.heightScale = ShinyRow::HoldHeightScale(rng() % 4 == 0 ? 1.0f : float(rng() % 4000) / 1000.0f - 2.0f);
            row.dome = int32_t(rng() % 3 == 0);
            // The angle covers a full turn, 0 to 6.282, and sine and cosine are held in 16.16
            // fixed point. Angle 0 gives p5 = 0 and p6 = 65536.
            const float a = float(rng() % 6283) / 1000.0f;
            row.p5 = int32_t(std::lround(-65536.0 * std::sin(a)));
            row.p6 = int32_t(std::lround(65536.0 * std::cos(a)));
            row.baseR = pick({0, 0x3300}, -ShinyRow::kMaxBase, ShinyRow::kMaxBase);
            row.baseG = pick({0, 0x3300}, 0, 0x10000);
            row.baseB = pick({0, 0x3300}, 0, 0x10000);
            row.lights = lights.data();
            row.lightCount = int32_t(lights.size());
            if (rng() % 2) {
                row.env = env.data();
                // The stride stays 37 while the width may be smaller, so mixing up the two would
                // show. Width and height must not exceed 37 and 23, the size of the table.
                row.envStride = 37;
                row.envWidth = pick({1, 2, 37}, 1, 37);
                row.envHeight = pick({1, 2, 23}, 1, 23);
                row.envStrength = pick({200, 0}, -ShinyRow::kMaxEnvironmentStrength, ShinyRow::kMaxEnvironmentStrength);
                row.envX = ShinyRow::HoldSlope(pick({0, 5}, -3000, 3000), std::max(w, row.height));
                row.envY = ShinyRow::HoldSlope(pick({0, 3}, -3000, 3000), std::max(w, row.height));
            }
            const int32_t from = int32_t(rng() % 4 == 0 ? rng() % uint32_t(w) : 0);
            // One guard value stands on each side of the row, and output starts at index 1.
            // Comparing the whole buffers also shows a stray vector write before the row, after it
            // or ahead of from.
            std::vector<uint32_t> vec(size_t(w) + 2, 0xA5A5A5A5u), ref = vec;
            ShinyRow::LightRow(vec.data() + 1, row, from, w - 1);
            ShinyRow::ScalarLightRow(ref.data() + 1, row, from, w - 1);
            ASSERT_EQ(vec, ref) << target << " width " << w << " from " << from;
        }
    });
}

TEST_F(ShinyWidgetTest, ASharedLightChangeMarksEveryLitWidgetAndRedrawsOnlyTheSender)
{
    auto* root = new CBackdrop;
    MakeMain(root);
    CShinyWidget* first = LitDisc(40, 40);
    CShinyWidget* second = LitDisc(40, 40);
    ASSERT_EQ(root->AddChild(first, 0), 0);
    ASSERT_EQ(root->AddChild(second, 0), 0);
    second->SetPosition(100, 0, 0);
    // This first drawing makes both pictures and clears their dirty marks; without it the marks
    // checked below would prove nothing.
    root->InvalidateTotal(1);
    EXPECT_EQ(first->ContentsDirty(), 0);
    EXPECT_EQ(second->ContentsDirty(), 0);
    // The pixel is copied, since the image it comes from is made again when the light changes.
    const CPixel before = ImagePixel(*first, 20, 20);

    CLight red;
    red.SetColour(CPixel(0xFFFF0000));
    red.SetDirection({0, 0, 1});
    EXPECT_EQ(first->AddLight(red, 1), 0);
    EXPECT_EQ(CShinyWidget::SharedLights().GetSize(), 3);
    EXPECT_EQ(first->ContentsDirty(), 0) << "the sender redrew at once";
    EXPECT_EQ(second->ContentsDirty(), 1) << "the other rebuilds on its next drawing";
    EXPECT_NE(ImagePixel(*first, 20, 20).m_nValue, before.m_nValue);
    bool seen = false;
    // Other messages may be in the list too, so it is searched for one pair of message and sender.
    for (const auto& m : m_pApp->m_aMessages)
        seen |= m.first == kMsgLightChanged && m.second == first;
    EXPECT_TRUE(seen);

    second->InvalidateClient(1);
    EXPECT_EQ(second->ContentsDirty(), 0);
    EXPECT_EQ(ImagePixel(*second, 20, 20).m_nValue, ImagePixel(*first, 20, 20).m_nValue);

    EXPECT_EQ(first->DeleteLight(99, 0), 0);
    EXPECT_EQ(CShinyWidget::SharedLights().GetSize(), 3) << "an index outside removes nothing";
    // Index 2 is the red light, after the two defaults. With it gone the light list is as before,
    // and the pixel must return to exactly its old value.
    EXPECT_EQ(first->DeleteLight(2, 1), 0);
    EXPECT_EQ(ImagePixel(*first, 20, 20).m_nValue, before.m_nValue);
}

TEST_F(ShinyWidgetTest, OwnLightsReplaceTheSharedOnes)
{
    std::unique_ptr<CShinyWidget> w(LitDisc(24, 24, 0xFFFFFFFF));
    ASSERT_EQ(w->MakeContents(), 0);
    EXPECT_EQ(w->RenderLights().GetSize(), 2);
    CLight off;
    // A light that is off still counts as a local light: it stays in RenderLights and keeps the
    // shared ones out. Only deleting it brings those two back.
    off.m_fActive = 0;
    ASSERT_EQ(w->AddLocalLight(off, 0), 0);
    EXPECT_EQ(w->ContentsDirty(), 1);
    ASSERT_EQ(w->MakeContents(), 0);
    EXPECT_EQ(w->RenderLights().GetSize(), 1);
    // With the only light off, the base light alone: 50 of 255.
    EXPECT_EQ(ImagePixel(*w, 12, 12).m_nValue, 0xFF323232u);
    w->DeleteLocalLight(0, 0);
    ASSERT_EQ(w->MakeContents(), 0);
    EXPECT_EQ(w->RenderLights().GetSize(), 2);
}

TEST_F(ShinyWidgetTest, MissingImagesMakeNothing)
{
    CShinyWidget w;
    // Having nothing to draw is not an error, so 0 is returned. The dirty mark stays set, so the
    // picture is still due once a size and a source are there.
    EXPECT_EQ(w.MakeContents(), 0);
    EXPECT_EQ(w.ContentsDirty(), 1);
    w.SetSize(10, 10, 0);
    EXPECT_EQ(w.MakeContents(), 0) << "no source";
    EXPECT_EQ(w.ContentsDirty(), 1);
}

// The lit picture is scaled by the widget's width over the source's (times
// the extra scale) and centred; a run-length source is expanded first.
TEST_F(ShinyWidgetTest, ThePictureIsScaledToTheWidgetAndCentred)
{
    // The rows of the source's disc sampled by the widget's middle row
    // (9 and 10 of 20) are opaque from x 4 to 16 and clear below 3 and
    // above 17; source x is seen at widget x 30 + S (x - 9.5).
    struct Case {
        float scale;
        int inside[2], outside[2]; // x on the middle row of a 60 x 60 widget
    };
    // S is 60 / 20 x scale, so 3 and 1.5. At scale 1, source x 4 and 16 land at 13.5 and 49.5,
    // which makes 14 and 49 opaque. The outside points lie beyond source x 2 and 18, at 7.5 and
    // 55.5, a source pixel clear of the edge, so blending between neighbours cannot reach them.
    const Case cases[] = {{1.0f, {14, 49}, {7, 56}}, {0.5f, {22, 39}, {18, 43}}};
    for (const Case& c : cases) {
        std::unique_ptr<CShinyWidget> w(Place(new CShinyWidget, 0, 0, 60, 60));
        w->SetSize(60, 60, 0);
        CImage* source = Disc(20, 20, 0xFF4080C0);
        ASSERT_EQ(source->Compress(), 0);
        ASSERT_EQ(w->SetSourceImage(source, 0), 0);
        // The image passed in is itself expanded, not a copy. The pointer is still used here after
        // the hand-over, so the widget must keep that same image alive.
        EXPECT_FALSE(source->IsCompressed());
        w->SetScale(c.scale, 0);
        ASSERT_EQ(w->MakeContents(), 0);
        for (int x : c.inside)
            EXPECT_EQ(ImagePixel(*w, x, 30).Alpha(), 255u) << c.scale << " at " << x;
        for (int x : c.outside)
            EXPECT_EQ(ImagePixel(*w, x, 30).m_nValue, 0u) << c.scale << " at " << x;
    }
}
