/*
 * Checks how events find their way through a tree of widgets without a backdrop: who hears an
 * event, in what order, and with which coordinates. Presses, moves, wheel turns, keys and
 * heartbeats reach children before their parent, while messages reach the parent first. A widget
 * whose event mask lacks the bit closes its whole subtree to that event. LogWidget writes down
 * what it hears in its own coordinates, and a widget ends the routing by naming itself as taker or
 * by giving an answer other than 0.
 */
#include "WidgetTestKit.h"

namespace {

class WidgetEventsTest : public WidgetFixture {
protected:
    // A root of 100 x 100 with parent P (0, 0, 50, 50) and its child C (10, 10, 20, 20).
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The root is a member and not a heap object, so it is placed and laid out here before the
        // children go in.
        Place(&m_Root, 0, 0, 100, 100);
        m_Root.RecalcSizePosition(0);
        m_pParent = Place(new LogWidget("P", &m_Log), 0, 0, 50, 50);
        m_pChild = Place(new LogWidget("C", &m_Log), 10, 10, 20, 20);
        m_Root.AddChild(m_pParent, 0);
        m_pParent->AddChild(m_pChild, 0);
        // A threshold of 1 makes P and C count as hit. The root is left without one, so its own
        // area is not found by hit tests.
        m_pParent->SetOpaqueThreshold(1);
        m_pChild->SetOpaqueThreshold(1);
    }
    // Presses at p in root coordinates and returns the answer. The taker stays in m_pTaker for the
    // test to look at and is null if nobody took the press.
    int Press(gCPoint p)
    {
        CWidget* taker = nullptr;
        m_pTaker = nullptr;
        const int rc = m_Root.PassButtonDownL(taker, p);
        m_pTaker = taker;
        return rc;
    }

    Log m_Log;
    // Declared after the log and so destroyed before it, along with the widgets that write to the
    // log.
    CWidget m_Root;
    LogWidget* m_pParent = nullptr;
    LogWidget* m_pChild = nullptr;
    CWidget* m_pTaker = nullptr;
};

// Which widgets hear a left press at (15, 15) for the masks of the root,
// the parent and the child (the widgets do not take the focus).
TEST_F(WidgetEventsTest, EventMaskRouting)
{
    struct Case {
        uint32_t root, parent, child;
        Log heard;
    };
    // 0x10 is the bit for the left press. A child without it is skipped while its parent still
    // hears. A parent or root without it silences everything below, and in the last row the
    // parent's 0x80 is a different bit and does not help.
    const Case cases[] = {
        {0x10, 0x10, 0x10, {"C down 5,5", "P down 15,15"}},
        {0x10, 0x10, 0x00, {"P down 15,15"}},
        {0x10, 0x00, 0x10, {}},
        {0x00, 0x10, 0x10, {}},
        {0x10, 0x80, 0x10, {}},
    };
    for (const Case& c : cases) {
        for (CWidget* w : {static_cast<CWidget*>(&m_Root), static_cast<CWidget*>(m_pParent), static_cast<CWidget*>(m_pChild)}) {
            // Masks carry over from the row before, so they are emptied first. With the focus off,
            // nobody becomes taker and the press runs on through every widget that is open to it.
            w->DisableEvent(0xFFFFFFFF);
            w->SetCanGetFocus(0);
        }
        m_Root.EnableEvent(c.root, 0);
        m_pParent->EnableEvent(c.parent, 0);
        m_pChild->EnableEvent(c.child, 0);
        m_Log.clear();
        Press(gCPoint{15, 15});
        EXPECT_EQ(m_Log, c.heard) << std::hex << c.root << " " << c.parent << " " << c.child;
    }
}

TEST_F(WidgetEventsTest, SettingACallbackOpensOnlyItsWidget)
{
    m_Log.clear();
    m_pChild->SetButtonDownL([](void* log, CWidget*, CWidget*&, gCPoint& p) {
        static_cast<Log*>(log)->push_back("callback " + PointText(p));
        return 0;
    }, &m_Log);
    // 0x10 was added to the message bit 0x80, which was already set.
    EXPECT_EQ(m_pChild->EventsHandled(), 0x90u);
    Press(gCPoint{15, 15});
    EXPECT_TRUE(m_Log.empty()) << "the ancestors lack the bit";
    // With 1 as second argument the bit is opened on the ancestors too, so the press can now get
    // down to the child.
    m_pChild->EnableEvent(0x10, 1);
    Press(gCPoint{15, 15});
    EXPECT_EQ(m_Log, (Log{"callback 5,5"}));
    EXPECT_EQ(m_pTaker, m_pChild) << "a focusable widget that names no taker becomes the taker";
    EXPECT_EQ(m_pChild->ChildWithFocus(), m_pChild);
}

