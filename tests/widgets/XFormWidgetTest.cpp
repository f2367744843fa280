/*
 * Exercises CXFormWidget, a widget that shows a container of child widgets scaled and rotated,
 * from its setters through drawing, invalidation and input to the palette window it can drive. The
 * base fixture installs a listener as the UI module, which hears every offered scale or rotation
 * and can refuse it. Later fixtures add a quarter-turned widget with a button for clicks, messages
 * and pinches, and a palette window for fitting and panning. Expected values are worked out from
 * container size, origin, scale and rotation, so the order in which a test sets these matters. A
 * separate test compares the row sampling and mixing routines with their scalar references.
 */
#include "WidgetTestKit.h"
#include "framework/gCCmdTarget.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CXFormWidget.h"
#include "widgets/WidgetRects.h"
#include "widgets/XFormRow.h"

#include <cmath>
#include <random>

namespace {

// Logs the scale and rotation offers it hears; answers m_nAnswer.
class OfferListener : public gCCmdTarget {
public:
    // Reads the data of every id as a float, so it suits only tests in which the UI module is sent
    // nothing but float offers.
    int ProcessData(int id, const void* data, int64_t, int) override
    {
        m_aHeard.push_back({uint32_t(id), *static_cast<const float*>(data)});
        return m_nAnswer;
    }
    std::vector<std::pair<uint32_t, float>> m_aHeard;
    // Zero accepts an offer; any other value refuses it and comes back as the setter's result.
    int m_nAnswer = 0;
};

// A parent that logs the rectangles invalidated in it.
class InvalidationLog : public CWidget {
public:
    // Records the rectangle and passes it no further, so a test sees exactly what the child
    // reported.
    void PassInvalidatedAreaToParent(const gCRect& rect, int) override { m_aRects.push_back(rect); }
    std::vector<gCRect> m_aRects;
};

class XFormWidgetTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        gCCmdTarget::SetUIModule(&m_Offers);
    }
    void TearDown() override
    {
        // The UI module is a global pointer to a member of this fixture, so it is cleared before
        // that member is destroyed.
        gCCmdTarget::SetUIModule(nullptr);
        WidgetFixture::TearDown();
    }

    OfferListener m_Offers;
};

TEST_F(XFormWidgetTest, NewWidgetIsAnXfwgAtScaleOneWithAClearContainer)
{
    CXFormWidget xf;
    EXPECT_EQ(xf.TypeID(), gFourCC("xfwg"));
    EXPECT_FLOAT_EQ(xf.Scale(), 1.0f);
    EXPECT_FLOAT_EQ(xf.Rotation(), 0.0f);
    EXPECT_EQ(xf.Container().GetClientColour().m_nValue, 0x00FFFFFFu);
    EXPECT_EQ(xf.Container().CanGetFocus(), 0);
    EXPECT_EQ(xf.EventsHandled(), 0xFFFFFFFFu);
}

TEST_F(XFormWidgetTest, RotationIsNormalisedAndAnUnchangedOneSendsNothing)
{
    CXFormWidget xf;
    ASSERT_EQ(xf.SetContainerSize(100, 50, 0), 0);
    // Rotation counts in whole turns and is kept from 0 up to, but not including, 1: 1.25 becomes
    // 0.25 and -0.25 becomes 0.75. The last case guards the rounding: -1e-9 plus 1 is exactly 1.0
    // in a float, which must be stored as 0.
    const std::pair<float, float> cases[] = {{1.25f, 0.25f}, {-0.25f, 0.75f}, {0.5f, 0.5f}, {3.0f, 0.0f}, {-1e-9f, 0.0f}};
    for (auto [given, stored] : cases) {
        EXPECT_EQ(xf.SetRotation(given, 0, 1, 0), 0);
        EXPECT_FLOAT_EQ(xf.Rotation(), stored) << given;
    }
    // The last case left the rotation at 0. Clearing the log here means that anything heard
    // afterwards comes from setting 0 again.
    m_Offers.m_aHeard.clear();
    xf.SetRotation(0.0f, 0, 1, 0);
    EXPECT_TRUE(m_Offers.m_aHeard.empty());
}

