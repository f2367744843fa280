#pragma once
#include <cstdint>

#include "ui/CPV2CustomColour.h"

// Cuts a preset icon out of what the window shows: the square frame of the
// custom colour capture, 124 units a side, floats over the canvas while the
// pane is up and follows presses outside it; OK takes the 120 × 120 pixels
// under its middle from the window's back buffer, whatever the interface
// scale, and hands them to the pane's target (the add-preset dialog).
class CPV3CustomPresetIconCreator : public CPV2CustomColour {
public:
    static constexpr int32_t kPanelID = 128300;
    static constexpr int32_t kSampleSize = 120;
    static constexpr uint32_t kStrPrompt = 128303u, kStrCaptureFailed = 3000000264u;

    CPV3CustomPresetIconCreator();

protected:
    gCString PromptText() const override;
    int ProcessLocalData(int, const void*, int64_t, int) override { return kErrNone; }
    int LocalCloseModalPane(int) override { return kErrNone; }
    int HideAnimationComplete() override;
};
