// A tool data block, as presets, scripts, stylus states and packages hand it
// over: loaded into the oil brush with and without its size, then written
// again and loaded back, so that whatever the load kept is written soundly.
#include "FuzzSupport.h"
#include "base/gCMemFile.h"
#include "brushes/COilPaintNew.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    COilPaintNew sized;
    sized.LoadToolData(stream, 1);
    stream.SetFilePos(0);
    COilPaintNew unsized;
    unsized.LoadToolData(stream, 0);
    gCMemFile again;
    if (sized.SaveToolData(again) == kErrNone) {
        again.SetFilePos(0);
        COilPaintNew copy;
        copy.LoadToolData(again, 1);
    }
    return 0;
}
