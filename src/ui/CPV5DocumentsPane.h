#pragma once
#include "base/CPixel.h"
#include "base/gCArray.h"
#include "base/gCString.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <vector>

class CDocument;
class CPV3ScrollBar;
class CTextList;
class CTxWidget;
class CWidget;

// The documents panel: one row per open painting with its name and a close
// button, the active one highlighted; a click on a name makes that painting
// active, a row's close button closes it. Its title-bar menu offers the file
// commands and, while the panel is collapsed, the paintings themselves.
class CPV5DocumentsPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 155600;
    // Its remembered state: whether it was open when the program last quit.
    static constexpr int32_t kPersistencyID = int32_t(0xFF003EAC);
    static constexpr uint32_t kPanelStateID = 0xFF003EAC;
    // The widgets of the panel and of a row.
    static constexpr uint32_t kScrollBar = 155610, kClip = 155611, kList = 155612;
    static constexpr uint32_t kRow = 155620, kRowName = 155621, kRowClose = 155622;
    // The title bar's button that opens the menu.
    static constexpr int32_t kMenuButton = kMenuButtonID;
    // The title-bar menu, its document items and its count item.
    static constexpr uint32_t kMenuID = 155453;
    static constexpr uint32_t kFirstDocumentItem = 100;
    static constexpr int32_t kMaxListedDocuments = 10;
    static constexpr uint32_t kMoreDocumentsItem = 3000000892u;
    static constexpr uint32_t kSeparatorItem = 3000000026u;
    // The notices the panel follows.
    static constexpr int kDataDocumentsChanged = int(0xFF001215);
    static constexpr int kDataDetailsChanged = int(0xFF00109E);

    CPV5DocumentsPane();
    ~CPV5DocumentsPane() override;
    CPV5DocumentsPane(const CPV5DocumentsPane&) = delete;
    CPV5DocumentsPane& operator=(const CPV5DocumentsPane&) = delete;

    // The pane's hooks: the list in the content, refreshed when shown and
    // on the document manager's notices; the title bar's menu button.
    int LocalSetup(int64_t value) override;
    // Docked in the main window, the panel sits at its right edge and folds
    // to its title bar.
    int SetupComplete() override;
    int ContentSizeChanged(gCPoint size) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override { return UpdateDocumentList(0); }
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    // Finds the scroll bar, clip and list widgets under the widget: kErrNone,
    // also when they are missing (the panel then lists nothing).
    int FindListWidgets(CWidget* content);
    // A click on a row's name or close button (the control's widget).
    int RowButtonClicked(uint32_t control, CWidget* widget);
    // The title-bar menu under its button.
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;
    // The title-bar menu at the point (backdrop pixels).
    int ShowTitlebarMenu(gCPoint at);
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int LocalUpdatePanelStyle(CPixel panelColour) override;
    int LocalUpdatePanelForUILightingModeChange(int mode) override;

    int UpdateDocumentList(int redraw);
    // The new row's close button, or null when no row could be made.
    CWidget* AddItemForDocumentWithID(int64_t id, CDocument* document);
    int UpdateNameOfDocumentWithID(int64_t id, CDocument* document, int redraw);
    int LayoutDocumentList(int redraw);
    int UpdateListItemForLighting(CWidget* row, int mode);
    // Fills the menu's texts and states for the documents' names (active
    // first); the names appear only while the panel is collapsed.
    int FillTitlebarMenu(CTextList& list, CPV3MenuInfo& info, const gCArray<gCString>& names) const;

    const std::vector<CWidget*>& Rows() const { return m_aRows; }
    CWidget* ListWidget() const { return m_pList; }
    CWidget* ClipWidget() const { return m_pClip; }
    CPV3ScrollBar* ScrollBar() const { return m_pScroller; }
    // Docked with its content hidden: the title-bar menu then lists the paintings.
    void SetCollapsed(int collapsed) { m_fTrayCollapsed = collapsed; }
    int LightingMode() const { return m_nRowLighting; }

private:
    int BuildListWidgets(CWidget* content);
    void PlaceAtRightEdge();
    void TitleAtLeft();
    CWidget* NewRow(const gCString& name) const;
    // The row's insertion place among the rows for the name.
    size_t InsertionIndex(const gCString& name) const;
    CWidget* RowOfDocument(int64_t id) const;
    int HookRowButtons(CWidget* row);
    // A row goes at once, unless a click of its own is being handled: it
    // is then taken out of the list and deleted after the click.
    void DeleteRow(CWidget* row);
    void DeleteRetiredRows();
    int CloseDocument(int64_t id);

    std::vector<CWidget*> m_aRows; // children of the list widget
    std::vector<CWidget*> m_aRetired; // owned, out of the list
    int32_t m_nClickDepth = 0;
    CWidget* m_pClip = nullptr;    // not owned
    CWidget* m_pList = nullptr;    // not owned
    CWidget* m_pScrollBar = nullptr;
    CPV3ScrollBar* m_pScroller = nullptr; // owned by the pane's controls
    int32_t m_nRowLighting = 0;
    CPixel m_pxPanelColour{0xFFE0E0E0};
};
