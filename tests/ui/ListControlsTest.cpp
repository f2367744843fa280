// The scroll bar, the tab control and the popup list: their worked layouts,
// values and reports.
#include "ControlTestKit.h"
#include "framework/CResourcePool.h"
#include "support/TestStrings.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV4TabControl.h"
#include "widgets/CRoRectWidget.h"
#include <memory>

namespace {

constexpr int32_t kListID = 990001;

class ListControlsTest : public ControlFixture {
protected:
    // A shared text list of the entries (id, text), as the resources give one.
    void ShareList(int32_t id, const std::vector<std::pair<int32_t, const char*>>& entries)
    {
        auto* list = new CTextList;
        list->SetResourceID(uint32_t(id));
        for (const auto& [itemID, text] : entries)
            list->Add(Text(text), itemID);
        ASSERT_EQ(m_pApp->ResourcePool(kResourcePoolTextLists).Add(list), kErrNone);
    }
    // A scroll bar over a content of the height in a clip, its track as high as given.
    CPV3ScrollBar* MakeBar(int content, int clip, int track, int alignBottom = 0)
    {
        CWidget* clipWidget = Place<CWidget>(801, 10, 10, 100, clip);
        m_pContent = Place<CWidget>(802, 0, 0, 100, content, clipWidget);
        CWidget* bar = Place<CWidget>(803, 120, 10, 10, track);
        CPV3ScrollBarConstruction construction;
        construction.m_pClip = clipWidget;
        construction.m_pContent = m_pContent;
        construction.m_fAlignBottom = alignBottom;
        m_pBar = std::make_unique<CPV3ScrollBar>();
        EXPECT_EQ(m_pBar->SetupRoot(bar, &m_Owner, int64_t(reinterpret_cast<intptr_t>(&construction)), -1), kErrNone);
        return m_pBar.get();
    }
    std::unique_ptr<CPV3ScrollBar> m_pBar;
    CWidget* m_pContent = nullptr;
};

} // namespace

TEST_F(ListControlsTest, TheGripMirrorsTheClipAndItsPlace)
{
    struct Case {
        int content, clip, track, top;
        int grip, gripTop;
    } const cases[] = {
        {1000, 200, 180, 0, 36, 0},
        {1000, 200, 180, -400, 36, 72},
        {5000, 100, 90, 0, 20, 0},
    };
    for (const Case& c : cases) {
        CPV3ScrollBar* bar = MakeBar(c.content, c.clip, c.track);
        bar->ScrollList(0, -c.top, 0);
        EXPECT_EQ(bar->Grip()->Height(), c.grip) << c.content;
        EXPECT_EQ(bar->Grip()->Rect().top, c.gripTop) << c.content;
    }
    // A content as high as the clip hides the grip; bottom alignment puts a short one at the bottom.
    EXPECT_EQ(MakeBar(200, 200, 180)->Grip()->Visible(), 0);
    MakeBar(120, 200, 180, 1);
    EXPECT_EQ(m_pContent->Rect().top, 80);
}

TEST_F(ListControlsTest, TheWheelScrollsWholeNotchesAndReportsEveryTurn)
{
    CPV3ScrollBar* bar = MakeBar(1000, 200, 180);
    struct Case {
        int delta, top;
    } const cases[] = {{4, 0}, {5, -CPV3ScrollBar::kWheelLine}, {-4, -CPV3ScrollBar::kWheelLine}, {-7, 0}, {-50, 0}};
    for (const Case& c : cases) {
        m_Owner.m_aHeard.clear();
        bar->ScrollForWheel(c.delta);
        EXPECT_EQ(bar->ContentTop(), c.top) << c.delta;
        EXPECT_EQ(m_Owner.Ids(), std::vector<int>{CPV3ScrollBar::kDataScrolled}) << c.delta;
    }
}

// A click on the track below the grip turns one page.
TEST_F(ListControlsTest, AClickOnTheTrackTurnsAPage)
{
    CPV3ScrollBar* bar = MakeBar(1000, 200, 180);
    Click(bar->Track(), gCPoint{5, 170});
    EXPECT_EQ(bar->ContentTop(), -200);
    Click(bar->Track(), gCPoint{5, 2});
    EXPECT_EQ(bar->ContentTop(), 0);
}

namespace {

// Lets 10 ms pass at every heartbeat of the program.
int TenMillisecondsABeat(void* user, CWidget*)
{
    static_cast<platform::ManualClock*>(user)->Advance(10000);
    return kErrNone;
}

} // namespace

