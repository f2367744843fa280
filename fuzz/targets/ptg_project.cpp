// Whole painting files as a peer, a recording or a scratch canvas hands them
// over: the head, the block loop and every block the reader takes, read into
// a canvas of its own.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "canvas/CCanvas.h"
#include "documents/CPV3ProjectIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::StartPaintingInput(data, size))
        return 0;
    CCanvas canvas;
    canvas.SetType(CCanvas::kScratch);
    CProjectInfo info;
    info.m_nWidth = 64;
    info.m_nHeight = 48;
    if (canvas.CreateProject(&info))
        return 0;
    fuzz::CInputStream input(data, size);
    (void)CPV3ProjectIO::LoadProject(input.Stream(), int64_t(size), 1.0f, &info, &canvas);
    return 0;
}
