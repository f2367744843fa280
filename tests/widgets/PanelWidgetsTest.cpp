/*
 * Checks four widgets that paint panels: a plain colour, a soft-edged shadow, a rounded rectangle
 * with border and title bar, and a frame with separately coloured rectangles. Most tests set a
 * widget up, render it alone into a small image and compare alphas or exact pixels; the rounded
 * panel is read from the image it prepares for itself. Where a blend is involved, the expected
 * value often comes from the same pixel functions the widgets use. Two tests build widgets from
 * compiled resource records, including records that must be refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetTestKit.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "raster/CLayerMix.h"
#include "widgets/CCoWidget.h"
#include "widgets/CFrameWidget.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CShadWidget.h"

namespace {

class PanelWidgetsTest : public WidgetFixture {
protected:
    // The alphas a widget lays on a transparent image, row y, through the
    // compositing blend (which gives a transparent pixel the source's alpha).
    static std::vector<int> Alphas(CWidget& w, uint32_t opacity, int y = 0)
    {
        CImage image(w.Width(), w.Height());
        // The blend lasts as long as this object, so it has to be declared before RenderArea and
        // stay in scope past it.
        CPixel::CTmpBlendAlpha compositing;
        EXPECT_EQ(w.RenderArea(gCRect{0, 0, w.Width(), w.Height()}, &image, opacity), 0);
        std::vector<int> row;
        CImNav nav(&image);
        for (int x = 0; x < w.Width(); ++x)
            row.push_back(int(nav.Row(y)[x].Alpha()));
        return row;
    }
};

} // namespace

// --- Colour widget ---

TEST_F(PanelWidgetsTest, NewColourWidget)
{
    CCoWidget w;
    EXPECT_EQ(w.TypeID(), gFourCC("cowg"));
    EXPECT_EQ(w.GetClientColour().m_nValue, 0xFFFFFFFFu);
    EXPECT_EQ(w.BlendMode(), 0);
    gCPoint p{0, 0};
    // No size has been set, so this answer rests on opacity and threshold and not on whether the
    // point lies inside the widget.
    EXPECT_EQ(w.OpaquePixel(p), 1);
}

TEST_F(PanelWidgetsTest, ColourAlphaIsScaledByTheOpacity)
{
    struct Case {
        uint32_t colour, opacity;
        int opaqueBlit;
        int alpha;
    };
    // Without opaque blit, colour alpha and opacity are multiplied, so 0x80 at 255 gives 128. With
    // it the colour's alpha is ignored and opacity 1 already draws 255, but opacity 0 still draws
    // nothing.
    const Case cases[] = {{0xFF102030, 127, 0, 127}, {0xFF102030, 128, 0, 128}, {0xFF102030, 255, 0, 255},
                          {0x80102030, 255, 0, 128}, {0x00102030, 1, 1, 255},   {0x80102030, 0, 1, 0}};
    for (const Case& c : cases) {
        CCoWidget w;
        w.SetSize(3, 2, 0);
        w.SetClientColour(CPixel(c.colour), 0);
        w.SetOpaqueBlit(c.opaqueBlit);
        EXPECT_EQ(Alphas(w, c.opacity), std::vector<int>(3, c.alpha)) << std::hex << c.colour << " at " << std::dec
                                                                      << c.opacity;
    }
}

TEST_F(PanelWidgetsTest, OpaqueThresholdAgainstOpacity)
{
    CCoWidget w;
    w.SetOpacity(200, 0);
    gCPoint p{5, 5};
    w.SetOpaqueThreshold(200);
    // Equal counts as opaque: opacity 200 passes a threshold of 200 and fails one of 201.
    EXPECT_EQ(w.OpaquePixel(p), 1);
    w.SetOpaqueThreshold(201);
    EXPECT_EQ(w.OpaquePixel(p), 0);
}

TEST_F(PanelWidgetsTest, AlphaFillsOnlyTheSharedCorner)
{
    CCoWidget w;
    w.SetSize(4, 20, 0);
    w.SetClientColour(CPixel(0x7F000000), 0);
    for (int opaque : {0, 1}) {
        w.SetOpaqueBlit(opaque);
        // The widget is 4 x 20 and the mask 10 x 10, so they share 4 x 10. Row 9, column 3 is the
        // last shared pixel; column 4 is the first outside and stays 0. A new mask each round
        // keeps the values of the first from showing in the second.
        CImage8 mask(10, 10);
        ASSERT_EQ(w.GetAlpha(&mask), 0);
        CImNav8 nav(&mask);
        EXPECT_EQ(int(nav.Row(9)[3]), opaque ? 255 : 0x7F);
        EXPECT_EQ(int(nav.Row(0)[4]), 0);
    }
}

TEST_F(PanelWidgetsTest, BlendModesAboveTheLastAreRefused)
{
    CCoWidget w;
    // Valid modes run from 0 to 27. The refused calls on either side leave the mode at 27, as the
    // last check shows.
    EXPECT_EQ(w.SetBlendMode(27, 0), 0);
    EXPECT_EQ(w.SetBlendMode(28, 0), kErrBadParam);
    EXPECT_EQ(w.SetBlendMode(-1, 0), kErrBadParam);
    EXPECT_EQ(w.BlendMode(), 27);
}

TEST_F(PanelWidgetsTest, MixModeTakesTheColourAsTheTopPixel)
{
    CCoWidget w;
    w.SetSize(2, 1, 0);
    w.SetClientColour(CPixel(0xFF808080), 0);
    ASSERT_EQ(w.SetBlendMode(CLayerMix::eMultiply, 0), 0);
    CImage image(2, 1);
    CImNav(&image).Fill(CPixel(0xFF4080FF));
    ASSERT_EQ(w.RenderArea(gCRect{0, 0, 2, 1}, &image, 255), 0);
    const auto multiply = CLayerMix::GetMixFunction(CLayerMix::eMultiply);
    // The order of the arguments matters for mixes that aren't symmetric: the widget's colour is
    // the top pixel and the image's pixel the one below.
    EXPECT_EQ(CImNav(&image).Row(0)[1], multiply(CPixel(0xFF808080), CPixel(0xFF4080FF)));
}

// --- Soft shadow widget ---

TEST_F(PanelWidgetsTest, ShadowRowsFollowTheGaussian)
{
    using V = std::vector<int>;
    struct Case {
        int width;
        uint32_t sides;
        float radius;
        uint32_t opacity;
        V row;
    };
    const uint32_t L = CShadWidget::kLeft, R = CShadWidget::kRight;
    // Each alpha is opacity * exp(-d * d / (2 * r * r)), rounded, with d the distance from the
    // full part. For radius 2, d = 1 gives 255 * 0.882 = 225 and d = 2 gives 155; the fade takes 3
    // * radius pixels. Radius -1 spreads the fade over the whole width, or half of it with two
    // sides, reaching 1 at the edge. Radius 0 has no fade. At width 9 two fades of 6 pixels don't
    // fit, so they meet at 255 in the middle and stop at 35.
    const Case cases[] = {
        {8, R, -1, 255, {255, 225, 155, 83, 35, 11, 3, 1}},
        {8, L, -1, 255, {1, 3, 11, 35, 83, 155, 225, 255}},
        {8, R, -1, 128, {128, 113, 78, 42, 17, 6, 1, 0}},
        {8, L | R, -1, 255, {1, 11, 83, 225, 225, 83, 11, 1}},
        {7, L | R, -1, 255, {1, 17, 129, 255, 129, 17, 1}},
        {12, R, 2, 255, {255, 255, 255, 255, 255, 255, 225, 155, 83, 35, 11, 3}},
        {20, L | R, 2, 255, {3, 11, 35, 83, 155, 225, 255, 255, 255, 255, 255, 255, 255, 255, 225, 155, 83, 35, 11, 3}},
        {9, L | R, 2, 255, {35, 83, 155, 225, 255, 225, 155, 83, 35}},
        {6, L, 1, 255, {3, 35, 155, 255, 255, 255}},
        {5, L | R, 0, 200, {200, 200, 200, 200, 200}},
    };
    for (const Case& c : cases) {
        CShadWidget w;
        w.SetSize(c.width, 3, 0);
        w.SetShadowLocation(c.sides, 0);
        w.SetShadowRadius(c.radius, 0);
        // Row 1 is read, but the row makes no difference here: with only left and right sides set
        // there is no fall from top to bottom.
        EXPECT_EQ(Alphas(w, c.opacity, 1), c.row) << c.width << " sides " << c.sides << " radius " << c.radius;
    }
}

// One pixel high with a vertical side has no step to fall by: the table's
// single entry is 0, never a NaN turned into an alpha.
TEST_F(PanelWidgetsTest, OnePixelAxisDrawsNothing)
{
    for (uint32_t sides : {uint32_t(CShadWidget::kTop), uint32_t(CShadWidget::kBottom),
                           uint32_t(CShadWidget::kTop | CShadWidget::kBottom)}) {
        CShadWidget w;
        w.SetSize(4, 1, 0);
        w.SetShadowLocation(sides, 0);
        EXPECT_EQ(Alphas(w, 255), std::vector<int>(4, 0)) << sides;
        // The table can be read because the drawing in the line above has already built it.
        EXPECT_EQ(w.VerticalTable()[0], 0.0f);
    }
    CShadWidget rule;
    rule.SetSize(1, 7, 0);
    rule.SetShadowLocation(CShadWidget::kTop | CShadWidget::kBottom, 0);
    // Nothing is drawn with this widget, so its tables have to be built by hand before they are
    // read. With 7 rows, index 3 is the middle and keeps the full value.
    ASSERT_EQ(rule.RebuildLUT(), 0);
    EXPECT_EQ(rule.VerticalTable()[3], 1.0f) << "a vertical rule fades toward both ends";
    EXPECT_LT(rule.VerticalTable()[0], 0.01f);
}

TEST_F(PanelWidgetsTest, ShadowColourAlphaIsNotUsedWhenDrawing)
{
    CShadWidget w;
    w.SetSize(2, 2, 0);
    // With no sides set there is no fade, so each pixel shows the opacity alone. The client
    // colour's alpha of 0 would otherwise have made the result 0.
    w.SetShadowLocation(0, 0);
    w.SetClientColour(CPixel(0x00000000), 0);
    EXPECT_EQ(Alphas(w, 255), (std::vector<int>{255, 255}));
}

TEST_F(PanelWidgetsTest, ShadowRecordSetsSidesAndRadius)
{
    CompiledResources res("record shwg 1 \"S\"\n swsb int 0\n swsr int 1\n swrd real 2\n colr int 0xFF102030\nend\n"
                          "record shwg 2 \"T\"\n swrd\nend\n");
    ASSERT_TRUE(res.Ok());
    std::unique_ptr<CShadWidget> w(CShadWidget::CreateFromRes(1, res.File(), nullptr, 1.0f));
    ASSERT_NE(w, nullptr);
    // The two side chunks, one 0 and one 1, leave just the right side set, so a 0 in the record
    // switches a side off.
    EXPECT_EQ(w->GetShadowLocation(), uint32_t(CShadWidget::kRight));
    EXPECT_EQ(w->ShadowRadius(), 2.0f);
    EXPECT_EQ(w->GetClientColour().m_nValue, 0xFF102030u);
    // The second record has a chunk without its value. No widget comes back, and two reports are
    // made: the widget's own first, then the general one about the chunk.
    EXPECT_EQ(CShadWidget::CreateFromRes(2, res.File(), nullptr, 1.0f), nullptr);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"ShadWidget swrd.", "Error parsing widget data chunk type."}));
}

// --- Rounded rectangle ---

namespace {

// Returns a panel whose image is ready to read, with white fill and black border. Size is set
// last, after the lengths and colours that shape the image.
std::unique_ptr<CRoRectWidget> Panel(int w, int h, float radius, float border, float title)
{
    auto p = std::make_unique<CRoRectWidget>();
    p->SetRadius(radius, 0, 0);
    p->SetBorderWidth(border, 0, 0);
    p->SetTitleBarHeight(title, 0, 0);
    p->SetClientColour(CPixel(0xFFFFFFFF), 0, 0);
    p->SetBorderColour(CPixel(0xFF000000), 0, 0);
    p->SetSize(w, h, 0);
    return p;
}

// The shape's pixel, read through the run-length form when the image has one.
uint32_t ShapeAt(CRoRectWidget& w, int x, int y)
{
    // Copying gives plain pixels whichever form the widget holds, and leaves the widget's image as
    // it is. The panel must have been given a size first, or there is no image to copy.
    CImage copy(w.Image());
    return CImNav(&copy).Row(y)[x].m_nValue;
}

} // namespace

TEST_F(PanelWidgetsTest, RoundedPanelCornersAndBorder)
{
    auto p = Panel(10, 10, 3, 1, 0);
    EXPECT_EQ(Panel(60, 40, 3, 1, 0)->Compressed(), 1) << "held in run-length form where that pays";
    struct Case {
        int x, y;
        uint32_t colour;
    };
    // With radius 3 the corner pixel is fully clear and its neighbours along both edges have the
    // same partial alpha, 0x65. At 5 the edge is straight and shows the border; (4, 1) is one
    // pixel in, past the border of 1, and already shows the fill.
    const Case cases[] = {{0, 0, 0x00000000}, {9, 0, 0x00000000}, {0, 9, 0x00000000}, {9, 9, 0x00000000},
                          {1, 0, 0x65000000}, {0, 1, 0x65000000}, {8, 9, 0x65000000}, {5, 0, 0xFF000000},
                          {0, 5, 0xFF000000}, {9, 5, 0xFF000000}, {5, 9, 0xFF000000}, {5, 5, 0xFFFFFFFF},
                          {4, 1, 0xFFFFFFFF}};
    for (const Case& c : cases)
        EXPECT_EQ(ShapeAt(*p, c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(PanelWidgetsTest, RoundedPanelWithoutBorderOnlyCutsFlaggedCorners)
{
    auto p = Panel(12, 12, 3, 0, 0);
    // The flags replace the whole set, so just the top right corner is rounded and the others are
    // filled right to their last pixel.
    p->SetCornerFlags(CRoRectWidget::kTopRight, 1, 0);
    EXPECT_EQ(ShapeAt(*p, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(ShapeAt(*p, 11, 0), 0u);
    EXPECT_EQ(ShapeAt(*p, 11, 11), 0xFFFFFFFFu);
    auto square = Panel(12, 12, 0, 0, 0);
    EXPECT_EQ(square->Compressed(), 0) << "no corners: the image stays plain";
}

TEST_F(PanelWidgetsTest, TitleBarBlendsItsFractionalRow)
{
    // A bar of 6.5 covers rows 0 to 5 fully and row 6 by half, in the border's colour. The
    // expected row 6 is white at 128 over black, worked out with the pixel class's own blend so
    // that the rounding agrees.
    auto p = Panel(20, 40, 0, 2, 6.5f);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(ShapeAt(*p, 10, y), 0xFF000000u) << y;
    CPixel half(0xFFFFFFFF);
    half.AlphaMasked(128, CPixel(0xFF000000));
    EXPECT_EQ(ShapeAt(*p, 10, 6), half.m_nValue);
    EXPECT_EQ(ShapeAt(*p, 10, 20), 0xFFFFFFFFu);
    EXPECT_EQ(ShapeAt(*p, 0, 20), 0xFF000000u);
}

// Borders and title bars larger than the widget stay inside its image.
TEST_F(PanelWidgetsTest, OversizedBandsStayInsideTheImage)
{
    // Radius 4 is more than half of each size used, so the corners overlap as well as the bands.
    // The panel still has to produce an image in every combination.
    for (float border : {0.0f, 3.0f, 30.0f})
        for (float title : {0.0f, 5.0f, 50.0f})
            for (int size : {1, 2, 3, 6}) {
                auto p = Panel(size, size, 4, border, title);
                EXPECT_NE(p->Image(), nullptr);
            }
}

TEST_F(PanelWidgetsTest, LengthsFollowTheScale)
{
    CRoRectWidget p;
    p.SetUIScale(2.0f);
    p.SetRadius(10, 0, 0);
    // The getters answer in the units the setters took: at scale 2 the radius is still reported as
    // 10, not 20.
    EXPECT_EQ(p.Radius(), 10.0f);
    p.SetBorderWidth(1.5f, 0, 0);
    EXPECT_EQ(p.BorderWidth(), 1.5f);
}

TEST_F(PanelWidgetsTest, RoundedPanelRecord)
{
    CompiledResources res(R"(record rrwg 1 "P"
  rrad real 6
  rbwd real 1
  rbcl int 0xFF204080
  rctl int 0
  colr int 0xFFEEEEEE
  xsiz real 40
  ysiz real 30
end
record rrwg 2 "Q"
  imag text "button"
end
)");
    ASSERT_TRUE(res.Ok());
    std::unique_ptr<CRoRectWidget> p(CRoRectWidget::CreateFromRes(1, res.File(), nullptr, 1.0f));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Radius(), 6.0f);
    EXPECT_EQ(p->BorderColour().m_nValue, 0xFF204080u);
    // All four corners start out rounded. The one corner chunk in the record, with value 0, clears
    // the lowest bit: 0xF becomes 0xE.
    EXPECT_EQ(p->CornerFlags(), 0xEu);
    EXPECT_EQ(CRoRectWidget::CreateFromRes(2, res.File(), nullptr, 1.0f), nullptr) << "image chunks are not a panel's";
}

// --- Frame widget ---

namespace {

// Paints over an opaque grey unless told otherwise, so an untouched pixel comes back as 0xFF808080
// and can be told from anything the widget drew. Each call renders afresh and sees the widget's
// current state.
uint32_t Painted(CWidget& w, int x, int y, uint32_t under = 0xFF808080)
{
    CImage image(w.Width(), w.Height());
    CImNav(&image).Fill(CPixel(under));
    EXPECT_EQ(w.RenderArea(gCRect{0, 0, w.Width(), w.Height()}, &image, 255), 0);
    return CImNav(&image).Row(y)[x].m_nValue;
}

} // namespace

TEST_F(PanelWidgetsTest, FrameWidgetPaintsRectanglesAndTheRest)
{
    CFrameWidget w;
    EXPECT_EQ(w.TypeID(), gFourCC("fmwg"));
    EXPECT_EQ(w.GetRegionColour().m_nValue, 0xFF000000u);
    w.SetClientColour(CPixel(0xFFFF0000), 0);
    w.SetSize(100, 100, 0);
    EXPECT_EQ(Painted(w, 50, 50), 0xFFFF0000u);
    ASSERT_EQ(w.AddRect(gCRect{10, 10, 20, 20}, 0), 0);
    EXPECT_EQ(Painted(w, 15, 15), 0xFF000000u);
    // The rectangle ends before x = 20, so (25, 15) lies outside it and keeps the client colour.
    EXPECT_EQ(Painted(w, 25, 15), 0xFFFF0000u);
    ASSERT_EQ(w.RemoveRect(gCRect{10, 10, 20, 20}, 0), 0);
    EXPECT_EQ(Painted(w, 15, 15), 0xFFFF0000u);
    ASSERT_EQ(w.RemoveRect(gCRect{40, 40, 50, 50}, 0), 0);
    EXPECT_EQ(Painted(w, 45, 45), 0xFFFF0000u) << "removing what was never added changes nothing";
}

TEST_F(PanelWidgetsTest, FrameHolesAndSizeChanges)
{
    CFrameWidget w;
    w.SetClientColour(CPixel(0xFFFF0000), 0);
    w.SetRegionColour(CPixel(0x00000000), 0);
    w.SetSize(50, 50, 0);
    w.AddRect(gCRect{0, 0, 10, 10}, 0);
    EXPECT_EQ(Painted(w, 5, 5), 0xFF808080u) << "a clear region shows what lies behind";
    // By default a change of size drops the added rectangles, so callers have to add them again
    // after resizing or turn this off, as done below.
    w.SetSize(60, 60, 0);
    EXPECT_EQ(Painted(w, 5, 5), 0xFFFF0000u) << "auto-clear forgets the rectangles";
    w.AddRect(gCRect{0, 0, 10, 10}, 0);
    w.SetAutoClearOnSize(0);
    w.SetSize(40, 40, 0);
    // With auto-clear off the rectangle outlives the resize, and its clear colour lets the grey
    // through again.
    EXPECT_EQ(Painted(w, 5, 5), 0xFF808080u);
    w.SetOpaqueBlit(1);
    w.SetRegionColour(CPixel(0x00FF0000), 0);
    EXPECT_EQ(Painted(w, 5, 5), 0xFFFF0000u) << "opaque blit paints the region opaque";
    CFrameWidget fresh;
    CImage image(4, 4);
    // Drawing an unsized frame widget is no error: it returns 0 and leaves the image as it was
    // created, all zero.
    EXPECT_EQ(fresh.RenderArea(gCRect{0, 0, 4, 4}, &image, 255), 0);
    EXPECT_EQ(CImNav(&image).Row(1)[1].m_nValue, 0u) << "nothing before the first size change";
}
