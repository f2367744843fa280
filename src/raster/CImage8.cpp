#include "raster/CImage8.h"

CImage8::CImage8() : CImageBase(8 * sizeof(Pixel), 0)
{
}

CImage8::CImage8(int32_t nWidth, int32_t nHeight) : CImage8()
{
    Create(nWidth, nHeight);
}
