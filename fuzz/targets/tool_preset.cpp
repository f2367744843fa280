// A tool preset file, as the preset browser lists it (the header only) and
// as applying it reads it whole; and the test the collections make of it.
#include "FuzzSupport.h"
#include "base/gCImageCodec.h"
#include "collections/CPV3ToolPreset.h"
#include "formats/gCImageIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gCImageCodec::Install(&gCImageIO::Codec());
    fuzz::CInputStream input(data, size);
    (void)CPV3ToolPreset::IsPresetFile(&input.Stream());
    CPV3ToolPreset listed;
    (void)listed.ReadPreset(input.Stream(), 1);
    CPV3ToolPreset full;
    (void)full.ReadPreset(input.Stream(), 0);
    return 0;
}
