// The coloured paper files of an undo history, which lie on disk between a
// change of the paper and its undo: the paper record read back as undo
// reads it.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "base/gCImageCodec.h"
#include "canvas/CColouredPaperInfo.h"
#include "documents/CHFMUndoManager.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gCImageCodec::Install(&gCImageIO::Codec());
    fuzz::CInputStream input(data, size);
    CColouredPaperInfo paper;
    std::unique_ptr<CImageBase> image;
    (void)CHFMUndoManager::ReadColouredPaper(input.Stream(), paper, image);
    return 0;
}
