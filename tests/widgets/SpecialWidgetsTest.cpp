/*
 * Compares the pixels, return codes and repaint requests of five small widgets with values the
 * tests work out for themselves. The rotated and blurred pictures are mostly drawn by widgets
 * without a parent, while the other widgets sit in a backdrop whose dirty region shows what a
 * change asked to have repainted. Source pictures come from seeded random numbers, so neighbouring
 * pixels differ and a shift of one pixel shows up. Tests that read the dirty region empty it just
 * before the call they check, so that what building the tree left there does not count.
 */
#include "WidgetTestKit.h"
#include "base/gBlerp.h"
#include "raster/CBlur.h"
#include "widgets/CBlurWidget.h"
#include "widgets/CDragRectWidget.h"
#include "widgets/CRotaterWidget.h"
#include "widgets/CStaticWidget.h"
#include "widgets/CSubPixImWidget.h"

#include <cmath>
#include <random>

namespace {

// An opaque w x h image of random colours.
CImage* RandomImage(int w, int h, uint32_t seed)
{
    auto* image = new CImage(w, h);
    std::mt19937 random(seed);
    CImNav nav(image);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            nav.Row(y)[x] = CPixel(0xFF000000u | (random() & 0xFFFFFF));
    return image;
}

uint32_t PixelOf(CImage* image, int x, int y)
{
    CImNav nav(image);
    return nav.Row(y)[x].m_nValue;
}

// The order is the region's own, and callers compare whole vectors, so their expectations depend
// on that order as well as on the rectangles.
std::vector<std::string> DirtyRects(const CBackdrop& backdrop)
{
    gCArray<gCRect> rects;
    backdrop.DirtyRegion().GetRects(rects);
    std::vector<std::string> texts;
    for (int i = 0; i < rects.GetSize(); ++i)
        texts.push_back(RectText(rects[i]));
    return texts;
}

using SpecialWidgetsTest = WidgetFixture;

// --- The rotated widget

TEST_F(SpecialWidgetsTest, RotaterAtAngleZeroSamplesHalfAPixelUpAndLeft)
{
    CRotaterWidget widget;
    widget.SetSize(7, 5, 0);
    CImage* source = RandomImage(7, 5, 3);
    ASSERT_EQ(widget.SetSourceImage(source, 0), 0);
    EXPECT_EQ(widget.RebuildPending(), 1);
    ASSERT_EQ(widget.MakeContents(), 0);
    EXPECT_EQ(widget.RebuildPending(), 0);
    // Neighbours above or to the left of the source count as 0, transparent black. Image pixel (0,
    // 0) thus blends three zeros with s(0, 0); weights of 128 out of 256 on both axes give each of
    // the four a quarter.
    const auto s = [&](int x, int y) { return x < 0 || y < 0 ? 0u : PixelOf(source, x, y); };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(PixelOf(widget.Image(), x, y), SafeBlerp(s(x - 1, y - 1), s(x, y - 1), s(x - 1, y), s(x, y), 128, 128))
                << x << "," << y;
}

// A checkerboard shrunk to half from its pyramid is an even grey; read
// from the source itself at a little over half, some samples stay black or white.
TEST_F(SpecialWidgetsTest, RotaterShrunkToHalfReadsThePyramid)
{
    for (float scale : {0.5f, 0.51f}) {
        CRotaterWidget widget;
        widget.SetSize(64, 64, 0);
        auto* board = new CImage(64, 64);
        CImNav nav(board);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                nav.Row(y)[x] = CPixel((x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
        // The navigator stays in scope for the rest of the loop body, so it is unlocked by hand
        // before the widget takes the board and reads it.
        nav.Unlock();
        ASSERT_EQ(widget.SetSourceImage(board, 0), 0);
        widget.m_rScale = scale;
        ASSERT_EQ(widget.MakeContents(), 0);
        int extremes = 0;
        // At half scale the board covers 16 to 48 on each axis. Counting from 18 to 45 stays two
        // pixels inside that, which keeps the blend with the empty surround out of the result.
        for (int y = 18; y < 46; ++y)
            for (int x = 18; x < 46; ++x) {
                const uint32_t red = (PixelOf(widget.Image(), x, y) >> 16) & 0xFF;
                extremes += red < 64 || red > 192;
            }
        if (scale == 0.5f)
            EXPECT_EQ(extremes, 0);
        else
            EXPECT_GT(extremes, 0);
    }
}

// A 20 x 10 source in a 40 x 30 image is drawn at twice its size.
TEST_F(SpecialWidgetsTest, RotaterMapsAboutTheCentres)
{
    CRotaterWidget widget;
    widget.SetSize(40, 30, 0);
    widget.SetSourceImage(RandomImage(20, 10, 1), 0);
    const auto text = [](gCRPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
    // The source centre (10, 5) goes to the image centre (20, 15), less half a pixel each way.
    // TranslateR takes off a half pixel of its own after mapping back, so the two are not exact
    // inverses: (20, 15) gives (9.5, 4.5), not (10.25, 5.25).
    EXPECT_EQ(text(widget.UnTranslateR(gCRPoint{10, 5})), text(gCRPoint{19.5f, 14.5f}));
    EXPECT_EQ(text(widget.TranslateR(gCRPoint{20, 15})), text(gCRPoint{9.5f, 4.5f}));
    EXPECT_EQ(PointText(widget.UnTranslate(gCPoint{10, 5})), "20,15");
    // A quarter turn at twice the size sends the source offset (1, 0) to (0, 2): 20 - 0.5 = 19.5
    // and 15 + 2 - 0.5 = 16.5. Sine and cosine of a float angle are not exact, hence the tolerance
    // in these checks.
    widget.m_rAngle = float(M_PI / 2);
    const gCRPoint turned = widget.UnTranslateR(gCRPoint{11, 5});
    EXPECT_NEAR(turned.x, 19.5f, 1e-4) << "a step across the source is a step down the image";
    EXPECT_NEAR(turned.y, 16.5f, 1e-4);
    const gCRPoint back = widget.TranslateR(gCRPoint{20, 17});
    EXPECT_NEAR(back.x, 10.5f, 1e-4);
    EXPECT_NEAR(back.y, 4.5f, 1e-4);
}

TEST_F(SpecialWidgetsTest, RotaterRendersAChangedPartAtOnce)
{
    CRotaterWidget widget;
    widget.SetSize(16, 16, 0);
    CImage* source = RandomImage(16, 16, 5);
    widget.SetSourceImage(source, 0);
    ASSERT_EQ(widget.MakeContents(), 0);
    const uint32_t far = PixelOf(widget.Image(), 14, 14);
    {
        CImNav nav(source);
        for (int y = 2; y < 4; ++y)
            for (int x = 2; x < 4; ++x)
                nav.Row(y)[x] = CPixel(0xFF00FF00);
    }
    // Right and bottom are exclusive, so the rectangle names the four pixels just written, and no
    // MakeContents has to follow. Image pixel (3, 3) samples source columns and rows 2 and 3, all
    // green, while (14, 14) reads 13 and 14, which did not change.
    ASSERT_EQ(widget.SourceContentChanged(gCRect{2, 2, 4, 4}, 0), 0);
    EXPECT_EQ(PixelOf(widget.Image(), 3, 3), 0xFF00FF00u);
    EXPECT_EQ(PixelOf(widget.Image(), 14, 14), far);
    EXPECT_EQ(widget.SetSourceImage(nullptr, 0), kErrBadParam);
    EXPECT_EQ(widget.SetSourceImage(source, 0), kErrBadParam) << "the image it holds";
}

// --- The sub-pixel widget

class SubPixTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        m_pBackdrop = OpenBackdrop(200, 100);
        m_pWidget = new CSubPixImWidget;
        m_pWidget->SetVisibility(1, 0);
        m_pBackdrop->AddChild(m_pWidget, 0);
        m_pSource = RandomImage(4, 3, 9);
        ASSERT_EQ(m_pWidget->SetImage(m_pSource, 1, 0), 0);
    }
    uint32_t Own(int x, int y) { return PixelOf(m_pWidget->Image(), x, y); }
    uint32_t Source(int x, int y)
    {
        // Beyond the picture lies transparent white, not black: alpha is 0 but the colour bits are
        // set, and untouched spare pixels must match that exactly.
        return x < 0 || y < 0 || x >= 4 || y >= 3 ? 0x00FFFFFFu : PixelOf(m_pSource, x, y);
    }

    std::unique_ptr<CBackdrop> m_pBackdrop;
    CSubPixImWidget* m_pWidget = nullptr;
    CImage* m_pSource = nullptr;
};

TEST_F(SubPixTest, SizeIsOnePixelMoreEachWay)
{
    EXPECT_EQ(RectText(m_pWidget->Rect()), "0,0,5,4") << "around the 4 x 3 picture";
    m_pWidget->SetSize(100, 50, 0);
    EXPECT_EQ(m_pWidget->Width(), 101);
    EXPECT_EQ(m_pWidget->Height(), 51);
}

TEST_F(SubPixTest, WholePositionsCopyThePicture)
{
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Own(x, y), Source(x, y)) << x << "," << y;
}

TEST_F(SubPixTest, QuarterPixelAcrossLiesThreeQuartersFromTheLeftNeighbour)
{
    ASSERT_EQ(m_pWidget->SetPosition(10.25f, 3.0f, 0), 0);
    EXPECT_EQ(RectText(m_pWidget->Rect()), "10,3,15,7");
    // Moved right by 0.25, a pixel takes a quarter from its left neighbour and three quarters from
    // itself. The weight belongs to the second argument and is 256 - 64 + 1 = 193.
    for (int y = 0; y < 3; ++y)
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(Own(x, y), CPixel::LerpPixel256(CPixel(Source(x - 1, y)), CPixel(Source(x, y)), 193).m_nValue);
    // At the two ends the colour is kept and only alpha is scaled: 255 * 193 >> 8 = 192 in the
    // first column. The last gets the remaining weight, 256 - 193 = 63, and so 255 * 63 >> 8 = 62.
    const uint32_t first = Source(0, 1);
    EXPECT_EQ(Own(0, 1), (first & 0xFFFFFF) | (255u * 193 >> 8) << 24) << "the first column fades in";
    EXPECT_EQ(Own(4, 1), (Source(3, 1) & 0xFFFFFF) | (255u * 63 >> 8) << 24) << "the last fades out";
    EXPECT_EQ(Own(2, 3), 0x00FFFFFFu) << "the row below stays clear";
}

TEST_F(SubPixTest, FractionsOnBothAxesBlendFourNeighbours)
{
    ASSERT_EQ(m_pWidget->SetPosition(gCRPoint{2.5f, 1.75f}, 0), 0);
    // With both fractions set the weights carry no extra 1. Across, 0.5 gives 256 - 128 = 128;
    // down, 0.75 gives 256 - 192 = 64, so three quarters come from the row above. The loops
    // include the spare row and column.
    for (int y = 0; y <= 3; ++y)
        for (int x = 0; x <= 4; ++x)
            EXPECT_EQ(Own(x, y), SafeBlerp(Source(x - 1, y - 1), Source(x, y - 1), Source(x - 1, y), Source(x, y),
                                           256 - 128, 256 - 192))
                << x << "," << y;
}

TEST_F(SubPixTest, FractionDownShiftsTheColumns)
{
    ASSERT_EQ(m_pWidget->SetYPos(0.5f, 0), 0);
    EXPECT_EQ(Own(1, 1), CPixel::LerpPixel256(CPixel(Source(1, 0)), CPixel(Source(1, 1)), 129).m_nValue);
    EXPECT_EQ(Own(4, 1), 0x00FFFFFFu) << "the column at the right stays clear";
    // From (0, 0.5) this lands on (0.5, 1.0): the vertical fraction is used up by a whole pixel,
    // so the blend has to switch from rows to columns.
    ASSERT_EQ(m_pWidget->MoveRelative(0.5f, 0.5f, 0), 0);
    EXPECT_EQ(RectText(m_pWidget->Rect()), "0,1,5,5");
    EXPECT_EQ(Own(1, 1), CPixel::LerpPixel256(CPixel(Source(0, 1)), CPixel(Source(1, 1)), 129).m_nValue)
        << "0.5 across, 1.0 down: a half pixel across only";
}

TEST_F(SubPixTest, EveryMoveInvalidatesTheOldAndTheNewArea)
{
    m_pBackdrop->ResetInvalidationRegion();
    ASSERT_EQ(m_pWidget->SetPosition(20, 10, 0), 0);
    EXPECT_EQ(DirtyRects(*m_pBackdrop), (std::vector<std::string>{"0,0,5,4", "20,10,25,14"}));
    m_pBackdrop->ResetInvalidationRegion();
    // The whole-pixel part stays 20, so the old and new areas coincide and one rectangle remains,
    // yet the changed fraction alters the pixels inside it.
    ASSERT_EQ(m_pWidget->SetXPos(20.5f, 0), 0);
    EXPECT_EQ(DirtyRects(*m_pBackdrop), (std::vector<std::string>{"20,10,25,14"})) << "a new fraction in place";
}

// --- The static widget

class StaticTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        m_pBackdrop = OpenBackdrop(100, 60);
        m_pBelow = Place(new LogWidget("below", &m_Log, gFourCC("xxxx")), 0, 0, 100, 60);
        m_pBelow->m_px = CPixel(0xFFFF0000);
        m_pBackdrop->AddChild(m_pBelow, 0);
        m_pStatic = Place(new CStaticWidget, 10, 10, 30, 20);
        m_pBackdrop->AddChild(m_pStatic, 0);
        m_pBackdrop->RedrawNoShow();
        m_pBackdrop->ResetInvalidationRegion();
    }
    uint32_t Shown(int x, int y) { return m_pBackdrop->GetColourAtPoint(gCPoint{x, y}).m_nValue; }

    // Declared before the backdrop so that it is destroyed after it: a LogWidget in that tree
    // holds this log's address.
    Log m_Log;
    std::unique_ptr<CBackdrop> m_pBackdrop;
    LogWidget* m_pBelow = nullptr;
    CStaticWidget* m_pStatic = nullptr;
};

