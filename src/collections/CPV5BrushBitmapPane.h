#pragma once
#include "collections/CImageTilePane.h"
#include "stickers/CPSBrushImport.h"

// The brush-head images of the brush bitmap manager. Its title-bar menu
// imports the tips of a Photoshop brush file as PNG files of the category on
// the page.
class CPV5BrushBitmapPane : public CImageTilePane {
public:
    static constexpr int32_t kPanelID = 155750;
    static constexpr SImageTileLayout kLayout{kPanelID, 0x62626D70u /* 'bbmp' */, 155751, 155752, 155753, 155754,
                                              3001000236u, 100105, int(0xFF001163), 0};
    static constexpr uint32_t kStrUntitled = 3000000534u, kStrNotRead = 3000000239u;
    static constexpr uint32_t kCmdImportPSBrush = 3001000294u;
    // Brush heads to file (value: a CPSBrushImport::BrushList*; the sender keeps it).
    static constexpr int kDataImportedHeads = int(0xFF001165);

    CPV5BrushBitmapPane();
    CPV3ResourceCollection* Collection() override;
    int HandleLocalTitlebarMenuItem(int itemID) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;

    // Writes each brush with a tip as "<name>.png" (a nameless one as the
    // untitled text) into the category on the page, a number added to a
    // name already taken; then the category is listed again. The number of
    // files written.
    int ProcessImportedBrushHeads(const CPSBrushImport::BrushList& brushes);

protected:
    int AddToCategory(int group) override;

private:
    int ImportPSBrushFile();
};
