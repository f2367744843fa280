// A toolbox file as the user loads it (or as someone else sent it): read
// into a toolbox, replacing its contents only when read whole, its pinboard
// rebuilt from the stored slots, and written back. The same bytes also go
// in as the toolbox block a painting file carries.
#include "FuzzSupport.h"
#include "base/gCMemFile.h"
#include "toolbox/CPV4Toolbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPV4Toolbox toolbox;
    fuzz::CInputStream file(data, size);
    (void)toolbox.ReadToolboxFile(file.Stream(), 1);
    gCMemFile saved;
    (void)toolbox.WriteToolboxFile(saved);
    fuzz::CInputStream block(data, size);
    (void)toolbox.ParsePersistencyData(&block.Stream(), 1);
    (void)toolbox.WritePersistencyData(&saved, 0);
    return 0;
}
