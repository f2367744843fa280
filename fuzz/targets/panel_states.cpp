// The panel states' block from the preferences: the states of its payload,
// each a run of small value records.
#include "FuzzSupport.h"
#include "ui/CPV3PanelStateManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::CInputStream input(data, size);
    CPV3PanelStateManager states;
    (void)states.ReadStates(input.Stream());
    gCMemFile out;
    (void)states.WritePersistencyData(&out);
    return 0;
}
