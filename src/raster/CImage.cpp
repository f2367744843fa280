#include "raster/CImage.h"

CImage::CImage(int fPlatform) : CImageBase(8 * sizeof(Pixel), fPlatform)
{
}

CImage::CImage(int32_t nWidth, int32_t nHeight, int fPlatform) : CImage(fPlatform)
{
    Create(nWidth, nHeight);
}
