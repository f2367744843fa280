/*
 * Sends presses, moves, keys and heartbeats into a backdrop and checks which widget hears them and
 * in which coordinates. Build sets two widgets side by side that write what they hear into a
 * shared log, which the tests compare as text. A point enters in UI units, is scaled to pixels and
 * goes to the widget holding a mouse gesture, the modal widget or the one under it. The gesture
 * capture and the modal stack are static, not kept per backdrop. The cursor drawing and desktop
 * conversion tests use a main backdrop whose window stands at 100,50 on the desktop.
 */
#include "platform/PlatformBackend.h"
#include "WidgetTestKit.h"

#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"

namespace {

class BackdropEventsTest : public WidgetFixture {
protected:
    // A backdrop of 100 x 100 UI units with a widget A over its left half
    // and a widget B over its right half, both opaque.
    void Build(float scale = 1.0f)
    {
        // Building again destroys the former backdrop as the new one is stored, so m_pA and m_pB
        // have to be set anew right after.
        m_pBackdrop = OpenBackdrop(100, 100, scale);
        m_pA = Place(new LogWidget("A", &m_Log), 0, 0, 50, 100);
        m_pB = Place(new LogWidget("B", &m_Log), 50, 0, 50, 100);
        for (LogWidget* w : {m_pA, m_pB}) {
            w->SetOpaqueThreshold(1);
            w->EnableEvent(0xFFFF, 0);
            w->SetCanGetFocus(0);
            m_pBackdrop->AddChild(w, 0);
        }
    }
    int Press(gCPoint p)
    {
        CWidget* taker = nullptr;
        return m_pBackdrop->PassButtonDownL(taker, p);
    }

    // Declared before m_pBackdrop and so destroyed after it, because the widgets hold the log's
    // address.
    Log m_Log;
    std::unique_ptr<CBackdrop> m_pBackdrop;
    LogWidget* m_pA = nullptr;
    LogWidget* m_pB = nullptr;
};

TEST_F(BackdropEventsTest, PointsAreScaledToPixelsHalvesAwayFromZero)
{
    struct Case {
        float scale;
        gCPoint in;
        const char* heard;
    };
    // 3 · 1.5 is 4.5 and becomes 5. The widget hears the point from its own corner: 60 less B's
    // left edge of 50 is 10.
    const Case cases[] = {{2.0f, {10, 7}, "A down 20,14"}, {1.5f, {3, 3}, "A down 5,5"}, {1.0f, {60, 2}, "B down 10,2"}};
    for (const Case& c : cases) {
        Build(c.scale);
        m_Log.clear();
        gCPoint p = c.in;
        CWidget* taker = nullptr;
        m_pBackdrop->PassButtonDownL(taker, p);
        EXPECT_EQ(m_Log, (Log{c.heard})) << c.scale;
        // What comes back is in the backdrop's pixels, not the widget's: 60,2 stays 60,2 although
        // B hears 10,2.
        EXPECT_EQ(PointText(p), PointText(gCPoint{RoundToInt(float(c.in.x) * c.scale), RoundToInt(float(c.in.y) * c.scale)}))
            << "the scaled point is written back";
    }
}

// A mouse gesture: the press begins it, moves continue it wherever they
// are, and a new press ends it at its own point before it is routed.
TEST_F(BackdropEventsTest, MouseGestureCapture)
{
    Build(2.0f);
    // The states print as numbers: 0 begins, 1 continues, 2 ends. The lambda captures nothing and
    // gets the log through its first argument.
    auto proc = [](void* log, CWidget* w, CWidget*&, gCPoint& p, CWidget::EGestureState s) {
        static_cast<Log*>(log)->push_back(w->ResourceName().Utf8() + " gesture " + std::to_string(s) + " " + PointText(p));
        return 0;
    };
    m_pB->SetMouseGesture(proc, &m_Log);
    Press(gCPoint{60, 10});
    EXPECT_EQ(CWidget::m_wgMouseGestureCaptureWidget, m_pB);
    CWidget* taker = nullptr;
    gCPoint move{5, 5};
    m_pBackdrop->PassMouseMove(taker, move);
    Press(gCPoint{10, 10});
    // At scale 2 B's corner is at 100 pixels: the press at 60,10 becomes 120,20 and reaches B as
    // 20,20, the move 5,5 becomes 10,10 and reaches it as -90,10. The last press ends B's gesture
    // at -80,20 before A hears it.
    EXPECT_EQ(m_Log, (Log{"B gesture 0 20,20", "B gesture 1 -90,10", "B gesture 2 -80,20", "A down 20,20"}));
    EXPECT_EQ(CWidget::m_wgMouseGestureCaptureWidget, nullptr);
    Press(gCPoint{60, 10});
    gCPoint up{60, 10};
    m_pBackdrop->PassButtonUpL(taker, up);
    EXPECT_EQ(m_Log.back(), "B gesture 2 20,20");
    EXPECT_EQ(CWidget::m_wgMouseGestureCaptureWidget, nullptr);
}

TEST_F(BackdropEventsTest, ModalStack)
{
    Build();
    CBackdrop& b = *m_pBackdrop;
    EXPECT_EQ(b.EndModal(), 0) << "an empty stack";
    b.DoModal(m_pA);
    b.DoModal(m_pB);
    b.DoModal(m_pA);
    b.DoModal(nullptr);
    EXPECT_EQ(CBackdrop::m_aModality.GetSize(), 3);
    // Both entries of A go, not just the top one, so A, B, A leaves B. The null given to DoModal
    // was not put on the stack.
    CBackdrop::RemoveModal(m_pA);
    ASSERT_EQ(CBackdrop::m_aModality.GetSize(), 1);
    EXPECT_EQ(CBackdrop::TopModal(), m_pB);
    b.EndModal();
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);
}

