// JPEG files, as the image I/O module decodes them.
#include "ImageDecoderFuzz.h"
#include "formats/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::DecodeImage(JpegCodec::Read, data, size);
}
