#pragma once
#include <cstdint>

class gCStream;

// The blend-mode choice of the tools that paint with a blend mode: the
// choice shows the names of text list 50144, and a name stands for the
// layer blend mode whose name it is.
namespace blendchoice {

// The text list of the names in display order.
constexpr int32_t kNamesList = 50144;
// The layer blend modes a tool may paint with.
constexpr int32_t kModeCount = 28;

// The mode the choice index names: false when the index is outside the list
// or its name is no mode's. Without the text list the index is the mode.
bool ModeOfIndex(int32_t index, int32_t& mode);
// The index of the mode's name in the list; 0 when it has none.
int32_t IndexOfMode(int32_t mode);

// The mode chosen at choice position value (rounded); a position that is
// no number or names no mode leaves mode as it was.
void SetModeFromChoice(float value, int32_t& mode);
// A stored mode and its strength: a mode outside the layer blend modes (a
// negative one too) becomes 0, the strength is clamped to 0..1. 0 or the
// failing read's code.
int ReadModeAndStrength(gCStream& stream, int32_t& mode, float& strength);

} // namespace blendchoice
