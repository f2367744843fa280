#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "collections/CPV3PickerPane.h"
#include "gradients/CGradientManager.h"

// The gradient library: the categories of gradient files with a favourites
// group, each file a tile with its preview strip and name. A click lights a
// tile and makes its file a favourite; a second click on it within half a
// second closes the pane with OK, which hands the file to whoever asked
// (opened from the menu, the file becomes the current gradient). Its
// import button asks for gradient files, of this program or another, whose
// gradients join the category shown.
class CPV4GradientCollectionPane : public CPV3PickerPane {
public:
    static constexpr int32_t kPanelID = 151010;
    static constexpr int32_t kPanelStateID = int32_t(0xFF003E97);
    enum EWidget : uint32_t { kImportButton = 151011, kTile = 151015, kTilePreview = 151016, kTileName = 151017 };
    static constexpr uint32_t kKind = 0x67726164u; // 'grad'
    static constexpr uint32_t kStrSaveFailed = 3000000235u;
    static constexpr uint32_t kStrTitle = 3000000692u, kStrFavourites = 3000000604u, kStrNotImported = 3000000720u,
                              kStrNotLoaded = 3000000243u;
    static constexpr uint32_t kCmdAddCategory = 3001000327u, kStrSuffix = 150154u;
    static constexpr int kDataGradients = int(0xff00119e);

    CPV4GradientCollectionPane();

    CPV3ResourceCollection* Collection() override;
    uint32_t AssetType() override { return kKind; }
    int SetupFixedGroups() override;
    int SetupCustomControls() override;
    int LocalGroupSelected(int group) override;
    uint32_t CategoryCommand() override { return kCmdAddCategory; }
    CWidget* GetWidgetForObject(int group, int index, CWidget* pageContent, int collapsed) override;
    void LocalUpdateTileForLightingModeChange(CWidget* tile, int mode) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;

    // The file name a delivered gradient is written under: its name (one
    // that starts "$$$" and is longer than two counts as empty; an empty
    // one becomes the pane's title), made one plain path component, with
    // the gradient suffix.
    static gCString FileNameFor(const gCString& name);
    // Reads a gradient file: 0, its read error, or 17 for a file that is
    // not a gradient file (never 0 when nothing was read).
    static int ReadGradientFile(const gCFRef& item, CGradientManager::CPVGradient& gradient);
    // Saving into the library: the gradient takes the file's name and is
    // written to it, then the category named like the file's folder lists
    // its files again. 0, or the error, which the user has been shown.
    static int SaveToLibraryFile(CGradientManager::CPVGradient& gradient, const gCFRef& file);
    // Writes the gradients as new files into the selected category: 0, or
    // 2 when no category is selected (nothing is written).
    int ImportGradientFilesFromArray(const gCArray<CGradientManager::CPVGradient*>& gradients);

protected:
    int ApplyPick(const gCFRef& picked) override;
    int HandleOtherButton(CWidget* widget) override;
};
