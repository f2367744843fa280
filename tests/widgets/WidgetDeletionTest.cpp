/*
 * Sends events through a backdrop to callbacks that remove widgets from the tree in the middle of
 * the dispatch. The tests then check which widget is named as taker, which survivors are still
 * asked, and that focus, modal stack, rollover, capture and gesture target have let go of the
 * removed widget. SetUp builds the same small tree for each test, RemoveSelf does the deleting,
 * and the log shows which of the remaining widgets heard the event. A callback must not use its
 * widget after removing it, so the callbacks return straight afterwards.
 */
#include "platform/PlatformBackend.h"
#include "WidgetTestKit.h"

#include <new>

#include "framework/gCCmdTarget.h"

// Widgets deleted while an event is being handled, and widgets deleted while
// the backdrop or the routing names them: nothing may touch them afterwards
// (AddressSanitizer watches these tests) and no pointer may stay behind.

namespace {

class WidgetDeletionTest : public WidgetFixture {
protected:
    // A backdrop of 100 x 100 with a container P (0, 0, 60, 60) holding
    // C (10, 10, 20, 20) and a sibling S (30, 30, 20, 20) behind it.
    void SetUp() override
    {
        WidgetFixture::SetUp();
        m_pBackdrop = OpenBackdrop(100, 100);
        m_pParent = Place(new LogWidget("P", &m_Log), 0, 0, 60, 60);
        m_pSibling = Place(new LogWidget("S", &m_Log), 30, 30, 20, 20);
        m_pChild = Place(new LogWidget("C", &m_Log), 10, 10, 20, 20);
        m_pBackdrop->AddChild(m_pParent, 0);
        m_pParent->AddChild(m_pSibling, 0);
        // Added after S, so C is in front and is asked first where the two overlap.
        m_pParent->AddChild(m_pChild, 0);
        for (LogWidget* w : {m_pParent, m_pChild, m_pSibling}) {
            // With a threshold of 1 the widgets count as hit at the tested points; with 0 a press
            // would fall through them.
            w->SetOpaqueThreshold(1);
            w->EnableEvent(0xFFFF, 0);
        }
    }
    // The parent deletes the widget, so w is dangling when this returns. Callbacks use it as
    // "return RemoveSelf(w), 0", which reports success without touching w again.
    static void RemoveSelf(CWidget* w) { w->Parent()->RemoveChild(w, 0); }
    // Presses at p in backdrop coordinates and returns the answer of the dispatch. The taker
    // starts as null, so whatever is handed back was set during this press.
    int Press(gCPoint p, CWidget** taken = nullptr)
    {
        CWidget* taker = nullptr;
        const int rc = m_pBackdrop->PassButtonDownL(taker, p);
        if (taken)
            *taken = taker;
        return rc;
    }

