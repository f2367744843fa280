#pragma once
#include "menus/CShortcutKeyData.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV3ScrollBar;
class CPV3ShortcutManager;
class CWidget;

// The pane in which the user edits the keyboard shortcuts: the commands
// group by group (the groups in alphabetical order, each folding open on a
// click), each with its shortcuts, which are added, changed and removed on
// the pane's own copies. A combination that another command uses is moved
// only when the user agrees. OK hands the copies to the shortcut manager,
// which saves them for the next start; Cancel drops them. The title bar's
// menu folds every group, removes every shortcut, reverts to the saved
// shortcuts, restores the defaults, and exports and imports shortcut files.
class CPV3KeyboardShortcutsPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 124700;
    enum EWidget : uint32_t {
        kListView = 124710,
        kListContent = 124711,
        kScrollBar = 124720,
        kHeader = 124730,
        kHeaderLabel = 124731,
        kHeaderArrow = 124732,
        kHeaderBand = 124733,
        kRow = 124770,
        kRowEntries = 124772,
        kEntry = 124773,
        kRowLabel = 124774,
        kEntryLabel = 124775,
        kAddButton = 124776,
        kAddGlyph = 124777,
        kEntryButton = 124778,
        kEditArea = 124779,
        kRemoveArea = 124780,
    };
    static constexpr int32_t kMenuID = 124761;
    enum EItem : int32_t {
        kItemExpandAll = int32_t(3000000417u),
        kItemCollapseAll = int32_t(3000000418u),
        kItemRemoveAll = int32_t(3000000419u),
        kItemRevert = int32_t(3000000420u),
        kItemRestoreDefaults = int32_t(3000000421u),
        kItemExport = int32_t(3000000422u),
        kItemImport = int32_t(3000000423u),
    };
    static constexpr int32_t kConflictDialog = int32_t(3000000425u);
    static constexpr uint32_t kStrConflict = 3000000426u, kStrAssignText = 3000000428u, kStrProblem = 3000000259u,
                              kStrBadAnswer = 3000000260u, kStrFileOpen = 3000000240u, kStrNoticeTitle = 3000000438u,
                              kStrNoticeText = 3000000439u;
    static constexpr uint32_t kFileLocation = 0xFF00410Du;
    static constexpr uint32_t kFirstCommand = 3001000000u, kLastCommand = 3001000375u;
    static constexpr int kEmptyRowHeight = 30, kWidthBesideLabels = 261;

    CPV3KeyboardShortcutsPane();
    ~CPV3KeyboardShortcutsPane() override;

    // 1 when the command has a row in the list.
    static int DisplayCommand(uint32_t id);
    // The list rebuilt from the shortcut manager's records: 22 without the content widget.
    int UpdateListContents(int redraw);
    int UpdateShortcut(uint32_t id, int relayout, CWidget* row);
    int UpdateAllShortcuts(int redraw);
    int PositionListContents(int from, int redraw);
    // Shows (1) or hides a group's commands, every group's for -1.
    int SetGroupVisibility(int64_t group, int show, int redraw);
    // Asks for a combination (key null), else applies it to the edited record or a new one.
    int SetShortcutKey(uint32_t id, const CShortcutKeyData* key, CShortcutKeyData* edited);
    // One record of the command, every record of it (record null), or with
    // id -1 the record wherever it is (every record when it is null).
    int RemoveShortcut(int64_t id, CShortcutKeyData* record, int redraw);
    int ResolveConflictingShortcuts(const CShortcutKeyData* key, CShortcutKeyData* edited,
                                    CShortcutKeyData* conflicting);
    CShortcutKeyData* GetMatchingShortcut(const CShortcutKeyData& key) const;
    CShortcutKeyData* CreateShortcutForCommandID(uint32_t id);
    int GetAllShortcutsForCommandID(uint32_t id, std::vector<CShortcutKeyData*>* out) const;
    CWidget* GetWidgetForCommandID(uint32_t id) const;
    int GetIndexForBlock(const CWidget* row) const;
    int ClearShortcutArray(int update, int redraw);
    // The title bar menu's file items: the defaults, an export and an import.
    int RestoreDefaults();
    int ExportShortcuts();
    int ImportShortcuts();
    // Replaces the working shortcuts by the file's once it has been read
    // and held some: 16 when it cannot be opened, 6 when it reads nothing.
    int LoadReplacement(const gCString& path);

    const std::vector<CWidget*>& Rows() const { return m_aRows; }
    const std::vector<std::unique_ptr<CShortcutKeyData>>& Shortcuts() const { return m_aShortcuts; }
    int ShortcutsChanged() const { return m_fShortcutsChanged; }
    // The command's display name (a group's without its leading ">").
    static gCString DisplayName(uint32_t id);

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int HideAnimationComplete() override;
    int ContentSizeChanged(gCPoint size) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;
    int LocalUpdatePanelStyle(CPixel colour) override;

private:
    static CPV3ShortcutManager* Manager();
    // Rows made from their layouts, with their buttons; null when they cannot be.
    CWidget* NewHeader(uint32_t id, const gCString& name);
    CWidget* NewRow(uint32_t id, uint32_t group, const gCString& name);
    CWidget* NewEntry(CWidget* row);
    void ColourForLighting(CWidget* widget, uint32_t kind);
    // The working record the address names, when it is still one.
    CShortcutKeyData* Working(int64_t address) const;
    int TakeAnswer(const CPV5Pane& dialog, int64_t result);
    int TakeConflictAnswer(CPV5Pane& dialog);
    void EntryClicked(CWidget* entry, const gCPoint* point);
    void ToggleGroup(CWidget* header);
    void ShowArrow(CWidget* header, int open);

    CWidget* m_pListContent = nullptr;
    CWidget* m_pListView = nullptr;
    std::vector<CWidget*> m_aRows; // the content widget owns them
    std::vector<std::unique_ptr<CShortcutKeyData>> m_aShortcuts;
    CPV3ScrollBar* m_pScrollBar = nullptr; // the pane's control list owns it
    int32_t m_fShortcutsChanged = 0;
};
