// The preferences pane in the running application: its sections built
// collapsed, their heights and the list's layout, the commit on OK only and
// in the list's order with the restart notice, the title-bar menu, the
// reset of all preferences and the panels' section.
#include "app/AppStrings.h"
#include "app/CPV3PersistencyManager.h"
#include "menus/CPV3PrefPanelEntry.h"
#include "menus/CPV3PreferenceEntry.h"
#include "menus/CPV3PreferencesPane.h"
#include "text/CTxWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV5PanelFactory.h"
#include "ui/UIUnits.h"
#include "ui/UiAppTest.h"
#include "widgets/CMaskWidget.h"
#include <string>
#include <vector>

namespace {

using Pane = CPV3PreferencesPane;
constexpr int32_t kYesNoContent = 124800; // a layout without a title string

// An entry that logs what the pane asks of it, as "id:what".
class LoggingEntry : public CPV3PreferenceEntry {
public:
    LoggingEntry(int32_t id, std::vector<std::string>& log) : CPV3PreferenceEntry(id), m_Log(log) {}
    int PrepareForShow() override { return Note("show"); }
    int ApplyChanges() override
    {
        if (m_fNeedsRestart)
            m_pPane->SetRestartNotice();
        return Note("apply");
    }
    int HandleLocalButton(CPV2Control*, int64_t) override { return m_nButtonAnswer; }
    int m_fNeedsRestart = 0;
    int m_nButtonAnswer = 0;

private:
    int Note(const char* what)
    {
        m_Log.push_back(std::to_string(m_nEntryID) + ":" + what);
        return 0;
    }
    std::vector<std::string>& m_Log;
};

// The pane with two logging entries in place of the first two of the table.
class LoggingPane : public Pane {
public:
    static inline std::vector<std::string> s_aLog;

protected:
    std::unique_ptr<CPV3PreferenceEntry> NewEntry(int32_t id) override
    {
        if (id == kEntryIDs[0])
            return std::make_unique<LoggingEntry>(CPV3PrefPanelEntry::kEntryID, s_aLog);
        if (id == kEntryIDs[1])
            return std::make_unique<LoggingEntry>(kYesNoContent, s_aLog);
        return nullptr;
    }
};

class PrefsFactory : public CPV5PanelFactory {
public:
    CPV5Pane* NewPane(int32_t panelID) override
    {
        if (panelID != Pane::kPanelID)
            return CPV5PanelFactory::NewPane(panelID);
        return m_fLogging ? static_cast<Pane*>(new LoggingPane) : new Pane;
    }
    int m_fLogging = 1;
};

class PreferencesPaneTest : public UiAppTest {
protected:
    void SetUp() override
    {
        LoggingPane::s_aLog.clear();
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        UiAppTest::SetUp();
        UI().SetAnimatePanes(0);
    }
    void TearDown() override
    {
        UiAppTest::TearDown();
        ZER3AVAzoride::SetPanelFactory(nullptr);
    }
    // Shown as the menu shows it.
    Pane* Show()
    {
        EXPECT_EQ(UI().ExecuteCommand(3001000143u), kErrNone);
        auto* pane = dynamic_cast<Pane*>(UI().GetPanel(Pane::kPanelID, nullptr, 0, nullptr));
        EXPECT_NE(pane, nullptr);
        EXPECT_TRUE(pane && pane->Visible());
        return pane;
    }
    static LoggingEntry* Entry(Pane* pane, size_t index)
    {
        return index < pane->Entries().size() ? dynamic_cast<LoggingEntry*>(pane->Entries()[index].get()) : nullptr;
    }
    static int HeaderHeight(const CPV3PreferenceEntry* entry)
    {
        return UIUnits::Height(entry->Root()->FindByID(CPV3PreferenceEntry::kHeaderID));
    }
    static int Top(const CWidget* widget) { return int(widget->Positioner().m_rY); }