// A press held on the track turns the first page after 250 ms, then ever
// sooner, 50 ms less each time, down to every 50 ms, until the release.
TEST_F(ListControlsTest, AHeldTrackTurnsPagesEverSoonerDownToFiftyMilliseconds)
{
    CPV3ScrollBar* bar = MakeBar(20000, 200, 180);
    // The owner notes when each page turned.
    std::vector<int64_t> turns;
    struct CTurns : ControlOwner {
        int ProcessData(int id, const void* data, int64_t value, int set) override
        {
            if (id == CPV3ScrollBar::kDataScrolled)
                m_pTurns->push_back(m_pClock->MonotonicMicros() / 1000);
            return ControlOwner::ProcessData(id, data, value, set);
        }
        std::vector<int64_t>* m_pTurns = nullptr;
        const platform::ManualClock* m_pClock = nullptr;
    } owner;
    owner.m_pTurns = &turns;
    owner.m_pClock = &m_Clock;
    CPV3ScrollBarConstruction construction;
    construction.m_pClip = m_pContent->Parent();
    construction.m_pContent = m_pContent;
    CPV3ScrollBar held;
    ASSERT_EQ(held.SetupRoot(bar->Widget(), &owner, int64_t(reinterpret_cast<intptr_t>(&construction)), -1), kErrNone);
    // While the press holds the track, only the track's widgets beat.
    CWidget* ticker = Place<CWidget>(804, 0, 100, 1, 1, held.Track());
    ticker->EnableEvent(CWidget::kEventHeartbeat, 1);
    ticker->SetHeartbeat(&TenMillisecondsABeat, &m_Clock);
    auto* window = static_cast<platform::HeadlessWindow*>(MainWindow()->PlatformWindow());
    const int64_t start = m_Clock.MonotonicMicros() / 1000;
    const gCPoint at = InWindow(held.Track(), gCPoint{5, 170});
    m_pDesktop->QueueButton(window, (start + 925) * 1000, ButtonAt(platform::kButtonLeft, false, at));
    m_pApp->StartHeartbeat();
    window->InjectButton(ButtonAt(platform::kButtonLeft, true, at));
    m_pApp->StopHeartbeat();
    std::vector<int64_t> gaps;
    for (size_t i = 0; i < turns.size(); ++i)
        gaps.push_back(turns[i] - (i ? turns[i - 1] : start));
    EXPECT_EQ(gaps, (std::vector<int64_t>{250, 200, 150, 100, 50, 50, 50, 50}));
    EXPECT_EQ(held.ContentTop(), -200 * 8);
}

TEST_F(ListControlsTest, TypeAheadFindsTheNamesTypedWithinTheirTime)
{
    CPV3ScrollBar* bar = MakeBar(1000, 200, 180);
    std::vector<CWidget*> rows;
    const char* names[] = {"Helvetica", "cou", "Arial", "Courier", "DejaVu Sans"};
    for (int i = 0; i < 5; ++i) {
        rows.push_back(Place<CWidget>(900 + i, 0, 600 + i * 20, 100, 20, m_pContent));
        bar->AddQuickSearchItem(Text(names[i]), rows.back());
    }
    bar->AddQuickSearchItem(gCString(), rows[0]);
    EXPECT_EQ(bar->QuickSearchCount(), 5);
    // "cou" sorts before "Courier": typing "Co" finds it, and finds nothing new after.
    EXPECT_EQ(bar->AddQuickSearchCharacter(Text("C"), 1, 0), rows[1]);
    Advance(700);
    EXPECT_EQ(bar->AddQuickSearchCharacter(Text("o"), 1, 0), nullptr);
    EXPECT_EQ(bar->QuickSearchText().Utf8(), "Co");
    // Brought into view: its bottom at the clip's bottom.
    EXPECT_EQ(bar->ContentTop(), -(rows[1]->Rect().bottom - 200));
    // A name that begins with the whole prefix wins over a shorter one that only begins it.
    EXPECT_EQ(bar->AddQuickSearchCharacter(Text("ur"), 0, 0), rows[3]);
    // After 750 ms the typing starts again.
    Advance(751);
    EXPECT_EQ(bar->AddQuickSearchCharacter(Text("d"), 0, 0), rows[4]);
    EXPECT_EQ(bar->AddQuickSearchCharacter(Text("x"), 0, 0), nullptr);
    EXPECT_EQ(bar->QuickSearchText().Utf8(), "dx");
}

