/*
 * Takes the depth from CPixel64 and allocates unpadded rows through CImageBase::Create.
 */
#include "raster/CImage64.h"

CImage64::CImage64() : CImageBase(8 * sizeof(Pixel), 0)
{
}

CImage64::CImage64(int32_t nWidth, int32_t nHeight) : CImage64()
{
    Create(nWidth, nHeight);
}
