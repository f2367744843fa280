/*
 * Checks the effects that fill or outline a colour widget: border, gradient, cutout and texture.
 * Most tests attach one effect with Attach, call its RenderEffect on an image of their own and
 * compare pixels, so the widget's own drawing takes no part. The gradient is also tested one row
 * at a time through RowColours against its table. The last test builds the effects from records
 * and looks them up in the widget's lists over, between and under.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetTestKit.h"
#include "raster/CRLE8.h"
#include "widgets/CCoWidget.h"
#include "widgets/CWidgetEffectFill.h"

namespace {

class FillEffectsTest : public WidgetFixture {
protected:
    // A colour widget of w x h with the effect under it.
    template <class TEffect>
    TEffect* Attach(CCoWidget& w, int width, int height)
    {
        // The size is set before the effect is added, so that the effect finds a real area when it
        // is attached.
        w.SetSize(width, height, 0);
        auto* effect = new TEffect;
        EXPECT_EQ(w.AddEffectU(effect, 0, 0), 0);
        return effect;
    }
    static uint32_t At(CImage& image, int x, int y) { return CImNav(&image).Row(y)[x].m_nValue; }
};

} // namespace

TEST_F(FillEffectsTest, BorderEdgesAreDrawnOnlyInTheBandsThatReachThem)
{
    CCoWidget w;
    auto* border = Attach<CWidgetEffectBorder>(w, 10, 10);
    EXPECT_EQ(RectText(border->Area()), "0,0,10,10");
    // Each edge's flag is also the low part of its colour, so a pixel tells which edge drew it: 1
    // top, 2 bottom, 4 left, 8 right.
    for (uint32_t edge : {1u, 2u, 4u, 8u})
        border->SetEdgeColour(edge, CPixel(0xFF000000u | edge), 0);
    CImage image(10, 10);
    // The widget is drawn in two bands that meet at y 5. The border must follow the widget's edges
    // and not the band's, so (5, 4) and (5, 5) stay untouched.
    ASSERT_EQ(border->RenderEffect(gCRect{0, 0, 10, 5}, &image, 255), 0);
    ASSERT_EQ(border->RenderEffect(gCRect{0, 5, 10, 10}, &image, 255), 0);
    struct Case {
        int x, y;
        uint32_t colour;
    };
    // Each corner tested shows a single edge's colour: the top at (0, 0), the right at (9, 0) and
    // the bottom at (9, 9).
    const Case cases[] = {{0, 3, 0xFF000004}, {0, 7, 0xFF000004}, {9, 3, 0xFF000008}, {9, 7, 0xFF000008},
                          {5, 0, 0xFF000001}, {5, 9, 0xFF000002}, {5, 4, 0},          {5, 5, 0},
                          {0, 0, 0xFF000001}, {9, 0, 0xFF000008}, {9, 9, 0xFF000002}};
    for (const Case& c : cases)
        EXPECT_EQ(At(image, c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(FillEffectsTest, BorderColourSettersAndOpacity)
{
    CWidgetEffectBorder border;
    border.SetTopLeftColour(CPixel(0xFF112233), 0);
    EXPECT_EQ(border.EdgeColour(CWidgetEffectBorder::kTop).m_nValue, 0xFF112233u);
    EXPECT_EQ(border.EdgeColour(CWidgetEffectBorder::kLeft).m_nValue, 0xFF112233u);
    // The bottom and right edges keep their initial colour, as the setter touches the top and left
    // alone.
    EXPECT_EQ(border.EdgeColour(CWidgetEffectBorder::kBottom).m_nValue, 0x80000000u);
    EXPECT_EQ(border.EdgeColour(CWidgetEffectBorder::kRight).m_nValue, 0x80000000u);
}

TEST_F(FillEffectsTest, GradientIndexesByTypeAndAngle)
{
    CCoWidget w;
    auto* gradient = Attach<CWidgetEffectGradient>(w, 100, 100);
    // Taken once and used to the end, so this relies on SetAngle and SetType leaving the table in
    // place.
    const uint32_t* table = reinterpret_cast<const uint32_t*>(gradient->Gradient().Table());
    // Room for 101 colours, which the odd-sized case below needs.
    std::vector<uint32_t> row(101);
    ASSERT_EQ(gradient->SetAngle(0.25f, 0), 0);
    ASSERT_TRUE(gradient->RowColours(row.data(), 0, 50, 100, 100, 100, false));
    // These two checks compare packed colours, so they stand for a range of indexes only as long
    // as the table's colours rise in value from the first entry to the last.
    EXPECT_GE(row[0], table[4050]) << "a quarter turn starts near the end of the table";
    EXPECT_LE(row[99], table[45]) << "and runs to near its start";
    gradient->SetType(CWidgetEffectGradient::kRadial, 0);
    ASSERT_TRUE(gradient->RowColours(row.data(), 0, 0, 100, 100, 100, false));
    // The corner is the farthest point from the centre and takes the last entry; pixel 50 of row
    // 50 is the centre itself and takes the first.
    EXPECT_EQ(row[0], table[4095]);
    ASSERT_TRUE(gradient->RowColours(row.data(), 0, 50, 100, 100, 100, false));
    EXPECT_EQ(row[50], table[0]);
    // An odd size rounds the centre away from the reach's middle: held to the table.
    ASSERT_TRUE(gradient->RowColours(row.data(), 0, 0, 101, 101, 101, false));
    EXPECT_EQ(row[0], table[4095]);
    gradient->SetType(CWidgetEffectGradient::kAngular, 0);
    ASSERT_TRUE(gradient->RowColours(row.data(), 0, 10, 100, 100, 100, false));
    // No gradient has type 3. RowColours then returns false, while RenderEffect still returns 0
    // and leaves the image as it was.
    gradient->SetType(3, 0);
    EXPECT_FALSE(gradient->RowColours(row.data(), 0, 10, 100, 100, 100, false));
    CImage image(100, 100);
    CImNav(&image).Fill(CPixel(0xFF123456));
    ASSERT_EQ(gradient->RenderEffect(gCRect{0, 0, 100, 100}, &image, 255), 0);
    EXPECT_EQ(At(image, 7, 7), 0xFF123456u) << "type 3 draws nothing";
    // Blend modes end at 27, so 28 is the first value refused.
    EXPECT_EQ(gradient->SetBlendMode(28, 0), kErrBadParam);
}

TEST_F(FillEffectsTest, GradientMixesOverThePixelsBeneath)
{
    CCoWidget w;
    auto* gradient = Attach<CWidgetEffectGradient>(w, 4, 4);
    CImage image(4, 4);
    CImNav(&image).Fill(CPixel(0xFF0000FF));
    ASSERT_EQ(gradient->RenderEffect(gCRect{0, 0, 4, 4}, &image, 255), 0);
    EXPECT_EQ(At(image, 1, 0), gradient->Gradient().GetColourAtPoint(0, 4).m_nValue) << "row 0 in Over: the first colour";
}

TEST_F(FillEffectsTest, CutoutIsStrongestTowardTheTopLeft)
{
    CCoWidget w;
    auto* cutout = Attach<CWidgetEffectCutout>(w, 10, 10);
    ASSERT_NE(cutout->Coverage(), nullptr);
    CImage image(10, 10);
    CImNav(&image).Fill(CPixel(0xFFFFFFFF));
    ASSERT_EQ(cutout->RenderEffect(gCRect{0, 0, 10, 10}, &image, 255), 0);
    // On a white image a lower red value means a stronger shadow, so these checks show it fading
    // from left to right and from top to bottom.
    EXPECT_LT(CPixel(At(image, 0, 5)).Red(), CPixel(At(image, 9, 5)).Red());
    EXPECT_LT(CPixel(At(image, 5, 0)).Red(), CPixel(At(image, 5, 9)).Red());
    EXPECT_LT(CPixel(At(image, 0, 5)).Red(), 128u);
    // An offset beyond the blur's reach covers everything fully.
    ASSERT_EQ(cutout->ShadowOffset(gCPoint{5, 5}, 0), 0);
    // A second white image is needed because the first is already darkened, and another pass over
    // it would add to that.
    CImage far(10, 10);
    CImNav(&far).Fill(CPixel(0xFFFFFFFF));
    ASSERT_EQ(cutout->RenderEffect(gCRect{0, 0, 10, 10}, &far, 255), 0);
    EXPECT_EQ(At(far, 0, 0), 0xFF000000u);
}

TEST_F(FillEffectsTest, TextureIsCentredAndTiled)
{
    CCoWidget w;
    auto* texture = Attach<CWidgetEffectTexture>(w, 30, 30);
    texture->m_nBlendMode = 0;
    auto* tile = new CImage(10, 10);
    {
        CImNav nav(tile);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                nav.Row(y)[x] = CPixel(0xFF000000u | uint32_t(x * 16 + y));
    }
    texture->SetTexture(tile, 0);
    CImage image(30, 30);
    ASSERT_EQ(texture->RenderEffect(gCRect{0, 0, 30, 30}, &image, 255), 0);
    // A centred 10 x 10 tile starts at (10, 10) in 30 x 30. Repeated back by whole tiles it
    // reaches (0, 0) exactly, so no offset appears here, and (23, 4) shows tile pixel (3, 4).
    EXPECT_EQ(At(image, 0, 0), 0xFF000000u);
    EXPECT_EQ(At(image, 23, 4), 0xFF000000u | (3 * 16 + 4)) << "repeats three times across";
    texture->SetTexture(nullptr, 0);
    texture->SetColour(CPixel(0xFF00FF00), 0);
    // Without a texture the plain colour fills the area.
    ASSERT_EQ(texture->RenderEffect(gCRect{0, 0, 30, 30}, &image, 255), 0);
    EXPECT_EQ(At(image, 5, 5), 0xFF00FF00u);
}

TEST_F(FillEffectsTest, RecordsBuildBorderGradientAndCutout)
{
    // The first number of each effect chunk is its index in the widget, and the last picks the
    // list: 0 under, 1 over, 2 between. The border is therefore found with EffectOver(0), the
    // gradient with EffectBetween(1) and the cutout with EffectUnder(2).
    CompiledResources res(R"(record cowg 1 "P"
  brde int 0 int 0xFF010101 int 0xFF020202 int 0xFF030303 int 0xFF040404 int 1 int 0 int 0 int 0 int 2 real 3 int 200 int 1
  grdf int 1 real 0.5 int 5 int 1 real 0.25 real 0.75 int 1 int 0xFF00FF00 real 0.5 int 150 int 2
  ctot int 2 int 0x00FF0000 real 2 int 1 int 1 int 120 int 0
end
record cowg 2 "Q"
  grdf int 0 real 0 int 99 int 0 real 0.5 real 0.5 int 0 int 255 int 0
end
)");
    ASSERT_TRUE(res.Ok());
    std::unique_ptr<CCoWidget> w(CCoWidget::CreateFromRes(1, res.File(), nullptr, 1.0f));
    ASSERT_NE(w, nullptr);
    auto* border = dynamic_cast<CWidgetEffectBorder*>(w->EffectOver(0));
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->EdgeColour(CWidgetEffectBorder::kRight).m_nValue, 0xFF030303u);
    // Style 1 in the record reads back as 0xCCCCCCCC and style 0 as 0xFFFFFFFF.
    EXPECT_EQ(border->EdgeStyle(CWidgetEffectBorder::kTop), 0xCCCCCCCCu);
    EXPECT_EQ(border->EdgeStyle(CWidgetEffectBorder::kLeft), 0xFFFFFFFFu);
    EXPECT_EQ(border->BorderThickness(), 3.0f);
    EXPECT_EQ(border->Opacity(), 200);
    auto* gradient = dynamic_cast<CWidgetEffectGradient*>(w->EffectBetween(1));
    ASSERT_NE(gradient, nullptr);
    // The record adds one colour point at 0.5 to the two at the ends.
    EXPECT_EQ(gradient->Gradient().GetPointCount(), 3);
    EXPECT_EQ(gradient->Opacity(), 150);
    EXPECT_EQ(gradient->BlendMode(), 5);
    EXPECT_NE(dynamic_cast<CWidgetEffectCutout*>(w->EffectUnder(2)), nullptr);
    std::unique_ptr<CCoWidget> q(CCoWidget::CreateFromRes(2, res.File(), nullptr, 1.0f));
    // The refused mode 99 does not fail the record: the widget is built and the gradient keeps
    // mode 0.
    ASSERT_NE(q, nullptr);
    auto* refused = dynamic_cast<CWidgetEffectGradient*>(q->EffectUnder(0));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->BlendMode(), 0) << "a mode above 27 is refused";
}
