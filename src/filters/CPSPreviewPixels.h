#pragma once
#include "filters/PluginInterface.h"
#include <cstdint>
#include <vector>

// A plug-in's preview pixels (its display-pixels call): the pixel map over
// a source rectangle, made opaque over the host's checkerboard and drawn
// into the main window at a destination row and column.
namespace pluginpreview {

// The source rectangle's pixels of the map as opaque 0xFFRRGGBB words,
// rows top-down: grey (mode 1) or red, green and blue planes (mode 3), the
// first mask's alpha (inverted for description 4), a version-2 map's first
// overlay, composited over checks of 0xFFE0E0E0 and 0xFFF0F0F0 four pixels
// wide, placed as row and column place the rectangle. False for a map the
// host cannot read or a rectangle outside its bounds.
bool Compose(const PSPixelMap& map, const VRect& source, int32_t row, int32_t column, std::vector<uint32_t>& out);

// Draws w × h words into the main window's back buffer with their top left
// at (column, row), cut to the window, and shows them; the window is drawn
// afresh when the run ends (Forget).
void Show(const std::vector<uint32_t>& pixels, int32_t w, int32_t h, int32_t row, int32_t column);
void Forget();

} // namespace pluginpreview
