#pragma once
#include "ui/IToolSettingsControl.h"

// The choice grids of the tool settings panel (control type 4): a grid
// control with one button per entry of the property's text list, all in
// one row, under a caption line naming the choice.
class CGridControlMaker : public IToolSettingsControl {
public:
    static constexpr uint32_t kWidgetID = 150840;

    std::unique_ptr<CPV2Control> NewControl() const override;
    CWidget* MakeWidget(CWidget* row, float width) const override;
    // The grid's record: the property's text list (p2), its image list (p3)
    // and the entries in a row.
    int Setup(CPV2Control& control, CWidget* widget, gCCmdTarget* owner, const CToolProperty& property,
              int32_t entries) const override;

    // Installs the maker in the tool settings panel.
    static void InstallLayer();
};
