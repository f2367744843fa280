#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "collections/CPV3ResourcePane.h"

// The browser of the custom colour pickers: one tile per image with its
// preview scaled to fit and its name; a click on a tile makes the image the
// colour picker's picture and a favourite. Its top bar adds an image to the
// category on the page, or makes a new picker from the painting for it.
class CPV3CustomPickerPane : public CPV3ResourcePane {
public:
    static constexpr int32_t kPanelID = 124300;
    static constexpr int32_t kPanelStateID = int32_t(0xFF003E96);
    enum EWidget : uint32_t { kTile = 124310, kTileLabel = 124311, kTileImage = 124312, kAddButton = 124313,
                              kCreateButton = 124314 };
    // The create button's caption; the title-bar menu's own items and the
    // one of them handled here.
    static constexpr uint32_t kStrCreate = 3000000024u;
    static constexpr int32_t kLocalMenu = 100024;
    static constexpr uint32_t kCmdCreatePicker = 3001000163u, kCmdCreateForCategory = 3001000444u,
                              kCmdAddCategory = 3001000165u;
    static constexpr uint32_t kKind = 0x7069636Bu; // 'pick'

    CPV3CustomPickerPane();

    // The popup choice of the title-bar menu's own item: 2 when handled.
    int HandleLocalPopupSelection(int64_t menuID, int64_t itemID);

    CPV3ResourceCollection* Collection() override;
    uint32_t AssetType() override { return kKind; }
    int SetupFixedGroups() override;
    int SetupCustomControls() override;
    uint32_t CategoryCommand() override { return kCmdAddCategory; }
    int LocalGroupSelected(int group) override;
    CWidget* GetWidgetForObject(int group, int index, CWidget* pageContent, int collapsed) override;
    int HandleLocalButton(CPV3Control* control) override;
    int HandleLocalRButton(CPV3Control* control) override;
    int AddLocalItemsToTitlebarMenu(CTextList& list) override;
    int HandleLocalTitlebarMenuItem(int itemID) override;
    void LocalUpdateTileForLightingModeChange(CWidget* tile, int mode) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;

private:
    // Command 3001000444 with the category's user folder: 2 when it ran.
    int CreatePickerForCategory();
};
