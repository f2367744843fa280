// Layered PSD files as the painting import reads them into a canvas of its
// own: the header, resources, layer records and every channel compression.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "documents/CPV2PSDIO.h"

namespace {

// Every cell of a painting is real memory: a fuzzing run keeps the size
// that a header asks for to what its memory allows.
constexpr int64_t kMostCells = int64_t(1) << 20;

bool SizeAllowed(const uint8_t* data, size_t size)
{
    if (size < 22)
        return true;
    // The sides as the header's signed 32-bit numbers: a negative one is refused by the reader.
    auto side = [&](size_t i) {
        return int32_t(uint32_t(data[i]) << 24 | uint32_t(data[i + 1]) << 16 | uint32_t(data[i + 2]) << 8 | data[i + 3]);
    };
    const int64_t h = side(14), w = side(18);
    return h <= 0 || w <= 0 || h * w <= kMostCells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!SizeAllowed(data, size))
        return 0;
    fuzz::App();
    fuzz::FreshDesktop();
    CCanvas canvas;
    canvas.SetType(CCanvas::kScratch);
    CProjectInfo info;
    fuzz::CInputStream input(data, size);
    (void)CPV2PSDIO::ReadImage(input.Stream(), canvas, info);
    return 0;
}
