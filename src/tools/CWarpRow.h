#pragma once
#include <algorithm>
#include <cstdint>

// The arithmetic of one warp dab over a row of cells, written once cell by
// cell and once for vectors; both give the same bits. Displacements are in
// fractions of the layer's width - 1 and height - 1; source positions are
// 16.16 cells in the untouched copy.
struct SWarpDab {
    float cx = 0, cy = 0;   // the dab's centre
    float r2 = 0;           // its radius squared
    float strength = 0;     // W
    float bias = 0;         // k = 1 / v - 2 of the falloff's bias curve
    float px = 0, py = 0;   // the push P
    float expand = 0;       // E
    float twist = 0;        // T
    float wd = 1, hd = 1;   // the layer's width - 1 and height - 1, at least 1
    int32_t fRestore = 0;
};

// The row y, cells x0 .. x0 + n - 1. A cell inside the dab whose open byte
// is not 0 (no open bytes: every cell is open) gets a new displacement in
// vx, vy, its source position in sx, sy and changed 1; every other cell
// keeps its displacement and gets changed 0.
void WarpRow(const SWarpDab& dab, int32_t y, int32_t x0, int32_t n, float* vx, float* vy, const uint8_t* open,
             int32_t* sx, int32_t* sy, uint8_t* changed);
// The cell-by-cell form.
void WarpRowScalar(const SWarpDab& dab, int32_t y, int32_t x0, int32_t n, float* vx, float* vy,
                   const uint8_t* open, int32_t* sx, int32_t* sy, uint8_t* changed);

// The 16.16 source position along one axis of cell c displaced by v, the
// axis's last index being d: clamp(c / d + v, 0, 1) x d, rounded half away
// from zero (it is never negative).
inline int32_t WarpSourceFixed(float c, float v, float d)
{
    const float f = std::min(std::max(c / d + v, 0.0f), 1.0f);
    return int32_t(f * d * 65536.0f + 0.5f);
}

// The layer a warp re-samples, by its size.
struct SWarpSource {
    int32_t width = 0, height = 0;
};

// Where each cell of a row takes its paint from through a warp: the 16.16
// source position of cell (x0 + i, y) displaced by (vx[i], vy[i]). A side
// under two cells has nothing to move along: that axis stays the identity.
void WarpSourceRow(const SWarpSource& layer, int32_t y, int32_t x0, int32_t n, const float* vx, const float* vy,
                   int32_t* sx, int32_t* sy);
// The cell-by-cell form.
void WarpSourceRowScalar(const SWarpSource& layer, int32_t y, int32_t x0, int32_t n, const float* vx,
                         const float* vy, int32_t* sx, int32_t* sy);