TEST_F(WidgetEventsTest, OverlappingChildrenFrontFirstThenParent)
{
    auto* front = Place(new LogWidget("F", &m_Log), 5, 5, 20, 20);
    front->SetOpaqueThreshold(1);
    // Added after C and therefore in front of it. It stands at 5,5, so the press at 15,15 reaches
    // it as 10,10.
    m_pParent->AddChild(front, 0);
    for (CWidget* w : {static_cast<CWidget*>(&m_Root), static_cast<CWidget*>(m_pParent), static_cast<CWidget*>(m_pChild),
                       static_cast<CWidget*>(front)}) {
        w->EnableEvent(0x10, 0);
        w->SetCanGetFocus(0);
    }
    m_Log.clear();
    Press(gCPoint{15, 15});
    EXPECT_EQ(m_Log, (Log{"F down 10,10", "C down 5,5", "P down 15,15"}));
    // Makes F name itself as taker, after which neither C nor P is asked.
    front->m_fTake = true;
    m_Log.clear();
    Press(gCPoint{15, 15});
    EXPECT_EQ(m_Log, (Log{"F down 10,10"}));
    EXPECT_EQ(m_pTaker, front);
    front->m_fTake = false;
    // An answer other than 0 also ends the routing and comes back to the caller unchanged.
    front->m_nAnswer = 9;
    m_Log.clear();
    EXPECT_EQ(Press(gCPoint{15, 15}), 9);
    EXPECT_EQ(m_Log, (Log{"F down 10,10"}));
}

