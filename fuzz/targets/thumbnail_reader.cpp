// Painting files as the thumbnailer reads them: the header, the walk over
// the blocks, the embedded picture decoded, fitted and drawn.
#include "thumbnailer/Thumbnail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> png;
    thumb::MakeThumbnail(thumb::CMemorySource(data, size), 64, png);
    return 0;
}