    // Declared before the backdrop and therefore destroyed after it: widgets still in the tree
    // hold a pointer to this log.
    Log m_Log;
    std::unique_ptr<CBackdrop> m_pBackdrop;
    // The tree owns these three widgets. Each pointer dangles once its widget is removed, so after
    // that it must not be followed.
    LogWidget* m_pParent = nullptr;
    LogWidget* m_pChild = nullptr;
    LogWidget* m_pSibling = nullptr;
};

TEST_F(WidgetDeletionTest, PressThatDeletesItsFocusedWidget)
{
    // The point 15,15 lies in C (10 to 30) and not in S (30 to 50), so C and P are the widgets the
    // press can concern.
    m_pChild->SetButtonDownL([](void*, CWidget* w, CWidget*&, gCPoint&) { return RemoveSelf(w), 0; }, nullptr);
    CWidget* taken = nullptr;
    EXPECT_EQ(Press(gCPoint{15, 15}, &taken), 0);
    EXPECT_EQ(taken, m_pParent) << "the parent stands in for the deleted taker";
    EXPECT_EQ(m_pParent->ChildCount(), 1);
    EXPECT_EQ(m_pBackdrop->FocusWidget(), nullptr);
    EXPECT_EQ(m_pParent->ChildWithFocus(), nullptr);
    EXPECT_EQ(m_pSibling->IsFocusInHierarchy(), 0);
    EXPECT_TRUE(m_Log.empty()) << "a widget its own press deleted has taken the press";
}

TEST_F(WidgetDeletionTest, PressThatDeletesTheWholeContainer)
{
    // A widget that cannot get the focus does not become taker by itself, so the callback has to
    // name one.
    m_pChild->SetCanGetFocus(0);
    m_pChild->SetButtonDownL([](void*, CWidget* w, CWidget*& taker, gCPoint&) {
        // Names the widget as taker and then deletes it together with P and S, which leaves a
        // dangling pointer for the dispatch to replace. The nearest survivor is the backdrop.
        taker = w;
        return RemoveSelf(w->Parent()), 0;
    }, nullptr);
    CWidget* taken = nullptr;
    EXPECT_EQ(Press(gCPoint{15, 15}, &taken), 0);
    EXPECT_EQ(m_pBackdrop->ChildCount(), 0);
    EXPECT_EQ(taken, m_pBackdrop.get()) << "no deleted widget is handed back as taker";
    EXPECT_EQ(m_pBackdrop->FocusWidget(), nullptr) << "the press ended where the widgets went";
}

TEST_F(WidgetDeletionTest, HandlerThatDeletesASiblingStillToBeAsked)
{
    // Moves S to 20..40 so that it shares the point 25,25 with C, which is in front and asked
    // first.
    m_pSibling->SetPosition(20, 20, 0);
    m_pChild->SetCanGetFocus(0);
    // C's callback stands in for its logging handler, so C leaves no line in the log; P is asked
    // after it.
    m_pChild->SetButtonDownL([](void* s, CWidget* w, CWidget*&, gCPoint&) {
        w->Parent()->RemoveChild(static_cast<CWidget*>(s), 0);
        return 0;
    }, m_pSibling);
    Press(gCPoint{25, 25});
    EXPECT_EQ(m_pParent->ChildCount(), 1);
    EXPECT_EQ(m_Log, (Log{"P down 25,25"})) << "the deleted sibling is not asked";
}

TEST_F(WidgetDeletionTest, HeartbeatAndMessageCallbacksThatDeleteThemselves)
{
    // Heartbeats run from back to front, so S is the first to be called, and C and P must still
    // get theirs after it has gone.
    m_pSibling->SetHeartbeat([](void*, CWidget* w) { return RemoveSelf(w), 0; }, nullptr);
    m_pBackdrop->PassHeartbeat();
    EXPECT_EQ(m_pParent->ChildCount(), 1);
    EXPECT_EQ(m_Log, (Log{"C beat", "P beat"}));
    m_Log.clear();
    // P hears a message before its children and answers 0, which would normally pass the message
    // on to them.
    m_pParent->SetMessage([](void*, CWidget* w, uint32_t, void*, uint64_t) { return RemoveSelf(w), 0; }, nullptr);
    EXPECT_EQ(m_pBackdrop->PassMessage(5, nullptr, 0), 0);
    EXPECT_EQ(m_pBackdrop->ChildCount(), 0);
    EXPECT_TRUE(m_Log.empty()) << "the deleted widget's children hear nothing";
}

TEST_F(WidgetDeletionTest, KeyHandlerThatDeletesTheFocusedWidget)
{
    m_pChild->SetFocus(0);
    // Keys go from the deepest widget on the focus path upwards. The step to P has to work
    // although C, where the path ended, is gone.
    m_pChild->SetKeyDown([](void*, CWidget* w, CWidget*&, uint32_t) { return RemoveSelf(w), 0; }, nullptr);
    CWidget* taker = nullptr;
    EXPECT_EQ(m_pBackdrop->PassKeyDown(taker, 'x'), 0);
    EXPECT_EQ(m_pBackdrop->FocusWidget(), nullptr);
    EXPECT_EQ(m_Log, (Log{"P key"})) << "the key goes on up the focus path";
}

TEST_F(WidgetDeletionTest, ModalWidgetDeletedByItsOwnPress)
{
    Log messages;
    m_pChild->SetMessage([](void* log, CWidget*, uint32_t id, void*, uint64_t) {
        static_cast<Log*>(log)->push_back(std::to_string(id));
        return 0;
    }, &messages);
    // Nobody takes the press, since C cannot get the focus and its callback names no taker. That
    // is the case in which the modal widget would be sent a message.
    m_pChild->SetCanGetFocus(0);
    m_pChild->SetButtonDownL([](void*, CWidget* w, CWidget*&, gCPoint&) { return RemoveSelf(w), 0; }, nullptr);
    m_pBackdrop->DoModal(m_pChild);
    EXPECT_EQ(Press(gCPoint{15, 15}), 0);
    EXPECT_TRUE(messages.empty()) << "no unclaimed-press message to a deleted widget";
    // The modal stack is asked through the class, not through this backdrop, so an entry left
    // behind would outlast the test.
    EXPECT_EQ(CBackdrop::TopModal(), nullptr) << "a deleted widget leaves the modal stack";
}

TEST_F(WidgetDeletionTest, CaptureAndRolloverAreForgotten)
{
    // The callback does nothing; having one is enough for the press to make C the capture widget.
    m_pChild->SetMouseGesture([](void*, CWidget*, CWidget*&, gCPoint&, CWidget::EGestureState) { return 0; }, nullptr);
    Press(gCPoint{15, 15});
    ASSERT_EQ(CWidget::m_wgMouseGestureCaptureWidget, m_pChild);
    m_pBackdrop->SetWidgetRolloverEnabled(1);
    // The point 35,35 lies in S and outside C, so the rollover and the capture name different
    // widgets.
    platform::PlatformBackend::Get().Input().SetPointer(35, 35);
    m_pBackdrop->PassRolloverTest();
    ASSERT_EQ(m_pBackdrop->WidgetRollover(), m_pSibling);
    // S is entered in the guard list too, so its removal has to clear two places.
    m_pBackdrop->GuardedWidgets().Add(m_pSibling);
    m_pParent->RemoveChild(m_pChild, 0);
    m_pParent->RemoveChild(m_pSibling, 0);
    EXPECT_EQ(CWidget::m_wgMouseGestureCaptureWidget, nullptr);
    EXPECT_EQ(m_pBackdrop->WidgetRollover(), nullptr);
    EXPECT_EQ(m_pBackdrop->GuardedWidgets().GetSize(), 0);
    CWidget* taker = nullptr;
    gCPoint move{40, 40};
    m_Log.clear();
    // With the capture gone the move is routed by position. S used to lie at 40,40, so now P is
    // the one found there.
    m_pBackdrop->PassMouseMove(taker, move);
    EXPECT_EQ(m_Log, (Log{"P move 40,40"})) << "moves go to the tree again";
}

// A widget made where the gesture's widget was must not inherit its gesture.
TEST_F(WidgetDeletionTest, GestureTargetIsForgotten)
{
    Log gestures;
    const auto proc = [](void* log, CWidget* w, CWidget*& taker, const gCPoint&, const CGestureData&,
                         CWidget::EGestureState s) {
        static_cast<Log*>(log)->push_back(w->ResourceName().Utf8() + " " + std::to_string(s));
        taker = w;
        return 0;
    };
    // Both widgets are built in this one block, so the second has the address of the first. A
    // target kept as a bare pointer would look valid again and would send the second gesture state
    // to the wrong widget.
    alignas(LogWidget) unsigned char storage[sizeof(LogWidget)];
    auto* first = Place(new (storage) LogWidget("first", nullptr), 70, 70, 20, 20);
    first->SetGesture(proc, &gestures);
    first->SetOpaqueThreshold(1);
    m_pBackdrop->AddChild(first, 0);
    CWidget* taker = nullptr;
    m_pBackdrop->PassGesture(taker, gCPoint{75, 75}, CGestureData{}, CWidget::kGestureBegan);
    // The widget does not come from the heap, so it is taken out without deletion and its
    // destructor is called by hand.
    m_pBackdrop->RemoveChildNoDelete(first, 0);
    first->~LogWidget();
    auto* second = Place(new (storage) LogWidget("second", nullptr), 70, 70, 20, 20);
    second->SetGesture(proc, &gestures);
    m_pBackdrop->AddChild(second, 0);
    taker = nullptr;
    m_pBackdrop->PassGesture(taker, gCPoint{75, 75}, CGestureData{}, CWidget::kGestureChanged);
    EXPECT_EQ(gestures, (Log{"first 0"}));
    // The backdrop outlives the local storage, so the widget must leave the tree before the block
    // ends.
    m_pBackdrop->RemoveChildNoDelete(second, 0);
    second->~LogWidget();
}

// The focus of a backdrop that is not the main window's is forgotten too.
TEST_F(WidgetDeletionTest, PaletteBackdropForgetsItsFocusedWidget)
{
    // Makes another backdrop the main one, so that the fixture's backdrop has to clear its focus
    // without being the main window's.
    auto* main = new CBackdrop;
    MakeMain(main);
    m_pChild->SetFocus(1);
    ASSERT_EQ(m_pBackdrop->FocusWidget(), m_pChild);
    m_pParent->RemoveChild(m_pChild, 0);
    EXPECT_EQ(m_pBackdrop->FocusWidget(), nullptr);
    // Drops the messages sent so far, so that the single one expected comes from the change of
    // focus to S.
    m_pApp->m_aMessages.clear();
    m_pSibling->SetFocus(0);
    ASSERT_EQ(m_pApp->m_aMessages.size(), 1u);
    EXPECT_EQ(m_pApp->m_aMessages[0].first, kMsgFocusLost);
    EXPECT_EQ(m_pApp->m_aMessages[0].second, nullptr) << "the lost focus names no deleted widget";
}

} // namespace
