// The text tool's local data records, as presets, scripts and stylus states
// hand them over: loaded as a local block of the input's length and as a
// whole tool data block, then written again and loaded back.
#include "FuzzSupport.h"
#include "base/gCMemFile.h"
#include "tools/CTextTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    CTextTool local;
    local.LoadLocalToolData(stream, int64_t(size));
    stream.SetFilePos(0);
    CTextTool whole;
    whole.LoadToolData(stream, 1);
    gCMemFile again;
    if (local.SaveLocalToolData(again) == kErrNone) {
        const int64_t length = again.Length();
        again.SetFilePos(0);
        CTextTool copy;
        copy.LoadLocalToolData(again, length);
    }
    return 0;
}
