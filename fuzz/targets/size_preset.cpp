// A size preset file as the size entry and the package creator meet it.
#include "FuzzSupport.h"
#include "SizePresetHeader.h"
#include "collections/CPV3SizePreset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureSizePresetHeader();
    fuzz::CInputStream input(data, size);
    CPV3SizePreset preset;
    if (preset.ReadPreset(input.Stream()) == 0)
        (void)preset.SizeInPixels();
    return 0;
}
