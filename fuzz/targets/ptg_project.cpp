// Whole painting files as a peer, a recording or a scratch canvas hands them
// over: the head, the block loop and every block the reader takes, read into
// a canvas of its own.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "base/gCImageCodec.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "documents/CPV3ProjectIO.h"
#include "formats/gCImageIO.h"

namespace {

// Every cell of a painting is real memory: a fuzzing run keeps the sizes
// that document heads and cell passes ask for to what its memory allows.
constexpr int64_t kMostCells = int64_t(1) << 20;

bool SizeAt(const uint8_t* data, size_t size, size_t at)
{
    if (at + 8 > size)
        return true;
    int32_t w, h;
    std::memcpy(&w, data + at, 4);
    std::memcpy(&h, data + at + 4, 4);
    return w <= 0 || h <= 0 || int64_t(w) * h <= kMostCells;
}

bool SizesAllowed(const uint8_t* data, size_t size)
{
    for (size_t p = 0; p + 12 <= size; ++p) {
        uint32_t tag;
        std::memcpy(&tag, data + p, 4);
        if (tag == CLayer::kTagCellPass && !SizeAt(data, size, p + 12))
            return false;
        // A document head's text runs to its 0 unit; the sizes follow it.
        if (tag == CPV3ProjectIO::kTagDocumentHead)
            for (size_t q = p + 12; q + 1 < size; q += 2)
                if (data[q] == 0 && data[q + 1] == 0) {
                    if (!SizeAt(data, size, q + 2))
                        return false;
                    break;
                }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!SizesAllowed(data, size))
        return 0;
    fuzz::App();
    fuzz::FreshDesktop();
    gCImageCodec::Install(&gCImageIO::Codec());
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
