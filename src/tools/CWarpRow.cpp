// The cell-by-cell warp dab. Every step is written as the vector form
// (CWarpRowVector.cpp) computes it, operation for operation, so that both
// give the same bits; the turn's sine and cosine are short series that are
// exact in floats for the small angles a dab turns by (at most 0.05).
#include "tools/CWarpRow.h"

namespace {

struct STurn {
    float c, s;
};

STurn TurnOf(float theta)
{
    const float t2 = theta * theta;
    const float c = 1.0f - t2 * (0.5f - t2 * (1.0f / 24.0f));
    const float s = theta * (1.0f - t2 * ((1.0f / 6.0f) - t2 * (1.0f / 120.0f)));
    return {c, s};
}

} // namespace

void WarpRowScalar(const SWarpDab& dab, int32_t y, int32_t x0, int32_t n, float* vx, float* vy,
                   const uint8_t* open, int32_t* sx, int32_t* sy, uint8_t* changed)
{
    const float ry = float(y) - dab.cy;
    for (int32_t i = 0; i < n; ++i) {
        const float x = float(x0 + i);
        const float rx = x - dab.cx;
        const float d2 = rx * rx + ry * ry;
        changed[i] = d2 < dab.r2 && (!open || open[i]) ? 1 : 0;
        if (!changed[i])
            continue;
        float a = 1.0f - d2 / dab.r2;
        a = a / ((1.0f - a) * dab.bias + 1.0f) * dab.strength;
        if (dab.fRestore) {
            const float keep = 1.0f - 0.1f * a;
            vx[i] = vx[i] * keep;
            vy[i] = vy[i] * keep;
        } else {
            const float e = dab.expand * a;
            const float nx = (rx + vx[i] * dab.wd) + a * (e * rx - dab.px);
            const float ny = (ry + vy[i] * dab.hd) + a * (e * ry - dab.py);
            const STurn t = TurnOf(a * dab.twist);
            vx[i] = (nx * t.c - ny * t.s - rx) / dab.wd;
            vy[i] = (nx * t.s + ny * t.c - ry) / dab.hd;
        }
        sx[i] = WarpSourceFixed(x, vx[i], dab.wd);
        sy[i] = WarpSourceFixed(float(y), vy[i], dab.hd);
    }
}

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
