#include "raster/CImageBase.h"

#include <cstddef>
#include <cstring>

#include "base/ErrorCodes.h"
#include "base/gCMemory.h"

CImageBase::CImageBase(int32_t nBitsPerPixel, int fPlatform)
    : m_nBitsPerPixel(nBitsPerPixel), m_fPlatform(fPlatform), m_nBytesPerPixel(nBitsPerPixel >> 3)
{
}

CImageBase::~CImageBase()
{
    FreeSurface();
}

void CImageBase::FreeSurface()
{
    if (m_pSurface)
        gCMemory::m_pFreeProc(m_pSurface);
    m_pSurface = nullptr;
}

void CImageBase::DestroySurface()
{
    FreeSurface();
    m_fValid = 0;
}

int CImageBase::SetSize(int32_t nWidth, int32_t nHeight)
{
    if (!m_fValid || nWidth != m_nWidth || nHeight != m_nHeight)
        return Create(nWidth, nHeight);
    Zero();
    return kErrNone;
}

int CImageBase::SetSize(gCPoint size)
{
    return SetSize(size.x, size.y);
}

int32_t CImageBase::SW() const
{
    int64_t nBytes = int64_t(m_nBitsPerPixel >> 3) * m_nWidth;
    if (m_fPlatform)
        nBytes = (nBytes + 3) & ~int64_t(3);
    return int32_t(nBytes);
}

int64_t CImageBase::SurfaceBytes() const
{
    return int64_t(SW()) * m_nHeight;
}

int CImageBase::Lock(void*& p)
{
    return Lock(p, nullptr);
}

int CImageBase::Unlock()
{
    return Unlock(nullptr);
}

int CImageBase::Lock(void*& p, const gCRect* pRect)
{
    p = nullptr;
    if (!m_fValid)
        return 1;
    const int32_t nRowBytes = SW();
    m_nRowBytes.store(nRowBytes, std::memory_order_relaxed);
    m_nRowPixels.store(m_nBytesPerPixel ? nRowBytes / m_nBytesPerPixel : 0, std::memory_order_relaxed);
    if (!m_pSurface)
        return kErrNone;
    std::ptrdiff_t nOffset = 0;
    if (pRect)
        nOffset = std::ptrdiff_t(pRect->top) * nRowBytes + std::ptrdiff_t(pRect->left) * m_nBytesPerPixel;
    p = m_pSurface + nOffset;
    return kErrNone;
}

int CImageBase::Unlock(const gCRect*)
{
    return kErrNone;
}

void CImageBase::Zero()
{
    if (m_pSurface)
        std::memset(m_pSurface, 0, size_t(SurfaceBytes()));
}

int CImageBase::Compress()
{
    return kErrNone;
}

int CImageBase::IsCompressed() const
{
    return 0;
}

int CImageBase::Decompress()
{
    return kErrNone;
}

int CImageBase::Create(int32_t nWidth, int32_t nHeight)
{
    return Allocate(nWidth, nHeight, 0);
}

int CImageBase::CreatePlatformImage(int32_t nWidth, int32_t nHeight)
{
    return Allocate(nWidth, nHeight, 1);
}

// The platform flag is set before the rows are sized, so a platform surface
// gets padded rows.
int CImageBase::Allocate(int32_t nWidth, int32_t nHeight, int fPlatform)
{
    DestroySurface();
    const bool fSane = nWidth >= 0 && nHeight >= 0 && nWidth <= kMaxSide && nHeight <= kMaxSide;
    m_nWidth = fSane ? nWidth : 0;
    m_nHeight = fSane ? nHeight : 0;
    m_fPlatform = fPlatform;
    m_nBytesPerPixel = m_nBitsPerPixel >> 3;
    if (!fSane)
        return kErrOutOfMemory;
    m_pSurface = static_cast<uint8_t*>(gCMemory::m_pAllocProc(uint64_t(SurfaceBytes())));
    if (!m_pSurface)
        return kErrOutOfMemory;
    Zero();
    m_fValid = 1;
    return kErrNone;
}
