#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "collections/CPV3PickerPane.h"

// What sets one library of image files apart from another: its panel, kind
// code, tile layout, add button, category command, title-bar menu, the
// notice its manager sends after adding a file, and whether it has a
// favourites group.
struct SImageTileLayout {
    int32_t nPanelID = 0;
    uint32_t nKind = 0;
    uint32_t nTile = 0, nLabel = 0, nImage = 0, nAddButton = 0;
    uint32_t nCmdAddCategory = 0;
    int32_t nTitleMenu = 0;
    int nAddedNotice = 0;
    int fFavourites = 1;
};

// A picker over a library of image files: each file a tile with the whole
// image scaled into the tile's image widget and the file's name; the top
// bar's add button adds a file to the category on the page (inactive over
// the favourites).
class CImageTilePane : public CPV3PickerPane {
public:
    static constexpr float kLeastLabelSize = 10.0f;
    // A tile's image widget that is an 8-bit mask shows it in these.
    static constexpr uint32_t kLightMaskColour = 0xFF000000u, kDarkMaskColour = 0xFFFFFFFFu;

    // The preview's size for an image in a widget: the whole image with its
    // proportions, each side rounded half away from zero (small images grow).
    static gCPoint PreviewSize(gCPoint image, gCPoint widget);
    // Shows the file's image in the tile's image widget (a colour image, or
    // an 8-bit mask), centred above the name: 0; 16 for a file that is there
    // but cannot be read. A vanished file (an empty image) leaves the tile
    // inactive.
    static int FillImageTile(CWidget* tile, uint32_t imageID, const gCFRef& item);

    uint32_t AssetType() override { return m_Layout.nKind; }
    int SetupFixedGroups() override;
    int SetupCustomControls() override;
    uint32_t CategoryCommand() override { return m_Layout.nCmdAddCategory; }
    int LocalGroupSelected(int group) override;
    CWidget* GetWidgetForObject(int group, int index, CWidget* pageContent, int collapsed) override;
    int AddLocalItemsToTitlebarMenu(CTextList& list) override;
    void LocalUpdateTileForLightingModeChange(CWidget* tile, int mode) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;

protected:
    explicit CImageTilePane(const SImageTileLayout& layout);

    // The manager adds a file the user chooses to the category.
    virtual int AddToCategory(int group) = 0;
    int HandleOtherButton(CWidget* widget) override;
    // Shows the item in its tile: its image and its name (0, or the code).
    virtual int DressTile(CWidget& tile, const gCFRef& item);
    // The result of putting a pick to use, the user told of a failure.
    static int Reported(int rc, uint32_t text);
    const SImageTileLayout& Layout() const { return m_Layout; }

private:
    SImageTileLayout m_Layout;
};
