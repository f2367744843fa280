#pragma once
#include "guides/GuideSetRows.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV3ScrollBar;
class CPV5BorderlessButton;

// The painting's saved sets of one kind of drawing aid (grid, guide or
// perspective sets), one row per named set sorted by name. A double click
// makes a set current; a row's menu renames it, deletes it or makes it
// current; the title-bar menu saves the current aid as a new set or
// deletes them all. The sets belong to the painting: every change is asked
// of it through the bus, and the pane follows the echo.
class CPV5GuideSetManagerPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 155300;
    static constexpr int32_t kPanelStateID = int32_t(0xFF003EAB);
    enum EWidget : uint32_t {
        kTabs = 155301, kScrollBar = 155315, kListClip = 155316, kList = 155317, kRow = 155320, kRowName = 155321,
        kRowMenu = 155322,
    };
    // The kinds, by their manage commands.
    static constexpr uint32_t kCmdGuides = 3001000352u, kCmdGrid = 3001000353u, kCmdPerspective = 3001000354u;
    static constexpr int32_t kTabTexts = 155302;
    static constexpr uint32_t kStrGridTab = 3000000865u, kStrGuidesTab = 3000000866u, kStrPerspectiveTab = 3000000868u;
    // The menus and their items.
    static constexpr int32_t kItemMenu = 155324, kTitleMenu = 155300;
    static constexpr uint32_t kItemDelete = 3000000679u, kItemRename = 3000000680u, kItemMakeCurrent = 3000000881u,
                              kItemDeleteAll = 3000000839u;
    // The questions' messages, the prompt's first text for a lost row.
    static constexpr uint32_t kStrDeleteQuestion = 155304u, kStrNameClash = 155305u,
                              kStrDeleteAllQuestion = 3000000840u, kStrUntitled = 3000000534u;
    // Custom data keys: the set's id and the new name.
    static constexpr int32_t kKeySetID = int32_t(3001000566u), kKeyName = int32_t(3001000531u);

    // The bus ids of a kind.
    struct SKindIds {
        uint32_t nCommand, nTab;
        int nCount, nSetAtIndex, nActivate, nDelete, nNewSet, nCopySet, nName;
        uint32_t nSaveCommand;
    };
    static const SKindIds& IdsOf(uint32_t kind);

    CPV5GuideSetManagerPane();
    ~CPV5GuideSetManagerPane() override;

    uint32_t Kind() const { return m_nKind; }
    int SetKind(uint32_t kind, int redraw);
    const std::vector<SGuideSetRow>& Rows() const { return m_aRows; }
    int UpdateSetList(int redraw);
    int LayoutSetList(int redraw);
    // The painting's set made current; a set deleted or renamed, asking
    // first unless confirmed (an empty name asks for one).
    int MakeCurrent(int32_t id);
    int DoItemDelete(int32_t id, int confirmed);
    int DoItemRename(int32_t id, const gCString& name, int confirmed);
    int DeleteAllItems(int confirmed);

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalButtonDoubleClicked(CPV3Control* control, gCPoint* point) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int ContentSizeChanged(gCPoint size) override;

private:
    struct SRowWidgets {
        int32_t nID;
        CWidget* pRow;
        std::unique_ptr<CPV5BorderlessButton> pButton, pMenu;
    };
    int AddRowWidgets(const SGuideSetRow& row);
    void RemoveRowWidgets(int32_t id);
    void RemoveAllRows();
    int Ask(int32_t dialogID, uint32_t message, int32_t id, const gCString& name);
    int PromptName(int32_t id);
    int ShowMenu(int32_t menuID, CWidget* below, int32_t id);
    int HandleAnswer(const gCCmdTarget* sender, int64_t answer);
    int HandleEcho(int id, const void* data, int64_t size);

    uint32_t m_nKind = kCmdGrid;
    std::vector<SGuideSetRow> m_aRows;
    std::vector<SRowWidgets> m_aWidgets;
    CWidget* m_pList = nullptr;
    CPV3ScrollBar* m_pScroller = nullptr;
    int32_t m_nMenuSet = -1;
};
