// The interface's settings (the preferences' and a numbered state file's
// records) and the pens' settings file. Whatever the bytes, the settings
// read stay within what the interface takes.
#include <cstdlib>

#include "FuzzSupport.h"
#include "app/CHFMBackbone.h"
#include "ui/ZER3AVAzoride.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::CInputStream input(data, size);
    ZER3AVAzoride ui(nullptr);
    ui.ReadPersistency(input.Stream());
    if (ui.ColourPickerMode() < 0 || ui.ColourPickerMode() > 6 || ui.TooltipDelay() < 250 ||
        ui.TooltipDelay() > 4000 || ui.ComplementaryMode() < 0 || ui.ComplementaryMode() > 5)
        std::abort();
    input.Stream().SetFilePos(0);
    CHFMBackbone backbone;
    ZER3AVAzoride::ReadStylusFile(input.Stream(), backbone);
    return 0;
}
