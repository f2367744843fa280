#pragma once
#include <cstdint>

// Where each cell of a row takes its paint from through a warp: the 16.16
// source position of cell (x0 + i, y) displaced by (vx[i], vy[i]), the
// displacements being fractions of the layer's width - 1 and height - 1.
// A side under two cells has nothing to move along: that axis stays the
// identity. Written once cell by cell and once for vectors; both give the
// same bits.
struct SWarpSource {
    int32_t width = 0, height = 0; // the layer's size
};

void WarpSourceRow(const SWarpSource& layer, int32_t y, int32_t x0, int32_t n, const float* vx, const float* vy,
                   int32_t* sx, int32_t* sy);
// The cell-by-cell form.
void WarpSourceRowScalar(const SWarpSource& layer, int32_t y, int32_t x0, int32_t n, const float* vx,
                         const float* vy, int32_t* sx, int32_t* sy);
