// A stencil's block as a painting file, an undo record or a peer hands it
// over: read into a stencil, its coverage written into a small canvas mask,
// and written back.
#include "FuzzSupport.h"
#include "base/gCMemFile.h"
#include "raster/CImage16.h"
#include "stencils/CFrisketWidget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CFrisketWidget stencil;
    (void)stencil.LoadData(input.Stream(), int64_t(size));
    CImage16 mask(96, 64);
    (void)stencil.CreateMask(&mask, stencil.ClientAreaInCanvas());
    gCMemFile saved;
    (void)stencil.SaveData(saved, 1);
    return 0;
}
