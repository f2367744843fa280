// A reference window's block as a painting file or a peer hands it over:
// read into a window's stored state, previewed, drawn at its stored zoom
// and offset, and written back.
#include "FuzzSupport.h"
#include "toolbox/CRefBlock.h"
#include "toolbox/CRefDisplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CImage preview;
    (void)CRefBlock::ExtractPreview(input.Stream(), preview);
    (void)input.Stream().SetFilePos(12);
    CRefBlock block;
    if (block.Read(input.Stream(), size > 12 ? size - 12 : 0) || !block.pImage)
        return 0;
    CRefGeometry view;
    view.ptSource = {float(block.pImage->Width()), float(block.pImage->Height())};
    const gCPoint area = CRefGeometry::FitArea({block.pImage->Width(), block.pImage->Height()});
    view.ptDisplay = {float(area.x), float(area.y)};
    view.rZoom = block.rZoom;
    view.ptOffset = block.rptOffset;
    CImage display(area.x, area.y);
    (void)RefDisplay::Rebuild(display, *block.pImage, view, nullptr);
    gCMemFile saved;
    (void)block.Write(saved, CRefBlock::kTagHeader, block.nLastUID);
    return 0;
}
