#include "raster/CImage16.h"

CImage16::CImage16(int fPlatform) : CImageBase(8 * sizeof(Pixel), fPlatform)
{
}

CImage16::CImage16(int32_t nWidth, int32_t nHeight, int fPlatform) : CImage16(fPlatform)
{
    Create(nWidth, nHeight);
}
