/*
 * Runs the transition procedures on still pictures of one or two widgets and reads the blended
 * pixels back. Attach captures a widget into slot 0 or 1, and Step then picks a procedure and
 * draws it at a time from 0 to 1. The two source widgets, red and blue, overlap from 20 to 30
 * across, so single points can show one picture, the other or both. The widgets hang from a plain
 * root without a window, and redraws play no part.
 */
#include "WidgetTestKit.h"
#include "raster/CImNav16.h"
#include "widgets/CTransitionWidget.h"
#include "widgets/WidgetRects.h"

namespace {

// A root with a transition widget over two opaque widgets of known colours.
class TransitionWidgetTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        m_Root.SetVisibility(1, 0);
        m_Root.SetSize(200, 200, 0);
        m_pA = Place(new LogWidget("a", nullptr, gFourCC("xxxx")), 10, 10, 20, 10);
        m_pA->m_px = CPixel(0xFFFF0000);
        m_pB = Place(new LogWidget("b", nullptr, gFourCC("xxxx")), 20, 10, 20, 10);
        m_pB->m_px = CPixel(0xFF0000FF);
        m_pT = Place(new CTransitionWidget, 0, 0, 60, 40);
        for (CWidget* w : {static_cast<CWidget*>(m_pA), static_cast<CWidget*>(m_pB), static_cast<CWidget*>(m_pT)})
            m_Root.AddChild(w, 0);
    }
    void TearDown() override
    {
        // The root is a member, not a heap object, so its children are destroyed by hand while the
        // application from the base fixture still exists.
        m_Root.DestroyChildren();
        WidgetFixture::TearDown();
    }
    uint32_t At(int x, int y)
    {
        CImNav nav(m_pT->Image());
        // The transition widget sits at (0, 0), so image coordinates are also root coordinates.
        return nav.Row(y)[x].m_nValue;
    }
    int Step(CTransitionWidget::TransitionProc proc, float t)
    {
        m_pT->m_pTransitionProc = proc;
        return m_pT->Transition(t, 0);
    }

    CWidget m_Root;
    LogWidget* m_pA = nullptr;
    LogWidget* m_pB = nullptr;
    CTransitionWidget* m_pT = nullptr;
};

TEST_F(TransitionWidgetTest, NewWidgetIsAnXnwgWithNoTime)
{
    CTransitionWidget t;
    EXPECT_EQ(t.TypeID(), gFourCC("xnwg"));
    EXPECT_FLOAT_EQ(t.m_rTime, -1.0f);
    EXPECT_FLOAT_EQ(t.m_rWipeAngle, 0.25f);
    EXPECT_FLOAT_EQ(t.m_rWipeEdge, 0.04f);
}

TEST_F(TransitionWidgetTest, CaptureKeepsThePicturesPlace)
{
    // The capture has the widget's size of 20 x 10, and its place is kept apart as an offset. The
    // widget itself stays where it was in the tree. Attaching null empties the slot, and doing so
    // to an empty slot is no error.
    ASSERT_EQ(m_pT->Attach(m_pA, 0), 0);
    ASSERT_NE(m_pT->CaptureA(), nullptr);
    EXPECT_EQ(m_pT->CaptureA()->Width(), 20);
    EXPECT_EQ(PointText(m_pT->OffsetA()), "10,10");
    EXPECT_EQ(m_pA->Parent(), &m_Root);
    EXPECT_EQ(m_pT->Attach(nullptr, 0), 0);
    EXPECT_EQ(m_pT->CaptureA(), nullptr);
    EXPECT_EQ(m_pT->Attach(nullptr, 0), 0);
}

TEST_F(TransitionWidgetTest, WithoutCapturesOnlyTheTimeIsStored)
{
    EXPECT_EQ(Step(CTransitionWidget::FadeOut, 0.3f), 0);
    EXPECT_FLOAT_EQ(m_pT->m_rTime, 0.3f);
    EXPECT_TRUE(IsEmptyArea(m_pT->AreaOfEffect()));
}

