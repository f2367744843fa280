// A fill texture record (a name and an encoded image file), then the
// texture written again and made current.
#include "FuzzSupport.h"
#include "collections/CTextureFillManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CTextureFillManager::CTexture texture;
    texture.LoadTexture(input.Stream(), input.Stream().Length());
    gCMemFile out;
    texture.SaveTexture(out);
    CTextureFillManager manager;
    manager.MakeCurrent(texture);
    return 0;
}
