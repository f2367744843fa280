// The agreement text ("eula.txt"): UTF-16 lines, with or without a
// byte-order mark, kept when longer than one character.
#include "FuzzSupport.h"
#include "app/CEULAPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CEULAPrompt pane(nullptr);
    pane.SetText(input.Stream());
    return 0;
}
