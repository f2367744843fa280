#pragma once
#include <cstdint>

// The ink pen's blend-mode choice: the choice shows the names of text list
// 50144, and a name stands for the layer blend mode whose name it is.
namespace inkblend {

// The mode the choice index names: false when the index is outside the list
// or its name is no mode's. Without the text list the index is the mode.
bool ModeOfIndex(int32_t index, int32_t& mode);
// The index of the mode's name in the list; 0 when it has none.
int32_t IndexOfMode(int32_t mode);

} // namespace inkblend
