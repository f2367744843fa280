#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class CCanvasInfo;
class CPV3CanvasPreset;
class CPV4Slider;
class CPV4SliderCreator;
class CRoRectWidget;

// The canvas settings panel: a modal pane that its owner (the target it is
// set up with) opens over itself to edit a copy of a canvas preset: the
// paper colour (a swatch with red, green and blue sliders), the paper's
// opacity, the grain's scale and depth, shine, reflection, the canvas
// lighting switch and its two values. OK hands the edited preset to the
// owner (kDataPresetChosen, the panel as sender, the preset as value); any
// close then tells the owner the panel is closing (kDataPanelClosing), and
// the owner deletes it once that call has returned.
class CPV4CanvasControls : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 150850;
    static constexpr int kDataPresetChosen = int(0xFF001161);
    static constexpr int kDataPanelClosing = int(0xFF0010FD);
    // Controls; a slider's label is the string of its id.
    enum EControlID : uint32_t {
        kSwatch = 150860, kRed = 150861, kGreen = 150862, kBlue = 150863,
        kOpacity = 150852, kGrainScale = 150853, kDepth = 150854, kLighting = 150855,
        kShine = 150856, kReflect = 150857, kLightParameter = 150858, kLightAngle = 150859,
    };
    static constexpr uint32_t kStrTitle = 150864;

    CPV4CanvasControls();
    ~CPV4CanvasControls() override;

    // The panel edits its own copy of the preset: 0, 6 for null, or the copy's failure.
    int SetLocalCanvasInfo(CPV3CanvasPreset* preset);
    CPV3CanvasPreset* LocalPreset() const { return m_pPreset.get(); }
    CPV4Slider* Slider(uint32_t id) const;
    CRoRectWidget* Swatch() const { return m_pSwatch; }
    // The controls take the preset's values.
    void ShowSettings();

    int DestroyPane() override;

protected:
    int LocalSetup(int64_t value) override;
    int DoPostHideOperations(int64_t result) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;

private:
    int BuildSliders(CWidget* content, float& y);
    int BuildToggle(CWidget* content, float y);
    bool AddFieldSlider(CWidget* row, uint32_t id, CPV4SliderCreator& creator);
    void ShowSwatch(const CCanvasInfo& info);
    void ShowLighting();

    std::unique_ptr<CPV3CanvasPreset> m_pPreset;
    CRoRectWidget* m_pSwatch = nullptr; // the content owns the widgets
    CRoRectWidget* m_pToggleBox = nullptr;
};
