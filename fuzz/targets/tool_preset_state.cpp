// The tool presets' block from the preferences: a record per tool with its
// last category and preset, "id|category|item".
#include "FuzzSupport.h"
#include "base/gCMemFile.h"
#include "collections/CPV3PresetManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::CInputStream input(data, size);
    CPV3PresetManager manager;
    (void)manager.ReadPersistencyBlock(input.Stream());
    gCMemFile out;
    (void)manager.WritePersistencyData(&out);
    return 0;
}
