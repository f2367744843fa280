// A painting file's recording group as the painting reader hands it to the
// painting's script: the children read into a private record file, and a
// group that reads cleanly saved as a script (the author block inserted
// where the group says) into the scratch folder.
#include "FuzzSupport.h"
#include "script/CScriptManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::CInputStream input(data, size);
    gCMemFile& stream = input.Stream();
    unsigned int tag = 0;
    long long length = 0;
    if (stream.ReadUint32(tag) || stream.ReadInt64(length))
        return 0;
    CScriptManager manager;
    if (manager.RestoreScriptFile(stream, length) == 0) {
        const gCString target = fuzz::PathText(fuzz::ScratchFolder() + "/group.pvscript");
        (void)manager.SaveScript(&target);
    }
    manager.Reset();
    return 0;
}