TEST_F(XFormWidgetTest, AVetoedRotationIsNotStored)
{
    CXFormWidget xf;
    ASSERT_EQ(xf.SetContainerSize(100, 50, 0), 0);
    m_Offers.m_nAnswer = 9;
    EXPECT_EQ(xf.SetRotation(0.25f, 0, 1, 0), 9);
    EXPECT_FLOAT_EQ(xf.Rotation(), 0.0f);
    ASSERT_FALSE(m_Offers.m_aHeard.empty());
    EXPECT_EQ(m_Offers.m_aHeard.back().first, 0xF0000201u);
}

TEST_F(XFormWidgetTest, ScaleIsHeldToTwentyPixelsOnTheLargerSide)
{
    CXFormWidget empty;
    empty.SetScale(0.0001f, 0, 0, 0);
    // Without a container size there is no larger side to measure, so only the fixed floor of
    // 0.001 applies.
    EXPECT_FLOAT_EQ(empty.Scale(), 0.001f);
    CXFormWidget xf;
    ASSERT_EQ(xf.SetContainerSize(400, 300, 0), 0);
    xf.SetScale(0.01f, 0, 1, 0);
    // The larger side is 400, and 20 / 400 = 0.05; the requested 0.01 would have left it 4 pixels
    // long.
    EXPECT_FLOAT_EQ(xf.Scale(), 0.05f);
}

TEST_F(XFormWidgetTest, ContainerWithoutWidthOrHeightIsRefused)
{
    CXFormWidget xf;
    EXPECT_EQ(xf.SetContainerSize(0, 50, 0), kErrBadParam);
    EXPECT_EQ(xf.SetContainerSize(50, 0, 0), kErrBadParam);
    EXPECT_FLOAT_EQ(xf.Scale(), 1.0f);
}

TEST_F(XFormWidgetTest, OutlineGivesTheWidgetRectangle)
{
    CXFormWidget xf;
    ASSERT_EQ(xf.SetContainerSize(100, 50, 0), 0);
    ASSERT_EQ(xf.SetOrigin(gCRPoint{60, 40}, 1, 0), 0);
    // Half of 100 x 50 on either side of (60, 40) gives 10,15 to 110,65. The widget's rectangle
    // reaches 2 pixels further at the left and top and 3 further at the right and bottom.
    EXPECT_EQ(RectText(xf.Rect()), "8,13,113,68");
}

TEST_F(XFormWidgetTest, ContainerAndLocalCoordinatesRoundTrip)
{
    CXFormWidget xf;
    ASSERT_EQ(xf.SetContainerSize(100, 50, 0), 0);
    xf.SetScale(1.7f, 0, 0, 0);
    xf.SetRotation(0.13f, 0, 0, 0);
    xf.SetOrigin(gCRPoint{120, 90}, 1, 0);
    // The corner, the last pixel and a fractional point left of the container: the conversion must
    // hold outside the content too. The scale and the turn are both uneven, so x and y each depend
    // on both inputs.
    for (gCRPoint p : {gCRPoint{0, 0}, gCRPoint{99, 49}, gCRPoint{-30.5f, 12.25f}}) {
        const gCRPoint q = xf.LocalToContainer(xf.ContainerToLocal(p));
        EXPECT_NEAR(q.x, p.x, 1e-3f);
        EXPECT_NEAR(q.y, p.y, 1e-3f);
    }
}

