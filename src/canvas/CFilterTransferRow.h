#pragma once
#include <cstdint>

#include "cells/CPaintCell.h"

// The pixel moves of a filter run between paint cells and CPixel words
// (0xAARRGGBB, in memory blue, green, red, alpha) and the filter's working
// memory (red, green, blue, alpha bytes; red, green, blue in 24-bit form;
// one plane after another in planar form). Each exists as a vector form and
// as a pixel-by-pixel reference that it equals bit for bit.
namespace filterrow {

// Red and blue exchanged: CPixel words to red, green, blue, alpha bytes and
// back (the move is its own inverse). from and to are the same or apart.
void SwapRedBlue(const uint32_t* from, uint32_t* to, int64_t n);
void SwapRedBlueScalar(const uint32_t* from, uint32_t* to, int64_t n);

// The colours of n cells as red, green, blue, alpha bytes.
void CellsToRGBA(const CPaintCell* cells, uint32_t* to, int64_t n);
void CellsToRGBAScalar(const CPaintCell* cells, uint32_t* to, int64_t n);

// n pixels from planes of red, green, blue and alpha bytes; a null alpha
// plane gives opaque pixels.
void PlanesToPixels(const uint8_t* red, const uint8_t* green, const uint8_t* blue, const uint8_t* alpha,
                    uint32_t* to, int64_t n);
void PlanesToPixelsScalar(const uint8_t* red, const uint8_t* green, const uint8_t* blue, const uint8_t* alpha,
                          uint32_t* to, int64_t n);

// n pixels of red, green, blue, alpha bytes as a plug-in reads them: as
// they are, but a pixel whose alpha is 0 becomes 0 in every byte (no colour
// where there is no paint). from and to do not overlap.
void ClearedRGBA(const uint32_t* from, uint32_t* to, int64_t n);
void ClearedRGBAScalar(const uint32_t* from, uint32_t* to, int64_t n);

// n opaque pixels from red, green, blue bytes.
void RGBToPixels(const uint8_t* rgb, uint32_t* to, int64_t n);
void RGBToPixelsScalar(const uint8_t* rgb, uint32_t* to, int64_t n);

} // namespace filterrow
