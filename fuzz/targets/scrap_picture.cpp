// The scrap panel's canvas block as a painting file carries it: eight bytes
// of the length the block declares, then the bytes that follow the block's
// header. The painting inside is read into a new scratch canvas.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "canvas/CScrapCanvas.h"
#include "canvas/CScrapReference.h"
#include "documents/CScrapDocumentSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8 || !fuzz::StartPaintingInput(data + 8, size - 8))
        return 0;
    static CScrapDocumentSupport support;
    CScrapCanvas::SetSupport(&support);
    uint64_t length = 0;
    std::memcpy(&length, data, 8);
    fuzz::CInputStream input(data + 8, size - 8);
    CScrapReference panel;
    if (!panel.ParseBlock(input.Stream(), CScrapReference::kCanvasBlockID, length))
        (void)panel.PrepareForShow(0, 0, 0);
    CScrapCanvas::SetSupport(nullptr);
    return 0;
}
