// Layered PSD files as the painting import reads them into a canvas of its
// own: the header, resources, layer records and every channel compression.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "documents/CPV2PSDIO.h"

namespace {

// Every cell of a painting is real memory and every layer without
// transparency covers the whole painting: a fuzzing run keeps the cells
// that a header and its layer count ask for to what its memory and time
// allow.
constexpr int64_t kMostCells = int64_t(1) << 20;
constexpr int64_t kMostLayerCells = int64_t(1) << 23;

uint32_t BigEndian32(const uint8_t* data, size_t size, size_t at)
{
    return at + 4 > size ? 0
                         : uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
                               data[at + 3];
}

// The layer count after the colour mode data and the resources, 1 where
// the file ends before it.
int64_t LayerCount(const uint8_t* data, size_t size)
{
    uint64_t at = 26;
    at += 4 + uint64_t(BigEndian32(data, size, size_t(at)));
    if (at + 4 > size)
        return 1;
    at += 4 + uint64_t(BigEndian32(data, size, size_t(at))) + 8;
    if (at + 2 > size)
        return 1;
    const int16_t count = int16_t(data[at] << 8 | data[at + 1]);
    return count < 0 ? -int64_t(count) : std::max<int64_t>(count, 1);
}

bool SizeAllowed(const uint8_t* data, size_t size)
{
    // The sides as the header's signed 32-bit numbers: a negative one is refused by the reader.
    const int64_t h = int32_t(BigEndian32(data, size, 14)), w = int32_t(BigEndian32(data, size, 18));
    if (h <= 0 || w <= 0)
        return true;
    return h * w <= kMostCells && h * w * LayerCount(data, size) <= kMostLayerCells;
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
