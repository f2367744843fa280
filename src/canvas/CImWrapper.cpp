/*
 * Puts a caller's 32-bit pixels behind the image interface; later resize and compress requests
 * succeed without doing anything, and both creation calls fail.
 */
#include "canvas/CImWrapper.h"

#include "base/ErrorCodes.h"
#include "canvas/ImageWrapperSetup.h"

CImWrapper::CImWrapper(int32_t nWidth, int32_t nHeight, int32_t nDepth, int32_t nBytesPerPixel, void* pPixels)
{
    SImageWrapperSetup setup{nWidth, nHeight, nDepth, nBytesPerPixel, pPixels};
    // A setup that fails the check leaves the fields as the base constructor set them.
    if (setup.IsSane(4))
        setup.Apply(m_nWidth, m_nHeight, m_nBitsPerPixel, m_nBytesPerPixel, m_pSurface, m_fValid);
}

CImWrapper::~CImWrapper()
{
    m_pSurface = nullptr;
}

void CImWrapper::DestroySurface() {}

int CImWrapper::SetSize(int32_t, int32_t)
{
    return kErrNone;
}

int CImWrapper::Compress()
{
    return kErrNone;
}

int CImWrapper::Create(int32_t, int32_t)
{
    return kErrBadParam;
}

int CImWrapper::CreatePlatformImage(int32_t, int32_t)
{
    return kErrBadParam;
}
