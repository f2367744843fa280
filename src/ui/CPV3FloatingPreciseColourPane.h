#pragma once
#include "ui/CPV3PreciseColourPane.h"
#include <cstdint>

class CPV4Slider;

// The precise colour picker as a floating panel: the same field, strip and
// six sliders side by side, with a metallic slider, editing the painting
// colour live. It follows every change of the painting colour made
// elsewhere, takes picker types from its title-bar menu and never samples
// the window (it is never modal).
class CPV3FloatingPreciseColourPane : public CPV3PreciseColourPane {
public:
    static constexpr int32_t kPanelID = 140250;
    static constexpr int32_t kPersistencyID = int32_t(0xFF003E9E);
    enum EFloatingWidget : int32_t { kMetalSlider = 140267, kSliderSwatch = 140279 };
    static constexpr uint32_t kStrMetalLabel = 3000000283u;
    static constexpr int kDataMetallic = int(0xFF001081);

    CPV3FloatingPreciseColourPane();
    ~CPV3FloatingPreciseColourPane() override;

    // Both metal sliders show the value; -1 reads the backbone's.
    int UpdateMetalSlider(float value, int redraw);
    CPV4Slider* MetalSlider() const;

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoAppColourUpdate(const CColourHi::CColourPoint& colour) override;
    int HandleDerivedSliderChange(int32_t id, float value, int final) override;
    void LocalSetColour(const CColourHi::CColourPoint& colour) override;

private:
    CRoRectWidget* m_pSliderSwatch = nullptr; // the content owns it
    // Set while this pane changes the painting colour, whose announcement
    // then needs no answer.
    int32_t m_fSettingColour = 0;
};
