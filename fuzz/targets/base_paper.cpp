// The base paper record, with its texture and coloured paper images, as a
// painting file or a peer hands it to the layer manager.
#include "FuzzSupport.h"
#include "base/gCImageCodec.h"
#include "canvas/CBasePaper.h"
#include "formats/gCImageIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gCImageCodec::Install(&gCImageIO::Codec());
    fuzz::CInputStream input(data, size);
    CBasePaper paper;
    paper.SetPaperCanvasSize({300, 200});
    paper.LoadBasePaperInfo(input.Stream());
    // What the renderer reads afterwards.
    (void)paper.ColouredPaperSmall();
    return 0;
}
