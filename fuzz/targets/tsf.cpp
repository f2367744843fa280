// String files (".tsf"): loaded into tables with and without names, added
// to a table that has entries, and searched without a table.
#include "FuzzSupport.h"
#include "framework/gCStringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputFile input("strings.tsf", data, size);
    for (int fKeepNames : {0, 1}) {
        gCStringTable table(fKeepNames);
        table.GetFromRes(&input.File());
        table.AppendFromRes(&input.File(), fKeepNames);
        if (table.GetCount() > 0) {
            table.GetString(table.GetIDByIndex(0), 1);
            table.GetString(table.GetStringNameByIndex(table.GetCount() - 1), 2);
        }
    }
    gCString name;
    name = u"Name";
    gCStringTable::FindFromFile(&input.File(), 7u, 1);
    gCStringTable::FindFromFile(&input.File(), name, 0);
    return 0;
}