TEST_F(XFormWidgetTest, KeepingThePinLeavesItInPlace)
{
    CXFormWidget xf;
    ASSERT_EQ(xf.SetContainerSize(100, 50, 0), 0);
    xf.SetOrigin(gCRPoint{200, 200}, 1, 0);
    // The pin is given as fractions of the container's size, so (1, 1) is its bottom-right corner.
    xf.SetTransformationPin(gCRPoint{1.0f, 1.0f});
    // The pin in the parent's pixels: the container's bottom-right corner.
    auto pinInParent = [&xf] {
        // Local coordinates count from the widget's own rectangle, which changes with each scale
        // and turn; adding its left and top makes the two readings comparable.
        const gCRPoint p = xf.ContainerToLocal(gCRPoint{100, 50});
        return gCRPoint{p.x + float(xf.Rect().left), p.y + float(xf.Rect().top)};
    };
    const gCRPoint pin = pinInParent();
    // The second argument, 1, keeps the pin in place and lets the centre move. The pin starts near
    // (250, 225); at double scale the corner lies 100 and 50 from the centre, so the centre has to
    // go to about (150, 175).
    xf.SetScale(2.0f, 1, 1, 0);
    xf.SetRotation(0.3f, 1, 1, 0);
    const gCRPoint after = pinInParent();
    EXPECT_NEAR(after.x, pin.x, 1.0f);
    EXPECT_NEAR(after.y, pin.y, 1.0f);
    const gCRPoint centre = xf.Origin();
    // With that argument at 0 the centre stays and the pin moves instead.
    xf.SetScale(1.0f, 0, 1, 0);
    EXPECT_FLOAT_EQ(xf.Origin().x, centre.x);
    EXPECT_FLOAT_EQ(xf.Origin().y, centre.y);
}

TEST_F(XFormWidgetTest, ResizingKeepsTheTopEdge)
{
    CXFormWidget xf;
    ASSERT_EQ(xf.SetContainerSize(100, 100, 0), 0);
    xf.SetOrigin(gCRPoint{100, 100}, 1, 0);
    ASSERT_EQ(xf.ResizeContainer(100, 140, 0), 0);
    EXPECT_FLOAT_EQ(xf.Origin().x, 100.0f);
    // The top edge is at 100 - 50 = 50. At a height of 140 the centre must then lie at 50 + 70 =
    // 120.
    EXPECT_FLOAT_EQ(xf.Origin().y, 120.0f);
}

// Content: one opaque widget with a pattern that tells every pixel apart.
class PatternWidget : public CWidget {
public:
    uint32_t TypeID() const override { return gFourCC("patt"); }
    int RenderArea(const gCRect& r, CImage* image, uint32_t) override
    {
        CImNav nav(image, &r);
        for (int y = 0; y < nav.m_nHeight; ++y)
            for (int x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = CPixel(0xFF000000u | uint32_t((r.left + x) * 7 + (r.top + y) * 1031));
        return 0;
    }
};

TEST_F(XFormWidgetTest, IdentityCopiesPixelForPixel)
{
    // Both sides are odd, so a centre at (60, 40) puts the edges on half pixels, while (60.5,
    // 40.5) puts them on whole ones. Neither may blend neighbouring pixels.
    for (gCRPoint centre : {gCRPoint{60, 40}, gCRPoint{60.5f, 40.5f}}) {
        CXFormWidget xf;
        xf.AddChild(Place(new PatternWidget, 0, 0, 31, 17), 0);
        ASSERT_EQ(xf.SetContainerSize(31, 17, 0), 0);
        ASSERT_EQ(xf.SetOrigin(centre, 1, 0), 0);
        ASSERT_EQ(xf.DoPostConstruction(0), 0);
        CImNav out(xf.Image()), in(xf.ContainerImage());
        // Find container pixel (0, 0) in the output and compare all of them from there.
        int ox = -1, oy = -1;
        for (int y = 0; y < out.m_nHeight && ox < 0; ++y)
            for (int x = 0; x < out.m_nWidth; ++x)
                if (out.Row(y)[x].m_nValue == in.Row(0)[0].m_nValue) {
                    ox = x, oy = y;
                    break;
                }
        // Stops here if the corner was not found, since the comparison below would otherwise index
        // with -1.
        ASSERT_GE(ox, 0);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 31; ++x)
                ASSERT_EQ(out.Row(oy + y)[ox + x].m_nValue, in.Row(y)[x].m_nValue) << x << "," << y;
    }
}

