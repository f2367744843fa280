#pragma once
#include "ui/CPV3Control.h"

class CTxWidget;

// A text label whose text always fits its widget's width: the point size
// shrinks from the label's own size (10 points at the least). Its fitting
// routine and its lighting colours serve the buttons, toggles and panes too.
class CPV5Label : public CPV3Control {
public:
    static constexpr float kMinimumSize = 10.0f;

    CPV5Label();

    // The widget must be a text label (else 24); the data is 0 or the
    // address of a gCString that becomes its text.
    int LocalSetup(int64_t data) override;
    int RebuildContents(int redraw) override;
    int UpdateForSizeChange(int redraw) override { return RebuildContents(redraw); }
    int UpdateCustomColourItems(CPixel, int) override { return 0; }

    void SetText(const gCString& text, int redraw);
    gCString Text() const;
    float PointSize() const { return m_rPointSize; }

    // From the start size (negative: the label's current size) one point
    // down at a time until the text is no wider than the label; the test of
    // the minimum comes after a step, so text that fits nowhere ends one
    // point below it. Nothing for a null label or one narrower than a pixel.
    static int FitTextToWidget(CTxWidget* label, float startSize, float minimumSize, int redraw);
    // Mode 1 white, mode 0 black, other modes nothing; set only when it differs.
    static int UpdateForLightingMode(CTxWidget* label, int mode, int redraw);

private:
    CTxWidget* Label() const;

    float m_rPointSize = 0.0f;
};
