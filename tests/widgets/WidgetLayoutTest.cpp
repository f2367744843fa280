/*
 * Checks how a positioner's values and the UI scale turn into a pixel rectangle, and when that
 * rectangle is worked out again. Expected values are the left,top,right,bottom text that RectText
 * gives. A widget without a parent is laid out by calling RecalcSizePosition, while a child gets
 * its rectangle when it is added to a parent that already has one. The redraw test runs on a
 * backdrop and watches its dirty region and render cycle, and the last test carries points and
 * rectangles between coordinate spaces.
 */
#include "WidgetTestKit.h"

namespace {

class WidgetLayoutTest : public WidgetFixture {};

using Positioner = CWidget::SPositioner;

// The child's rectangle (pixels) for its positioner in a parent of the
// given size (UI units) at a scale; every child is 10 units high at y 0
// unless the case says otherwise.
TEST_F(WidgetLayoutTest, PositionerArithmetic)
{
    struct Case {
        const char* name;
        int parentW, parentH;
        float scale;
        // Gets the widget as well as the positioner because staying in the parent is set on the
        // widget itself. The lambdas capture nothing, so they convert to this plain function
        // pointer.
        void (*set)(Positioner& p, CWidget& w);
        const char* rect;
    };
    // Halves round away from zero. With right-hand placement the offset is the gap between the
    // right edges: 200 - 10 = 190, and a width of 30 puts the left at 160. Staying in the parent
    // shifts the rectangle without shrinking it: 75 + 30 is 5 past 100, so the left becomes 70. At
    // scale 1.5, x 1 becomes 1.5 and rounds to 2, and y 3 becomes 4.5 and rounds to 5.
    const Case cases[] = {
        {"width a half, x a quarter", 200, 100, 1.0f,
         [](Positioner& p, CWidget&) { p.m_rWidth = 0.5f, p.m_fWidthFraction = 1, p.m_rX = 0.25f, p.m_fXFraction = 1; },
         "50,0,150,10"},
        {"the same at scale 2", 200, 100, 2.0f,
         [](Positioner& p, CWidget&) { p.m_rWidth = 0.5f, p.m_fWidthFraction = 1, p.m_rX = 0.25f, p.m_fXFraction = 1; },
         "100,0,300,20"},
        {"centred 50 in 101: 25.5 rounds to 26", 101, 100, 1.0f,
         [](Positioner& p, CWidget&) { p.m_rWidth = 50, p.m_fCentreH = 1; }, "26,0,76,10"},
        {"right edge 10 left of the parent's", 200, 100, 1.0f,
         [](Positioner& p, CWidget&) { p.m_rWidth = 30, p.m_rX = 10, p.m_fXFromRight = 1, p.m_fXPlacesRight = 1; },
         "160,0,190,10"},
        {"bottom edge 10 above the parent's", 200, 100, 1.0f,
         [](Positioner& p, CWidget&) { p.m_rY = 10, p.m_rHeight = 20, p.m_fYFromBottom = 1, p.m_fYPlacesBottom = 1; },
         "0,70,10,90"},
        {"parent's width less 20", 100, 100, 1.0f, [](Positioner& p, CWidget&) { p.m_rWidth = 20, p.m_fWidthLess = 1; },
         "0,0,80,10"},
        {"parent's width less 150 is 0", 100, 100, 1.0f,
         [](Positioner& p, CWidget&) { p.m_rWidth = 150, p.m_fWidthLess = 1; }, "0,0,0,10"},
        {"-2.5 rounds to -3", 100, 100, 1.0f, [](Positioner& p, CWidget&) { p.m_rX = -2.5f; }, "-3,0,7,10"},
        {"2.5 rounds to 3", 100, 100, 1.0f, [](Positioner& p, CWidget&) { p.m_rX = 2.5f; }, "3,0,13,10"},
        {"stay in parent from -10", 100, 100, 1.0f,
         [](Positioner& p, CWidget& w) { p.m_rX = -10, w.SetStayInParent(1); }, "0,0,10,10"},
        {"stay in parent from 5 past the right", 100, 100, 1.0f,
         [](Positioner& p, CWidget& w) { p.m_rX = 75, p.m_rWidth = 30, w.SetStayInParent(1); }, "70,0,100,10"},
        {"stay in parent does not move a centred widget", 100, 100, 1.0f,
         [](Positioner& p, CWidget& w) { p.m_rWidth = 120, p.m_fCentreH = 1, w.SetStayInParent(1); }, "-10,0,110,10"},
        {"1.5 scale rounds each side", 100, 100, 1.5f,
         [](Positioner& p, CWidget&) { p.m_rX = 1, p.m_rY = 3; }, "2,5,17,20"},
    };
    for (const Case& c : cases) {
        CWidget parent;
        parent.SetUIScale(c.scale, 0);
        // The parent needs its rectangle before the child arrives, because fractions, centring and
        // far edges are measured against it.
        Place(&parent, 0, 0, c.parentW, c.parentH)->RecalcSizePosition(0);
        auto* child = Place(new CWidget, 0, 0, 10, 10);
        // The settings must be in place before AddChild, which does the child's layout; nothing
        // here recalculates it afterwards.
        c.set(child->Positioner(), *child);
        parent.AddChild(child, 0);
        EXPECT_EQ(RectText(child->Rect()), c.rect) << c.name;
    }
}

TEST_F(WidgetLayoutTest, WithoutAParentOnlyAbsoluteValuesCount)
{
    CWidget w;
    w.SetUIScale(2.0f, 0);
    Place(&w, 5, 6, 10, 20)->RecalcSizePosition(0);
    // Position and size are both scaled: left 5 * 2, top 6 * 2, right (5 + 10) * 2 and bottom (6 +
    // 20) * 2.
    EXPECT_EQ(RectText(w.Rect()), "10,12,30,52");
    // Centring needs a parent's width, so the whole recalculation is dropped: the new absolute
    // width of 99 has no effect either.
    w.Positioner().m_fCentreH = 1;
    w.Positioner().m_rWidth = 99;
    w.RecalcSizePosition(0);
    EXPECT_EQ(RectText(w.Rect()), "10,12,30,52") << "a relative setting without a parent keeps the rectangle";
}

TEST_F(WidgetLayoutTest, SameSizeTwiceOnlyRedraws)
{
    auto backdrop = OpenBackdrop(100, 100);
    // Any type other than 'wdgt' makes LogWidget fill its pixels; a container would draw nothing.
    auto* w = Place(new LogWidget("W", nullptr, gFourCC("test")), 0, 0, 10, 10);
    backdrop->AddChild(w, 0);
    // Clears what adding the child left to redraw, so that the next check sees only the effect of
    // SetSize.
    backdrop->PassRedraw();
    EXPECT_EQ(w->SetSize(20, 20, 0), 0);
    EXPECT_FALSE(backdrop->DirtyRegion().IsEmpty());
    backdrop->PassRedraw();
    const int cycle = backdrop->RenderCycle();
    // The size is unchanged, but the flag of 1 still has to produce exactly one more render cycle.
    EXPECT_EQ(w->SetSize(20, 20, 1), 0);
    EXPECT_EQ(backdrop->RenderCycle(), cycle + 1);
}

TEST_F(WidgetLayoutTest, ParentResizeLaysOutChildrenAgainButAMoveDoesNot)
{
    CWidget root;
    Place(&root, 0, 0, 300, 300)->RecalcSizePosition(0);
    auto* parent = Place(new CWidget, 0, 0, 100, 100);
    auto* child = Place(new CWidget, 0, 0, 0, 10);
    child->Positioner().m_rWidth = 0.5f;
    child->Positioner().m_fWidthFraction = 1;
    root.AddChild(parent, 0);
    parent->AddChild(child, 0);
    EXPECT_EQ(RectText(child->Rect()), "0,0,50,10");
    // The child's half width follows at once, from 50 to 100, without a call on the child.
    parent->SetSize(200, 100, 0);
    EXPECT_EQ(RectText(child->Rect()), "0,0,100,10");
    parent->SetPosition(40, 40, 0);
    EXPECT_EQ(RectText(parent->Rect()), "40,40,240,140");
    EXPECT_EQ(RectText(child->Rect()), "0,0,100,10") << "children are relative to their parent";
    parent->MoveRelative(5, -5, 0);
    EXPECT_EQ(RectText(parent->Rect()), "45,35,245,135");
}

TEST_F(WidgetLayoutTest, CoordinateConversions)
{
    CWidget root;
    root.SetUIScale(2.0f, 0);
    Place(&root, 0, 0, 200, 200)->RecalcSizePosition(0);
    auto* a = Place(new CWidget, 10, 20, 50, 50);
    auto* b = Place(new CWidget, 5, 5, 10, 10);
    root.AddChild(a, 0);
    a->AddChild(b, 0);
    gCPoint p{1, 1};
    // Offsets add up in pixels at scale 2: b is at 10,10 in a, and a is at 20,40 in root, so 1,1
    // becomes 1 + 10 + 20 = 31 and 1 + 10 + 40 = 51.
    b->LocalToBackdrop(p);
    EXPECT_EQ(PointText(p), "31,51");
    b->BackdropToLocal(p);
    EXPECT_EQ(PointText(p), "1,1");
    gCRect r{0, 0, 4, 4};
    b->LocalToParent(r);
    EXPECT_EQ(RectText(r), "10,10,14,14");
    p = gCPoint{1, 1};
    // The UI variants leave the scale out: 1 plus b's offset of 5 is 6, where LocalToParent above
    // moved by 10 pixels.
    b->UILocalToParent(p);
    EXPECT_EQ(PointText(p), "6,6");
    EXPECT_EQ(RectText(*b->UIClientArea()), "5,5,15,15");
    EXPECT_EQ(b->UIWidth(), 10);
    p = gCPoint{3, 4};
    b->UILocalToOtherWidgetLocal(p, nullptr);
    EXPECT_EQ(PointText(p), "3,4") << "no other widget: unchanged";
    b->UILocalToOtherWidgetLocal(p, a);
    EXPECT_EQ(PointText(p), "8,9");
}

} // namespace
