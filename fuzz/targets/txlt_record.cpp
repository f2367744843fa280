// Reads 'txlt' records in every entry form (the file's version decides)
// from arbitrary resource files, with and without an index.
#include "ResourceFuzzFile.h"
#include "framework/gCStringTable.h"
#include "text/CTextList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResourceFuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    gCStringTable strings;
    CTextList list;
    list.GetFromRes(1, file.File(), file.Index(), &strings);
    gCString name;
    name.CopyString("l");
    list.GetFromRes(name, file.File(), nullptr, &strings);
    return 0;
}
