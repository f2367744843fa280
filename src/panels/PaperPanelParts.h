#pragma once
#include "canvas/CLayer.h"
#include <cstdint>
#include <memory>

class CCanvasInfo;
class CPV5Pane;
class CProxyCanvas;
class CWidget;
class gCCmdTarget;
class gCFRef;

// What the canvas and layer paper panels share.
namespace PaperPanelParts {

// The grain and pattern scale sliders run from 50 % to 400 % of the
// image's size; the stored setting follows the paper's scale curve.
constexpr float kLeastScale = 0.5f, kMostScale = 4.0f;

// The setting of a scale slider's position (0..1).
inline float ScaleAt(float position)
{
    return CLayer::PaperScaleSetting(kLeastScale + position * (kMostScale - kLeastScale));
}

// The scale slider's position that shows the setting.
inline float PositionOfScale(float setting)
{
    const float position = (CLayer::PaperScaleFactor(setting) - kLeastScale) / (kMostScale - kLeastScale);
    return position < 0 ? 0 : position > 1 ? 1 : position;
}

// A slider row of the pane in the parent, its label the string given and
// whole values from min to max (per cent, or plain without a unit; a
// centred fill for a range around 0): 0, or 24 when it cannot be made.
struct SSliderRow {
    uint32_t nID;
    uint32_t nLabel;
    float rMin = 0, rMax = 1;
    int fPercent = 1;
    int fCentred = 0;
};
int AddSliderRow(CPV5Pane& pane, CWidget* parent, const SSliderRow& row, float x, float y, float width);
inline SSliderRow ScaleRow(uint32_t id, uint32_t label) { return {id, label, kLeastScale, kMostScale, 1, 0}; }
inline SSliderRow DepthRow(uint32_t id, uint32_t label) { return {id, label, -100, 100, 0, 1}; }

// A preview canvas of the size for crayon samples, with the document
// manager's renderer: null when it cannot be made.
std::unique_ptr<CProxyCanvas> MakePreviewCanvas(int32_t width, int32_t height);
// The settings become the preview canvas's whole paper: without a grain it
// shows none, not the grain of the settings it showed before.
void ShowPaper(CProxyCanvas& canvas, CCanvasInfo& settings);

// Asks the user for a file of the location: 0 with the file, 2 when the
// user cancelled, or the failure.
int ChooseFile(uint32_t location, gCFRef& chosen);

// The command through the interface with the target, as the user's.
int Run(uint32_t command, int64_t value, gCCmdTarget* target);

} // namespace PaperPanelParts
