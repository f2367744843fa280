#pragma once
// An opaque square image of varied colours, as a painted canvas is: made
// once per side and kept for the whole run.
#include "raster/CImNav.h"
#include "raster/CImage.h"

#include <cstdint>

namespace benchimage {

inline CImage& VariedImage(int32_t side)
{
    auto* image = new CImage(side, side);
    CImNav nav(image);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            nav.Row(y)[x] = CPixel(0xFF000000 | (uint32_t(x * 2654435761u + y * 40503u) * 2246822519u >> 8));
    return *image;
}

} // namespace benchimage
