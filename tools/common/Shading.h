#pragma once
// Smooth steps and repeating noise, for the tools that draw the program's
// painting content.
#include <algorithm>
#include <cstdint>

#include "raster/CNoise.h"

namespace toolshading {

// 0 below the edge, 1 above it, with a smooth step of the given width.
inline double SoftStep(double edge, double width, double v)
{
    const double t = std::clamp((v - edge) / width + 0.5, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The project's periodic value noise, -0.5 .. 0.5, with cells of the given
// size in pixels; it repeats after the side. The lattice is seeded by
// CNoise::m_rndRand.
inline double TiledNoise(int32_t x, int32_t y, int32_t cell, int32_t side)
{
    const int32_t period = (side / cell) << 16;
    const int32_t fx = int32_t((int64_t(x) << 16) / cell);
    const int32_t fy = int32_t((int64_t(y) << 16) / cell);
    return double(CNoise::SNoiseTiled(fx, fy, period, period)) / 65535.0 - 0.5;
}

} // namespace toolshading
