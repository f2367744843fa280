#pragma once
#include <cstdint>

#include "collections/CPV3ResourcePane.h"

class CPV3ResourceCollection;
class CTxWidget;

// The sticker browser: the sticker collection's categories with a
// favourites group, one tile per sheet file with the sheet's thumbnail and
// its name. A click on a tile shows the sheet in a floating sticker sheet
// and makes the file a favourite. The top bar adds a sheet file to the
// category on the page, makes a new sheet for it, or opens the sticker
// importer.
class CPV3StickerPane : public CPV3ResourcePane {
public:
    static constexpr int32_t kPanelID = 124100;
    static constexpr int32_t kPanelStateID = int32_t(0xFF003E95);
    enum EWidget : uint32_t { kTile = 124110, kTileName = 124112, kTileThumbnail = 124113, kAddButton = 124126,
                              kCreateButton = 124127, kImportButton = 124128 };
    // The create and import buttons' captions; the favourites' title.
    static constexpr uint32_t kStrCreate = 3000000024u, kStrImport = 124128u, kStrFavourites = 3000000348u;
    // The command that makes a new sheet for a category (its UID), and the
    // one that adds a category.
    static constexpr uint32_t kCmdCreateSheetForGroup = 3001000461u, kCmdAddCategory = 3001000231u;
    // The kind of the collection's files.
    static constexpr uint32_t kKind = 0x7374636Bu; // 'stck'
    // A tile's name shrinks from its resource size by at most this many
    // points, and never below the least size.
    static constexpr int kMaxShrinkSteps = 6;
    static constexpr float kLeastNameSize = 10.0f;
    static constexpr uint32_t kThumbnailBackground = 0xFFFFFFFFu;

    CPV3StickerPane();
    ~CPV3StickerPane() override;

    // The label's font shrunk a point at a time (at most six times, while
    // it is at least 10 points) until the text fits the width, and moved
    // down by 3, 2 or 1 units for 9, 10 to 11 and 12 points.
    static void FitTileName(CTxWidget& label, float width);
    // The y a tile name of that point size moves to; -1: it stays.
    static int NameShift(float pointSize);
    // Shows the sheet of the file in a floating sticker sheet and makes the
    // file a favourite: 0, or the failure, which the user has been shown.
    int ShowSheetOfFile(const gCFRef& file);

    CPV3ResourceCollection* Collection() override;
    uint32_t AssetType() override { return kKind; }
    int SetupFixedGroups() override;
    int SetupCustomControls() override;
    uint32_t CategoryCommand() override { return kCmdAddCategory; }
    int LocalGroupSelected(int group) override;
    CWidget* GetWidgetForObject(int group, int index, CWidget* pageContent, int collapsed) override;
    int HandleLocalButton(CPV3Control* control) override;
    int HandleLocalRButton(CPV3Control* control) override;
    void LocalUpdateTileForLightingModeChange(CWidget* tile, int mode) override;
    int DoLocalItemDeletion(int index, const gCString& reference) override;
    int DoLocalItemRename(int index, const gCString& from, const gCString& to) override;
    // A sheet made into a category (value: its UID, or -1): the groups are
    // listed again and that category shown.
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    static constexpr int kDataCategoryFilled = int(0xff00110c);

private:
    void FillThumbnail(CWidget* tile, const gCFRef& item);
};
