// A stored selection, as a painting file hands it to the canvas: an 8-bit
// image file of masking bytes read into the selection mask.
#include "FuzzSupport.h"
#include "app/CProjectInfo.h"
#include "base/gCImageCodec.h"
#include "canvas/CCanvas.h"
#include "formats/gCImageIO.h"
#include "tools/CSelectionUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gCImageCodec::Install(&gCImageIO::Codec());
    static CCanvas* canvas = [] {
        auto* made = new CCanvas();
        CProjectInfo project;
        project.m_nWidth = 24;
        project.m_nHeight = 16;
        (void)made->CreateProject(&project);
        return made;
    }();
    fuzz::CInputStream input(data, size);
    (void)CSelectionUtils::SetSelectionFromFile(canvas, input.Stream());
    // What the marquee and the tools read afterwards.
    (void)CSelectionUtils::SelectionExtents(canvas, 0);
    return 0;
}
