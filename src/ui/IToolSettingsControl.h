#pragma once
#include <cstdint>
#include <memory>

class CPV2Control;
class CToolProperty;
class CWidget;
class gCCmdTarget;

// A control of the tool settings panel that a part of the program the
// panels do not reach makes: the drawing aids' choice grid and the
// gradients' strip. Each installs a maker for its control type at start; a
// property of a type without one is left out of the panel, as any control
// the panel cannot build is.
class IToolSettingsControl {
public:
    virtual ~IToolSettingsControl() = default;

    // The control, not yet set up.
    virtual std::unique_ptr<CPV2Control> NewControl() const = 0;
    // The control's widget from its resource, added to the row at `width`
    // interface units: null when it cannot be made (the row keeps nothing).
    virtual CWidget* MakeWidget(CWidget* row, float width) const = 0;
    // Sets the control up on its widget for the property, the panel as its
    // owner and the setting as its id, with the set-up record its kind takes
    // (`entries`: the number of entries of the property's text list).
    // 0 or the set-up's failure.
    virtual int Setup(CPV2Control& control, CWidget* widget, gCCmdTarget* owner, const CToolProperty& property,
                      int32_t entries) const = 0;
    // A gradient preview shows the current gradient, reversed on request:
    // 0 or the drawing's failure; 6 for a control of another kind.
    virtual int ShowCurrentGradient(CPV2Control& control, int reverse, int redraw) const;

    // The maker of the control type, or null.
    static IToolSettingsControl* Installed(int32_t type);
    // Installs the maker of the control type (null: none again); the caller
    // keeps it alive while installed. A type outside 0 to 18 is ignored.
    static void Install(int32_t type, IToolSettingsControl* maker);
};
