// The gradient record, then the colour table and ramps built from it.
#include "FuzzSupport.h"
#include "base/ErrorCodes.h"
#include "raster/CGradient.h"
#include "raster/CImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CGradient gradient(CPixel(0xFF000000), CPixel(0xFFFFFFFF));
    if (gradient.Read(&input.Stream()) != kErrNone)
        return 0;
    CImage ramp(20, 6);
    gradient.FillGradientImage(&ramp, 0, 1);
    gradient.GetColourAtPoint(0.37f);
    gradient.GetColourAtPoint(3, 7);
    gradient.GetInterpColour(0xFFFFFFFFu);
    return 0;
}
