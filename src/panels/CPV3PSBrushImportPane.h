#pragma once
#include "stickers/CPSBrushImport.h"
#include "ui/CPV5RowPickerPane.h"
#include "ui/CPV6PSBrushImportPaneSetupData.h"
#include <cstdint>
#include <vector>

class gCFolderRef;

// The modal pane that lists the brushes of one brush file, a row each (the
// tip dark on light, and the name), lets the user select some, and on OK
// writes each selected brush as a sticker-spray preset into the current
// group of the spray's presets, or shows copies of them to the pane that
// asked (0xFF001165 with the address of a brush list the pane keeps).
class CPV3PSBrushImportPane : public CPV5RowPickerPane {
public:
    static constexpr int32_t kPanelID = 128800;
    static constexpr uint32_t kPanelStateID = 0xFF003E9Bu;
    enum EBrushRow : uint32_t { kRow = 128820, kRowPicture = 128821, kRowName = 128822 };
    static constexpr int kDataTips = int(0xFF001165);
    static constexpr uint32_t kCmdStickerSpray = 3001000066u, kStrNotRead = 3000000243u;
    static constexpr uint32_t kPresetPane = 155800;
    // A name taken in the folder is tried with " 1" up to this number.
    static constexpr int32_t kMaxNameCounter = 499;

    CPV3PSBrushImportPane();
    ~CPV3PSBrushImportPane() override;

    // The preset's file name for a brush name: backslashes, then the
    // characters / ? . % | < > : " cut from both ends, what stays made one
    // plain file name, with the suffix.
    static gCString PresetFileName(const gCString& brushName, const gCString& suffix);
    // The file for the name in the folder: the name itself, or with " 1"…
    // " 499" before the suffix when taken. kErrFileExists when every one is.
    static int FreeFileFor(const gCFolderRef& folder, const gCString& fileName, gCFRef& file);

    // Reads the setup's brush file into the rows (a missing file gives none):
    // 0, 6 without a setup, or a row failure. A file read only in part shows
    // what was read after telling the user.
    int Load(const CPV6PSBrushImportPaneSetupData* setup);
    const CPSBrushImport::BrushList& Brushes() const { return m_aBrushes; }
    // The selected brushes as sticker-spray presets in the folder: how many
    // failed (each other brush is still written).
    int32_t WriteSprayPresets(const gCFolderRef& folder);
    // The two OK actions.
    int CreateStickerSprayPresets();
    int CreateBitmapArray();

protected:
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int LocalCloseModalPane(int result) override;
    float AddRow(size_t item, float y) override;

private:
    int ReadBrushFile();
    bool SpraySheetFolder(gCFolderRef& folder);

    CPSBrushImport::BrushList m_aBrushes;
    CPV6PSBrushImportPaneSetupData m_Setup;
};
