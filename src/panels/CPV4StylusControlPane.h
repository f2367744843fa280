#pragma once
#include "base/CPixel.h"
#include "panels/CStackedList.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <vector>

class CStylusState;

// The pens the program has seen and what each remembers: a block per pen
// with its kind and name (a click renames it), a lock, its stored tool and
// preset, and a menu that stores the current settings in it, clears them
// or forgets the pen. A toggle switches per-pen tracking; the title-bar menu
// clears every pen's settings and saves or loads the stylus file. Every
// change goes to the backbone; the list follows the backbone's echoes.
class CPV4StylusControlPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 151150;
    static constexpr uint32_t kPanelStateID = 0xFF003EA3;
    enum EWidget : uint32_t {
        kClip = 151151, kScrollBar = 151152, kList = 151103, kTracking = 151153,
        kBlock = 151160, kHeader = 151161, kRename = 151162, kLineA = 151163, kLineB = 151164,
        kBody = 151170, kToolArea = 151171, kToolLines = 151172, kToolImage = 151173, kNoTool = 151180,
        kMenuButton = 151185, kLock = 151191, kLockImage = 151192,
    };
    static constexpr int32_t kPenMenu = 151187, kTitleMenu = 151155;
    static constexpr uint32_t kItemClear = 3000000786u, kItemStore = 3000000790u, kItemForget = 3000000791u,
                              kItemSave = 3000000794u, kItemLoad = 3000000795u;
    static constexpr uint32_t kKeyMenuEntry = 3001000516u, kKeyPrompt = 3001000521u;
    static constexpr uint32_t kStrUntitled = 3000000534u, kStrUnknownTool = 3000000785u, kStrTool = 3000000796u,
                              kStrPreset = 3000000498u, kStrRenamePrompt = 151182u;
    // The backbone's pen data and the echoes the pane follows.
    static constexpr int kDataStates = int(0xFF0011B0), kDataForget = int(0xFF0011B2), kDataStore = int(0xFF0011B3),
                         kDataClear = int(0xFF0011B4), kDataFind = int(0xFF0011B5), kDataNewPen = int(0xFF0011B6),
                         kDataPenChanged = int(0xFF0011B7), kDataCurrentPen = int(0xFF0011B8),
                         kDataReadBack = int(0xFF0011B9), kDataTracking = int(0xFF0011BA),
                         kDataPromptText = int(0xFF001065);
    static constexpr uint32_t kCmdStringPrompt = 3001000419u;
    static constexpr int kMinHeight = 120;

    // One pen and its block.
    struct CStylusEntry {
        uint32_t nUID = 0;
        CWidget* pBlock = nullptr; // in the list
        uint64_t nStylusID = 0;
    };

    CPV4StylusControlPane();
    ~CPV4StylusControlPane() override;

    // The tint of the pen in use: the interface tint, unless it is too grey,
    // too light or too dark to tell.
    static CPixel HighlightColour(CPixel tint);
    // The text of a pen's name line, of its tool line and of its preset line.
    static gCString NameText(const CStylusState& state);
    static gCString ToolText(const CStylusState& state);
    static gCString PresetText(const CStylusState& state);

    const std::vector<std::unique_ptr<CStylusEntry>>& Entries() const { return m_aEntries; }
    CStylusEntry* EntryByStylusUID(uint64_t stylusID) const;
    CStylusEntry* EntryByUID(uint32_t uid) const;
    CStackedList& List() { return m_List; }
    // The strength of the highlight on the pen's header (-1 without a block).
    int32_t HighlightOpacity(uint64_t stylusID) const;
    // The pen menu's items for the pen (disabled ones listed) and a choice of one.
    std::vector<int32_t> DisabledPenItems(uint64_t stylusID) const;
    int PenMenuChoice(uint64_t stylusID, uint32_t item);
    int TitleMenuChoice(uint32_t item);
    // Renames the pen with the entry's UID; flips its lock.
    int Rename(uint32_t uid, const gCString& name);
    int ToggleLock(uint32_t uid);

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int LocalUpdatePanelStyle(CPixel colour) override;
    int LocalUpdatePanelForUILightingModeChange(int mode) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ContentSizeChanged(gCPoint size) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;

private:
    int SetupList(int redraw);
    CWidget* MakeBlock(CStylusEntry& entry);
    int UpdateBlockContents(const CStylusEntry* entry, int redraw);
    void UpdateBlockForLightingMode(CWidget* block, int mode);
    void ShowToolImage(CWidget* block, int32_t toolType, int mode);
    static CPixel BodyColour(int mode);
    int UpdateTrackStylusState(int redraw);
    int HighlightStylusBlock(uint64_t stylusID, int redraw);
    int RemoveItemByStylusUID(uint64_t stylusID, int redraw);
    int AskNewName(const CStylusEntry& entry);
    int ShowPenMenu(const CStylusEntry& entry, CWidget* anchor);
    CStylusState* StateOf(uint64_t stylusID) const;
    uint64_t CurrentPen() const;
    CStylusEntry* EntryOfWidget(CWidget* widget) const;

    static uint32_t m_nNextStylusEntryUID;
    CStackedList m_List;
    std::vector<std::unique_ptr<CStylusEntry>> m_aEntries;
    CPixel m_pxTint{0xFF808080};
};
