/*
 * Adopts a caller's 24-bit pixels once the setup check passes and answers later sizing calls
 * without touching them: SetSize reports success, while both creation calls report kErrBadParam.
 */
#include "canvas/CIm24Wrapper.h"

#include "base/ErrorCodes.h"
#include "canvas/ImageWrapperSetup.h"

CIm24Wrapper::CIm24Wrapper(int32_t nWidth, int32_t nHeight, int32_t nDepth, int32_t nBytesPerPixel, void* pPixels)
{
    SImageWrapperSetup setup{nWidth, nHeight, nDepth, nBytesPerPixel, pPixels};
    if (setup.IsSane(3))
        setup.Apply(m_nWidth, m_nHeight, m_nBitsPerPixel, m_nBytesPerPixel, m_pSurface, m_fValid);
}

CIm24Wrapper::~CIm24Wrapper()
{
    // The base destructor runs after this and finds no surface pointer.
    m_pSurface = nullptr;
}

int32_t CIm24Wrapper::SW() const
{
    return m_nBytesPerPixel * m_nWidth;
}

void CIm24Wrapper::DestroySurface() {}

int CIm24Wrapper::SetSize(int32_t, int32_t)
{
    return kErrNone;
}

int CIm24Wrapper::Create(int32_t, int32_t)
{
    return kErrBadParam;
}

int CIm24Wrapper::CreatePlatformImage(int32_t, int32_t)
{
    return kErrBadParam;
}
