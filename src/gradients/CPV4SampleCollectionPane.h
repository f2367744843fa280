#pragma once
#include <cstdint>
#include <vector>

#include "base/gCGeometry.h"
#include "collections/CPV3PickerPane.h"

class CPV3ScrollBar;

// The library of swatch files: one tile a row per file, and beside the
// tiles a preview of the chosen file's colours as small squares. A click
// chooses a file and makes it a favourite; a second click on it within half
// a second closes the pane with OK, which hands the file to whoever asked
// (the swatch manager, which loads it into a set).
class CPV4SampleCollectionPane : public CPV3PickerPane {
public:
    static constexpr int32_t kPanelID = 151350;
    enum EWidget : uint32_t { kAddFiles = 151351, kTile = 151355, kTileHighlight = 151356, kTileName = 123153,
                              kPreviewArea = 151360, kPreviewContent = 151361, kSquare = 119031 };
    static constexpr uint32_t kKind = 0x73616d70u; // 'samp'
    static constexpr uint32_t kStrFavourites = 3000000348u, kStrNotOpened = 3000000241u,
                              kStrNotRead = 3000000242u, kStrTitle = 3000000537u;
    static constexpr uint32_t kCmdAddCategory = 3001000189u;
    static constexpr int32_t kTitlebarItems = 100069;
    // A swatch file was added to a category (value: its UID, -1 for any).
    static constexpr int kDataFileAdded = int(0xFF001160);
    static constexpr int kPreviewWidth = 150, kSquareSide = 20;

    CPV4SampleCollectionPane();

    CPV3ResourceCollection* Collection() override;
    uint32_t AssetType() override { return kKind; }
    int SetupFixedGroups() override;
    int SetupCustomControls() override;
    int TriggerGroupAdd() override;
    // Swatch files are added to the categories, never to the favourites.
    int LocalGroupSelected(int group) override;
    int AddLocalItemsToTitlebarMenu(CTextList& list) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    CWidget* GetWidgetForObject(int group, int index, CWidget* pageContent, int collapsed) override;
    void LocalSetModalObjectRef(const gCString& reference) override;

    // Shows the colours of the swatch file in the preview: 0, or the
    // failure, which the user has been shown.
    int UpdateContentPreview(const gCString& reference, int redraw);
    // Where the squares of count colours go in a preview as wide as width:
    // from (5, 5), 5 apart, a new row when the next square would come within
    // 10 of the right edge; and the content's height after them.
    static std::vector<gCPoint> SquarePlaces(int count, int side, int width, int* height);

protected:
    // The add button asks the swatch manager for swatch files to copy into
    // the category shown.
    int HandleOtherButton(CWidget* widget) override;
    // The tile's highlight box shows or hides.
    void SetTileLitState(CWidget* tile, int lit, int redraw) override;

private:
    CWidget* m_pPreviewArea = nullptr;
    CWidget* m_pPreviewContent = nullptr;
};
