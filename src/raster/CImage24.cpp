/*
 * Sets up the 24-bit image, whose rows are padded on every surface, and answers resource requests
 * with a report alone.
 */
#include "raster/CImage24.h"

#include "raster/CImageResources.h"

CImage24::CImage24(int fPlatform) : CImageBase(8 * sizeof(Pixel), fPlatform)
{
}

CImage24::CImage24(int32_t nWidth, int32_t nHeight, int fPlatform) : CImage24(fPlatform)
{
    Create(nWidth, nHeight);
}

// CImageBase sizes the surface and steps its rows through this override, so both agree. Adding 3
// and clearing the low two bits rounds up: 5 pixels take 15 bytes, and 18 & ~3 gives 16.
int32_t CImage24::SW() const
{
    return int32_t((int64_t(m_nBitsPerPixel >> 3) * m_nWidth + 3) & ~int64_t(3));
}

int CImage24::GetFromRes(int, gCFile*, gCResourceIndex*, float)
{
    CImageResources::ReportNotWritten("CImage24::GetFromRes");
    return kErrNone;
}

int CImage24::GetFromRes(const gCString&, gCFile*, gCResourceIndex*, float)
{
    CImageResources::ReportNotWritten("CImage24::GetFromRes");
    return kErrNone;
}

CImage24* CImage24::CreateFromRes(int, gCFile*, gCResourceIndex*)
{
    CImageResources::ReportNotWritten("CImage24::CreateFromRes");
    return nullptr;
}

CImage24* CImage24::CreateFromRes(const gCString&, gCFile*, gCResourceIndex*)
{
    CImageResources::ReportNotWritten("CImage24::CreateFromRes");
    return nullptr;
}