TEST_F(StaticTest, LiveItDrawsNothing)
{
    EXPECT_EQ(Shown(20, 20), 0xFFFF0000u);
    EXPECT_FALSE(m_pStatic->IsStatic());
}

TEST_F(StaticTest, StaticItKeepsWhatLayBeneathAndHidesIt)
{
    ASSERT_EQ(m_pStatic->GoStatic(), 0);
    EXPECT_TRUE(m_pStatic->IsStatic());
    EXPECT_TRUE(m_pStatic->OpaqueBlit());
    EXPECT_EQ(PixelOf(m_pStatic->Image(), 5, 5), 0xFFFF0000u);
    m_pBelow->m_px = CPixel(0xFF0000FF);
    m_pBelow->InvalidateClient(0);
    // Emptied so that the search below sees this redraw alone. The text it looks for is the static
    // widget's own rectangle, 10 + 30 = 40 by 10 + 20 = 30.
    m_Log.clear();
    m_pBackdrop->RedrawNoShow();
    EXPECT_EQ(Shown(20, 20), 0xFFFF0000u) << "the frozen picture";
    EXPECT_EQ(Shown(5, 5), 0xFF0000FFu);
    for (const std::string& line : m_Log)
        EXPECT_EQ(line.find("render 10,10,40,30"), std::string::npos) << "nothing beneath is drawn: " << line;
    m_pStatic->UnStatic();
    EXPECT_FALSE(m_pStatic->OpaqueBlit());
    m_pBackdrop->InvalidateClient(0);
    m_pBackdrop->RedrawNoShow();
    EXPECT_EQ(Shown(20, 20), 0xFF0000FFu) << "live again";
}