    PrefsFactory m_Factory;
};

TEST_F(PreferencesPaneTest, TheProgramsSectionsAreBuiltCollapsedAndTheHeaderUnfoldsThem)
{
    m_Factory.m_fLogging = 0;
    Pane* pane = Show();
    ASSERT_NE(pane, nullptr);
    // Every section but the interface style's, which is not built yet, in the table's order.
    std::vector<int32_t> ids;
    for (const auto& entry : pane->Entries())
        ids.push_back(entry->EntryID());
    ASSERT_EQ(ids, (std::vector<int32_t>{150000, 124980, 124935, 126030, CPV3PrefPanelEntry::kEntryID}));
    CPV3PreferenceEntry* panels = pane->Entries().back().get();
    EXPECT_EQ(panels->EntryID(), CPV3PrefPanelEntry::kEntryID);
    EXPECT_TRUE(panels->Collapsed());
    auto* title = dynamic_cast<CTxWidget*>(panels->Root()->FindByID(CPV3PreferenceEntry::kTitleID));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->String().Utf8(), AppString(uint32_t(CPV3PrefPanelEntry::kEntryID)).Utf8());
    const int header = HeaderHeight(panels);
    EXPECT_EQ(UIUnits::Height(panels->Root()), header);
    auto* indicator = dynamic_cast<CMaskWidget*>(panels->Root()->FindByID(CPV3PreferenceEntry::kIndicatorID));
    ASSERT_NE(indicator, nullptr);
    const CImage8* folded = indicator->Image();

    CPV2Control* headerButton = panels->GetControl(int32_t(CPV3PreferenceEntry::kHeaderID));
    ASSERT_NE(headerButton, nullptr);
    headerButton->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_FALSE(panels->Collapsed());
    EXPECT_EQ(UIUnits::Height(panels->Root()), header + 1 + UIUnits::Height(panels->Content()));
    EXPECT_NE(indicator->Image(), folded);
    // The panels' button forgets every panel's place at once and says so;
    // a cancel of the preferences does not bring them back.
    CPV2Control* reset = panels->GetControl(CPV3PrefPanelEntry::kResetButton);
    ASSERT_NE(reset, nullptr);
    CPV3PanelStateManager* states = CPV3PanelStateManager::Of(&UI());
    ASSERT_NE(states, nullptr);
    reset->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_EQ(states->StateCount(), 0);
    auto* notice = dynamic_cast<CPV3YesNoDialog*>(UI().GetPanel(CPV3YesNoDialog::kPanelID, nullptr, 0, nullptr));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->DialogID(), CPV3PrefPanelEntry::kNoticeID);
    EXPECT_FALSE(notice->GetControl(CPV3YesNoDialog::kButton2)->Widget()->Visible()) << "one button";
    notice->GetControl(CPV3YesNoDialog::kButton1)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    pane->CloseModalPane(CPV5Pane::kResultCancel);
    EXPECT_FALSE(pane->Visible());
}

TEST_F(PreferencesPaneTest, EntriesCommitOnOKOnlyInTheListsOrderAndAskForARestart)
{
    Pane* pane = Show();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->Entries().size(), 2u);
    const std::vector<std::string> shown{"126000:show", "124800:show"};
    EXPECT_EQ(LoggingPane::s_aLog, shown);
    pane->CloseModalPane(CPV5Pane::kResultCancel);
    EXPECT_EQ(LoggingPane::s_aLog, shown) << "a cancel commits nothing";

    pane = Show();
    ASSERT_NE(pane, nullptr);
    Entry(pane, 1)->m_fNeedsRestart = 1;
    const size_t alerts = Desktop().Alerts().size();
    LoggingPane::s_aLog.clear();
    pane->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(LoggingPane::s_aLog, (std::vector<std::string>{"126000:apply", "124800:apply"}));
    ASSERT_EQ(Desktop().Alerts().size(), alerts + 1);
    EXPECT_EQ(Desktop().Alerts().back().title, AppString(Pane::kStrRestartTitle).Utf8());
    EXPECT_EQ(Desktop().Alerts().back().message, AppString(Pane::kStrRestartText).Utf8());
    // Showing again starts without the notice.
    pane = Show();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->RestartNotice(), 0);
}

