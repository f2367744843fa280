#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

class CPV3Control;
class CPV5Pane;
class CWidget;
class gCCmdTarget;

// What the drawing aids' panes share: their rows of controls, the bus
// values they read and the commands through which they change the aids.
namespace GuidePaneParts {

constexpr float kMargin = 12, kWidth = 300, kRowHeight = 24, kRowStep = 30, kTextSize = 12;

// A toggle row labelled with the command's name: 0, or 24 when it cannot be made.
int AddToggleRow(CPV5Pane& pane, CWidget* parent, uint32_t id, uint32_t command, float y);
// A slider row from min to max (per cent, or plain whole numbers).
int AddSliderRow(CPV5Pane& pane, CWidget* parent, uint32_t id, uint32_t label, float y, float min, float max,
              int percent);
// A push button running nothing itself, captioned by the string.
int AddCaptionButton(CPV5Pane& pane, CWidget* parent, uint32_t id, uint32_t caption, float x, float y, float w);

// A framed swatch of the aid's colour, a borderless button that opens the
// colour pickers: 0, or 24 when it cannot be made.
int AddColourButton(CPV5Pane& pane, CWidget* parent, uint32_t id, float x, float y, float w);
// The swatch shows the colour, opaque; an inactive button is dimmed.
void ShowColour(CPV5Pane& pane, uint32_t id, uint32_t colour, int active);
// A click opens the precise colour picker for the pane with the colour.
int OpenPreciseColour(CPV5Pane& pane, uint32_t colour);
// A press held past half a second opens the floating picker with the colour
// instead, and no click follows: kErrHandled; a shorter press 0.
int HoldForFloatingColour(CPV5Pane& pane, CPV3Control& button, uint32_t colour);
// Whether the pane's data is a colour chosen for it (by the precise picker,
// or by the floating one the pane opened), with that colour made opaque.
bool ChosenColour(const CPV5Pane& pane, int id, const void* data, int64_t size, uint32_t& colour);

// The control's value set silently (a toggle's 0 or 1, a slider's position,
// a tab's or grid's index).
void ShowValue(CPV5Pane& pane, uint32_t id, float value);
void SetActive(CPV5Pane& pane, uint32_t id, int active);

// Backbone values.
int32_t GetInt(int id);
float GetFloat(int id);
gCPoint GetPoint(int id);

// The command with the value's address, as the user's.
int RunInt(uint32_t command, int32_t value, gCCmdTarget* target);
int RunFloat(uint32_t command, float value, gCCmdTarget* target);
int RunPoint(uint32_t command, gCPoint value, gCCmdTarget* target);

// A whole number from a slider's shown value, halves away from zero.
int32_t Whole(float shown);
// The shown value of a slider position between min and max, and back.
inline float Shown(float position, float min, float max) { return min + position * (max - min); }
inline float Position(float shown, float min, float max)
{
    const float p = max > min ? (shown - min) / (max - min) : 0;
    return p < 0 ? 0 : p > 1 ? 1 : p;
}

} // namespace GuidePaneParts
