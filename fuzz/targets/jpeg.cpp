// JPEG files, as the image I/O module decodes them: whole, and reduced for a
// library tile's picture (a box of 64 by 64, and one taken from the input).
#include "ImageDecoderFuzz.h"
#include "formats/JpegCodec.h"

namespace {

void DecodeFitted(const uint8_t* data, size_t size, int32_t width, int32_t height)
{
    fuzz::CInputStream input(data, size);
    CImage image;
    SImageResolution resolution;
    SImageFit fit{width, height};
    (void)JpegCodec::ReadFitted(input.Stream(), image, resolution, fit);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::DecodeImage(JpegCodec::Read, data, size);
    DecodeFitted(data, size, 64, 64);
    if (size > 0)
        DecodeFitted(data, size, 1 + data[size - 1] % 200, 1 + data[0] % 200);
    return 0;
}
