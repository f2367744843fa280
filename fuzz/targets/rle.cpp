// Run-length image data as the readers walk it: pixel by pixel from any
// start, and two rows side by side for bilinear values. The first bytes give
// the size and the form, the rest is the block.
#include <cstring>

#include "FuzzSupport.h"
#include "raster/CRLE.h"
#include "raster/CRLE8.h"
#include "raster/CRLEInterp.h"

namespace {

template <class TRLE, class TInterp>
void Walk(const uint8_t* data, size_t size, int32_t w, int32_t h, uint32_t fCompressed)
{
    using Element = typename TRLE::Element;
    TRLE rle;
    const size_t n = size / sizeof(Element);
    if (n == 0 || !rle.Resize(n, 0))
        return;
    std::memcpy(rle.m_pData, data, n * sizeof(Element));
    rle.m_nWidth = w;
    rle.m_nHeight = h;
    rle.m_fCompressed = fCompressed;
    rle.ResetReadError();
    for (int32_t y = 0; y < h && rle.StartRLE(0, y) == 0; ++y)
        for (int32_t x = 0; x < w; ++x) {
            (void)*rle.m_pCur;
            rle.NextPixel();
        }
    rle.StartRLE(w / 2, h / 2);
    TInterp interp;
    interp.m_pRLE = &rle;
    interp.StartInterp(-1, h / 3, h / 3 + 1);
    for (int32_t x = -1; x <= w; ++x)
        interp.Interp(x, 77, 200);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int32_t w = 1 + data[0] % 64, h = 1 + data[1] % 64;
    const uint32_t fCompressed = data[2] & 1;
    if (data[2] & 2)
        Walk<CRLE8, CRLEInterp8>(data + 3, size - 3, w, h, fCompressed);
    else
        Walk<CRLE, CRLEInterp>(data + 3, size - 3, w, h, fCompressed);
    return 0;
}
