#pragma once
#include "framework/CShortcutManagerBase.h"

class CPV3ShortcutManager;

// What a key press of the main window means before the window sees it as
// typing: nothing while the canvas is busy with a stroke or a view drag or
// a text layer is being edited; the transform overlay's or the warp tool's
// command while those are on; nothing under a modal pane; a selection
// nudge for the arrows (ten units with Shift); else the shortcut's command.
class CPV3ShortcutHandler : public CShortcutManagerBase {
public:
    static constexpr int kDataActiveCanvas = int(0xFF00114C), kDataTextEditing = int(0xFF001032),
                         kDataOverlayActive = int(0xFF001150), kDataOverlayCommand = int(0xFF001158),
                         kDataCurrentTool = int(0xFF001113), kDataWarpCommand = int(0xFF00125F),
                         kDataToolType = int(0xFF00003B), kDataHasSelection = int(0xFF001134),
                         kDataNudgeSelection = int(0xFF001137);
    static constexpr int32_t kWarpTool = 4926, kSelectionTool = 4922;
    static constexpr int32_t kAssignDialogPanel = 124820;

    // 6 without a manager.
    int SetupHandler(CPV3ShortcutManager* manager);
    int ProcessShortcut(unsigned key, int shift, int control, int alt) override;

private:
    int NudgeSelection(int32_t key, int shift);
    CPV3ShortcutManager* m_pShortcutManager = nullptr; // not owned
};
