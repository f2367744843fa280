// The noise settings record (with its gradient), then rendering with the
// settings read, plain and tiled.
#include "FuzzSupport.h"
#include "base/ErrorCodes.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "raster/CNoise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CNoise noise;
    if (noise.Read(&input.Stream()) != kErrNone)
        return 0;
    CImage16 image(24, 16);
    CImNav16 nav(&image);
    noise.Render(&nav, 1.0f, 24.0f, 16.0f, 3.0f, 2.0f, 0);
    noise.RenderTiled(&nav, 1.0f, 24.0f, 16.0f, 0.0f, 0.0f, 1);
    return 0;
}
