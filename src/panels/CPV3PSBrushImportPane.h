#pragma once
#include "stickers/CPSBrushImport.h"
#include "ui/CPV5Pane.h"
#include "ui/CPV6PSBrushImportPaneSetupData.h"
#include <cstdint>
#include <vector>

class CPV3ScrollBar;
class gCFolderRef;

// The modal pane that lists the brushes of one brush file, a row each (the
// tip dark on light, and the name), lets the user select some, and on OK
// writes each selected brush as a sticker-spray preset into the current
// group of the spray's presets, or shows copies of them to the pane that
// asked (0xFF001165 with the address of a brush list the pane keeps).
class CPV3PSBrushImportPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 128800;
    static constexpr uint32_t kPanelStateID = 0xFF003E9Bu;
    enum EWidget : uint32_t {
        kScrollBar = 128810,
        kClip = 128811,
        kList = 128812,
        kRow = 128820,
        kRowPicture = 128821,
        kRowName = 128822,
        kRowButton = 128823,
    };
    static constexpr int kDataTips = int(0xFF001165);
    static constexpr uint32_t kCmdStickerSpray = 3001000066u, kStrNotRead = 3000000243u;
    static constexpr uint32_t kPresetPane = 155800;
    // A name taken in the folder is tried with " 1" up to this number.
    static constexpr int32_t kMaxNameCounter = 499;
    static constexpr uint32_t kSelectedColour = 0xFFC8DCF8u, kRowColour = 0xFFFFFFFFu;

    CPV3PSBrushImportPane();
    ~CPV3PSBrushImportPane() override;

    // A click on row c as the selection takes it: with Ctrl the row toggles;
    // with Shift the rows from the nearest selected one before it (or else
    // after it) up to it are selected and all others not; alone, only it.
    static void ClickRow(std::vector<bool>& selected, int32_t c, bool ctrl, bool shift);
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
    const std::vector<bool>& Selection() const { return m_aSelected; }
    void SetSelection(std::vector<bool> selected);
    // The selected brushes as sticker-spray presets in the folder: how many
    // failed (each other brush is still written).
    int32_t WriteSprayPresets(const gCFolderRef& folder);
    // The two OK actions.
    int CreateStickerSprayPresets();
    int CreateBitmapArray();

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;
    int LocalCloseModalPane(int result) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int ContentSizeChanged(gCPoint size) override;

private:
    int ReadBrushFile();
    int UpdateListContents();
    int AddRow(size_t index, float y);
    void ShowSelection(int redraw);
    bool SpraySheetFolder(gCFolderRef& folder);

    CWidget* m_pClip = nullptr; // the content owns the widgets
    CWidget* m_pList = nullptr;
    CPV3ScrollBar* m_pScrollBar = nullptr;
    std::vector<CWidget*> m_aRows;
    std::vector<CPV3Control*> m_aRowButtons;
    std::vector<bool> m_aSelected;
    CPSBrushImport::BrushList m_aBrushes;
    CPV6PSBrushImportPaneSetupData m_Setup;
};