class RefusingBelow : public LogWidget {
public:
    using LogWidget::LogWidget;
    int PreRenderNotification(const gCRect&, CImage*, uint32_t) override { return kErrResourceRead; }
};

TEST_F(StaticTest, RefusedPassOrNoParentLeavesItLive)
{
    auto* refusing = Place(new RefusingBelow("refusing", &m_Log, gFourCC("xxxx")), 0, 0, 100, 60);
    m_pBackdrop->AddChild(refusing, 0);
    // GoStatic needs a render pass to take its picture, so the refusal comes back as its result.
    // OpaqueBlit has to stay off too, or what lies beneath would be hidden by a widget with no
    // picture to show.
    EXPECT_EQ(m_pStatic->GoStatic(), kErrResourceRead);
    EXPECT_FALSE(m_pStatic->IsStatic());
    EXPECT_FALSE(m_pStatic->OpaqueBlit());
    CStaticWidget orphan;
    // Without a parent the answer is still 0, so a caller has to ask IsStatic to learn whether the
    // widget froze.
    EXPECT_EQ(orphan.GoStatic(), 0);
    EXPECT_FALSE(orphan.IsStatic());
}

// --- The blur widget

TEST_F(SpecialWidgetsTest, BlurBlursTheColoursBeneathAndKeepsAlpha)
{
    CBlurWidget widget;
    std::unique_ptr<CImage> target(RandomImage(40, 30, 11));
    {
        CImNav nav(target.get());
        // The random picture is opaque throughout, and blurring a constant alpha changes nothing.
        // One pixel with a different alpha inside the area makes a blur that also smears alpha
        // show up.
        nav.Row(3)[4] = CPixel(0x40123456);
    }
    std::unique_ptr<CImage> original(new CImage(target.get())), expected(new CImage(target.get()));
    const gCRect area{2, 3, 30, 25};
    ASSERT_EQ(CBlur::GaussianBlurRGB(expected.get(), 4.0f, &area), 1);
    EXPECT_EQ(widget.RenderArea(area, target.get(), 0), 0);
    EXPECT_EQ(PixelOf(target.get(), 10, 10), PixelOf(original.get(), 10, 10)) << "opacity 0 draws nothing";
    EXPECT_EQ(widget.RenderArea(area, target.get(), 255), 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(PixelOf(target.get(), x, y), PixelOf(expected.get(), x, y)) << x << "," << y;
    EXPECT_EQ(PixelOf(target.get(), 4, 3) >> 24, 0x40u);
    EXPECT_EQ(widget.RenderArea(gCRect{100, 100, 120, 120}, target.get(), 255), 0) << "outside the target";
}

TEST_F(SpecialWidgetsTest, BlurSettingsInvalidateOnlyWhenTheyChange)
{
    auto backdrop = OpenBackdrop(100, 60);
    auto* widget = Place(new CBlurWidget, 10, 10, 20, 20);
    backdrop->AddChild(widget, 0);
    EXPECT_EQ(widget->BlurRadius(), 4.0f);
    EXPECT_EQ(widget->VariableWidthBlur(), 0);
    struct SStep {
        float radius;
        int variable;
        bool invalidates;
    };
    // The steps build on each other, each starting from the settings the last one left. The first
    // repeats the defaults and changes nothing. NAN invalidates the second time as well, because
    // it compares unequal even to itself.
    const SStep steps[] = {{4.0f, 0, false}, {6.0f, 0, true}, {6.0f, 1, true}, {NAN, 1, true}, {NAN, 1, true}};
    for (const SStep& s : steps) {
        backdrop->ResetInvalidationRegion();
        widget->SetBlurRadius(s.radius, 0);
        widget->SetVariableWidthBlur(s.variable, 0);
        EXPECT_EQ(backdrop->DirtyRegion().IsEmpty(), !s.invalidates) << s.radius << " " << s.variable;
    }
}

// --- The drag rectangle

TEST_F(SpecialWidgetsTest, DragRectangleInvalidatesOnlyWhatItLeftAndWhatItCovers)
{
    auto backdrop = OpenBackdrop(200, 100);
    auto* drag = Place(new CDragRectWidget, 20, 20, 50, 30);
    backdrop->AddChild(drag, 0);
    backdrop->ResetInvalidationRegion();
    ASSERT_EQ(drag->MoveRelative(10, 0, 0), 0);
    // The rectangle goes from 20..70 to 30..80 across. The shared part, 30..70, is not repainted;
    // only the strip it left and the strip it gained are.
    EXPECT_EQ(DirtyRects(*backdrop), (std::vector<std::string>{"20,20,30,50", "70,20,80,50"}));
    backdrop->ResetInvalidationRegion();
    ASSERT_EQ(drag->SetSize(60, 30, 0), 0);
    EXPECT_EQ(DirtyRects(*backdrop), (std::vector<std::string>{"80,20,90,50"})) << "a wider rectangle: its new strip";
}

TEST_F(SpecialWidgetsTest, SmallWidgetsReadTheirBasesRecords)
{
    CompiledResources resources("vers 2\n"
                                "record rtwg 1 \"w\"\n vsbl int 1\nend\n"
                                "record sbwg 1 \"w\"\n vsbl int 1\nend\n"
                                "record stwg 1 \"w\"\n vsbl int 1\nend\n"
                                "record blwg 1 \"w\"\n colr int 0x80FFFFFF\n vsbl int 1\nend\n"
                                "record drwg 1 \"w\"\n colr int 0xFF102030\n vsbl int 1\nend\n");
    ASSERT_TRUE(resources.Ok());
    // All five records share the number 1 and the name w, so the type alone tells them apart. The
    // array below must keep this order, and so must the cast of entry 4.
    std::unique_ptr<CWidget> widgets[] = {
        std::unique_ptr<CWidget>(CRotaterWidget::CreateFromRes(1, resources.File(), nullptr, 1.0f)),
        std::unique_ptr<CWidget>(CSubPixImWidget::CreateFromRes(S(u"w"), resources.File(), nullptr, 1.0f)),
        std::unique_ptr<CWidget>(CStaticWidget::CreateFromRes(1, resources.File(), nullptr, 1.0f)),
        std::unique_ptr<CWidget>(CBlurWidget::CreateFromRes(S(u"w"), resources.File(), nullptr, 1.0f)),
        std::unique_ptr<CWidget>(CDragRectWidget::CreateFromRes(1, resources.File(), nullptr, 1.0f)),
    };
    const uint32_t types[] = {gFourCC("rtwg"), gFourCC("sbwg"), gFourCC("stwg"), gFourCC("blwg"), gFourCC("drwg")};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(widgets[i], nullptr) << i;
        EXPECT_EQ(widgets[i]->TypeID(), types[i]);
        EXPECT_EQ(widgets[i]->Visible(), 1);
    }
    EXPECT_EQ(static_cast<CDragRectWidget*>(widgets[4].get())->GetClientColour().m_nValue, 0xFF102030u);
}

} // namespace
