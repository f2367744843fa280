// The selection tool's local data block, as presets, scripts and stylus
// states hand it over: read with the input's length, and as a whole tool
// data block; what was loaded is written and read back, and its property
// list is asked for, as the settings pane would.
#include "FuzzSupport.h"
#include "base/gCMemFile.h"
#include "tools/CSelectionTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    CSelectionTool tool;
    tool.LoadLocalToolData(stream, int64_t(size));
    stream.SetFilePos(0);
    CSelectionTool whole;
    whole.LoadToolData(stream, 1);
    gCMemFile again;
    if (tool.SaveLocalToolData(again) == kErrNone) {
        again.SetFilePos(0);
        CSelectionTool copy;
        copy.LoadLocalToolData(again, CSelectionTool::kLocalDataBytes);
    }
    gCArray<CToolProperty*> list;
    tool.GetPropertyList(&list);
    CToolProperty::FreeList(list);
    return 0;
}
