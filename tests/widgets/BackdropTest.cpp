/*
 * Follows a backdrop as it gathers dirty areas, composites its widget tree into a back buffer and
 * shows the result in its window. Tests of the buffer read pixels back through Pixel, while tests
 * of what reaches the screen pass the backdrop to MakeMain and read the application's log of shown
 * rectangles. In the invalidating calls a last argument of 1 asks for a redraw at once, while 0
 * leaves the area dirty until a later redraw or heartbeat. RenderCycle tells whether a redraw
 * really ran.
 */
#include "WidgetTestKit.h"

#include "base/ErrorCodes.h"

namespace {

class BackdropTest : public WidgetFixture {
protected:
    static uint32_t Pixel(const CBackdrop& b, int x, int y) { return b.GetColourAtPoint(gCPoint{x, y}).m_nValue; }
};

TEST_F(BackdropTest, NewBackdropDefaults)
{
    CBackdrop b;
    EXPECT_EQ(b.TypeID(), gFourCC("bkdp"));
    EXPECT_EQ(b.EventsHandled(), 0xFFFFFFFFu);
    EXPECT_EQ(b.BackgroundColour(), CPixel(0xFF303050));
    EXPECT_EQ(b.WindowHasBorder(), 1);
    EXPECT_EQ(b.DisableRightClickHelper(), 1);
    EXPECT_EQ(b.WidgetRolloverEnabled(), 0);
    EXPECT_EQ(b.Visible(), 0);
    EXPECT_EQ(b.BackBuffer(), nullptr);
    EXPECT_EQ(b.Backdrop(), &b);
}

TEST_F(BackdropTest, BackBufferAtTheInterfaceScale)
{
    struct Case {
        int w, h;
        float scale;
        int bw, bh;
    };
    // 401 * 1.5 is 601.5 and gives 602, and 1 * 1.5 gives 2, so halves go up; truncating would
    // give 601 and 1.
    const Case cases[] = {{400, 300, 2.0f, 800, 600}, {401, 1, 1.5f, 602, 2}, {320, 200, 1.0f, 320, 200}};
    for (const Case& c : cases) {
        CBackdrop b;
        // The scale comes before the size, because SetSize makes the buffer from both.
        b.SetUIScale(c.scale);
        EXPECT_EQ(b.SetSize(c.w, c.h, 0), 0);
        EXPECT_EQ(b.BufferWidth(), c.bw);
        EXPECT_EQ(b.BufferHeight(), c.bh);
        EXPECT_EQ(b.Width(), c.bw) << "the rectangle is in pixels too";
        EXPECT_EQ(b.Visible(), 1) << "a backdrop with its first back buffer is visible";
    }
}

TEST_F(BackdropTest, NothingIsDrawnBeforeCreationIsComplete)
{
    CBackdrop b;
    // The redraw flag is set here, yet no cycle may run until CreationComplete.
    b.SetSize(20, 20, 1);
    EXPECT_EQ(b.RenderCycle(), 0);
    EXPECT_FALSE(b.DirtyRegion().IsEmpty()) << "the areas wait for a later redraw";
    EXPECT_EQ(Pixel(b, 5, 5), 0u);
    b.CreationComplete();
    b.PassRedraw();
    EXPECT_EQ(b.RenderCycle(), 1);
    EXPECT_TRUE(b.DirtyRegion().IsEmpty());
    EXPECT_EQ(Pixel(b, 5, 5), 0xFF303050u);
}

TEST_F(BackdropTest, PreventionCountsNest)
{
    auto b = OpenBackdrop(20, 20);
    b->SetRedrawPrevented(1);
    b->SetRedrawPrevented(1);
    b->SetRedrawPrevented(0);
    EXPECT_EQ(b->RedrawPrevented(), 1);
    b->InvalidateClient(1);
    EXPECT_EQ(b->RenderCycle(), 0);
    b->SetRedrawPrevented(0);
    EXPECT_EQ(b->RedrawPrevented(), 0);
    // A release without a matching prevention stays at 0. A count that went negative would swallow
    // the next prevention.
    b->SetRedrawPrevented(0);
    EXPECT_EQ(b->RedrawPrevented(), 0);

    // Clears the area left by the blocked InvalidateClient above, so that the empty region checked
    // below can speak for the second invalidation alone.
    b->PassRedraw();
    b->SetInvalidationPrevented(1);
    b->InvalidateClient(0);
    b->SetInvalidationPrevented(0);
    EXPECT_TRUE(b->DirtyRegion().IsEmpty()) << "invalidations made meanwhile are dropped for good";
}

TEST_F(BackdropTest, EmptyRectanglesAddNothingButStillRedraw)
{
    auto b = OpenBackdrop(100, 100);
    b->PassRedraw();
    const int cycle = b->RenderCycle();
    // Left equals right, so the area is empty and adds nothing, but the flag still runs one cycle.
    b->PassInvalidatedAreaToParent(gCRect{10, 10, 10, 50}, 1);
    EXPECT_EQ(b->RenderCycle(), cycle + 1);
    b->PassInvalidatedAreaToParent(gCRect{90, 90, 150, 150}, 0);
    EXPECT_EQ(RectText(b->DirtyRegion().m_rcBounds), "90,90,100,100") << "clipped to the backdrop";
}

// Each dirty rectangle is shown grown by a pixel on every side; a blit
// request makes its destination dirty, not its source.
TEST_F(BackdropTest, RedrawShowsDirtyRectanglesAndBlitDestinations)
{
    auto* backdrop = new CBackdrop;
    MakeMain(backdrop);
    backdrop->PassRedraw();
    m_pApp->m_aShown.clear();
    backdrop->PassInvalidatedAreaToParent(gCRect{10, 20, 30, 40}, 1);
    EXPECT_EQ(m_pApp->m_aShown, (Log{"show 9,19,31,41"}));
    m_pApp->m_aShown.clear();
    // The 10 x 10 source moved to (5, 0) covers 5,0,15,10. Grown by a pixel it is 4,-1,16,11, and
    // clipping the top to the window gives 4,0,16,11.
    EXPECT_EQ(backdrop->AddDirectBlitDef(gCRect{0, 0, 10, 10}, gCPoint{5, 0}), 0);
    backdrop->PassRedraw();
    EXPECT_EQ(m_pApp->m_aShown, (Log{"show 4,0,16,11"}));
    EXPECT_EQ(m_pDesktop->LastWindow()->Screen()[5], 0xFF303050u);
}

TEST_F(BackdropTest, TreeIsCompositedIntoTheBackBufferAtItsScale)
{
    // At scale 2 the 5 x 5 widget at (10, 10) covers 20 to 30. The right and bottom edges are
    // exclusive, so 29 is its last pixel and 30 shows the background again.
    auto b = OpenBackdrop(50, 50, 2.0f);
    auto* w = Place(new LogWidget("W", nullptr, gFourCC("test")), 10, 10, 5, 5);
    w->m_px = CPixel(0xFF00FF00);
    b->AddChild(w, 1);
    EXPECT_EQ(RectText(w->Rect()), "20,20,30,30");
    EXPECT_EQ(Pixel(*b, 19, 20), 0xFF303050u);
    EXPECT_EQ(Pixel(*b, 20, 20), 0xFF00FF00u);
    EXPECT_EQ(Pixel(*b, 29, 29), 0xFF00FF00u);
    EXPECT_EQ(Pixel(*b, 30, 29), 0xFF303050u);
    EXPECT_EQ(Pixel(*b, 100, 5), 0u) << "outside the backdrop";
}

TEST_F(BackdropTest, BackgroundIsOpaqueUnlessTheWindowIsTransparent)
{
    auto b = OpenBackdrop(10, 10);
    b->SetBackgroundColour(CPixel(0x00102030));
    b->InvalidateClient(1);
    EXPECT_EQ(Pixel(*b, 1, 1), 0xFF102030u);
    b->SetTransparentWindow(1);
    b->SetBackgroundColour(CPixel(0x80FF8040));
    b->InvalidateClient(1);
    // Each channel matches value * 128 >> 8: 0xFF becomes 0x7F, 0x80 becomes 0x40 and 0x40 becomes
    // 0x20.
    EXPECT_EQ(Pixel(*b, 1, 1), 0x807F4020u) << "premultiplied for the screen";
    // The procedure pointer is static and so shared by all pixel blending; a value left behind by
    // this redraw would change how other widgets draw.
    EXPECT_EQ(CPixel::m_pBlendProc, &CPixel::BlendProc) << "the blend procedures are restored";
    // Alpha 255 has to bypass that arithmetic, since 255 * 255 >> 8 would darken the channel to
    // 254.
    b->SetBackgroundColour(CPixel(0xFFFF8040));
    b->InvalidateClient(1);
    EXPECT_EQ(Pixel(*b, 1, 1), 0xFFFF8040u) << "an opaque pixel keeps its colour";
}

TEST_F(BackdropTest, OpaquePixelFollowsTheThreshold)
{
    auto b = OpenBackdrop(10, 10);
    b->PassRedraw();
    gCPoint inside{3, 3}, outside{30, 3};
    EXPECT_EQ(b->OpaquePixel(outside), 1) << "threshold 0: everywhere";
    b->SetOpaqueThreshold(200);
    EXPECT_EQ(b->OpaquePixel(inside), 1);
    EXPECT_EQ(b->OpaquePixel(outside), 0);
}

TEST_F(BackdropTest, RedrawNoShowKeepsTheDirtyRegion)
{
    auto b = OpenBackdrop(10, 10);
    b->InvalidateClient(0);
    // Compositing fills the buffer but shows nothing, so the region has to stay dirty for the
    // redraw that will present it.
    EXPECT_EQ(b->RedrawNoShow(), 0);
    EXPECT_EQ(b->RenderCycle(), 1);
    EXPECT_FALSE(b->DirtyRegion().IsEmpty());
    EXPECT_EQ(Pixel(*b, 1, 1), 0xFF303050u);
}

TEST_F(BackdropTest, FailedCompositeIsReportedAndNotShown)
{
    auto* backdrop = new CBackdrop;
    MakeMain(backdrop);
    backdrop->PassRedraw();
    auto* w = Place(new CWidget, 0, 0, 10, 10);
    w->SetOpaqueBlit(1);
    // The nonzero return value marks the render as failed.
    w->SetRenderProc([](void*, CWidget*, const gCRect&, CImage*, uint32_t) { return 7; }, nullptr);
    backdrop->AddChild(w, 0);
    m_pApp->m_aShown.clear();
    backdrop->PassRedraw();
    EXPECT_TRUE(m_pApp->m_aShown.empty());
    ASSERT_EQ(m_pDesktop->Alerts().size(), 1u);
    EXPECT_TRUE(backdrop->DirtyRegion().IsEmpty()) << "not retried until invalidated again";
}

// What a widget invalidates while the backdrop composites waits for the
// next redraw instead of being lost.
TEST_F(BackdropTest, InvalidationsDuringARedrawWaitForTheNext)
{
    auto b = OpenBackdrop(50, 50);
    auto* w = Place(new CWidget, 0, 0, 10, 10);
    w->SetOpaqueBlit(1);
    w->SetRenderProc([](void*, CWidget* self, const gCRect&, CImage*, uint32_t) {
        // This area lies well away from the widget's own 0,0,10,10. Final bounds of exactly
        // 40,40,45,45 therefore prove both that the areas being drawn were cleared and that the
        // one added meanwhile survived.
        self->Parent()->PassInvalidatedAreaToParent(gCRect{40, 40, 45, 45}, 0);
        return 0;
    }, nullptr);
    b->AddChild(w, 0);
    b->PassRedraw();
    EXPECT_EQ(RectText(b->DirtyRegion().m_rcBounds), "40,40,45,45");
}

TEST_F(BackdropTest, HeartbeatShowsWhatIsStillDirty)
{
    auto b = OpenBackdrop(10, 10);
    b->InvalidateClient(0);
    const int cycle = b->RenderCycle();
    b->PassHeartbeat();
    EXPECT_EQ(b->RenderCycle(), cycle + 1);
    b->PassHeartbeat();
    EXPECT_EQ(b->RenderCycle(), cycle + 1) << "nothing dirty: no redraw";
}

TEST_F(BackdropTest, VisibilityReachesTheWindow)
{
    auto* backdrop = new CBackdrop;
    MakeMain(backdrop);
    backdrop->SetVisibility(0, 0);
    EXPECT_FALSE(m_pDesktop->LastWindow()->IsVisible());
    backdrop->SetVisibility(1, 0);
    EXPECT_TRUE(m_pDesktop->LastWindow()->IsVisible());
}

} // namespace
