#pragma once

class CTxWidget;

// What the panes do with their labels: fit a text into the label's width
// and colour it for the interface's lighting mode.
class CPV5Label {
public:
    // Sets the start size (points; -1 keeps the current one) and steps it
    // down by one point until the text fits the label's width or the minimum
    // is reached. kErrBadParam without a label.
    static int FitTextToWidget(CTxWidget* label, float startSize, float minimumSize, int redraw);
    // White text in the dark mode (any mode but 0), black in the light one.
    static int UpdateForLightingMode(CTxWidget* label, int mode, int redraw);
};
