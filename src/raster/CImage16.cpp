/*
 * Sets up the 16-bit image and answers every resource request with a report instead of pixels.
 * GetFromRes still returns kErrNone, so its result does not show that anything was loaded;
 * CreateFromRes returns null.
 */
#include "raster/CImage16.h"

#include "raster/CImageResources.h"

CImage16::CImage16(int fPlatform) : CImageBase(8 * sizeof(Pixel), fPlatform)
{
}

// Create sets the platform flag back to 0, so these rows are unpadded.
CImage16::CImage16(int32_t nWidth, int32_t nHeight, int fPlatform) : CImage16(fPlatform)
{
    Create(nWidth, nHeight);
}

int CImage16::GetFromRes(int, gCFile*, gCResourceIndex*, float)
{
    CImageResources::ReportNotWritten("CImage16::GetFromRes");
    return kErrNone;
}

int CImage16::GetFromRes(const gCString&, gCFile*, gCResourceIndex*, float)
{
    CImageResources::ReportNotWritten("CImage16::GetFromRes");
    return kErrNone;
}

CImage16* CImage16::CreateFromRes(int, gCFile*, gCResourceIndex*)
{
    CImageResources::ReportNotWritten("CImage16::CreateFromRes");
    return nullptr;
}

CImage16* CImage16::CreateFromRes(const gCString&, gCFile*, gCResourceIndex*)
{
    CImageResources::ReportNotWritten("CImage16::CreateFromRes");
    return nullptr;
}
