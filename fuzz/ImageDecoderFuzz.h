#pragma once
// What the fuzz targets of the image decoders share: one decoder of the
// image I/O module run over the input as a memory stream.
#include "FuzzSupport.h"
#include "formats/ImageCodecSupport.h"
#include "raster/CImage.h"

namespace fuzz {

inline int DecodeImage(ImageReadProc read, const uint8_t* data, size_t size)
{
    CInputStream input(data, size);
    CImage image;
    SImageResolution resolution;
    read(input.Stream(), image, resolution);
    return 0;
}

} // namespace fuzz
