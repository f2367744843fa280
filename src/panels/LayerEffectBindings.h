#pragma once
#include <cstdint>
#include <vector>

#include "base/gCString.h"

// Which setting of a layer's effects each control of the layer effects pane
// edits, and how a control's value becomes the setting and back. A control
// is found by its widget id alone, so a page may hold its controls in any
// order and any nesting. The settings travel as effect records over the
// backbone: the layer's index, then the value.
namespace layereffects {

// How a control's value turns into the record's value.
enum class EValue {
    kToggle,     // int32 0 or 1
    kFraction,   // float 0..1 as it stands (a whole percentage shown)
    kHundredths, // int32: 100 x position, rounded half away from zero
    kCentred,    // float 2 x position - 1 (a -100..100 slider)
    kColour,     // a pixel, made opaque
    kBlendMode,  // a blend-mode list item: the layer blend mode
    kEmbossStyle,
    kStrokeStyle,
    kTexture,    // an 8-bit image: the manager keeps a copy of what it is sent
};

struct SBinding {
    uint32_t nWidget;
    int nData;         // the first data id (of effect 0 for a per-effect setting)
    bool fPerEffect;   // the id grows with the effect's index
    EValue eValue;
};

// Widgets of the pane.
enum EWidget : uint32_t {
    kOn = 155921, kOpacity = 155923, kRadius = 155924, kOffset = 155925, kUseGlobal = 155926,
    kDirection = 155927, kColour = 155916, kBlend = 155981, kEmbossStyle = 155977, kContour = 155982,
    kDepth = 155976, kSoften = 155975, kLightColour = 155980, kLightBlend = 155979,
    kTexture = 155985, kTextureScale = 155983, kTextureDepth = 155984, kStrokeStyle = 155991,
};

// The binding of the widget id; null for a widget that edits no setting.
const SBinding* BindingOf(uint32_t widget);
// The data id the binding sends for the effect.
int DataID(const SBinding& binding, int32_t effect);
// The record value of a slider's or toggle's position.
int64_t SentValue(EValue value, float position);
// The record value of a list's chosen item (its id).
int64_t SentItem(EValue value, int32_t itemID);
// The position a control shows for a record value; lists are shown by name.
float ShownPosition(EValue value, int64_t sent);
// The item name a list shows for a record value.
gCString ItemName(EValue value, int64_t sent);

// The layer blend mode of a blend list item (its string id), 0 for an id
// that names no mode; the string id of a mode, 0 outside the modes.
int32_t BlendModeOfItem(int32_t itemID);
int32_t ItemOfBlendMode(int32_t mode);

// The controls of an effect's page, top to bottom.
const std::vector<uint32_t>& PageControls(int32_t effect);

} // namespace layereffects
