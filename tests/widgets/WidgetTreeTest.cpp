/*
 * Checks the widget tree: child order, searching, removal, reparenting, focus, user data and how
 * the scale is handed down. Child 0 is the front one, and Order joins the one-letter names from
 * front to back, so an expected order reads as a short string such as EDCBA. The calls that remove
 * a child take a redraw flag last. A widget taken out with a NoDelete call belongs to the test
 * again, which then deletes it.
 */
#include "WidgetTestKit.h"

#include "base/ErrorCodes.h"

namespace {

class WidgetTreeTest : public WidgetFixture {};

std::string Order(CWidget& parent)
{
    std::string names;
    for (int i = 0; i < parent.ChildCount(); ++i)
        names += parent.Child(i)->ResourceName().Utf8();
    return names;
}

TEST_F(WidgetTreeTest, NewWidgetDefaults)
{
    CWidget w;
    EXPECT_EQ(w.TypeID(), gFourCC("wdgt"));
    // The same mask that a record without event chunks ends up with, 128 in decimal.
    EXPECT_EQ(w.EventsHandled(), 0x80u);
    // A new widget is hidden, so tests that need a visible one call SetVisibility, usually through
    // Place.
    EXPECT_EQ(w.Visible(), 0);
    EXPECT_EQ(w.Active(), 1);
    EXPECT_EQ(w.CanGetFocus(), 1);
    EXPECT_EQ(w.Opacity(), 255u);
    EXPECT_EQ(w.PropagateOpacity(), 1);
    EXPECT_EQ(w.UIScale(), 1.0f);
    EXPECT_EQ(w.ChildCount(), 0);
    EXPECT_EQ(w.Backdrop(), nullptr);
    // The total includes the widget itself.
    EXPECT_EQ(w.WidgetTotal(), 1);
}

TEST_F(WidgetTreeTest, NewestChildGoesInFrontAndInsertClamps)
{
    CWidget root;
    for (const char* n : {"A", "B", "C"})
        root.AddChild(new LogWidget(n, nullptr), 0);
    EXPECT_EQ(Order(root), "CBA");
    // An index past the end puts the child at the back, and a negative one puts it in front.
    root.InsertChildAt(new LogWidget("D", nullptr), 99, 0);
    root.InsertChildAt(new LogWidget("E", nullptr), -5, 0);
    EXPECT_EQ(Order(root), "ECBAD");
    EXPECT_EQ(root.AddChild(nullptr, 0), kErrBadParam);
    // The root and five children; the refused null adds nothing.
    EXPECT_EQ(root.WidgetTotal(), 6);
}

// Child order after each move, from the order E D C B A (E in front).
TEST_F(WidgetTreeTest, ZOrderMoves)
{
    struct Case {
        const char* name;
        void (*move)(CWidget& root);
        const char* order;
    };
    // Taking a widget out shifts those behind it, so the target's place has to be found
    // afterwards. For E above B, E leaves index 0 and B moves from 3 to 2, so E goes in at 2 and
    // gives DCEBA; using the old 3 would give DCBEA. An index of 5 is past the last child and
    // changes nothing.
    const Case cases[] = {
        {"highest", [](CWidget& r) { r.SetHighestPriority(3, 0); }, "BEDCA"},
        {"lowest", [](CWidget& r) { r.SetLowestPriority(0, 0); }, "DCBAE"},
        {"out of range", [](CWidget& r) { r.SetHighestPriority(5, 0); }, "EDCBA"},
        {"A above D", [](CWidget& r) { r.MoveAbove(r.Child(4), r.Child(1), 0); }, "EADCB"},
        {"E above B", [](CWidget& r) { r.MoveAbove(r.Child(0), r.Child(3), 0); }, "DCEBA"},
        {"E below B", [](CWidget& r) { r.MoveBelow(r.Child(0), r.Child(3), 0); }, "DCBEA"},
        {"A below E", [](CWidget& r) { r.MoveBelow(r.Child(4), r.Child(0), 0); }, "EADCB"},
        {"same widget", [](CWidget& r) { r.MoveAbove(r.Child(1), r.Child(1), 0); }, "EDCBA"},
        {"me lowest", [](CWidget& r) { r.Child(2)->SetMeLowestPriority(0); }, "EDBAC"},
        {"me above E", [](CWidget& r) { r.Child(2)->MoveMeAbove(r.Child(0), 0); }, "CEDBA"},
    };
    for (const Case& c : cases) {
        // A fresh root for each case, since a move would change the starting order of the next.
        CWidget root;
        for (const char* n : {"A", "B", "C", "D", "E"})
            root.AddChild(new LogWidget(n, nullptr), 0);
        c.move(root);
        EXPECT_EQ(Order(root), c.order) << c.name;
    }
}

TEST_F(WidgetTreeTest, SearchAndHierarchy)
{
    CWidget root;
    root.SetResourceID(1);
    auto* a = new LogWidget("A", nullptr);
    auto* b = new LogWidget("B", nullptr);
    a->SetResourceID(2);
    b->SetResourceID(3);
    root.AddChild(a, 0);
    a->AddChild(b, 0);
    // B is a grandchild, so this shows that the search goes down the whole subtree. The hierarchy
    // calls below go the other way, from a widget up through its ancestors.
    EXPECT_EQ(root.FindByName(S(u"B")), b);
    EXPECT_EQ(root.FindByID(2), a);
    EXPECT_EQ(root.FindByName(S(u"Z")), nullptr);
    EXPECT_EQ(root.FindByPointer(b), 1);
    EXPECT_EQ(b->IsInHierarchy(uint32_t(3)), 0) << "its own id does not count";
    // The cast picks the overload that takes an id rather than a name.
    EXPECT_EQ(b->IsInHierarchy(uint32_t(2)), 1);
    EXPECT_EQ(b->FindInHierarchy(uint32_t(1)), &root);
    EXPECT_EQ(b->IsInHierarchy(S(u"A")), 1);
    EXPECT_EQ(a->FindByName(S(u"")), nullptr);
}

TEST_F(WidgetTreeTest, RemovingChildren)
{
    Log log;
    CWidget root;
    root.AddChild(new LogWidget("A", nullptr), 0);
    root.AddChild(new LogWidget("B", nullptr), 0);
    EXPECT_EQ(root.RemoveChildByName(S(u"A"), 0), 0);
    EXPECT_EQ(Order(root), "B");
    // An id without a match is not an error: the call returns 0 and the list stays as it is.
    EXPECT_EQ(root.RemoveChildByID(77, 0), 0);
    EXPECT_EQ(Order(root), "B");
    CWidget* b = root.Child(0);
    EXPECT_EQ(root.RemoveChildNoDelete(b, 0), 0);
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(b->Parent(), &root) << "a child taken out without deleting keeps its parent pointer";
    delete b;
    EXPECT_EQ(root.RemoveChild(5, 0), 0) << "an index outside the list only honours the flag";
}

// The redraw flag reaches the backdrop whether or not a child was removed.
TEST_F(WidgetTreeTest, RemoveByIDRedrawsEvenWithoutAMatch)
{
    auto backdrop = OpenBackdrop(50, 50);
    const int before = backdrop->RenderCycle();
    // No child has this id, yet the flag of 1 must still cause one render cycle.
    backdrop->RemoveChildByID(9, 1);
    EXPECT_EQ(backdrop->RenderCycle(), before + 1);
}

TEST_F(WidgetTreeTest, ReparentRefusesLoops)
{
    CWidget root;
    auto* a = new CWidget;
    auto* b = new CWidget;
    root.AddChild(a, 0);
    a->AddChild(b, 0);
    EXPECT_EQ(a->ReparentWidget(b, 0), kErrBadParam) << "into its own child";
    EXPECT_EQ(a->ReparentWidget(a, 0), kErrBadParam);
    EXPECT_EQ(b->AddChild(&root, 0), kErrBadParam) << "an ancestor as a child";
    // Moves b up a level: root gains it and a loses it, so the counts below are 2 and 0.
    EXPECT_EQ(b->ReparentWidget(&root, 0), 0);
    EXPECT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(b->Parent(), &root);
    EXPECT_EQ(a->ChildCount(), 0);
    EXPECT_EQ(b->DetachFromParentNoDelete(0), 0);
    // Detaching clears the parent pointer, unlike RemoveChildNoDelete, which leaves it set.
    EXPECT_EQ(b->Parent(), nullptr);
    delete b;
}

TEST_F(WidgetTreeTest, FocusPath)
{
    auto backdrop = OpenBackdrop(100, 100);
    auto* parent = Place(new CWidget, 0, 0, 50, 50);
    auto* child = Place(new CWidget, 0, 0, 10, 10);
    backdrop->AddChild(parent, 0);
    parent->AddChild(child, 0);
    child->SetVisibility(0, 0);
    child->SetFocus(0);
    EXPECT_EQ(parent->ChildWithFocus(), nullptr) << "an invisible widget takes no focus";
    child->SetVisibility(1, 0);
    child->SetFocus(0);
    // Each widget remembers only the next step towards the focus: the backdrop points to parent,
    // parent to child, and child to itself. FocusWidget follows the steps to the end.
    EXPECT_EQ(child->ChildWithFocus(), child);
    EXPECT_EQ(parent->ChildWithFocus(), child);
    EXPECT_EQ(backdrop->ChildWithFocus(), parent);
    EXPECT_EQ(backdrop->FocusWidget(), child);
    EXPECT_EQ(child->IsFocusInHierarchy(), 1);
    EXPECT_EQ(parent->IsFocusInHierarchy(), 1);
}

TEST_F(WidgetTreeTest, UserDataAndObjects)
{
    CWidget w;
    // SetUserData and SetUserObject return 1 for success, the reverse of the calls that return 0
    // or an error code. Valid indexes are 0 to 7.
    EXPECT_EQ(w.SetUserData(8, 5), 0);
    EXPECT_EQ(w.SetUserData(-1, 5), 0);
    EXPECT_EQ(w.SetUserData(7, 5), 1);
    EXPECT_EQ(w.GetUserData(7), 5u);
    EXPECT_EQ(w.GetUserData(8), 0u);
    // An empty slot and an index outside the range give different codes.
    EXPECT_EQ(w.DestroyUserObjectAt(3), kErrHandled);
    EXPECT_EQ(w.DestroyUserObjectAt(8), kErrBadParam);
    EXPECT_EQ(w.SetUserObject(3, new CWidget), 1);
    EXPECT_EQ(w.DestroyUserObjectAt(3), 0);
    // The slot is emptied when its object is destroyed, so the widget's own destructor does not
    // delete it a second time.
    EXPECT_EQ(w.GetUserObject(3), nullptr);
    w.SetUserObject(0, new CWidget); // deleted with the widget
}

TEST_F(WidgetTreeTest, ScaleReachesTheSubtreeAndLaterChildren)
{
    CWidget root;
    auto* a = new CWidget;
    auto* b = new CWidget;
    root.AddChild(a, 0);
    a->AddChild(b, 0);
    // The second argument of 1 passes the scale down to children that are already there.
    root.SetUIScale(2.0f, 1);
    EXPECT_EQ(b->UIScale(), 2.0f);
    auto* c = new CWidget;
    // A child added later takes the scale of its new parent.
    a->AddChild(c, 0);
    EXPECT_EQ(c->UIScale(), 2.0f);
}

TEST_F(WidgetTreeTest, AdjustWidgetScaleScalesFromTheSavedLayout)
{
    CWidget root;
    // The root stays at scale 1, so the child's half height remains 50 pixels whatever scale the
    // child gets.
    Place(&root, 0, 0, 200, 100)->RecalcSizePosition(0);
    auto* w = Place(new CWidget, 10, 20, 30, 0);
    w->Positioner().m_rHeight = 0.5f;
    w->Positioner().m_fHeightFraction = 1;
    root.AddChild(w, 0);
    EXPECT_EQ(w->AdjustWidgetScale(2.0f, 1, 0), 0);
    // Left 10 * 2, top 20 * 2, right 20 + 30 * 2 = 80 and bottom 40 + 50 = 90.
    EXPECT_EQ(RectText(w->Rect()), "20,40,80,90") << "the fraction stays a fraction";
    EXPECT_EQ(w->AdjustWidgetScale(3.0f, 1, 0), 0);
    // The saved x of 10 times 3 is 30; scaling the already doubled value would give 60.
    EXPECT_EQ(RectText(w->Rect()), "30,60,120,110") << "from the saved values, not compounded";
}

} // namespace
