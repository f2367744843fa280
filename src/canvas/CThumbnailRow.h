#pragma once
#include "base/CPixel.h"
#include <cstdint>

// Paint laid over the thumbnail's checkerboard: alpha 0 shows the board,
// 255 the paint, anything between moves each colour channel of the board
// toward the paint's by the alpha's 8.8 weight, keeping the board's alpha.
CPixel ThumbnailOverChecker(CPixel paint, CPixel checker);
// A row of n pixels of paint over the board's row into out.
void ThumbnailOverCheckerRow(const CPixel* paint, const CPixel* checker, CPixel* out, int32_t n);
// The same a pixel at a time: the reference the vector form equals bit for bit.
void ThumbnailOverCheckerRowScalar(const CPixel* paint, const CPixel* checker, CPixel* out, int32_t n);