TEST_F(XFormWidgetTest, TallOutlineIsInvalidatedInBandsOfAHundredRows)
{
    InvalidationLog parent;
    parent.SetVisibility(1, 0);
    auto* xf = new CXFormWidget;
    parent.AddChild(xf, 0);
    // Drops whatever adding the child reported, so that only the slices are counted.
    parent.m_aRects.clear();
    const gCRPoint outline[4] = {{10, 0.5f}, {50, 0.5f}, {50, 249.5f}, {10, 249.5f}};
    xf->InvalidateSlices(outline);
    ASSERT_EQ(parent.m_aRects.size(), 3u);
    // Rows 0 to 251 split into bands of 100, 100 and 51. Each band's bottom is the next one's top,
    // so they neither overlap nor leave a gap.
    EXPECT_EQ(RectText(parent.m_aRects[0]), "9,0,52,100");
    EXPECT_EQ(RectText(parent.m_aRects[1]), "9,100,52,200");
    EXPECT_EQ(RectText(parent.m_aRects[2]), "9,200,52,251");
}

TEST_F(XFormWidgetTest, ContentInvalidationWaitsInTheOwnersRegion)
{
    CXFormWidget xf;
    auto* content = Place(new PatternWidget, 0, 0, 40, 40);
    xf.AddChild(content, 0);
    ASSERT_EQ(xf.SetContainerSize(40, 40, 0), 0);
    xf.DoPostConstruction(0);
    EXPECT_TRUE(xf.ContainerDirty().IsEmpty());
    content->InvalidateArea(gCRect{5, 5, 10, 10}, 0);
    EXPECT_EQ(RectText(xf.ContainerDirty().m_rcBounds), "5,5,10,10");
    // Invalidated content only gathers in the region until a redraw empties it.
    xf.PassRedraw();
    EXPECT_TRUE(xf.ContainerDirty().IsEmpty());
}

// A root holding a transform widget turned by a quarter turn about
// (200, 200), with a button in its content at (10, 10), 20 x 10.
class XFormInputTest : public XFormWidgetTest {
protected:
    void SetUp() override
    {
        XFormWidgetTest::SetUp();
        m_Root.SetVisibility(1, 0);
        m_Root.SetSize(400, 400, 0);
        m_Root.EnableEvent(CWidget::kEventLeftButton | CWidget::kEventGesture, 0);
        m_pXf = new CXFormWidget;
        m_pXf->SetVisibility(1, 0);
        m_Root.AddChild(m_pXf, 0);
        m_pButton = Place(new LogWidget("button", &m_Log, gFourCC("xxxx")), 10, 10, 20, 10);
        m_pButton->EnableEvent(CWidget::kEventLeftButton, 0);
        m_pButton->m_fTake = true;
        m_pButton->SetOpaqueThreshold(1);
        m_pXf->AddChild(m_pButton, 0);
        ASSERT_EQ(m_pXf->SetContainerSize(100, 50, 0), 0);
        ASSERT_EQ(m_pXf->SetOrigin(gCRPoint{200, 200}, 1, 0), 0);
        ASSERT_EQ(m_pXf->SetRotation(0.25f, 0, 1, 0), 0);
        ASSERT_EQ(m_pXf->DoPostConstruction(0), 0);
        // Setting up may have logged something; the tests compare the whole log.
        m_Log.clear();
    }
    void TearDown() override
    {
        // The button holds a pointer to m_Log, which is declared after m_Root and so is destroyed
        // before it. The children must go while the log still exists.
        m_Root.DestroyChildren();
        XFormWidgetTest::TearDown();
    }

    CWidget m_Root;
    CXFormWidget* m_pXf = nullptr;
    LogWidget* m_pButton = nullptr;
    Log m_Log;
};

TEST_F(XFormInputTest, QuarterTurnedClickReachesItsButton)
{
    // Container (15, 15) is 35 left of and 10 above the centre; a quarter
    // turn clockwise puts it 10 right of and 35 above (200, 200).
    CWidget* taker = nullptr;
    gCPoint p{210, 165};
    m_Root.PassButtonDownL(taker, p);
    // Container point (15, 15) less the button's place at (10, 10).
    EXPECT_EQ(m_Log, (Log{"button down 5,5"}));
    EXPECT_EQ(taker, m_pButton);
}

