/*
 * Checks two directions of travel through a widget tree: dirty rectangles rise from a widget to
 * the backdrop, and drawing comes down from a root into an image. Tests build a small tree with
 * Paint and compare either the bounds of the backdrop's dirty region or a log of render calls. The
 * log is compared whole, so it fixes the order and number of the calls as well as their
 * rectangles. The dirty region gathers what was invalidated since its last reset, so it is reset
 * between building the tree and the step under test.
 */
#include "WidgetTestKit.h"

namespace {

class WidgetCompositingTest : public WidgetFixture {
protected:
    // A widget with pixels of its own at the rectangle, added to parent.
    LogWidget* Paint(CWidget* parent, const char* name, int x, int y, int w, int h)
    {
        auto* widget = Place(new LogWidget(name, &m_Log, gFourCC("test")), x, y, w, h);
        // A child added later lies in front of those added before, so the order of Paint calls
        // sets the stacking.
        parent->AddChild(widget, 0);
        return widget;
    }

    Log m_Log;
};

TEST_F(WidgetCompositingTest, InvalidationRisesClippedToEveryParent)
{
    auto backdrop = OpenBackdrop(100, 100);
    LogWidget* parent = Paint(backdrop.get(), "P", 10, 10, 50, 50);
    LogWidget* child = Paint(parent, "C", 40, 40, 40, 40);
    backdrop->ResetInvalidationRegion();
    // The child starts at 10 + 40 = 50 in the backdrop and would reach 90, but the parent ends at
    // 10 + 50 = 60 and cuts it there.
    child->InvalidateTotal(0);
    EXPECT_EQ(RectText(backdrop->DirtyRegion().m_rcBounds), "50,50,60,60");

    backdrop->ResetInvalidationRegion();
    const int cycle = backdrop->RenderCycle();
    child->PassInvalidatedAreaToParent(gCRect{100, 100, 110, 110}, 1);
    EXPECT_TRUE(backdrop->DirtyRegion().IsEmpty()) << "outside the child's area: nothing";
    EXPECT_EQ(backdrop->RenderCycle(), cycle + 1) << "the redraw request still travels";

    child->SetVisibility(0, 0);
    backdrop->ResetInvalidationRegion();
    // The cycle is still compared with the value read before the first request, so two redraw
    // requests make cycle + 2.
    child->InvalidateTotal(1);
    EXPECT_TRUE(backdrop->DirtyRegion().IsEmpty()) << "an invisible widget's area does not count";
    EXPECT_EQ(backdrop->RenderCycle(), cycle + 2);
}

TEST_F(WidgetCompositingTest, ContainersInvalidateOnlyWhereChildrenOrOpaqueAreasLie)
{
    auto backdrop = OpenBackdrop(100, 100);
    auto* container = Place(new CWidget, 0, 0, 80, 80);
    backdrop->AddChild(container, 0);
    backdrop->ResetInvalidationRegion();
    // A plain CWidget draws nothing itself, so without children or opaque areas the request stops
    // here.
    container->InvalidateArea(gCRect{0, 0, 50, 50}, 0);
    EXPECT_TRUE(backdrop->DirtyRegion().IsEmpty()) << "an empty container has nothing to redraw";

    Paint(container, "C", 30, 30, 10, 10);
    backdrop->ResetInvalidationRegion();
    // The 50 x 50 request shrinks to the one child inside it. The container stands at 0,0, so its
    // coordinates and the backdrop's agree.
    container->InvalidateArea(gCRect{0, 0, 50, 50}, 0);
    EXPECT_EQ(RectText(backdrop->DirtyRegion().m_rcBounds), "30,30,40,40");

    container->AddOpaqueArea(gCRect{60, 60, 70, 70});
    backdrop->ResetInvalidationRegion();
    // The request covers just the corner 65,65 to 70,70 of the opaque area and misses the child at
    // 30 to 40.
    container->InvalidateArea(gCRect{65, 65, 80, 80}, 0);
    EXPECT_EQ(RectText(backdrop->DirtyRegion().m_rcBounds), "60,60,70,70") << "an opaque area is passed whole";
}

// A front child with opaque pixels covers the middle: it is drawn once, the
// child in front of it over it, and the rest is split into four pieces.
TEST_F(WidgetCompositingTest, OpaqueWidgetSplitsTheRest)
{
    LogWidget root("R", &m_Log, gFourCC("test"));
    // This root has no backdrop or parent above it, so its position is worked out by an explicit
    // call before anything is drawn.
    Place(&root, 0, 0, 100, 100)->RecalcSizePosition(0);
    LogWidget* opaque = Paint(&root, "O", 25, 25, 50, 50);
    opaque->SetOpaqueBlit(1);
    Paint(&root, "F", 40, 40, 20, 20);
    CImage image(100, 100);
    // Rectangles are logged in each widget's own coordinates, so O's 25,25 to 75,75 appears as
    // 0,0,50,50. The root then fills the strips above and below at full width and the two side
    // pieces between them: 2500 + 2500 + 1250 + 1250 pixels, which with O's 2500 make up the 10000
    // of the image.
    EXPECT_EQ(root.CompositeArea(gCRect{0, 0, 100, 100}, &root, &image), 0);
    EXPECT_EQ(m_Log, (Log{"O render 0,0,50,50 at 255", "F render 0,0,20,20 at 255", "R render 0,0,100,25 at 255",
                          "R render 0,75,100,100 at 255", "R render 0,25,25,75 at 255",
                          "R render 75,25,100,75 at 255"}));
    EXPECT_EQ(image.Origin().x, 0) << "the drawing origin is restored";
}

TEST_F(WidgetCompositingTest, DeclaredOpaqueAreasAreDrawnOnceAndTheRestFromTheRoot)
{
    LogWidget root("R", &m_Log, gFourCC("test"));
    Place(&root, 0, 0, 100, 100)->RecalcSizePosition(0);
    LogWidget* panel = Paint(&root, "P", 0, 0, 100, 50);
    panel->AddOpaqueArea(gCRect{0, 0, 50, 50});
    CImage image(100, 100);
    EXPECT_EQ(root.CompositeArea(gCRect{0, 0, 100, 100}, &root, &image), 0);
    // The declared half of P needs no root beneath it. The other half of P is drawn over the root,
    // and the lower half of the image lies outside P, so the root alone draws there.
    EXPECT_EQ(m_Log, (Log{"P render 0,0,50,50 at 255", "R render 50,0,100,50 at 255", "P render 50,0,100,50 at 255",
                          "R render 0,50,100,100 at 255"}));
}

TEST_F(WidgetCompositingTest, OpacityMultipliesDownWhenPropagated)
{
    // The root gets no log, so the expected lists hold just W and K.
    LogWidget root("R", nullptr, gFourCC("test"));
    Place(&root, 0, 0, 100, 100)->RecalcSizePosition(0);
    LogWidget* w = Paint(&root, "W", 0, 0, 50, 50);
    Paint(w, "K", 0, 0, 10, 10);
    w->SetOpacity(128, 0);
    CImage image(100, 100);
    root.PassRenderAreaTransparent(gCRect{0, 0, 10, 10}, &image, 255);
    EXPECT_EQ(m_Log, (Log{"W render 0,0,10,10 at 128", "K render 0,0,10,10 at 128"}));
    m_Log.clear();
    // Without propagation W still draws at its own 128, but K starts again from the 255 handed to
    // the root.
    w->SetPropagateOpacity(0, 0);
    root.PassRenderAreaTransparent(gCRect{0, 0, 10, 10}, &image, 255);
    EXPECT_EQ(m_Log, (Log{"W render 0,0,10,10 at 128", "K render 0,0,10,10 at 255"}));
    // Values above the range are held at 255.
    w->SetOpacity(999, 0);
    EXPECT_EQ(w->Opacity(), 255u);
}

TEST_F(WidgetCompositingTest, RenderCallbackTakesThePlaceOfRenderArea)
{
    LogWidget root("R", &m_Log, gFourCC("test"));
    Place(&root, 0, 0, 20, 20)->RecalcSizePosition(0);
    // The pointer given after the callback comes back as its first argument, which is how a lambda
    // without captures reaches the log.
    root.SetRenderProc([](void* log, CWidget*, const gCRect& r, CImage*, uint32_t op) {
        static_cast<Log*>(log)->push_back("callback " + RectText(r) + " at " + std::to_string(op));
        return 0;
    }, &m_Log);
    CImage image(20, 20);
    root.CompositeArea(gCRect{0, 0, 20, 20}, &root, &image);
    EXPECT_EQ(m_Log, (Log{"callback 0,0,20,20 at 255"}));
}

// Records the areas a circle invalidates.
class CircleWidget : public CWidget {
public:
    // Records the rectangle and passes nothing on, so the widget needs neither a parent nor a
    // size.
    void InvalidateArea(const gCRect& r, int redraw) override
    {
        m_aRects.push_back(RectText(r) + (redraw ? " redraw" : ""));
    }
    Log m_aRects;
};

TEST_F(WidgetCompositingTest, CircleOutlinesAndDiscs)
{
    CircleWidget disc;
    // With 0 as third argument the whole disc is covered by horizontal bands. The first two are
    // the top and bottom rows, mirrored about y = 50 (39 to 40 and 60 to 61), and the third is the
    // wide middle band.
    disc.InvalidateCircularArea(gCRPoint{50, 50}, 10, 0, 1);
    ASSERT_EQ(disc.m_aRects.size(), 7u);
    EXPECT_EQ(disc.m_aRects[0], "44,39,56,40");
    EXPECT_EQ(disc.m_aRects[1], "44,60,56,61");
    EXPECT_EQ(disc.m_aRects[2], "39,44,61,56");
    // The redraw flag travels with the last band alone, so one circle asks for one redraw.
    EXPECT_EQ(disc.m_aRects[6].find("redraw") != std::string::npos, true);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(disc.m_aRects[i].find("redraw"), std::string::npos) << i;
    CircleWidget ring;
    // A third argument of 3 leaves the middle out, which takes more pieces: 12 instead of 7.
    ring.InvalidateCircularArea(gCRPoint{50, 50}, 10, 3, 1);
    ASSERT_EQ(ring.m_aRects.size(), 12u);
    EXPECT_NE(ring.m_aRects[11].find("redraw"), std::string::npos);
}

// A pure move of a widget with direct blit asks the backdrop to move its
// pixels: only the uncovered old area is invalidated at once.
TEST_F(WidgetCompositingTest, DirectBlitMovesThroughBlitRequests)
{
    auto backdrop = OpenBackdrop(100, 100);
    LogWidget* w = Paint(backdrop.get(), "W", 10, 10, 20, 20);
    w->SetDirectBlit(1);
    // Works off the drawing that building the tree asked for, so that the move is the one change
    // left to observe.
    backdrop->PassRedraw();
    m_Log.clear();
    // The widget moves from x 10..30 to x 20..40. The two places overlap, so just the strip x
    // 10..20 is uncovered.
    w->SetPosition(20, 10, 0);
    EXPECT_EQ(RectText(backdrop->DirtyRegion().m_rcBounds), "10,10,20,30");
    backdrop->PassRedraw();
    EXPECT_EQ(m_Log, (Log{"W render 0,0,20,20 at 255"})) << "the destination is composited at the redraw";
}

} // namespace
