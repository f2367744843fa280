#pragma once
#include <cstdint>

#include "base/CPixel.h"

// Row forms of the 32-bit layer mix modes: dest[i] = mode (top[i], bottom[i])
// for i in [0, n), bit for bit what the pixel procedures of CLayerMix give.
// A row may be the destination and a source at once when the two pointers
// are equal; rows that overlap otherwise are not allowed. The vector forms
// are chosen once, for the processor the program runs on (see VECTOR.md).
namespace MixRow {

using RowProc = void (*)(CPixel* pDest, const CPixel* pTop, const CPixel* pBottom, int32_t n);

// The row procedure of a mode, chosen once per call; null for a mode that
// has none (Dissolve, whose random source runs pixel after pixel, and modes
// outside 0..27).
RowProc ForMode(int nMode);

// Colour in rows: one pixel after the other, with the sRGB curve of the
// channels read from a table and only the parts of the conversions the
// result needs.
void ColourRow(CPixel* pDest, const CPixel* pTop, const CPixel* pBottom, int32_t n);

}  // namespace MixRow