// Under a modal widget only it hears input; a press it leaves is told to it.
TEST_F(BackdropEventsTest, ModalWidgetTakesTheInput)
{
    Build();
    struct Heard {
        uint32_t id = 0;
        void* data = nullptr;
        gCPoint point;
    } heard;
    m_pB->SetMessage([](void* h, CWidget*, uint32_t id, void* data, uint64_t value) {
        auto* out = static_cast<Heard*>(h);
        out->id = id;
        out->data = data;
        // For these three ids the value is the address of a point, so it is read and copied inside
        // the call; for other ids it is not followed.
        if (id >= 0xF0000005 && id <= 0xF0000007)
            out->point = *reinterpret_cast<const gCPoint*>(uintptr_t(value));
        return 0;
    }, &heard);
    m_pBackdrop->DoModal(m_pB);
    Press(gCPoint{10, 10});
    EXPECT_TRUE(m_Log.empty()) << "A is outside the modal widget";
    EXPECT_EQ(heard.id, 0xF0000005u);
    EXPECT_EQ(heard.data, m_pBackdrop.get());
    // The point is in backdrop coordinates; from B's corner it would read -40,10, as the move
    // below does.
    EXPECT_EQ(PointText(heard.point), "10,10");
    struct Case {
        int (CBackdrop::*route)(CWidget*&, gCPoint&);
        uint32_t message;
    };
    // The middle and right presses have messages of their own, while releases outside the modal
    // widget send none, so id stays at the 0 set before the call.
    const Case cases[] = {{&CBackdrop::PassButtonDownM, 0xF0000006}, {&CBackdrop::PassButtonDownR, 0xF0000007},
                          {&CBackdrop::PassButtonUpL, 0}, {&CBackdrop::PassButtonUpR, 0}};
    for (const Case& c : cases) {
        heard.id = 0;
        CWidget* taker = nullptr;
        gCPoint p{10, 10};
        (m_pBackdrop.get()->*c.route)(taker, p);
        EXPECT_EQ(heard.id, c.message);
    }
    CWidget* taker = nullptr;
    gCPoint move{10, 10};
    m_Log.clear();
    m_pBackdrop->PassMouseMove(taker, move);
    EXPECT_EQ(m_Log, (Log{"B move -40,10"})) << "a modal widget hears moves outside itself";
    m_Log.clear();
    Press(gCPoint{70, 10});
    EXPECT_EQ(m_Log, (Log{"B down 20,10"}));
    m_pA->SetFocus(0);
    m_Log.clear();
    m_pBackdrop->PassKeyDown(taker, 'k');
    EXPECT_EQ(m_Log, (Log{"B key"})) << "keys go to the modal widget, not down the focus path";
}

