// The oil brush's local data block, as a stylus state or a painting's tool
// data hands it over: read with the input's length and with a claimed length
// longer than the input, then painted with, so that the loaded settings are
// used as a stroke would use them.
#include "BrushHead.h"
#include "FuzzSupport.h"
#include "brushes/COilPaintNew.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    COilPaintNew brush;
    fuzz::LoadBlock(brush, stream, 0, int64_t(size), COilPaintNew::kLocalDataBytes);
    fuzz::PaintWithHead(brush);
    return 0;
}
