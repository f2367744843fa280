// Reads 'font' records (by id and by name) from arbitrary resource files.
#include "ResourceFuzzFile.h"
#include "text/gCFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResourceFuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    gCFont font;
    font.GetFromRes(1, file.File(), file.Index());
    gCString name;
    name.CopyString("f");
    font.GetFromRes(name, file.File(), nullptr);
    return 0;
}
