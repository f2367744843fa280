// The stylus file: the per-pen settings block read by the backbone, and the
// input read as one pen's records.
#include "FuzzSupport.h"
#include "app/CHFMBackbone.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::CInputStream input(data, size);
    CHFMBackbone backbone;
    backbone.ReadPersistedStylusSettings(&input.Stream(), 1);
    input.Stream().SetFilePos(0);
    CStylusState state;
    state.InitialiseFromStream(&input.Stream());
    return 0;
}
