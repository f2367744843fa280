#pragma once
#include "cells/CPaintCell.h"
#include <cstdint>

// The contrast and colour adjustment's colour function: brightness, then
// hue, saturation and colourize through hue, lightness and saturation, then
// contrast. Brightness and contrast act on each channel alone, so a row
// runs them through tables made once per adjustment; only a saturation or
// hue change needs the per-pixel conversion. The rows have a plain form and
// a vector form that give the same cells bit for bit, and both equal the
// reference function.
namespace ColourAdjust {

struct SParams {
    float rContrast = 0;    // -1 to 1
    float rBrightness = 0;  // -1 to 1
    float rSaturation = 0;  // -1 to 1
    float rHueShift = 0;    // -1 to 1, whole turns
    int32_t fColourize = 0; // grey paint takes the colourize hue
    float rColourizeHue = 0;
};

// The colour function on one pixel (0xAARRGGBB), straight from the
// formulas: the reference of the rows.
uint32_t Adjust(uint32_t pixel, const SParams& params);

// The tables of one adjustment: brightness, contrast, and brightness then
// contrast; a channel value a word, as the vector rows gather them.
struct STables {
    SParams params;
    // The per-pixel hue, lightness and saturation step is needed.
    int32_t fHLS = 0;
    uint32_t aBrightness[256] = {};
    uint32_t aContrast[256] = {};
    // Brightness then contrast, for rows without the per-pixel step.
    uint32_t aBoth[256] = {};
};
STables MakeTables(const SParams& params);

// n cells: a cell that is not empty takes the adjusted colour with its
// other bytes kept (a cell with alpha 0 gets colour 0); an empty cell is
// copied as it is. Source and destination may be one row.
void AdjustRow(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, const STables& tables);
void AdjustRowScalar(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, const STables& tables);

} // namespace ColourAdjust
