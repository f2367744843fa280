// GIF files, as the image I/O module decodes them.
#include "ImageDecoderFuzz.h"
#include "formats/GifCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::DecodeImage(GifCodec::Read, data, size);
}