TEST_F(BackdropEventsTest, SoftModalWidgetsLetTheWindowBeat)
{
    Build();
    m_pBackdrop->DoSoftModal(m_pB);
    m_pBackdrop->PassHeartbeat();
    EXPECT_EQ(m_Log, (Log{"A beat", "B beat"}));
    m_Log.clear();
    // EndModal takes off a soft modal widget too, so the second half has B as a full modal one
    // alone.
    m_pBackdrop->EndModal();
    m_pBackdrop->DoModal(m_pB);
    m_pBackdrop->PassHeartbeat();
    EXPECT_EQ(m_Log, (Log{"B beat"}));
}

TEST_F(BackdropEventsTest, FocusChangesAreAnnounced)
{
    Build();
    m_pA->SetCanGetFocus(1);
    m_pA->SetFocus(1);
    m_pA->SetFocus(1);
    m_pB->SetFocus(0);
    using Message = std::pair<uint32_t, void*>;
    // The second SetFocus(1) on A changes nothing and sends nothing. SetFocus(0) announces A's
    // loss but no gain for B, though B does get the focus.
    const std::vector<Message> expected = {{kMsgFocusLost, nullptr}, {kMsgFocusGained, m_pA}, {kMsgFocusLost, m_pA}};
    EXPECT_EQ(m_pApp->m_aMessages, expected) << "the gain only when asked for, and once";
    EXPECT_EQ(m_pBackdrop->FocusWidget(), m_pB);
}

TEST_F(BackdropEventsTest, CursorsAreStoredAndChosen)
{
    Build();
    CBackdrop& b = *m_pBackdrop;
    auto* arrow = Place(new LogWidget("arrow", &m_Log, gFourCC("test")), 0, 0, 4, 4);
    auto* cross = Place(new LogWidget("cross", &m_Log, gFourCC("test")), 0, 0, 4, 4);
    cross->SetResourceID(42);
    b.AddCursorToArray(arrow, gCPoint{1, 1});
    b.AddCursorToArray(cross, gCPoint{2, 2});
    EXPECT_EQ(arrow->IsPooled(), 1);
    EXPECT_EQ(b.SetCursorByIndex(2), kErrBadParam);
    EXPECT_EQ(b.SetCursorByIndex(-1), kErrBadParam);
    EXPECT_EQ(b.SetCursorByName(S(u"none")), kErrBadParam);
    EXPECT_EQ(b.SetCursorByName(S(u"arrow")), 0);
    EXPECT_EQ(b.CurrentCursor(), arrow);
    b.HideCursor();
    EXPECT_EQ(arrow->Visible(), 0);
    EXPECT_EQ(b.SetCursorByID(42), 0);
    EXPECT_EQ(b.CurrentCursor(), cross);
    EXPECT_EQ(arrow->Visible(), 1) << "a stored cursor shows again when it is chosen later";
    EXPECT_EQ(b.StoredCursorWidget(0), arrow);

    auto* loose = Place(new LogWidget("loose", &m_Log, gFourCC("test")), 0, 0, 4, 4);
    const std::weak_ptr<int> life = loose->LifeToken();
    b.SetCursor(loose, gCPoint{0, 0});
    // Replacing a loose cursor deletes it, so the same widget has to be recognised first;
    // otherwise the backdrop would go on holding a deleted cursor.
    b.SetCursor(loose, gCPoint{1, 1});
    EXPECT_FALSE(life.expired()) << "choosing the current cursor again keeps it";
    b.SetCursor(nullptr, gCPoint{});
    EXPECT_TRUE(life.expired()) << "a cursor never stored is deleted when replaced";
    EXPECT_EQ(b.CurrentCursor(), nullptr);
}

