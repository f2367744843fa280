#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <vector>

class CPV3PushButton;
class CTxWidget;
class gCImageList;

// The floating tool picker: a grid of tool buttons, five to a row, built
// from the floating tool icons, with the current tool's button locked
// pressed and the current preset's name below them. Shown as the
// workbench's popup it goes away as soon as a tool is chosen.
class CPV5ToolPicker : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 155700;
    static constexpr int32_t kPersistencyID = int32_t(0xFF003EAD);
    static constexpr uint32_t kPresetLabel = 155714, kButtonRecord = 155710, kIconList = 120145,
                              kStrNoPreset = 3000000705u;
    // The move tool's icon: the move tool has no button here.
    static constexpr uint32_t kMoveToolIcon = 120162;
    static constexpr int kFirstX = 10, kFirstY = 10, kGap = 5, kPerRow = 5;
    // The preset name's size, fitted down to the smallest.
    static constexpr float kPresetPoints = 14.0f, kSmallestPresetPoints = 10.0f;
    static constexpr int kDataFileLoaded = int(0xFF00120E);

    CPV5ToolPicker();
    ~CPV5ToolPicker() override;

    // The preset name: the current tool's preset, or string 3000000705
    // while none is known; dimmed without a current tool.
    int UpdatePresetName(int redraw);
    // The command's button locked pressed, the others free (-1: the current tool's).
    int UpdateToolButtons(int64_t command, int redraw);
    // The tool commands' floating tool icons (0 for a command without one,
    // Rotate and Scale among them) and back (0 for any other image); Pastel
    // and Chalk share an icon, which stands for Pastel.
    static uint32_t ToolIconForToolCommand(uint32_t command);
    static uint32_t ToolCommandForToolIcon(uint32_t iconID);
    const std::vector<CPV3PushButton*>& ToolButtons() const { return m_aToolButtons; }

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;

private:
    CPV3PushButton* AddToolButton(gCImageList* list, int index, int x, int y);

    std::vector<CPV3PushButton*> m_aToolButtons; // the control list owns them
    CTxWidget* m_pPresetLabel = nullptr;
};