TEST_F(XFormInputTest, UntakenPointReachesTheWidgetUnconverted)
{
    m_pButton->SetOpaqueThreshold(0); // drawn, but lets clicks through
    std::vector<gCPoint> heard;
    m_pXf->SetButtonDownL(
        [](void* user, CWidget*, CWidget*&, gCPoint& p) {
            static_cast<std::vector<gCPoint>*>(user)->push_back(p);
            return 0;
        },
        &heard);
    CWidget* taker = nullptr;
    gCPoint p{210, 165};
    m_Root.PassButtonDownL(taker, p);
    EXPECT_TRUE(m_Log.empty());
    ASSERT_EQ(heard.size(), 1u);
    // The point travels by reference and is converted for the button first. The widget must still
    // hear it relative to its own rectangle, not in container coordinates.
    EXPECT_EQ(PointText(heard[0]), PointText(gCPoint{210 - m_pXf->Rect().left, 165 - m_pXf->Rect().top}));
}

TEST_F(XFormInputTest, MessagesReachTheWidgetFirstAndOnlyWithItsBit)
{
    m_pButton->EnableEvent(CWidget::kEventMessage, 0);
    m_pXf->SetMessage(
        [](void* log, CWidget*, uint32_t, void*, uint64_t) {
            static_cast<Log*>(log)->push_back("xform message");
            return 0;
        },
        &m_Log);
    m_pXf->PassMessage(7, nullptr, 0);
    EXPECT_EQ(m_Log, (Log{"xform message", "button message 7"}));
    m_Log.clear();
    // The button's own message bit stays on; the transform widget's bit alone cuts off both its
    // handler and its content.
    m_pXf->DisableEvent(CWidget::kEventMessage);
    m_pXf->PassMessage(7, nullptr, 0);
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(XFormInputTest, PinchIsHeldPerEventAndOverall)
{
    CWidget* taker = nullptr;
    const float start = m_pXf->Scale();
    struct Step {
        float magnification;
        EGestureState state;
        float expected;
    };
    // One event enlarges by at most 1.2, so 1.5 counts as 1.2 and two such events give 1.2 x 1.2 =
    // 1.44. The expected values are multiples of the starting scale, not of the previous step.
    const Step steps[] = {{1.0f, kGestureBegan, 1.0f}, {1.5f, kGestureChanged, 1.2f}, {1.5f, kGestureChanged, 1.44f}};
    for (const Step& s : steps) {
        CGestureData data;
        data.m_rScale = s.magnification;
        m_pXf->Gesture(taker, gCPoint{}, data, s.state);
        EXPECT_NEAR(m_pXf->Scale(), start * s.expected, 1e-4f) << s.magnification;
    }
    CGestureData data;
    for (int i = 0; i < 20; ++i) {
        data.m_rScale = 100.0f;
        m_pXf->Gesture(taker, gCPoint{}, data, kGestureChanged);
    }
    // Because of the limit per event it takes several events to arrive at the overall bounds, 3.0
    // here and 0.2 below. Even a magnification of 0 must stop at the lower one.
    EXPECT_FLOAT_EQ(m_pXf->Scale(), 3.0f);
    data.m_rScale = 1.0f;
    m_pXf->Gesture(taker, gCPoint{}, data, kGestureBegan);
    for (int i = 0; i < 40; ++i) {
        data.m_rScale = 0.0f;
        m_pXf->Gesture(taker, gCPoint{}, data, kGestureChanged);
    }
    EXPECT_FLOAT_EQ(m_pXf->Scale(), 0.2f);
}

TEST(XFormRowTest, VectorSamplingEqualsTheReference)
{
    // A fixed seed repeats the same sequence, so the run number in a failure message is enough to
    // find the case again.
    std::mt19937 rng(7);
    const int w = 37, h = 23;
    std::vector<uint32_t> pixels(size_t(w * h));
    for (uint32_t& p : pixels) {
        const uint32_t alphas[] = {0, 255, 128, 255, 255};
        p = (alphas[rng() % 5] << 24) | (rng() & 0xFFFFFF);
    }
    const XFormRow::SSource src{pixels.data(), w, w, h};
    // Positions are fixed point with 16 fraction bits. They start up to 3 pixels before the 37 x
    // 23 source and run past its far sides, and steps go slightly beyond one pixel (65536) either
    // way, so rows cross the borders.
    std::uniform_int_distribution<int32_t> pos(-3 << 16, 40 << 16), step(-70000, 70000);
    for (int run = 0; run < 300; ++run) {
        // Lengths 1 to 61 include the short and uneven ones that leave a remainder after whole
        // vectors.
        const int n = 1 + run % 61;
        const int32_t x = pos(rng), y = pos(rng), dx = step(rng), dy = step(rng);
        std::vector<uint32_t> fast(static_cast<size_t>(n)), plain(static_cast<size_t>(n));
        XFormRow::Sample(fast.data(), src, x, y, dx, dy, n);
        XFormRow::ScalarSample(plain.data(), src, x, y, dx, dy, n);
        ASSERT_EQ(fast, plain) << run;
        // Mixed with a shifted copy of itself, so that colours meet colours,
        // clear pixels and equal ones.
        const uint32_t tt = uint32_t(run % 257);
        std::vector<uint32_t> second(pixels.begin() + run % 5, pixels.begin() + run % 5 + n);
        XFormRow::Mix(fast.data(), second.data(), tt, n);
        XFormRow::ScalarMix(plain.data(), second.data(), tt, n);
        ASSERT_EQ(fast, plain) << "mix " << run;
    }
}

} // namespace