TEST_F(WidgetEventsTest, ContainerWithoutOpaqueThresholdLetsClicksThrough)
{
    int calls = 0;
    m_Root.EnableEvent(0x10, 0);
    // The point 40,40 is inside P but outside C (10 to 30). With a threshold of 0 P does not count
    // as hit there, so its callback stays silent although the mask bit is set.
    m_pParent->SetOpaqueThreshold(0);
    m_pParent->SetButtonDownL([](void* n, CWidget*, CWidget*&, gCPoint&) { return ++*static_cast<int*>(n), 0; }, &calls);
    EXPECT_EQ(Press(gCPoint{40, 40}), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(m_pTaker, nullptr);
    m_pParent->SetOpaqueThreshold(1);
    Press(gCPoint{40, 40});
    EXPECT_EQ(calls, 1);
}

TEST_F(WidgetEventsTest, KeysFollowTheFocusPathDeepestFirst)
{
    m_Root.EnableEvent(0x1, 0);
    m_pParent->EnableEvent(0x1, 0);
    m_pChild->EnableEvent(0x1, 0);
    CWidget* taker = nullptr;
    m_Root.PassKeyDown(taker, 'a');
    EXPECT_TRUE(m_Log.empty()) << "no child with focus: only the root's own handler";
    // Setting the focus makes C the end of the path from the root. The key then climbs from C to
    // P.
    m_pChild->SetFocus(0);
    m_Root.PassKeyDown(taker, 'a');
    EXPECT_EQ(m_Log, (Log{"C key", "P key"}));
}

TEST_F(WidgetEventsTest, HierarchySettersSkipSelfAndStopAtClosedWidgets)
{
    auto proc = [](void*, CWidget*, CWidget*&, uint32_t) { return 0; };
    m_Root.EnableEvent(0x1, 0);
    m_pParent->EnableEvent(0x1, 0);
    // The last argument of 1 leaves the root itself out. The setter then walks down through
    // widgets whose mask has the key bit.
    m_Root.SetHierarchyKeyDown(proc, nullptr, 1);
    EXPECT_EQ(m_Root.EventProc(CWidget::kSlotKeyDown), nullptr);
    EXPECT_NE(m_pParent->EventProc(CWidget::kSlotKeyDown), nullptr);
    EXPECT_EQ(m_pChild->EventProc(CWidget::kSlotKeyDown), nullptr) << "the child's mask lacks the bit";
    // Slot numbers outside the table, 16 above and -1 below, give null.
    EXPECT_EQ(m_Root.EventProc(16), nullptr);
    EXPECT_EQ(m_Root.EventProcHandler(-1), nullptr);
}

TEST_F(WidgetEventsTest, MessagesReachParentsFirstAndStopAtAnAnswer)
{
    m_Root.PassMessage(7, nullptr, 0);
    EXPECT_EQ(m_Log, (Log{"P message 7", "C message 7"}));
    // P is asked before C, so its answer of 3 keeps the message from C and is what the caller
    // gets.
    m_pParent->m_nAnswer = 3;
    m_Log.clear();
    EXPECT_EQ(m_Root.PassMessage(7, nullptr, 0), 3);
    EXPECT_EQ(m_Log, (Log{"P message 7"}));
    m_pParent->m_nAnswer = 0;
    // Removes the message bit from P. C still has its own, but the message can no longer get to
    // it.
    m_pParent->DisableEvent(0x80);
    m_Log.clear();
    m_Root.PassMessage(7, nullptr, 0);
    EXPECT_TRUE(m_Log.empty()) << "a widget without the bit and its subtree hear nothing";
}

TEST_F(WidgetEventsTest, HeartbeatsRunBackToFront)
{
    // Lies beside P and was added later, so it is in front and beats last. Within P the child
    // comes before its parent.
    auto* front = Place(new LogWidget("F", &m_Log), 60, 60, 10, 10);
    m_Root.AddChild(front, 0);
    for (CWidget* w : {static_cast<CWidget*>(&m_Root), static_cast<CWidget*>(m_pParent), static_cast<CWidget*>(m_pChild),
                       static_cast<CWidget*>(front)})
        w->EnableEvent(0x4, 0);
    m_Root.PassHeartbeat();
    EXPECT_EQ(m_Log, (Log{"C beat", "P beat", "F beat"}));
}

TEST_F(WidgetEventsTest, MoveAndWheelCarryLocalPoints)
{
    for (CWidget* w : {static_cast<CWidget*>(&m_Root), static_cast<CWidget*>(m_pParent), static_cast<CWidget*>(m_pChild)})
        w->EnableEvent(0x108, 0);
    CWidget* taker = nullptr;
    gCPoint p{12, 13};
    m_Root.PassMouseMove(taker, p);
    // The point is set again so that the wheel call does not depend on what the move left in it.
    p = gCPoint{12, 13};
    m_Root.PassMouseWheel(taker, gCPoint{0, -5}, p);
    // Points are made local, 12,13 less C's offset of 10,10 giving 2,3, while the wheel distance
    // 0,-5 stays the same for both widgets.
    EXPECT_EQ(m_Log, (Log{"C move 2,3", "P move 12,13", "C wheel 2,3 by 0,-5", "P wheel 12,13 by 0,-5"}));
}

TEST_F(WidgetEventsTest, GestureGoesToTheWidgetThatBeganIt)
{
    Log gestures;
    auto proc = [](void* log, CWidget* w, CWidget*& taker, const gCPoint& p, const CGestureData&,
                   CWidget::EGestureState state) {
        static_cast<Log*>(log)->push_back(w->ResourceName().Utf8() + " " + std::to_string(state) + " " + PointText(p));
        taker = w;
        return 0;
    };
    // The root and P need the gesture bit for the first state to get down to C, which was given a
    // callback but whose ancestors were not opened by it.
    m_Root.EnableEvent(0x200, 0);
    m_pParent->EnableEvent(0x200, 0);
    m_pChild->SetGesture(proc, &gestures);
    CWidget* taker = nullptr;
    m_Root.PassGesture(taker, gCPoint{15, 15}, CGestureData{}, CWidget::kGestureBegan);
    taker = nullptr;
    // The point 90,90 lies outside both C and P. C still gets the state, with the point in its own
    // coordinates: 90 - 10 = 80.
    m_Root.PassGesture(taker, gCPoint{90, 90}, CGestureData{}, CWidget::kGestureChanged);
    EXPECT_EQ(gestures, (Log{"C 0 5,5", "C 1 80,80"})) << "later states reach it wherever the point is";
}

TEST_F(WidgetEventsTest, RolloverAndWidgetAtPointFindTheDeepestOpaqueWidget)
{
    CWidget* taker = nullptr;
    gCPoint p{15, 15};
    m_Root.PassRolloverTest(taker, p);
    EXPECT_EQ(taker, m_pChild);
    taker = nullptr;
    p = gCPoint{40, 40};
    m_Root.PassRolloverTest(taker, p);
    EXPECT_EQ(taker, m_pParent);
    EXPECT_EQ(m_Root.WidgetAtPoint(gCPoint{15, 15}), m_pChild);
    EXPECT_EQ(m_Root.WidgetAtPoint(gCPoint{70, 70}), nullptr) << "the root's own pixel is not opaque";
    // The right edge does not belong to the widget: with a width of 100 the last column is 99.
    EXPECT_EQ(m_Root.WidgetAtPoint(gCPoint{100, 5}), nullptr);
    // An inactive widget is passed over, so the search settles on the parent behind it.
    m_pChild->SetActive(0);
    EXPECT_EQ(m_Root.WidgetAtPoint(gCPoint{15, 15}), m_pParent);
}

} // namespace
