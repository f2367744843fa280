// TIFF files, as the image I/O module decodes them.
#include "ImageDecoderFuzz.h"
#include "formats/TiffCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::DecodeImage(TiffCodec::Read, data, size);
}
