// A canvas preset file, as the preset lists, a peer or a package hand it
// to the strict and the lenient readers.
#include "CanvasPresetHeader.h"
#include "FuzzSupport.h"
#include "base/gCImageCodec.h"
#include "collections/CPV3CanvasPreset.h"
#include "formats/gCImageIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureCanvasPresetHeader();
    gCImageCodec::Install(&gCImageIO::Codec());
    fuzz::CInputStream input(data, size);
    CPV3CanvasPreset strict;
    (void)strict.LoadPreset(&input.Stream());
    CPV3CanvasPreset lenient;
    (void)lenient.InitialiseFromPresetFile(&input.Stream(), gCString());
    // What the canvas reads afterwards.
    (void)lenient.CanvasInfo();
    return 0;
}
