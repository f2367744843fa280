#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/CPixel.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "base/gCString.h"
#include "ui/CPV5Pane.h"

class CPV3PopupListControl;
class CPV3PushButton;
struct CPV3MenuInfo;
class CStringPrompt;
class CTextList;
class CPV3ResourceCollection;
class CPV4TabControl;
class CPV5BorderlessButton;
class CWidget;

// What a caller hands to a resource pane that it shows: a temporary show or
// hide keeps the pane's state; otherwise the group and the item to bring
// into view, by name.
class CResourcePaneOpenParams : public gCBaseObject {
public:
    virtual ~CResourcePaneOpenParams() = default;
    int32_t m_fTemporary = 0;
    int32_t m_nDisplayMode = 1;
    gCString m_sCategoryName;
    gCString m_sItemName;
};

// A collaboration contact as the collaboration module reports it to a
// resource pane: its id, its name and the folder of the files it sent.
struct CResourcePaneContact {
    int32_t m_nID = 0;
    gCString m_sName;
    gCFolderRef m_ReceivedFiles;
};


// The paint session the collaboration module runs: its contact and state.
struct CResourcePaneSessionStatus {
    int32_t m_nContactID = -1;
    uint32_t m_nState = 0;
};

// The base of every pane that browses a resource collection. A group column
// lists the pane's fixed groups (the favourites, ...) and one button per
// category; the page beside it shows the chosen group's items as tiles, two
// a row unless the derived pane asks for another count. Docked, the pane
// folds to a narrow page with the groups in a popup list. Shown modally,
// it reports the item picked to its target when it closes with OK. The
// derived pane gives the collection and makes the tiles.
class CPV3ResourcePane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 124000;
    // Group ids: the default group (the favourites when there are any, else
    // the first category), the current group, the favourites; categories
    // by their UIDs from 1000.
    static constexpr int32_t kGroupDefault = 1, kGroupCurrent = 2, kGroupFavourites = 3, kFirstCategoryGroup = 1000;
    // The views: the contacts whose files were received, the collection.
    static constexpr int32_t kSharedView = 0, kCollectionView = 1;
    // The layout's widgets.
    enum EWidgetID : uint32_t {
        kTopBar = 123101,
        kGroupColumn = 123102,
        kPageColumn = 123104,
        kCategoryArea = 123105,
        kGroupListHolder = 123111,
        kGroupListContent = 123112,
        kFixedGroupArea = 123113,
        kPageArea = 123120,
        kPageContent = 123121,
        kEmptyPageText = 123122,
        kGroupScrollBar = 123130,
        kPageScrollBar = 123131,
        kFiller = 123140,
        kGroupButtonResource = 123150,
        kGroupButton = 123152,
        kGroupTitle = 123153,
        kCreateCategoryButton = 123160,
        kCollapsedHolder = 123165,
        kGroupPopup = 123166,
        kViewTabs = 123170,
        kFillerResource = 124010,
        kDivider = 155003,
    };
    // The content's widths, the page column's width value expanded, the
    // content's least height.
    static constexpr int kCollapsedWidth = 210, kExpandedWidth = 441, kPageColumnValue = 175, kMinHeight = 200;
    // The data the pane hears: a category to show, a rescan; and the pick
    // it reports to its target.
    static constexpr int kDataShowCategory = int(0xFF00115F), kDataRescan = int(0xFF001181),
                         kDataItemPicked = int(0xFF001161);
    // What the pane asks the collaboration module: the number of contacts
    // (an int32_t), a contact by index or by id, the paint session.
    static constexpr int kDataContactCount = int(0xFF00126A), kDataContactAt = int(0xFF00126B),
                         kDataContactByID = int(0xFF00126C), kDataSessionStatus = int(0xFF00127D);
    // The collaboration module's contact by index (kDataContactAt) or by id
    // (kDataContactByID): false when it knows none.
    static bool FindContact(int id, int32_t key, CResourcePaneContact& contact);
    // A paint session of this state or later has its contact's group shown.
    static constexpr uint32_t kSessionRunning = 5;
    // The view tabs' texts: the received files, the collection.
    static constexpr uint32_t kStrSharedTab = 160100u, kStrCollectionTab = 3000000990u;
    static constexpr uint32_t kStrEmptyPage = 123122u, kStrDivider = 3000000026u;
    static constexpr uint32_t kGreyButton = 0xFFD0D0D0u, kFillerDark = 0xFF303030u;
    // The group buttons' backgrounds by lighting mode: light in mode 0.
    static constexpr uint32_t kLightBack = 0xFFFFFFFFu, kDarkBack = 0xFF000000u;
    // Their shading's opacity: in mode 0, otherwise after a rebuild of the
    // list, otherwise after a change of lighting mode.
    static constexpr int32_t kShadeLight = 128, kShadeDark = 100, kShadeDarkChanged = 80;
    // A group's title starts at this size and shrinks to fit its button.
    static constexpr float kTitlePointSize = 14.0f;
    // The timing of a double click on a tile.
    static constexpr uint32_t kDoubleClickMs = 500;

    CPV3ResourcePane();
    ~CPV3ResourcePane() override;
    CPV3ResourcePane(const CPV3ResourcePane&) = delete;
    CPV3ResourcePane& operator=(const CPV3ResourcePane&) = delete;

    // --- The derived pane's hooks ---
    virtual CPV3ResourceCollection* Collection() = 0;
    virtual int LocalPrepareForShow(int64_t) { return 0; }
    virtual int SetupFixedGroups() { return 0; }
    virtual int SetupCustomControls() { return 0; }
    virtual int UpdateLocalGroupContents(int) { return 0; }
    virtual int AddSpecialGroupContents(int) { return 0; }
    // The command that adds a category to the collection (0: none). The
    // base's TriggerGroupAdd runs it; the name the user then gives becomes
    // a category of the collection, unless the collection's owner took it.
    virtual uint32_t CategoryCommand() { return 0; }
    virtual int TriggerGroupAdd();
    virtual int LocalGroupSelected(int) { return 0; }
    virtual int GetGroupContentCount(int) { return -1; }
    virtual int DoLocalPageCleanup() { return 0; }
    virtual int UpdateLocalPageButtonStates() { return 0; }
    // The tile of the item, made for the page content (a derived pane may
    // add it there itself), or null.
    virtual CWidget* GetWidgetForObject(int, int, CWidget*, int) { return nullptr; }
    virtual int DoPostConstructionTileUpdates(int, int, CPV5BorderlessButton*) { return 0; }
    virtual void LocalTileContentsResized(CWidget*, int) {}
    virtual int HandleLocalButtonDown(CPV3Control*) { return 0; }
    // 2: handled.
    virtual int HandleLocalButton(CPV3Control*) { return 0; }
    virtual int HandleLocalRButton(CPV3Control*) { return 0; }
    virtual void LocalSetModalObjectRef(const gCString&) {}
    virtual gCFRef* ModalDataObject() { return &m_ModalObjectRef; }
    virtual int UpdateDerivedResourcePanelStyle(CPixel) { return 0; }
    virtual void LocalUpdateTileForLightingModeChange(CWidget*, int) {}
    // Any answer but 0 keeps the pane as it is.
    virtual int LocalSetCollapsed(int) { return 0; }
    // The pane's content took a new size; its answer is the pane's.
    virtual int DerivedPanelContentsResize() { return 0; }
    // 2 keeps the collection's folder name off a contact's received files.
    virtual int AddAssetRootToFriendFolder(gCFolderRef*) { return 0; }
    // The item operations' hooks: the title-bar menu's own items and their
    // states, whether a group or an item offers the edit menu, the kind of
    // the collection's files and the custom id a sent item carries, and
    // what the derived pane keeps about items that went, were renamed,
    // moved or duplicated.
    virtual int AddLocalItemsToTitlebarMenu(CTextList&) { return 0; }
    virtual int SetStateForTitlebarMenuItems(CPV3MenuInfo&) { return 0; }
    virtual int HandleLocalTitlebarMenuItem(int) { return 0; }
    virtual int GroupSupportsEditMenu(int) { return 1; }
    virtual int ItemCanBeEdited(int) { return 1; }
    virtual int AddToToolbox(const gCString&, const gCString&) { return 0; }
    virtual uint32_t AssetType() { return 0; }
    virtual int64_t CustomIDForSentAsset(int) { return -1; }
    virtual int DoLocalItemDeletion(int, const gCString&) { return 0; }
    virtual int DoLocalItemRename(int, const gCString&, const gCString&) { return 0; }
    virtual int DoLocalItemMove(int, int, const gCString&) { return 0; }
    virtual int DoLocalItemDuplication(int, const gCString&, const gCString&) { return 0; }

    // --- Set-up ---
    int LocalSetup(int64_t value) override;
    // Moves the widget into the top bar as a push button: 0, 6 or 24.
    int AddButtonToTopBar(CWidget* widget, int32_t controlID, int64_t data);
    // A fixed group's button under the fixed groups already there: 0 or 24.
    int AddFixedGroup(int32_t groupID, uint32_t titleStringID);

    // --- Groups and the page ---
    int UpdateGroupList(int redraw);
    int PopulateGroupPopupList();
    int SelectGroup(int group, int redraw);
    int UpdatePageContents(int group, int redraw);
    int EnsureGroupVisible(int group, int redraw);
    // Brings the item into view, by file name without suffix: 0, or 2 when
    // no tile shows it.
    int EnsureItemOfNameVisible(const gCString& name, int redraw);
    // Shows the item in the group of that title in the view: 0, or 6 for an
    // empty name or title.
    int DisplayItem(const gCString& itemName, const gCString& groupTitle, int displayMode, int);
    // The collection view (1) or the received files of the contacts (0),
    // at the view's last group. 0.
    int SelectDisplayMode(int mode);
    // Colours a tile for the lighting mode.
    void UpdateTileForLightingModeChange(CWidget* tile, int mode);
    // The folder new files of the shown category go to, when it is one.
    void FolderForCurrentGroup(gCFolderRef* pOut);
    // Lists the folders again and returns to the default group. 0.
    int ForceRescan(int redraw);
    int SetCollapsed(int collapsed, int redraw);
    CWidget* CreateCollapsedHolder();
    void SetModalObjectRef(const gCString& path);

    // --- Item operations: an item is a tile's index into the page's items;
    // the category is always the group on the page ---
    // Custom data keys: the item's index; the rename prompt's mark (a yes/no
    // dialog's item index).
    static constexpr uint32_t kKeyItemIndex = 3001000516u, kKeyDialogMark = 3001000521u;
    // The item edit menus (with the add-to-toolbox entry; of the received
    // files) and the online contacts' menu, whose item ids are contact ids.
    static constexpr int32_t kItemMenu = 123107, kToolboxItemMenu = 123108, kSharedItemMenu = 123109,
                             kContactsMenu = 160132;
    enum EItemCommand : uint32_t {
        kItemDelete = 3000000679u,
        kItemRename = 3000000680u,
        kItemToToolbox = 3000000727u,
        kItemMove = 3000000821u,
        kItemDuplicate = 3000000822u,
        kItemCopy = 3000000991u,
    };
    // The title-bar menu's entries: restore the category's default items,
    // always collapsed.
    static constexpr uint32_t kItemRestore = 3000000897u, kItemAlwaysCollapsed = 3000000929u;
    // The contacts' menu's entry while nobody is online.
    static constexpr uint32_t kStrNoContacts = 3000000973u;
    // The failure dialog (its first button shows the item's folder). A name
    // in use shows the texts the collection's own rename notice shows: the
    // message 3000000683 under the title 3000000682.
    static constexpr uint32_t kDialogFailed = 3000000676u;
    static constexpr uint32_t kStrDeleteQuestion = 3000000681u, kStrFailedText = 3000000677u,
                              kStrShowFolder = 3000000678u, kStrDelete = 3000000036u, kStrCancel = 3000000015u,
                              kStrFileMissing = 3000000241u, kStrCopySuffix = 3000000826u,
                              kStrNoFreeName = 3000000823u, kStrFolderNotShown = 3000000234u,
                              kStrNameTaken = 3000000683u, kStrNameTakenTitle = 3000000682u;
    static constexpr uint32_t kCmdShowYesNoDialog = 3001000423u, kCmdShowStringPrompt = 3001000419u,
                              kCmdShowAddToCategory = 3001000434u, kCmdAddCategory = 3001000235u;
    // The swatch-file pane has no always-collapsed entry.
    static constexpr int32_t kSwatchFilePane = 151350;

    int DeleteObjectFile(int index, int confirmed);
    int RenameObjectFile(int index, const gCString& newName, int fromPrompt);
    // The rename prompt's check: 1 accepts; 0 refuses with the two string ids.
    static int IsResourceNameValid(CStringPrompt* prompt, const gCString& name, int32_t* messageID,
                                   int32_t* dialogID);
    // A UID of -1 asks the category in the add-to-category dialog.
    int MoveObjectFile(int index, int32_t categoryUID, const gCString& destination);
    int CopyAssetToCollection(int index, int32_t categoryUID, const gCString& destination);
    int DuplicateObjectFile(int index);
    int RestoreDefaultItemsForCategory(int group, int redraw);
    int DoEditMenuForObject(int index);
    int ToggleAlwaysCollapsed();
    // The item edit menu's list, id and disabled items for the index: 0, or
    // kErrHandled when no menu opens there.
    int EditMenuForObject(int index, CPV3MenuInfo& info);
    // The title-bar menu as it shows now.
    int TitlebarMenu(CPV3MenuInfo& info);
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

    // --- The pane framework's calls ---
    // A temporary show or hide keeps the pane's groups, page and focus.
    int TemporaryShow(int animate, int redraw, int64_t value, gCCmdTarget* target) override;
    int TemporaryHide(int animate, int redraw, int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int DoPostHideOperations(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalUpdateRootForDockStateChange(int docked) override;
    int ContentSizeChanged(gCPoint size) override;
    int LocalResetAnimations() override;
    int LocalUpdatePanelStyle(CPixel colour) override;
    int LocalUpdatePanelForUILightingModeChange(int mode) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalButtonRightClicked(CPV3Control* control, gCPoint* point) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;

    // --- What tests and derived panes read ---
    const std::vector<std::unique_ptr<gCFRef>>& Items() const { return m_aItems; }
    const std::vector<std::unique_ptr<CPV5BorderlessButton>>& GroupButtons() const { return m_aGroupButtons; }
    const std::vector<std::unique_ptr<CPV5BorderlessButton>>& FixedGroupButtons() const { return m_aFixedGroupButtons; }
    const std::vector<std::unique_ptr<CPV5BorderlessButton>>& TileButtons() const { return m_aTileButtons; }
    CWidget* PageContent() const { return m_pPageContent; }
    int CurrentGroup() const { return m_nCurrentGroup; }
    int DisplayMode() const { return m_nDisplayMode; }
    int ShowsViewTabs() const { return m_fShowViewTabs; }
    int DisplayedGroup() const { return m_nDisplayedGroup; }
    int Collapsed() const { return m_fCollapsed; }
    int TilesPerRow() const { return m_nTilesPerRow; }
    // The user's choice to keep the pane folded even when it floats, kept
    // with the pane's panel state.
    int AlwaysCollapsed() const { return m_nPanelStateValue != 0; }
    CPV3PopupListControl* GroupPopup() const;
    // The colour of a category's (fixed group's) button for the tint.
    static CPixel GroupButtonColour(CPixel tint, int fixed);

protected:
    // Runs the command with the record's address, this pane its target.
    int RunCommand(uint32_t command, void* record);
    // Puts an entry of the pane's own among the listed items (from
    // AddSpecialGroupContents), at the index or at the end.
    void InsertItem(size_t at, const gCFRef& item);

    int32_t m_nTilesPerRow = 2;
    int32_t m_fToolboxItems = 0;
    CPV3ScrollBar* m_pGroupScrollBar = nullptr; // owned by the pane's controls
    CPV3ScrollBar* m_pPageScrollBar = nullptr;

private:
    // The item's file when the index holds one; the missing-file report
    // when asked and the file is gone.
    gCFRef* CheckedItem(int index, int fReportMissing);
    // The item's index in the displayed category's list, or -1.
    int CategoryIndexOf(const gCFRef& item);
    int ShowFailureDialog(int index);
    int ShowItemFolder(int index);
    void RunItemCommand(int index, uint32_t itemID);
    int FillItemMenu(CPV3MenuInfo& info);
    int AskCategory(int index, uint32_t dialogID);
    int ItemAnswers(int id, const void* data, int64_t size);
    void AnswerCategoryRequest(void* data);
    int ResolveGroup(int group);
    void ListGroupItems(int group);
    void ListReceivedFiles(int group);
    void AddGroupButton(CWidget* resource, int position, int32_t groupID, const gCString& title, CPixel colour);
    void ApplyGroupLighting(int mode, int32_t darkShade);
    int SetupViewTabs(CWidget* column);
    int ViewTabChosen(int index);
    std::vector<CResourcePaneContact> SharedContacts() const;
    // The groups of the list in the view: id and title.
    std::vector<std::pair<int32_t, gCString>> GroupEntries();
    void HighlightGroup(int group);
    CPV5BorderlessButton* BindButton(CWidget* widget, float rollover);
    CWidget* MakeGroupResource(CWidget* parent, int32_t groupID, const gCString& title, CPixel colour);
    int PlaceTile(int index, CWidget* tile, gCPoint& at, int& inRow);
    void HighlightTile(CWidget* tile);
    void AddFiller(int count);
    void ShowEmptyText(int shown);
    void RefreshPageScroller();
    CPixel Tint() const;
    int LightingMode() const;

    std::vector<std::unique_ptr<gCFRef>> m_aItems;
    int32_t m_nCurrentGroup = kGroupDefault;
    int32_t m_nLastOwnGroup = kGroupDefault;
    int32_t m_nLastSharedGroup = -1;
    std::vector<std::unique_ptr<CPV5BorderlessButton>> m_aGroupButtons;
    std::vector<gCString> m_aGroupTitles; // the title of each group button
    std::vector<std::unique_ptr<CPV5BorderlessButton>> m_aFixedGroupButtons;
    CWidget* m_pGroupListContent = nullptr;
    CWidget* m_pGroupListHolder = nullptr;
    int32_t m_nDisplayedGroup = -1;
    std::vector<std::unique_ptr<CPV5BorderlessButton>> m_aTileButtons;
    CWidget* m_pPageContent = nullptr;
    CWidget* m_pPageArea = nullptr;
    gCFRef m_ModalObjectRef;
    CPV3Control* m_pLastClickedControl = nullptr; // not owned
    int32_t m_fCollapsed = 0;
    CPV3PopupListControl* m_pGroupPopup = nullptr; // owned by the pane's controls
    CPV4TabControl* m_pViewTabs = nullptr;         // owned by the pane's controls
    int32_t m_fShowViewTabs = 1;
    int32_t m_nDisplayMode = kCollectionView;
    std::unique_ptr<CTextList> m_pTitlebarMenu;
    std::unique_ptr<CTextList> m_pItemMenu; // the edit menu being shown
    // Where the last right click on a tile was, for the item menu.
    gCPoint m_ptItemMenu{0, 0};
};
