#pragma once
#include "base/gCString.h"
#include "gradients/CSwatchNameField.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <utility>
#include <vector>

class CImWidget;
class CPV3ScrollBar;
class CPV4Toolbox;
class CPV4ToolboxObject;

// The toolbox as a scrolling column of blocks, one per object type and one
// for the document's swatches, in the order of their titles. A click on an
// entry activates the object or takes the swatch's colour, an Alt-click
// removes it, a drag of more than four pixels moves it within its block
// (a swatch within the painting's set), a right click opens its menu
// (remove it from the toolbox, and a layer's, stencil's or window's own
// items acting on it; a swatch's delete and rename), and the title bar's
// menu saves, loads and clears the toolbox and folds or opens every block;
// a click on a block's title folds it or opens it.
class CPV4ToolboxPanel : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 150550, kPersistencyID = int32_t(0xFF003EA1);
    enum EWidget : uint32_t {
        kListArea = 150551,
        kListContent = 150552,
        kScrollBar = 150553,
        kAddColourButton = 150556,
        kEntry = 150560,
        kPreview = 150561,
        kName = 150562,
        kBlock = 150570,
        kBlockTitle = 150571,
        kBlockLabel = 150573,
        kSwatchEntry = 119030,
        kSwatchChip = 119031,
        kSwatchName = 119032,
        kAddSwatch = 119052,
    };
    static constexpr uint32_t kMenuID = 150557;
    // The entries' menus by kind, and their items and custom data.
    static constexpr int32_t kLayerMenu = 10058, kReferenceMenu = 10060, kStencilMenu = 10062, kEntryMenu = 150564,
                             kSwatchMenu = 119051;
    static constexpr uint32_t kItemRemoveEntry = 3000000728u, kItemSeparator = 3001000509u,
                              kItemDeleteSwatch = 3000000287u, kItemRenameSwatch = 3000000288u,
                              kKeyEntry = 3001000566u, kItemExpandAll = 3000000417u,
                              kItemCollapseAll = 3000000418u;
    static constexpr uint32_t kCmdAddLocalSwatch = 3001000174u;
    static constexpr uint32_t kStrUnnamedSwatch = 3000000286u, kStrAddColour = 3000000725u;
    static constexpr int kDataCurrentRGB = int(0xFF001193);
    // What a layer's or window's preview follows.
    static constexpr int kDataLayerContent = int(0xFF000011), kDataLayerEdited = int(0xFF00003D),
                         kDataLayerCleared = int(0xFF001013), kDataActiveLayer = int(0xFF001005),
                         kDataLayerThumbs = int(0xFF001089), kDataLayerThumbsToo = int(0xFF001298),
                         kDataReferenceChanged = int(0xFF0010C4);
    // A press that moves this far or less before its release is a click.
    static constexpr int32_t kDragSlop = 4;
    // A dragged entry's look, its marker, and the scrolling while the
    // pointer is above or below the list (pixels a line).
    static constexpr uint32_t kDraggedOpacity = 40, kInsertMarker = 119057;
    static constexpr int32_t kScrollLine = 10;
    static constexpr uint64_t kSpeedUpMs = 101;

    CPV4ToolboxPanel();

    // The block types in display order: by title ignoring case, empty titles last.
    static std::vector<int32_t> BlocksInOrder(const std::vector<std::pair<int32_t, gCString>>& titles);
    // Whether a press at from that is now at to has become a drag.
    static bool IsDrag(gCPoint from, gCPoint to);
    // The index a dragged entry lands at, from the row under the pointer
    // (rows of rowHeight from the list's top, past a row's middle onwards),
    // within count entries, for an entry that was at from.
    static int DropIndex(int32_t y, int32_t rowHeight, int count, int from);
    // The lines the list scrolls by on a poll of a drag: 0 while the pointer
    // is inside it (the speed back at 0), else round(speed + 1), the speed
    // growing by 0.2 up to 5 whenever 101 ms passed since it last grew.
    static int AutoscrollLines(double& speed, uint64_t& grown, uint64_t now, bool outside);
    // The block titles' string ids by type.
    static uint32_t TitleForType(int32_t type);
    // The menu of an entry of the type.
    static int32_t MenuForType(int32_t type);
    // Every entry again. 0.
    int RebuildListContents(int redraw);
    // A block folded to its title, or opened again; every block at once. 0.
    int ToggleBlockCollapsed(int32_t type, int redraw);
    int FoldAll(bool fold, int redraw);
    bool IsFolded(int32_t type) const;
    // The name field opened over the swatch's entry, scrolled into view,
    // its name selected. 22 without the field.
    int ShowEditForSwatch(uint32_t uid, int redraw);
    // The field closed, the typed name taken when commit ("%%" for none).
    int HideNameEdit(int commit, int redraw);
    // The swatch whose name is being edited, or -1.
    int32_t EditedSwatch() const { return m_NameField.Swatch(); }
    // The entries shown now, in display order: object UIDs, swatch UIDs.
    const std::vector<uint32_t>& ShownObjects() const { return m_aShownObjects; }
    const std::vector<uint32_t>& ShownSwatches() const { return m_aShownSwatches; }

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;
    int LocalButtonRightClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int DoPostHideOperations(int64_t value) override;

private:
    float AddBlockTitle(int32_t type, float y);
    float AddObjectEntry(const CPV4ToolboxObject& object, float y);
    float AddSwatchEntry(uint32_t uid, CPixel colour, const gCString& name, float y, uint32_t id);
    float AddSwatchBlock(float y);
    void Redraw(int redraw);
    // The rows a dragged entry moves among: its own index, their count and
    // height, and the first one's top in the list. False for an entry of
    // nothing held.
    struct SRows {
        int nFrom = -1, nCount = 0;
        int32_t nHeight = 1, nFirst = 0;
    };
    class CEntryDrag;
    bool DragRows(const CWidget& entry, SRows& rows) const;
    int DoItemDrag(const CWidget& entry, int target);
    int DoSwatchDrag(const CWidget& entry, int target);
    int ShowEntryMenu(CWidget* entry);
    int ShowSwatchMenu(CWidget* entry);
    static void ShowPreview(CImWidget& preview, const CPV4ToolboxObject& object);
    // The previews of the entries of the type drawn again.
    void RefreshPreviews(int32_t type);
    CWidget* SwatchEntry(uint32_t uid) const;
    void ScrollIntoView(CWidget* entry);

    CPV4Toolbox* m_pToolbox = nullptr;
    CWidget* m_pListArea = nullptr;
    CWidget* m_pListContent = nullptr;
    CPV3ScrollBar* m_pScrollBar = nullptr;
    CSwatchNameField m_NameField;
    std::vector<CPV3Control*> m_aItemControls; // in m_aControls
    std::vector<uint32_t> m_aShownObjects;
    std::vector<uint32_t> m_aShownSwatches;
    std::vector<int32_t> m_aFolded; // the types of the folded blocks
    int32_t m_fLoading = 0;
};
