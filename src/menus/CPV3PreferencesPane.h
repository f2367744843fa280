#pragma once
#include "menus/CPV3PreferenceEntry.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV3ScrollBar;

// The preferences: a scrolling list of collapsible sections, one per
// preference entry, built collapsed. OK commits every entry's settings in
// the list's order (and says so when some take effect only after a
// restart); Cancel forgets the edits. The title bar's menu expands or
// collapses all sections, or resets all preferences after asking.
class CPV3PreferencesPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 124900;
    static constexpr uint32_t kListViewID = 124910, kListID = 124911, kScrollBarID = 124912;
    // The entries from the top down.
    static constexpr int32_t kEntryIDs[] = {124950, 150000, 124980, 124935, 126030, 126000};
    static constexpr int32_t kMenuID = 124916;
    static constexpr int32_t kItemExpandAll = int32_t(3000000417u), kItemCollapseAll = int32_t(3000000418u),
                             kItemReset = int32_t(3000000437u);
    static constexpr int32_t kResetDialog = int32_t(3000000487u);
    static constexpr uint32_t kStrResetText = 3000000488u, kStrResetButton = 3000000489u,
                              kStrRestartTitle = 3000000438u, kStrRestartText = 3000000439u;
    static constexpr int kMinHeight = 200;

    CPV3PreferencesPane();
    ~CPV3PreferencesPane() override;

    // The entry of the id, not set up; null for the ids this program has no entry for.
    static std::unique_ptr<CPV3PreferenceEntry> MakeEntry(int32_t entryID);
    // A layer above this one that provides an entry of the table installs
    // its maker; null takes it back.
    using EntryMaker = std::unique_ptr<CPV3PreferenceEntry> (*)();
    static void InstallEntryMaker(int32_t entryID, EntryMaker maker);

    int UpdateListContents(int redraw);
    // Lays the sections out from the one at index down; with reveal the
    // section at index is brought into view.
    int PositionListContents(int index, int redraw, int reveal);
    int IndexForItemID(int32_t entryID) const;
    // Collapses (0) or expands one section, or all for -1 (and the list back to its top).
    int SetGroupVisibility(int32_t entryID, int expanded, int redraw);
    // Entries whose changes need a restart say so while they commit.
    void SetRestartNotice() { m_fRestartNotice = 1; }
    int RestartNotice() const { return m_fRestartNotice; }
    const std::vector<std::unique_ptr<CPV3PreferenceEntry>>& Entries() const { return m_aEntries; }
    CWidget* List() const { return m_pList; }
    CWidget* ListView() const { return m_pListView; }

protected:
    // The entry the list shows for the id of the table (MakeEntry's).
    virtual std::unique_ptr<CPV3PreferenceEntry> NewEntry(int32_t entryID) { return MakeEntry(entryID); }
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostHideOperations(int64_t value) override;
    int ContentSizeChanged(gCPoint size) override;
    int LocalUpdatePanelStyle(CPixel colour) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;

private:
    int AskToReset();
    // Moves the list so that its top is at y in the view, within reach.
    void MoveList(int y);

    // The installed maker's place for an entry id of the table, else null.
    static EntryMaker* MakerSlot(int32_t entryID);

    CWidget* m_pList = nullptr;
    CWidget* m_pListView = nullptr;
    CPV3ScrollBar* m_pScrollBar = nullptr; // the pane's control list owns it
    std::vector<std::unique_ptr<CPV3PreferenceEntry>> m_aEntries;
    int32_t m_fRestartNotice = 0;
};
