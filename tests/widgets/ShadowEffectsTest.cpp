/*
 * Checks the shadow and glow effects of a widget: the area they cover, their scaled settings, the
 * pixels they paint and how they load from a resource record. Several cases attach a new effect
 * with AddEffectU, set it up, then read its area or let it paint into an image made by the test.
 * The row functions in EffectRow are run beside their Scalar twins, which serve as the reference.
 * Expected areas are texts of left, top, right and bottom in widget coordinates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "WidgetTestKit.h"
#include "raster/CRLE8.h"
#include "widgets/CCoWidget.h"
#include "widgets/CEffectRow.h"
#include "widgets/CWidgetEffectShadow.h"

namespace {

class ShadowEffectsTest : public WidgetFixture {};

std::string Area(const CWidgetEffectBase& e)
{
    return RectText(e.Area());
}

} // namespace

TEST_F(ShadowEffectsTest, AreaReachesTheExtentAndFollowsTheOffset)
{
    struct Case {
        float radius;
        gCPoint offset;
        int clip;
        std::string area, total;
    };
    // The 100 x 40 rectangle moves by the offset and grows on each side by an extent that follows
    // from the radius: 15 for radius 7, 2 for radius 1, 0 for radius 0. The first case thus runs
    // from 8 - 15 = -7 to 100 + 8 + 15 = 123. The total is the union with the widget, so the last
    // case ends at 100 there but at 99 in the effect's own area.
    const Case cases[] = {{7, {8, 8}, 0, "-7,-7,123,63", "-7,-7,123,63"},
                          {7, {8, 8}, 1, "0,0,100,40", "0,0,100,40"},
                          {0, {0, 0}, 0, "0,0,100,40", "0,0,100,40"},
                          {1, {-3, 2}, 0, "-5,0,99,44", "-5,0,100,44"}};
    for (const Case& c : cases) {
        CCoWidget w;
        w.SetSize(100, 40, 0);
        auto* shadow = new CWidgetEffectShadow;
        ASSERT_EQ(w.AddEffectU(shadow, 0, 0), 0);
        // The setters run after the effect is attached, so both areas must follow later changes.
        shadow->ShadowRadius(c.radius, 0);
        shadow->ShadowOffset(c.offset, 0);
        shadow->ClipToWidget(c.clip, 0);
        EXPECT_EQ(Area(*shadow), c.area) << c.radius;
        EXPECT_EQ(RectText(w.TotalArea()), c.total) << "clipping never grows the total area";
    }
}

TEST_F(ShadowEffectsTest, OffsetAndRadiusFollowTheScale)
{
    CWidgetEffectShadow shadow;
    shadow.SetUIScale(1.5f);
    // 3 x 1.5 = 4.5 is rounded away from zero, to 5 and -5.
    shadow.ShadowOffset(gCPoint{3, -3}, 0);
    EXPECT_EQ(PointText(shadow.ShadowOffset()), "5,-5");
    shadow.ShadowRadius(2, 0);
    EXPECT_EQ(shadow.ShadowRadius(), 3.0f);
    // A new scale works on the stored, already rounded offset: 5 x 3 / 1.5 = 10, not 3 x 3 = 9.
    // The radius stays a float, so nothing is lost there.
    shadow.SetUIScale(3.0f);
    EXPECT_EQ(PointText(shadow.ShadowOffset()), "10,-10");
    EXPECT_EQ(shadow.ShadowRadius(), 6.0f);
}

TEST_F(ShadowEffectsTest, NewEffectsHaveTheirDefaults)
{
    CWidgetEffectShadow shadow;
    EXPECT_EQ(shadow.TypeID(), gFourCC("shfx"));
    EXPECT_EQ(shadow.Opacity(), 200);
    EXPECT_EQ(shadow.ShadowRadius(), 7.0f);
    EXPECT_EQ(PointText(shadow.ShadowOffset()), "8,8");
    CWidgetEffectGlow glow;
    EXPECT_EQ(glow.TypeID(), gFourCC("glfx"));
    EXPECT_EQ(glow.Opacity(), 100);
    EXPECT_EQ(glow.ShadowColour().m_nValue, 0xFFFFFF00u);
    EXPECT_EQ(glow.ShadowRadius(), 10.0f);
}

TEST_F(ShadowEffectsTest, GlowAddsLightAndSpreadsTheOverflow)
{
    struct Case {
        uint32_t pixel, colour;
        int amount;
        uint32_t result;
    };
    // A channel gains colour x amount / 256: 0x80 + (255 x 64 >> 8) = 128 + 63 = 0xBF. What a full
    // channel cannot hold goes to the other two: red 0xF0 + 255 is 240 too much, and about half of
    // that, 0x77, lands in green and in blue. An amount of 0, a colour with alpha 0 or an already
    // white pixel changes nothing, while a lit clear pixel becomes opaque.
    const Case cases[] = {
        {0xFF808080, 0xFFFFFF00, 64, 0xFFBFBF80},  {0xFF808080, 0xFFFFFF00, 512, 0xFFFFFFFF},
        {0x40808080, 0xFFFFFF00, 0, 0x40808080},   {0x40808080, 0x00FFFF00, 64, 0x40808080},
        {0x80FFFFFF, 0xFFFF0000, 64, 0x80FFFFFF},  {0x00F00000, 0xFFFF0000, 256, 0xFFFF7777},
        {0xFF00F000, 0xFF00FF00, 256, 0xFF77FF77}, {0xFF0000F0, 0xFF0000FF, 256, 0xFF7777FF},
    };
    for (const Case& c : cases) {
        CPixel p(c.pixel);
        CWidgetEffectGlow::Add(p, CPixel(c.colour), c.amount);
        EXPECT_EQ(p.m_nValue, c.result) << std::hex << c.pixel << " + " << c.colour << " by " << std::dec << c.amount;
    }
}

TEST_F(ShadowEffectsTest, VectorRowsEqualTheReferenceOnOddWidths)
{
    std::mt19937 rng(11);
    // An odd width leaves a remainder after vector blocks of any even size, so the tail handling
    // is run as well as the blocks. The fixed seed makes a failure repeatable.
    for (int n : {1, 3, 5, 9, 33, 101}) {
        for (int round = 0; round < 30; ++round) {
            std::vector<float> profile(static_cast<size_t>(n));
            for (float& f : profile)
                f = float(rng() % 100001) / 100000.0f;
            std::vector<int32_t> a(static_cast<size_t>(n)), s(static_cast<size_t>(n));
            const float k1 = float(rng() % 1000) / 999.0f, k2 = float(1 + rng() % 512);
            EffectRow::Profile(a.data(), profile.data(), k1, k2, 255, n);
            EffectRow::ScalarProfile(s.data(), profile.data(), k1, k2, 255, n);
            ASSERT_EQ(a, s);
            std::vector<uint32_t> pixels(static_cast<size_t>(n));
            // A quarter of the pixels are forced to white, where added light has no channel left
            // to spread to.
            for (uint32_t& p : pixels)
                p = rng() % 4 == 0 ? (rng() | 0xFFFFFF) : rng();
            // The profile results in a are no longer needed and are replaced by glow amounts from
            // 0 to 512, with extra zeros.
            for (int32_t& x : a)
                x = rng() % 4 == 0 ? 0 : int32_t(rng() % 513);
            const uint32_t colour = rng() % 8 == 0 ? rng() & 0xFFFFFF : rng();
            std::vector<uint32_t> va = pixels, vs = pixels;
            EffectRow::Glow(va.data(), a.data(), colour, n);
            EffectRow::ScalarGlow(vs.data(), a.data(), colour, n);
            ASSERT_EQ(va, vs) << "n " << n;
            std::vector<uint32_t> wa(static_cast<size_t>(n)), ws(static_cast<size_t>(n));
            EffectRow::WideAlphas(wa.data(), pixels.data(), n);
            EffectRow::ScalarWideAlphas(ws.data(), pixels.data(), n);
            ASSERT_EQ(wa, ws);
            std::vector<uint8_t> ba(static_cast<size_t>(n)), bs(static_cast<size_t>(n));
            EffectRow::HighBytes(ba.data(), pixels.data(), n);
            EffectRow::ScalarHighBytes(bs.data(), pixels.data(), n);
            ASSERT_EQ(ba, bs);
        }
    }
}

TEST_F(ShadowEffectsTest, RadiusZeroIsAHardRectangle)
{
    CCoWidget w;
    w.SetSize(4, 4, 0);
    auto* shadow = new CWidgetEffectShadow;
    ASSERT_EQ(w.AddEffectU(shadow, 0, 0), 0);
    shadow->ShadowRadius(0, 0);
    shadow->ShadowOffset(gCPoint{2, 2}, 0);
    // The 4 x 4 widget moved by 2 covers columns and rows 2 to 5, so (2, 2) and (5, 5) are its
    // first and last pixels and (1, 1) lies just outside. They turn fully black although the
    // default opacity is 200.
    CImage image(8, 8);
    CImNav(&image).Fill(CPixel(0xFFFFFFFF));
    ASSERT_EQ(shadow->RenderEffect(shadow->Area(), &image, 255), 0);
    CImNav nav(&image);
    EXPECT_EQ(nav.Row(1)[1].m_nValue, 0xFFFFFFFFu) << "outside the moved rectangle";
    EXPECT_EQ(nav.Row(2)[2].m_nValue, 0xFF000000u) << "op 256 gives alpha 255";
    EXPECT_EQ(nav.Row(5)[5].m_nValue, 0xFF000000u);
}

TEST_F(ShadowEffectsTest, RectangleShadowIsDarkestInsideAndFadesOut)
{
    CCoWidget w;
    w.SetSize(30, 20, 0);
    auto* shadow = new CWidgetEffectShadow;
    ASSERT_EQ(w.AddEffectU(shadow, 0, 0), 0);
    shadow->ShadowRadius(2, 0);
    shadow->ShadowOffset(gCPoint{0, 0}, 0);
    EXPECT_EQ(Area(*shadow), "-4,-4,34,24");
    // Radius 2 gives an extent of 4, so 30 + 8 by 20 + 8 holds the whole shadow, and the origin
    // (4, 4) puts the widget's corner at image pixel (4, 4).
    CImage image(38, 28);
    CImNav(&image).Fill(CPixel(0xFFFFFFFF));
    image.SetOrigin(gCPoint{4, 4});
    ASSERT_EQ(shadow->RenderEffect(shadow->Area(), &image, 255), 0);
    image.SetOrigin(gCPoint{0, 0});
    CImNav nav(&image);
    // Column 19 of row 14 is widget point (15, 10). Column 0 is the outermost shadow column and
    // column 4 the widget's first.
    EXPECT_EQ(nav.Row(14)[19].m_nValue, 0xFF000000u) << "the middle is fully covered";
    EXPECT_LT(nav.Row(14)[0].Red(), 255u);
    EXPECT_GT(nav.Row(14)[0].Red(), nav.Row(14)[4].Red()) << "the edge is lighter than the inside";
}

// An image smaller than its widget: the shape is read only where the image has pixels.
TEST_F(ShadowEffectsTest, SmallImageInALargeWidgetIsNeverReadPast)
{
    CCoWidget w;
    w.SetSize(60, 50, 0);
    auto* shadow = new CWidgetEffectShadow;
    ASSERT_EQ(w.AddEffectU(shadow, 0, 0), 0);
    shadow->ExcludeWidget(1, 0);
    CImage small(5, 3);
    CImNav(&small).Fill(CPixel(0xFF000000));
    ASSERT_EQ(shadow->WidgetChanged(&small), 0);
    ASSERT_NE(shadow->Shape(), nullptr);
    // The shape is sized from the widget plus the extent of 15 for the default radius 7, not from
    // the 5 x 3 image.
    EXPECT_EQ(shadow->Shape()->m_nWidth, 60 + 2 * 15);
    CImage target(100, 100);
    target.SetOrigin(gCPoint{20, 20});
    EXPECT_EQ(shadow->RenderEffect(shadow->Area(), &target, 255), 0);
}

TEST_F(ShadowEffectsTest, RecordChunksAttachEffects)
{
    // The first value of a chunk picks the side: 1 is found again with EffectUnder(1), 0 with
    // EffectUnder(0). Colour, radius, the two offsets and the opacity follow. The glow of record 2
    // stops after its colour.
    CompiledResources res(R"(record cowg 1 "P"
  colr int 0xFF204060
  glow int 1 int 0xFF00FF00 real 3 int 1 int 2 int 150 int 0 int 0
  shad int 0 int 0x00000000 real 4.5 int 2 int 2 int 180 int 1 int 0
end
record cowg 2 "Q"
  glow int 1 int 0xFF00FF00
end
)");
    ASSERT_TRUE(res.Ok());
    std::unique_ptr<CCoWidget> w(CCoWidget::CreateFromRes(1, res.File(), nullptr, 1.0f));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetClientColour().m_nValue, 0xFF204060u);
    auto* glow = dynamic_cast<CWidgetEffectGlow*>(w->EffectUnder(1));
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->ShadowColour().m_nValue, 0xFF00FF00u);
    EXPECT_EQ(glow->Opacity(), 150);
    EXPECT_EQ(PointText(glow->ShadowOffset()), "1,2");
    auto* shadow = dynamic_cast<CWidgetEffectShadow*>(w->EffectUnder(0));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->ShadowColour().m_nValue, 0xFF000000u) << "the record's alpha is not read";
    EXPECT_EQ(shadow->ShadowRadius(), 4.5f);
    // A chunk that is too short fails the whole widget, so null comes back rather than a widget
    // without its glow.
    EXPECT_EQ(CCoWidget::CreateFromRes(2, res.File(), nullptr, 1.0f), nullptr);
    const std::vector<std::string> reports = Reports();
    // Only the last two reports are looked at, and in order: the effect reports first, then the
    // record parser that called it.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[reports.size() - 2], "Widget glow effect failed.");
    EXPECT_EQ(reports.back(), "Error parsing widget data chunk type.");
}
