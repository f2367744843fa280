// The cell-by-cell source positions of a warp, written as the vector form
// (WarpSourceRowVector.cpp) computes them, operation for operation.
#include "filters/WarpSourceRow.h"
#include "tools/CWarpRow.h"

void WarpSourceRowScalar(const SWarpSource& layer, int32_t y, int32_t x0, int32_t n, const float* vx,
                         const float* vy, int32_t* sx, int32_t* sy)
{
    const float wd = float(layer.width - 1), hd = float(layer.height - 1);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = x0 + i;
        sx[i] = layer.width >= 2 ? WarpSourceFixed(float(x), vx[i], wd) : x * 65536;
        sy[i] = layer.height >= 2 ? WarpSourceFixed(float(y), vy[i], hd) : y * 65536;
    }
}
