#pragma once
#include "base/CPixel.h"
#include "base/gCArray.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV3ToolPreset;
class CToolBase;
class CToolProperty;
class CWidget;
class IToolSettingsControl;

// The current tool's settings as one column of live controls, under a
// preset area that names the tool preset in use. The panel keeps no list
// of its own: at every build it asks the tool for its property list and
// makes one control per property by the property's control type. A change
// made in a control goes to the tool through the backbone; a change made
// anywhere else comes back on the interface's bus and moves the control.
// It rebuilds when the tool, the painting or the tool's list changes.
class CPV3ToolSettingsPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 150200;
    static constexpr int32_t kPanelStateID = int32_t(0xFF003E86);
    // The content's parts: the notice for a tool without settings, and the
    // preset area with its icon, name and caption tint.
    enum EWidgetID : uint32_t { kNotice = 150201, kPresetArea = 150203, kPresetIcon = 150204, kPresetName = 150205,
                                kPresetTint = 150206 };
    // The row that holds each control.
    static constexpr const char16_t* kRowName = u"PV3P_Shaded";
    // Half the inset of most controls, and the content's width.
    static constexpr int32_t kSpacing = 10;
    static constexpr float kContentWidth = 300;
    // A choice list of more entries than this is shown as a popup list.
    static constexpr int32_t kMostGridEntries = 6;
    // Settings shown with a range of their own.
    static constexpr uint32_t kPropScale = 3000000148u, kPropGapSize = 150192u, kStrPixels = 3000000272u;
    static constexpr uint32_t kStrNoPreset = 3000000705u;
    // Data the panel sends and hears.
    enum EData : int {
        kDataToolType = int(0xFF00003B),
        kDataToolSelected = int(0xFF000039),
        kDataDocumentChanged = int(0xFF001215),
        kDataPropertyList = int(0xFF001077),
        kDataSetting = int(0xFF001078),
        kDataColourSetting = int(0xFF001079),
        kDataToolReset = int(0xFF00107B),
        kDataListChanged = int(0xFF00107C),
        kDataUserChanged = int(0xFF00105C),
        kDataCurrentTool = int(0xFF001113),
        kDataSettingsReplaced = int(0xFF001114),
        kDataSheetAdded = int(0xFF00110C),
        kDataPresetApplied = int(0xFF001128),
        kDataFileLoaded = int(0xFF00120E),
        kDataValueChanged = int(0xFF001045),
        kDataColourChanged = int(0xFF001046),
        kDataValue = int(0xFF001047),
        kDataPickerClicked = int(0xFF001049),
        kDataPickerLast = int(0xFF00104C),
        kDataShadowEdited = int(0xFF00116E),
        kDataShadow = int(0xFF00116D),
        kDataSendAsset = int(0xFF00128C),
        kDataColourRecord = int(0xFF001190),
        kDataGradientChanged = int(0xFF00119C),
        kDataTextureChanged = int(0xFF00119F),
    };
    // The tool types the panel treats apart.
    static constexpr int32_t kToolStickerSpray = 4920, kToolFill = 4921;
    // The fill tool's settings that the previews follow.
    static constexpr uint32_t kPropBorderColour = 150188u, kPropTexture = 150166u, kPropFillMode = 150150u,
                              kPropGradient = 150153u, kPropReverse = 150157u;
    static constexpr float kFillModeGradient = 1.0f;
    // The buttons with a meaning of their own and the commands they run.
    static constexpr uint32_t kPropResetTool = 3000000065u, kPropFont = 3000000084u, kPropVariants = 3000000098u,
                              kPropShadow = 3000000099u, kPropBrushDesigner = 3000000663u;
    static constexpr uint32_t kCmdResetTool = 3001000053u, kCmdShowFontPicker = 3001000435u,
                              kCmdToggleVariants = 3001000127u, kCmdShowShadow = 3001000425u,
                              kCmdBrushDesigner = 3001000087u;
    // The title bar's menu (its friends item sends the tool's settings).
    static constexpr int32_t kTitlebarMenu = 100029;
    static constexpr uint32_t kKindTool = 0x746F6F6Cu; // 'tool'

    // A setting's value as the backbone carries it.
    struct SSetting {
        uint32_t nId = 0;
        float rValue = 0;
    };
    struct SColourSetting {
        uint32_t nId = 0;
        uint32_t nColour = 0;
    };

    CPV3ToolSettingsPane();
    ~CPV3ToolSettingsPane() override;

    // Rebuilds every control for the current tool: 0.
    int SetupToolSettings(int redraw);
    // Rebuilds while the control of the setting stays the same object at
    // its new row (0: a plain rebuild): 0, or the list's failure.
    int SwitchToolSettings(uint32_t setting, int redraw);
    // The control's row and the control for one property; null when the
    // property has no control here or it cannot be made.
    CWidget* CreateControl(CToolProperty& property);
    // 6 for an index outside the list or an empty slot.
    int RemoveControl(int32_t index);
    void ClearControlArray();
    // Every control of the setting shows the value / the colour.
    void UpdatePropertyControl(const SSetting& setting, int redraw);
    void UpdatePropertyColourControl(const SColourSetting& setting, int redraw);
    // The fill tool's border colour, texture and gradient previews follow
    // the tool (the gradient while it fills with one).
    void UpdateGradientTextureProxy(int redraw);
    // The preset area names the preset (null: none, or the tool's selected
    // one when looked up) for the current tool (a tool given must be it).
    void UpdatePreset(CPV3ToolPreset* preset, int redraw, int lookUp, const CToolBase* tool);

    // The controls in the order they were made (null for a removed one).
    const std::vector<std::unique_ptr<CPV2Control>>& Controls() const { return m_aRowControls; }
    CPV2Control* ControlForSetting(uint32_t setting) const;
    CWidget* PresetArea() const { return m_pPresetArea; }
    // The preset area's name as shown.
    gCString PresetName() const;

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalUpdatePanelStyle(CPixel colour) override;
    int LocalUpdatePanelForUILightingModeChange(int mode) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int LocalPrepareForClearCanvasEnd() override { return SetupToolSettings(0); }
    int LocalTargetOpacityReached() override;
    int LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalButtonRightClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;
    int LocalToggleDockTrayExpandedState(int) override { return 0; }

