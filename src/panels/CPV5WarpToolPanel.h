#pragma once
#include "tools/CWarpToolPanel.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <optional>

class CLayerBase;
class CPV3ToolPreset;
class CTextList;
class CToolBase;
class CWarpTool;

// The modal panel that is up for as long as the user warps the active
// layer. Showing it checks that the layer may be warped (a text or sticker
// layer is offered to be made paint first), remembers the tool in use and
// switches to the warp tool; its sliders and its switch set the warp tool's
// settings; OK keeps the warp with one undo step, Cancel puts the layer
// back; hiding it returns to the tool that was in use. Every other pane
// steps aside meanwhile. A preset area heads it, as the tool settings
// panel's does.
class CPV5WarpToolPanel : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 156000;
    static constexpr int32_t kPanelStateID = int32_t(0xFF003EAE);
    static constexpr uint32_t kCmdShowWarpPanel = 3001000125u, kCmdToolSelect = 3001000407u;
    static constexpr int32_t kWarpToolType = 4926;
    // The controls: size, weight, hardness, move, expand and swirl sliders,
    // and the restore switch that stills the last three.
    enum EControl : uint32_t { kSize = 156010, kWeight = 156011, kHardness = 156012, kMove = 156014,
                               kExpand = 156015, kSwirl = 156016, kRestore = 156018 };
    // The question that offers to make a text or sticker layer paint.
    static constexpr int32_t kRasterizeRequest = 3000000490;
    static constexpr uint32_t kStrRasterizeQuestion = 3000000491u, kStrOK = 3000000016u, kStrCancel = 3000000015u;
    static constexpr uint32_t kCmdShowYesNoDialog = 3001000423u;
    enum EData : int {
        kDataActiveLayer = int(0xFF001004),
        kDataToolType = int(0xFF00003B),
        kDataCurrentTool = int(0xFF001113),
        kDataSetting = int(0xFF001078),
        kDataToolReset = int(0xFF00107B),
        kDataPresetApplied = int(0xFF001128),
        kDataYesNoAnswer = int(0xFF001145),
        kDataLayerHidden = int(0xFF0010D6),
        kDataLayerLocked = int(0xFF0010DD),
        kDataConvertLayer = int(0xFF001031),
        kDataReturnTool = int(0xFF001260),
    };

    CPV5WarpToolPanel();
    ~CPV5WarpToolPanel() override;

    // The setting a control drives, 0 for none.
    static uint32_t SettingOf(uint32_t control);
    // Every control (id -1) or the one shows its setting as the tool has it.
    int UpdateControl(int32_t id, int redraw);
    // The move, expand and swirl sliders are still while restore is on.
    int SetControlActiveStates(int restoreOn, int redraw);
    // The preset area names the preset (null: none, or with look-up the
    // warp tool's selected one).
    void UpdatePreset(CPV3ToolPreset* preset, int redraw, int lookUp);

    CWidget* PresetArea() const { return m_pPresetArea; }
    CToolBase* Tool() const { return m_pTool; }
    // The tool type to come back to; nothing when none was in use.
    std::optional<int32_t> PreviousTool() const { return m_nPreviousTool; }

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int DoPostHideOperations(int64_t value) override;
    int LocalCloseModalPane(int result) override;
    int LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner) override;
    int LocalRootMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    int AddSliderRow(uint32_t id, float y);
    int AddRestoreRow(float y);
    // Refuses the layer (2, with the user told why) or lets it be warped (0).
    int CheckLayer(const CLayerBase* layer);
    int AskToRasterize();
    int Rasterized(const void* dialog, int64_t answer);
    int StartWarping();
    int SendSetting(uint32_t control, float value);
    void PresetApplied(gCCmdTarget* sender, int64_t value);

    std::optional<int32_t> m_nPreviousTool;
    CToolBase* m_pTool = nullptr;           // the backbone's
    std::optional<CWarpToolPanel> m_Edit;   // while the warp edit is open
    std::unique_ptr<CTextList> m_pPresetMenu;
    CWidget* m_pPresetArea = nullptr;       // the content's
};
