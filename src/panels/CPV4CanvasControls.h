#pragma once
#include "canvas/CCanvasInfo.h"
#include "canvas/CColouredPaperInfo.h"
#include "panels/PaperPanelParts.h"
#include "raster/CImage.h"
#include "ui/CPV5Pane.h"
#include <array>
#include <cstdint>
#include <memory>

class CPV3CanvasPreset;
class CPV4PatternPicker;
class CPV4Slider;
class CProxyCanvas;
class gCFRef;

// The canvas settings panel: the paper colour, the grain with its scale
// and depth, the canvas lighting with its values and angle, and the
// pattern laid over the paper with its amount and scale, with a live
// crayon preview and the canvas preset menu.
//
// Panel mode (made by the interface from its panel id): it reads the
// active painting's settings and writes each change back, so the painting
// follows; a slider writes when it is let go (or at every step while Alt is
// held) and the preview follows every step. Picker mode (the new painting
// pane builds it modal, as its owner): it edits a private copy of the
// preset it is given, never the painting, and OK hands the copy to the
// owner (kDataPresetChosen); any close then tells the owner it is closing
// (kDataPanelClosing), and the owner deletes it once that call returned.
class CPV4CanvasControls : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 150850;
    static constexpr int32_t kPanelStateID = int32_t(0xFF003EA2);
    static constexpr int kDataPresetChosen = int(0xFF001161);
    static constexpr int kDataPanelClosing = int(0xFF0010FD);
    enum EControlID : uint32_t {
        kPresetPicker = 150854, kLighting = 150855, kOpacity = 150856, kReflect = 150857, kLightAmount = 150858,
        kLightAngle = 150859, kTabs = 150860, kSwatch = 150862, kSwatchFill = 150863, kSwatchLabel = 150864,
        kGrainPage = 150865, kGrainPicker = 150866, kGrainScale = 150869, kGrainDepth = 150870,
        kPatternPage = 150875, kPatternPicker = 150876, kPatternAmount = 150880, kPatternScale = 150881,
    };
    // The preset menu and its items.
    static constexpr int32_t kPresetMenu = 150882;
    static constexpr uint32_t kItemPresetColour = 3000000391u, kItemMakeDefault = 3000000392u,
                              kItemClearDefault = 3000000393u, kItemPresets = 3000000416u,
                              kItemSavePreset = 3000000751u, kItemRestoreDefault = 3000000778u;
    // The preview's crayon stroke starts this far across, in this colour.
    static constexpr float kStrokeAt = 0.9f;
    static constexpr uint32_t kStrokeColour = 0xFF6060FFu;

    CPV4CanvasControls();
    ~CPV4CanvasControls() override;

    // Before its set-up, its owner makes the panel a modal picker with OK and Cancel.
    void SetPickerMode();
    // Picker mode only (a modal panel): the panel edits its own copy of the
    // preset. 0 (also when nothing is done), or the copy's failure.
    int SetLocalCanvasInfo(CPV3CanvasPreset* preset);
    CPV3CanvasPreset* LocalPreset() const { return m_pPreset.get(); }
    bool PickerMode() const { return m_fModal && m_pPreset; }

    // Every control (or the one given) shows the settings, then the preview.
    int UpdateControls(uint32_t control, int redraw);
    int SelectContentPage(uint32_t page, int animate);
    int UpdateCurrentPreset(int bits, int redraw);
    // Bit 1: the preset picker's title and (panel mode) the painting's
    // preset name; 2: the grain picker's title; 4: the pattern picker's.
    int ClearCurrentPreset(int bits, int redraw);
    int UpdateGrainSample(const CCanvasInfo& info, int redraw);
    int UpdatePatternSample(const CColouredPaperInfo* paper, int redraw);
    int UpdateLocalPreview(const CCanvasInfo* info, int redraw);
    // The grain or pattern from the file (null: one the user chooses);
    // a failure is shown and changes nothing. 0, or the dialog's failure.
    int LoadCanvasGrain(gCFRef* file, int redraw);
    int LoadCanvasPattern(gCFRef* file, int redraw);
    int HandleCanvasPickerSelection(gCFRef* file);
    // The grain or pattern, by the file location of its kind.
    int LoadImage(uint32_t location, gCFRef* file, int redraw);
    // Shows the canvas presets pane for the panel.
    int DoCanvasPicker();

    CPV4Slider* Slider(uint32_t id) const;
    CPV4PatternPicker* Picker(uint32_t id) const;
    uint32_t CurrentPage() const { return m_nPage; }
    CImage& PreviewImage() { return m_Preview; }
    CImage& GrainSample() { return m_GrainSample; }
    CImage& PatternSample() { return m_PatternSample; }

    int DestroyPane() override;

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int DoPostHideOperations(int64_t result) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    // The settings being edited: the painting's (read afresh, pointing at
    // the records here) or the local preset's own records.
    struct CSettings {
        CCanvasInfo m_Info;
        CColouredPaperInfo m_Paper;
        CCanvasInfo* m_pInfo = &m_Info;
        CColouredPaperInfo* m_pPaper = &m_Paper;
    };
    bool ReadSettings(CSettings& settings) const;
    // The settings written back to the painting (panel mode). 0 or the failure.
    int WriteSettings(CCanvasInfo& info);

    int BuildContent();
    int BuildTop(CWidget* content, float& y);
    using SPageRows = std::array<PaperPanelParts::SSliderRow, 2>;
    int BuildPage(CWidget* page, uint32_t pickerID, CImage& sample, const SPageRows& rows);
    int AddPicker(CWidget* parent, uint32_t id, float y, float h, int menu, int variant, int compact);
    int AddToggle(CWidget* content, float y);
    int AddSwatch(CWidget* content, float y);
    void ShowControl(uint32_t id, const CSettings& settings);
    void SetPosition(uint32_t id, float position);
    void LinkSliders();
    // Applies a control's change to the settings: false for a control that is no setting.
    bool ApplySetting(uint32_t id, float value, CCanvasInfo& info);
    int ApplyPattern(uint32_t id, float value, bool apply, CSettings& settings);
    int ColourChosen(CPixel colour);
    int HandlePickerNotice(int id, const void* sender);
    int ClearImage(bool pattern);
    int HandleItemPicked(const void* sender, gCFRef* file);
    int HandleSavePresetAnswer(const void* request, const gCFRef* file);
    int SwatchHeld();
    int RestoreDefaultCanvas();
    int MakeDefaultCanvas();
    int UsePresetColour();
    int AskToSavePreset();

    std::unique_ptr<CPV3CanvasPreset> m_pPreset;
    std::unique_ptr<CProxyCanvas> m_pPreviewCanvas;
    CImage m_Preview, m_GrainSample, m_PatternSample;
    uint32_t m_nPage = uint32_t(-1);
};