TEST_F(ListControlsTest, TabsShareTheWidthAndReportEveryClick)
{
    ShareList(kListID, {{11, "One"}, {12, "Two"}, {13, "Three"}});
    CWidget* widget = Place<CWidget>(810, 50, 50, 100, 24);
    CPV4TabControl tabs;
    CPV4TabControlData data;
    data.m_nTextListID = kListID;
    ASSERT_EQ(tabs.SetupRoot(widget, &m_Owner, int64_t(reinterpret_cast<intptr_t>(&data)), -1), kErrNone);
    ASSERT_EQ(tabs.TabCount(), 3);
    const int lefts[] = {0, 34, 68}, widths[] = {33, 33, 32};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs.TabWidget(i)->Rect().left, lefts[i]);
        EXPECT_EQ(tabs.TabWidget(i)->Width(), widths[i]);
    }
    struct Case {
        float value;
        int32_t tab;
    } const values[] = {{1.5f, 2}, {-0.5f, 2}, {0.4f, 0}, {7.0f, 0}};
    for (const Case& c : values) {
        float value = c.value;
        tabs.ProcessData(CPV2Control::kDataValue, nullptr, int64_t(reinterpret_cast<intptr_t>(&value)), 1);
        EXPECT_EQ(tabs.CurrentTab(), c.tab) << c.value;
    }
    EXPECT_EQ(tabs.SetTabByStringID(99, 0), -1);
    EXPECT_EQ(tabs.SetTabByStringID(13, 0), 2);
    for (int twice = 0; twice < 2; ++twice)
        Click(tabs.TabWidget(1), gCPoint{5, 5});
    EXPECT_EQ(m_Owner.Ids(), (std::vector<int>{CPV2Control::kDataValueChanged, CPV2Control::kDataValueChanged}));
    EXPECT_EQ(m_Owner.m_aHeard.back().value, 1.0f);
    EXPECT_EQ(tabs.TabWidget(1)->GetUserData(CPV4TabControl::kWordState), 1u);
    // More than ten entries make no tabs.
    ShareList(kListID + 1, {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}, {7, "g"}, {8, "h"}, {9, "i"},
                            {10, "j"}, {11, "k"}});
    CPV4TabControl many;
    data.m_nTextListID = kListID + 1;
    ASSERT_EQ(many.SetupRoot(Place<CWidget>(811, 50, 90, 100, 24), &m_Owner,
                             int64_t(reinterpret_cast<intptr_t>(&data)), -1), kErrNone);
    EXPECT_EQ(many.TabCount(), 0);
}

TEST_F(ListControlsTest, ThePopupListShowsItsCaptionAndOnlyEntriesOfItsList)
{
    ShareList(kListID + 2, {{21, "Small"}, {22, "Medium"}, {21, "Large"}, {23, "Huge"}});
    m_pApp->StringTable().AddEntry(812, S(u"Size"), S(u"SizeCaption"));
    auto* box = Place<CRoRectWidget>(812, 50, 130, 200, 24);
    auto* label = Place<CTxWidget>(CPV3PopupListControl::kLabelID, 4, 0, 190, 24, box);
    CPV3PopupListControl popup;
    ASSERT_EQ(popup.SetupRoot(box, &m_Owner, kListID + 2, -1), kErrNone);
    EXPECT_EQ(popup.Caption().Utf8(), "Size:");
    struct Case {
        float value;
        int32_t index;
    } const cases[] = {{1.0f, 1}, {4.0f, 1}, {-1.0f, 1}, {2.5f, 3}, {2.4f, 2}, {0.4f, 0}};
    for (const Case& c : cases) {
        float value = c.value;
        popup.ProcessData(CPV2Control::kDataValue, nullptr, int64_t(reinterpret_cast<intptr_t>(&value)), 1);
        EXPECT_EQ(popup.CurrentIndex(), c.index) << c.value;
    }
    EXPECT_EQ(label->String().Utf8(), "Size: Small");
    // Duplicate ids: a choice takes the first, a set by id the last.
    popup.SetValueByID(21, 0);
    EXPECT_EQ(popup.CurrentIndex(), 2);
    popup.m_fAutoUpdate = 0;
    popup.PopupMenuItemSelected(uint32_t(kListID + 2), 22);
    EXPECT_EQ(popup.CurrentIndex(), 2);
    ASSERT_EQ(m_Owner.Ids(), std::vector<int>{CPV2Control::kDataValueChanged});
    EXPECT_EQ(m_Owner.m_aHeard[0].value, 1.0f);
    popup.m_fAutoUpdate = 1;
    popup.PopupMenuItemSelected(uint32_t(kListID + 2), 21);
    EXPECT_EQ(popup.CurrentIndex(), 0);
    popup.PopupMenuItemSelected(uint32_t(kListID), 22);
    EXPECT_EQ(popup.CurrentIndex(), 0);
}
