// Reads 'text' records (by id and by name) from arbitrary resource files.
#include "ResourceFuzzFile.h"
#include "text/CText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResourceFuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    CText text;
    text.GetFromRes(1, file.File(), file.Index());
    gCString name;
    name.CopyString("t");
    text.GetFromRes(name, file.File(), nullptr);
    return 0;
}