TEST_F(TransitionWidgetTest, OneCaptureFadeWeights)
{
    ASSERT_EQ(m_pT->Attach(m_pA, 0), 0);
    struct Case {
        float t;
        uint32_t pixel;
    };
    // At 0.5 the multiplier is rnd(127.5) + 1 = 129, which keeps 128 of 255.
    for (Case c : {Case{0.0f, 0xFFFF0000u}, Case{0.5f, 0x80FF0000u}, Case{1.0f, 0x00FF0000u}}) {
        // At 0 the multiplier is 255 + 1 = 256, which keeps 255; at 1 it is 0 + 1 = 1, which
        // leaves 0. Only alpha fades and the red stays, so the last pixel is 0x00FF0000 and not 0.
        ASSERT_EQ(Step(CTransitionWidget::FadeOut, c.t), 0);
        EXPECT_EQ(At(15, 15), c.pixel) << c.t;
    }
    EXPECT_EQ(RectText(m_pT->AreaOfEffect()), "10,10,30,20");
}

TEST_F(TransitionWidgetTest, TwoCaptureFadeEnds)
{
    ASSERT_EQ(m_pT->Attach(m_pA, 0), 0);
    ASSERT_EQ(m_pT->Attach(m_pB, 1), 0);
    ASSERT_EQ(Step(CTransitionWidget::FadeOut, 0.0f), 0);
    EXPECT_EQ(At(25, 15), 0xFFFF0000u); // overlap: A
    EXPECT_EQ(At(35, 15) >> 24, 0u);    // B only: clear
    ASSERT_EQ(Step(CTransitionWidget::FadeOut, 1.0f), 0);
    EXPECT_EQ(At(25, 15), 0xFF0000FFu); // overlap: B
    EXPECT_EQ(At(12, 15) >> 24, 0u);    // A only: clear
    // The area joins both captures, 10..30 and 20..40, even though only one of them can be seen at
    // this time.
    EXPECT_EQ(RectText(m_pT->AreaOfEffect()), "10,10,40,20");
}

TEST_F(TransitionWidgetTest, WibbleReusesItsFieldWhileTheSizeStays)
{
    ASSERT_EQ(m_pT->Attach(m_pA, 0), 0);
    ASSERT_EQ(Step(CTransitionWidget::WibbleOut, 0.3f), 0);
    CImage16* field = m_pT->NoiseField();
    ASSERT_NE(field, nullptr);
    CImNav16 nav(field);
    const uint16_t sample = nav.Row(7)[9];
    ASSERT_EQ(Step(CTransitionWidget::WibbleOut, 0.6f), 0);
    EXPECT_EQ(m_pT->NoiseField(), field);
    // The pointer alone would not reveal a field filled anew in place, so one sample is compared
    // as well.
    EXPECT_EQ(CImNav16(field).Row(7)[9], sample);
}

TEST_F(TransitionWidgetTest, EveryProcedureRunsWithOneAndTwoCaptures)
{
    const CTransitionWidget::TransitionProc procs[] = {CTransitionWidget::FadeOut, CTransitionWidget::ShrinkOut,
                                                       CTransitionWidget::SpinOut, CTransitionWidget::WibbleOut,
                                                       CTransitionWidget::NoiseBlendOut, CTransitionWidget::WipeOut};
    for (int captures = 1; captures <= 2; ++captures) {
        ASSERT_EQ(m_pT->Attach(m_pA, 0), 0);
        // Slot 1 is set in both rounds, to null in the first, so that the count of captures does
        // not rest on what was there before.
        ASSERT_EQ(m_pT->Attach(captures == 2 ? m_pB : nullptr, 1), 0);
        for (auto proc : procs)
            for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
                EXPECT_EQ(Step(proc, t), 0) << captures << " " << t;
    }
}

// The wipe's edge width rounds to 0 on a side above 5242 pixels, and the
// noise blend's field has no spread on a 1 x 1 widget: neither divides by 0.
TEST_F(TransitionWidgetTest, DegenerateWipeAndNoiseBlendAreGuarded)
{
    auto* wide = Place(new LogWidget("wide", nullptr, gFourCC("xxxx")), 0, 0, 6000, 2);
    m_Root.AddChild(wide, 0);
    m_pT->SetSize(6000, 2, 0);
    ASSERT_EQ(m_pT->Attach(wide, 0), 0);
    EXPECT_EQ(Step(CTransitionWidget::WipeOut, 0.5f), 0);
    // The wide capture stays attached while the widget shrinks to one pixel, so the picture is far
    // larger than the area it is drawn into.
    m_pT->SetSize(1, 1, 0);
    EXPECT_EQ(Step(CTransitionWidget::NoiseBlendOut, 0.5f), 0);
}

} // namespace