namespace {

// A transform widget that drives the palette window holding it.
class XFormPaletteTest : public XFormWidgetTest {
protected:
    void SetUp() override
    {
        XFormWidgetTest::SetUp();
        m_pWindow = new CPaletteWindow;
        ASSERT_EQ(m_pWindow->MakeWindow(gCRect{300, 200, 400, 300}, 0, 0), 1);
        auto* backdrop = static_cast<CBackdrop*>(m_pWindow->Backdrop());
        m_pXf = new CXFormWidget;
        m_pXf->SetVisibility(1, 0);
        backdrop->AddChild(m_pXf, 0);
        m_pXf->AddChild(Place(new LogWidget("content", nullptr, gFourCC("xxxx")), 0, 0, 100, 50), 0);
        // Switched on before the container gets its size, so that the sizing below already drives
        // the window.
        ASSERT_EQ(m_pXf->SetManagePaletteWindow(1, 0), 0);
        ASSERT_EQ(m_pXf->SetContainerSize(100, 50, 0), 0);
        ASSERT_EQ(m_pXf->DoPostConstruction(0), 0);
    }

    CPaletteWindow* m_pWindow = nullptr;
    CXFormWidget* m_pXf = nullptr;
};

TEST_F(XFormPaletteTest, WindowFitsTheTransformedContent)
{
    const gCRect client = m_pWindow->ClientArea();
    EXPECT_EQ(m_pXf->Rect().left, 0);
    EXPECT_EQ(m_pXf->Rect().top, 0);
    EXPECT_EQ(client.right - client.left, m_pXf->Width());
    EXPECT_EQ(client.bottom - client.top, m_pXf->Height());
    // Nothing is left waiting: the window already has the bounds the widget asked for.
    EXPECT_TRUE(CRegion::IsEmptyRect(m_pXf->PendingWindowBounds()));
}

TEST_F(XFormPaletteTest, PanMovesTheWindowAndNeverPastTheScreen)
{
    const gCRect before = m_pWindow->ClientArea();
    CWidget* taker = nullptr;
    CGestureData data;
    m_pXf->SetGestures(1, 0, 0);
    m_pXf->Gesture(taker, gCPoint{}, data, kGestureBegan);
    data.m_ptOffset = gCRPoint{15, -4};
    m_pXf->Gesture(taker, gCPoint{}, data, kGestureChanged);
    EXPECT_EQ(RectText(m_pWindow->ClientArea()), RectText(MovedRect(before, 15, -4)));
    data.m_ptOffset = gCRPoint{5000, -5000};
    m_pXf->Gesture(taker, gCPoint{}, data, kGestureChanged);
    const gCRect after = m_pWindow->ClientArea();
    EXPECT_EQ(after.right, 1920);
    EXPECT_EQ(after.top, 0);
    // The window is stopped at the screen's edges by shifting it; its width must not be cut.
    EXPECT_EQ(after.right - after.left, before.right - before.left);
}

} // namespace