// Sections stack one unit apart; an unfolded section that is taller than
// the view shows from its top, and a list that outgrows the view keeps its
// bottom on the view's bottom. A title the strings lack keeps the layout's.
TEST_F(PreferencesPaneTest, TheListLaysItsSectionsOutAndRevealsTheOneUnfolded)
{
    Pane* pane = Show();
    ASSERT_NE(pane, nullptr);
    LoggingEntry* first = Entry(pane, 0);
    LoggingEntry* second = Entry(pane, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Top(second->Root()), Top(first->Root()) + HeaderHeight(first) + 1);
    auto* title = dynamic_cast<CTxWidget*>(second->Root()->FindByID(CPV3PreferenceEntry::kTitleID));
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(IsMissingText(title->String()));

    const int view = UIUnits::Height(pane->ListView());
    second->Content()->Positioner().m_rHeight = float(view * 2);
    second->Content()->RecalcSizePosition(0);
    second->SetCollapse(0, 1);
    EXPECT_EQ(Top(pane->List()), -Top(second->Root())) << "the tall section shows from its top";
    first->Content()->Positioner().m_rHeight = float(view / 2);
    first->Content()->RecalcSizePosition(0);
    first->SetCollapse(0, 1);
    EXPECT_EQ(Top(second->Root()), Top(first->Root()) + UIUnits::Height(first->Root()) + 1);
    // Shown from its top, the tall section then shrinks: the list, still
    // taller than the view, moves down until its bottom meets the view's.
    second->SetCollapse(0, 1);
    second->Content()->Positioner().m_rHeight = float(view / 2);
    second->Content()->RecalcSizePosition(0);
    second->SetCollapse(0, 0);
    ASSERT_EQ(pane->PositionListContents(1, 0, 0), kErrNone);
    ASSERT_GT(UIUnits::Height(pane->List()), view);
    EXPECT_EQ(Top(pane->List()) + UIUnits::Height(pane->List()), view);
    ASSERT_EQ(pane->SetGroupVisibility(-1, 0, 0), kErrNone);
    EXPECT_TRUE(first->Collapsed() && second->Collapsed());
    EXPECT_EQ(Top(pane->List()), 0) << "a short list starts at the top";
    ASSERT_EQ(pane->SetGroupVisibility(-1, 1, 0), kErrNone);
    EXPECT_FALSE(first->Collapsed() || second->Collapsed());
    EXPECT_EQ(Top(pane->List()), 0) << "all unfolded, the list goes back to its top";
}

TEST_F(PreferencesPaneTest, AHeaderClickTheEntryTakesDoesNotFoldIt)
{
    Pane* pane = Show();
    ASSERT_NE(pane, nullptr);
    LoggingEntry* entry = Entry(pane, 0);
    ASSERT_NE(entry, nullptr);
    CPV2Control* header = entry->GetControl(int32_t(CPV3PreferenceEntry::kHeaderID));
    entry->m_nButtonAnswer = kErrHandled;
    header->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_TRUE(entry->Collapsed());
    entry->m_nButtonAnswer = kErrNone;
    header->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_FALSE(entry->Collapsed());
}

// Only the reset question's first button deletes the preferences.
TEST_F(PreferencesPaneTest, ResettingAllPreferencesAsksFirst)
{
    Pane* pane = Show();
    ASSERT_NE(pane, nullptr);
    CPV3PersistencyManager* prefs = UI().Preferences();
    ASSERT_NE(prefs, nullptr);
    const int enabled = prefs->IsEnabled();
    for (int32_t button : {int32_t(CPV3YesNoDialog::kButton2), int32_t(CPV3YesNoDialog::kButton1)}) {
        pane->PopupMenuItemSelected(uint32_t(Pane::kMenuID), uint32_t(Pane::kItemReset));
        auto* question = dynamic_cast<CPV3YesNoDialog*>(UI().GetPanel(CPV3YesNoDialog::kPanelID, nullptr, 0, nullptr));
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->DialogID(), Pane::kResetDialog);
        ASSERT_NE(question->GetControl(button), nullptr);
        question->GetControl(button)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
        EXPECT_EQ(prefs->IsEnabled(), button == CPV3YesNoDialog::kButton2 ? enabled : 0) << button;
    }
}

} // namespace
