#pragma once
#include <cstdint>

#include "base/CPixel.h"
#include "cells/CPaintCell.h"

// The pixel rules of a filter run: how the working pixels are readied for
// the filter (mattes, zaps, defringe), how the result is treated before it
// is merged, and how one result pixel is merged into one paint cell. The
// colour rules act on each of red, green and blue alike, so they hold for
// CPixel words and for red, green, blue, alpha bytes read as a word, the
// colours given in the same order as the pixels.
namespace filterpixels {

// The colour a data handling fills or composites over (alpha 255), in CPixel
// order: black, grey, white, the paper or the current colour; 0 for a
// handling without one. Readying uses grey 127, the result grey 128.
uint32_t HandlingColour(int32_t handling, bool result, CPixel paper, CPixel current);

// Composites the pixel over the colour k: transparent or of k's colour gives
// opaque k, opaque stays, otherwise each channel moves from k toward the
// pixel by its alpha (rounded) and the pixel becomes opaque.
uint32_t OverColour(uint32_t pixel, uint32_t k);

// The working pixels (w x h) readied for the filter by the data handling;
// paper and current colour in the pixels' order. Handlings without
// readying leave them.
void ReadyWorkingPixels(uint32_t* pixels, int32_t w, int32_t h, int32_t handling, uint32_t paper,
                        uint32_t current);

// The alpha distance fill of the defringe handling; colours stay.
void Defringe(uint32_t* pixels, int32_t w, int32_t h);

// The result pixel back in straight colour over the cell it came from,
// which was matted against the grey level k: transparent where the cell is
// (absent or alpha 0), opaque over an opaque cell, and over a partly
// transparent cell the colour the matte turned into the pixel, with the
// cell's alpha.
uint32_t UnMatte(uint32_t pixel, const CPaintCell* cell, uint32_t k);

// How a result pixel goes into a cell.
struct SMerge {
    bool m_fAutoMask = false;   // through the selection's coverage
    bool m_fColourOnly = false; // the result has no alpha of its own
    bool m_fPreserveAlpha = false;
    CPixel m_pxPaper;
};
// The cell takes the result pixel p at the selection coverage s (0..255;
// 255 without auto mask).
void MergeCell(CPaintCell& cell, CPixel p, uint32_t s, const SMerge& merge);

} // namespace filterpixels
