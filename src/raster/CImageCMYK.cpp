/*
 * Sets up the two CMYK images, 40 and 80 bits deep by their pixel types, allocating through
 * CImageBase::Create.
 */
#include "raster/CImageCMYK.h"

CImageCMYK::CImageCMYK() : CImageBase(8 * sizeof(Pixel), 0)
{
}

CImageCMYK::CImageCMYK(int32_t nWidth, int32_t nHeight) : CImageCMYK()
{
    Create(nWidth, nHeight);
}

CImageCMYK80::CImageCMYK80() : CImageBase(8 * sizeof(Pixel), 0)
{
}

CImageCMYK80::CImageCMYK80(int32_t nWidth, int32_t nHeight) : CImageCMYK80()
{
    Create(nWidth, nHeight);
}
