#pragma once
#include <cstdint>
#include <vector>

#include "gradients/CPV3SwatchManager.h"
#include "gradients/CSwatchLayout.h"
#include "gradients/CSwatchNameField.h"
#include "ui/CPV5Pane.h"

class CWidget;

// The swatch pane: both swatch sets as blocks of tiles (rows with names, or
// small squares eight to a row), the global block first and the document
// block under its header. A click makes a swatch's colour the current
// colour, Alt-click deletes it, Ctrl-click copies a global swatch into the
// document; a drag reorders swatches or moves them between the sets. With
// names shown a swatch is renamed in place: a field over its row, modal
// while it is open (the menus are off meanwhile), taken by Return or a
// press outside it and dropped by Escape. The pane keeps no swatches: it
// rebuilds its tiles from the manager's notices.
class CPV3SwatchPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 119001;
    static constexpr int32_t kPanelStateID = int32_t(0xff003e93);
    enum EWidget : uint32_t {
        kAddButton = 119015, kClip = 119020, kList = 119021, kBlock = 119010, kTileContainer = 150572,
        kBlockHeader = 150571, kHeaderLabel = 150573, kTile = 119030, kChip = 119031, kLabel = 119032,
        kAddTile = 119052, kDragChip = 119058, kDropMarker = 119057, kNameEdit = 119045,
    };
    static constexpr uint32_t kStrUnnamed = 3000000286u, kStrAdd = 3000000725u, kStrDocumentBlock = 3000000735u,
                              kStrTitle = 3000000537u;
    static constexpr uint32_t kTitlebarMenu = 100039, kGlobalSwatchMenu = 119050, kDocumentSwatchMenu = 119051;
    static constexpr int32_t kItemDelete = int32_t(3000000287u), kItemRename = int32_t(3000000288u),
                             kItemCopyToDocument = int32_t(3001000476u);
    static constexpr int kDataPaintingOpened = int(0xff000004), kDataMainRGB = int(0xff001193);
    static constexpr int kWidth = 200, kHeight = 240, kTop = 36, kDragSlop = 4;

    CPV3SwatchPane();
    ~CPV3SwatchPane() override;

    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int LocalPrepareForClearCanvasEnd() override { return SetupSwatches(1); }
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    // The swatch commands' menu; its items run as commands.
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    // A swatch's menu: delete, rename (with names shown) and, for a global
    // swatch, a copy into the painting's swatches.
    int ShowSwatchMenu(CWidget* tile);
    // The name field opened over the swatch's row, its name selected (with
    // names shown only; otherwise a redraw). 22 without the field.
    int ShowEditForSwatch(int32_t uid, int redraw);
    // The field closed; accepted, its text names the swatch. 22 without the field.
    int HideNameEdit(int accept, int redraw);
    // The swatch whose name is being edited, or -1.
    int32_t EditedSwatch() const;
    // An empty name, or the placeholder's text, leaves the swatch unnamed.
    int TakeName(int32_t uid, const gCString& text);
    int DoPostHideOperations(int64_t value) override;

    // Rebuilds both blocks from the manager's sets.
    int SetupSwatches(int redraw);
    // A press on a tile: followed while the button is down; a drag moves
    // the swatch, a release without one is a click.
    int PressTile(CWidget* tile);
    // A click on a tile of the UID, with Alt or Ctrl held or not.
    int ClickSwatch(int32_t uid, int alt, int ctrl);
    int ClickAddTile(int32_t set);
    // The tile of the UID, or null.
    CWidget* TileForUID(int32_t uid) const;
    // The block of the set, or null.
    CWidget* Block(int32_t set) const;
    CSwatchLayout Layout() const;

private:
    CWidget* NewBlock(int32_t set);
    CWidget* NewTile(const CPV3SwatchInfo* swatch, int32_t set, CSwatchLayout layout);
    int FillBlock(int32_t set, CSwatchLayout layout);
    void PlaceBlocks();
    int DropTarget(gCPoint desktop, int32_t& set, int& index, int32_t fromSet, int32_t fromIndex) const;

    int32_t m_nMenuSwatch = -1;
    CSwatchNameField m_NameField;
    CWidget* m_pClip = nullptr;
    CWidget* m_pList = nullptr;
    std::vector<CWidget*> m_aBlocks;
};
