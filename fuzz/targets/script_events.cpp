// A recorded session's bytes played headless: its event lines split and
// dispatched, its binary and stroke blocks read, every data event sent to a
// backbone that takes it and answers no painting and no tool.
#include "FuzzSupport.h"
#include "ScriptPlayback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::PlayScriptBytes(data, size, 8, true);
    return 0;
}
