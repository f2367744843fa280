#pragma once
#include "ui/IToolSettingsControl.h"

// The gradient strip of the fill's settings (control type 10 of the tool
// settings panel): a gradient control in a row of the panel's width.
class CGradientControlMaker : public IToolSettingsControl {
public:
    static constexpr float kStripHeight = 26;

    std::unique_ptr<CPV2Control> NewControl() const override;
    CWidget* MakeWidget(CWidget* row, float width) const override;
    // The control takes the address of the setting (which it does not read).
    int Setup(CPV2Control& control, CWidget* widget, gCCmdTarget* owner, const CToolProperty& property,
              int32_t entries) const override;
    // The gradient manager's current gradient drawn across the strip.
    int ShowCurrentGradient(CPV2Control& control, int reverse, int redraw) const override;

    // Installs the maker in the tool settings panel.
    static void InstallLayer();
};
