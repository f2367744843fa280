// A script file's bytes played headless on a bus that nobody listens to:
// the header read, then a few heartbeats of small line budgets, so that
// every input ends in bounded time whatever loops, calls or nesting it holds.
// The built-ins run too: files in a sandbox of the scratch folder (the
// user's folders point there as well), input boxes answered at once with
// OK and questions with yes; note boxes are passed over.
#include "FuzzSupport.h"
#include "ScriptPlayback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::PlayScriptBytes(data, size, 4, false);
    return 0;
}
