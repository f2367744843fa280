// Sound files, as sounds read them into memory and as they play from a file.
#include "FuzzSupport.h"
#include "framework/CAppMac.h"
#include "framework/CSound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App(); // sounds take their samples' memory only within an application
    fuzz::CInputStream input(data, size);
    CSound sound;
    sound.ReadSound(&input.Stream());
    input.Stream().Rewind();
    CSound streamed;
    streamed.SetSoundFile(&input.Stream());
    return 0;
}