private:
    // --- Building ---
    int BuildPresetArea(CWidget* content);
    // The property list, its hidden sizes taken out, laid out in rows.
    void LayOut(gCArray<CToolProperty*>& list);
    CWidget* NewRow(int32_t type);
    CWidget* MakeControlWidget(CWidget* row, CToolProperty& property);
    std::unique_ptr<CPV2Control> NewControl(const CToolProperty& property) const;
    static const IToolSettingsControl* MakerOf(int32_t type);
    int SetupControl(CPV2Control& control, CWidget* widget, const CToolProperty& property, int32_t entries);
    void ShowFirstValue(CPV2Control& control, int32_t type);
    void LinkSliders();
    void FinishBuild(int32_t toolType, int redraw);
    int32_t ChoiceCount(int32_t listID) const;
    int32_t IndexOf(const CPV2Control* control) const;

    // --- Values ---
    void PresetApplied(gCCmdTarget* sender, int64_t value);
    int ControlValueChanged(const void* sender, const float* value);
    int ControlColourChanged(const void* sender, const CPixel* colour);
    int PickerNotice(int id, const void* sender);
    int SetSetting(uint32_t setting, float value);
    void ShowGradient(CPV2Control& control);
    int ShowShadowSettings();
    int PopPresetMenu(CPV3Control* control, int moveUp);
    bool Mine(const CPV2Control* control) const { return IndexOf(control) >= 0; }

    std::vector<std::unique_ptr<CPV2Control>> m_aRowControls;
    CWidget* m_pPresetArea = nullptr; // the content owns it
    // Set while the panel's own set runs: its repeat on the bus is skipped.
    int32_t m_fSending = 0;
};
