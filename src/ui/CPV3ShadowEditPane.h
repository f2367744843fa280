#pragma once
#include "app/CColourHi.h"
#include "app/CPV3ShadowEditSetup.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class CRoRectWidget;
class CWidgetEffectShadow;

// The modal dialog that edits one drop shadow for whoever opens it (command
// 3001000425 with a CPV3ShadowEditSetup and itself as target): its size,
// opacity and offset on sliders, the offset also by dragging on the pad, its
// colour from the precise colour picker (a click on the swatch) or the
// floating one (a press held on it), and a preview square that shows the
// shadow as it is set. OK hands the edited copy to the opener; Cancel sends
// nothing.
class CPV3ShadowEditPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 124850;
    enum EWidget : int32_t {
        kPad = 124855,
        kPreview = 124856,
        kSizeSlider = 124860,
        kOpacitySlider = 124861,
        kOffsetXSlider = 124862,
        kOffsetYSlider = 124863,
        kSwatch = 124870,
    };
    static constexpr float kMaxSize = 50, kMaxOffset = 50;
    static constexpr int kDataColourPicked = int(0xFF001170), kDataFloatingColour = int(0xFF001126);
    static constexpr uint32_t kCmdPreciseColour = 3001000426u, kCmdFloatingColour = 3001000443u;
    // All controls, for UpdateControls.
    static constexpr int32_t kAllControls = -1;

    CPV3ShadowEditPane();
    ~CPV3ShadowEditPane() override;

    // The settings being edited, or null before the first show.
    const SShadowSettings* Settings() const { return m_pSettings.get(); }
    // A slider's 0..1 position applied to the settings, as the slider sets it.
    static void ApplySlider(SShadowSettings& settings, int32_t slider, float position);
    // The 0..1 position a slider shows for the settings.
    static float SliderPosition(const SShadowSettings& settings, int32_t slider);
    // The offset a pad drag gives: the offset at the press moved one unit per
    // pixel the pointer has gone since, within -50..50.
    static gCPoint DraggedOffset(gCPoint startOffset, gCPoint pressedAt, gCPoint pointer);
    // Sets one control (or all) and the preview from the settings.
    int UpdateControls(int32_t id, int redraw);
    // Sets the two offset sliders and the preview.
    int UpdateOffsets(int redraw);

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;

private:
    int BuildPreview(CWidget* parent);
    int BuildSliders(CWidget* parent);
    void UpdatePreview();
    int DragPad(CPV3Control& pad);
    int HoldSwatch(CPV3Control& swatch);
    CColourHi::CColourPoint OpaqueColour() const;

    int32_t m_nSetupValue = -1;
    std::unique_ptr<SShadowSettings> m_pSettings;
    CRoRectWidget* m_pPreview = nullptr; // the content owns the widgets
    CRoRectWidget* m_pSwatch = nullptr;
    CWidgetEffectShadow* m_pShadow = nullptr;
};
