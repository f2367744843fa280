// A reference window's block as a painting file or a peer hands it over:
// read into a window's stored state as the kind its header names,
// previewed, drawn at its stored zoom and offset, a scrap window's canvas
// records handed to a scrap panel, and written back.
#include "FuzzSupport.h"
#include "canvas/CScrapCanvas.h"
#include "canvas/CScrapReference.h"
#include "documents/CScrapDocumentSupport.h"
#include "toolbox/CRefBlock.h"
#include "toolbox/CRefDisplay.h"
#include <cstring>

namespace {

void Draw(CRefBlock& block)
{
    CRefGeometry view;
    view.ptSource = {float(block.pImage->Width()), float(block.pImage->Height())};
    const gCPoint area = CRefGeometry::FitArea({block.pImage->Width(), block.pImage->Height()});
    view.ptDisplay = {float(area.x), float(area.y)};
    view.rZoom = block.rZoom;
    view.ptOffset = block.rptOffset;
    CImage display(area.x, area.y);
    (void)RefDisplay::Rebuild(display, *block.pImage, view, nullptr);
}

// The canvas inside is read as a scrap window reads it.
void ReadCanvas(const CRefBlock& block)
{
    static CScrapDocumentSupport support;
    CScrapCanvas::SetSupport(&support);
    CScrapReference panel;
    if (!block.ReplayOwn([&](gCStream& s, uint32_t tag, uint64_t& n) { return panel.ParseBlock(s, tag, n); }))
        (void)panel.PrepareForShow(0, 0, 0);
    CScrapCanvas::SetSupport(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CImage preview;
    (void)CRefBlock::ExtractPreview(input.Stream(), preview);
    (void)input.Stream().SetFilePos(12);
    CRefBlock block;
    uint32_t header = 0;
    if (size >= 4)
        std::memcpy(&header, data, 4);
    block.nKind = CRefBlock::KindOf(header) < 0 ? CRefBlock::kKindImage : CRefBlock::KindOf(header);
    if (block.Read(input.Stream(), size > 12 ? size - 12 : 0))
        return 0;
    if (block.pImage)
        Draw(block);
    if (block.pOwn && fuzz::StartPaintingInput(data, size))
        ReadCanvas(block);
    gCMemFile saved;
    (void)block.Write(saved, CRefBlock::HeaderOf(block.nKind), block.nLastUID);
    return 0;
}