TEST_F(BackdropEventsTest, CursorIsDrawnLastUnderThePointer)
{
    auto* backdrop = new CBackdrop;
    MakeMain(backdrop);
    auto* w = Place(new LogWidget("W", &m_Log, gFourCC("test")), 0, 0, 100, 100);
    backdrop->AddChild(w, 0);
    auto* cursor = Place(new LogWidget("cursor", &m_Log, gFourCC("test")), 0, 0, 4, 4);
    platform::PlatformBackend::Get().Input().SetPointer(130, 80);
    backdrop->SetCursor(cursor, gCPoint{2, 2});
    // The pointer at 130,80 is 30,30 within the window; less the hot spot of 2,2 the cursor of 4 x
    // 4 runs from 28 to 32.
    EXPECT_EQ(RectText(cursor->Rect()), "28,28,32,32") << "the pointer less the hot spot";
    m_Log.clear();
    backdrop->InvalidateClient(1);
    ASSERT_FALSE(m_Log.empty());
    // rfind at position 0 matches just a prefix, so the last line in the log must begin with the
    // cursor's drawing.
    EXPECT_EQ(m_Log.back().rfind("cursor render", 0), 0u) << m_Log.back();
}

TEST_F(BackdropEventsTest, RolloverFindsTheWidgetUnderThePointer)
{
    Build();
    platform::PlatformBackend::Get().Input().SetPointer(60, 10);
    m_pBackdrop->PassRolloverTest();
    EXPECT_EQ(m_pBackdrop->WidgetRollover(), nullptr) << "rollover is off";
    m_pBackdrop->SetWidgetRolloverEnabled(1);
    m_pBackdrop->PassRolloverTest();
    EXPECT_EQ(m_pBackdrop->WidgetRollover(), m_pB);

    // A backdrop of another window tells the main one what is under the pointer.
    auto* main = new CBackdrop;
    MakeMain(main);
    m_pBackdrop->PassRolloverTest();
    EXPECT_EQ(main->PaletteWidgetRollover(), m_pB);
    EXPECT_EQ(m_pBackdrop->WidgetRolloverIfActive(), m_pB);
    m_pDesktop->SetFront(false);
    EXPECT_EQ(m_pBackdrop->WidgetRolloverIfActive(), nullptr);
}

TEST_F(BackdropEventsTest, DesktopConversionsThroughTheWindow)
{
    struct Case {
        float scale;
        gCPoint desktop, local, back;
    };
    // Desktop to local takes off the window's corner and then multiplies by the scale: 131 - 100
    // is 31, times 2 is 62. The way back divides first: 62 / 2 + 100 is 131.
    const Case cases[] = {{1.0f, {130, 80}, {30, 30}, {130, 80}}, {2.0f, {131, 81}, {62, 62}, {131, 81}},
                          {2.0f, {100, 50}, {0, 0}, {100, 50}}};
    for (const Case& c : cases) {
        auto* backdrop = new CBackdrop;
        backdrop->SetUIScale(c.scale);
        MakeMain(backdrop);
        gCPoint p = c.desktop;
        backdrop->DesktopToLocal(p);
        EXPECT_EQ(PointText(p), PointText(c.local)) << c.scale;
        gCPoint odd{63, 63};
        backdrop->LocalToDesktop(p);
        EXPECT_EQ(PointText(p), PointText(c.back)) << c.scale;
        backdrop->LocalToDesktop(odd);
        EXPECT_EQ(odd.x, c.scale == 2.0f ? 132 : 163) << "31.5 rounds away from zero";
        // Each case makes a main window of its own, so this one is closed before the next is made.
        CAppBase::m_pMainWnd->DestroyWindow();
    }
}

} // namespace
