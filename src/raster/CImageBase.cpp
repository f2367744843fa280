/*
 * Owns the pixel surface of every raster image, from allocation through locking to release, and
 * can lay an image over a window. Create and CreatePlatformImage both go through Allocate, which
 * drops the old surface, records size and flag, and marks the image valid only once memory is
 * there. SW gives the row length that allocation, Lock and clearing share, so an override changes
 * all of them together. Lock must come before RowBytes or RowPixels is read.
 */
#include "raster/CImageBase.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCMemory.h"
#include "base/gFourCC.h"
#include "framework/CMacWindow.h"
#include "platform/PlatformWindow.h"
#include "base/CPixel.h"
#include "framework/CBackdropBase.h"

CImageBase::CImageBase(int32_t nBitsPerPixel, int fPlatform)
    : gCResourceObject(gFourCC("imag")), m_nBitsPerPixel(nBitsPerPixel), m_fPlatform(fPlatform), m_nBytesPerPixel(nBitsPerPixel >> 3)
{
}

CImageBase::~CImageBase()
{
    // Virtual calls in a destructor no longer reach derived classes, so the plain helper is
    // called.
    FreeSurface();
}

void CImageBase::FreeSurface()
{
    if (m_pSurface)
        gCMemory::m_pFreeProc(m_pSurface);
    // Clearing the pointer makes a second call harmless, as when DestroySurface is followed by the
    // destructor.
    m_pSurface = nullptr;
}

void CImageBase::DestroySurface()
{
    FreeSurface();
    m_fValid = 0;
}

// A compressed image has no surface to clear: it is made anew, so its old
// pixels do not survive a resize to the same size.
int CImageBase::SetSize(int32_t nWidth, int32_t nHeight)
{
    // Create also resets the platform flag, so a platform image keeps its padded rows only when
    // the size is unchanged.
    if (!m_fValid || IsCompressed() || nWidth != m_nWidth || nHeight != m_nHeight)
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
    // Rounds up to 4 bytes: an 8-bit row of 5 pixels takes 8, while 32-bit rows stay as they are.
    if (m_fPlatform)
        nBytes = (nBytes + 3) & ~int64_t(3);
    return int32_t(nBytes);
}

int64_t CImageBase::SurfaceBytes() const
{
    // The product needs 64 bits: 32766 x 32766 pixels of 4 bytes are 4,294,443,024 bytes, beyond
    // int32_t.
    return int64_t(SW()) * m_nHeight;
}

int CImageBase::GetFromRes(int, gCFile*, gCResourceIndex*, float)
{
    return kErrNotImplemented;
}

int CImageBase::GetFromRes(const gCString&, gCFile*, gCResourceIndex*, float)
{
    return kErrNotImplemented;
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
        return kErrGeneric;
    const int32_t nRowBytes = SW();
    // The row fields are stored even when there is no surface and the pointer stays null.
    m_nRowBytes.store(nRowBytes, std::memory_order_relaxed);
    // Whole pixels per row, rounded down: a 16-byte row of 3-byte pixels gives 5.
    m_nRowPixels.store(m_nBytesPerPixel ? nRowBytes / m_nBytesPerPixel : 0, std::memory_order_relaxed);
    if (!m_pSurface)
        return kErrNone;
    std::ptrdiff_t nOffset = 0;
    // In a 32-bit image 10 pixels wide, top 2 and left 3 give 2 * 40 + 3 * 4 = 92 bytes.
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
    // Row padding is cleared too; a compressed image has no surface and is left alone.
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
    // The virtual call lets a derived class drop its run-length form as well, and leaves the image
    // invalid until the new surface exists.
    DestroySurface();
    // The limit also keeps the row length within int32_t, since SW narrows its 64-bit result.
    const bool fSane = nWidth >= 0 && nHeight >= 0 && nWidth <= kMaxSide && nHeight <= kMaxSide;
    m_nWidth = fSane ? nWidth : 0;
    m_nHeight = fSane ? nHeight : 0;
    m_fPlatform = fPlatform;
    m_nBytesPerPixel = m_nBitsPerPixel >> 3;
    if (!fSane)
        return kErrOutOfMemory;
    m_pSurface = static_cast<uint8_t*>(gCMemory::AllocZeroed(uint64_t(SurfaceBytes())));
    if (!m_pSurface)
        return kErrOutOfMemory;
    m_fValid = 1;
    return kErrNone;
}

namespace {

// What BlitToWindow draws over: a copy of the window's back buffer, shown
// again through the platform window once the image is laid over it.
struct SWindowTarget {
    platform::PlatformWindow* pPlatform = nullptr;
    const CBackdropBase* pBackdrop = nullptr;
};

// The target may be half filled when this returns false, so it is used only after true.
bool FindTarget(CMacWindow* pWindow, SWindowTarget& target)
{
    if (!pWindow)
        return false;
    target.pPlatform = pWindow->PlatformWindow();
    target.pBackdrop = pWindow->Backdrop();
    return target.pPlatform && target.pBackdrop && target.pBackdrop->BackBuffer();
}

// One source pixel as a straight 0xAARRGGBB word: 32-bit images as they are,
// 8-bit ones as opaque grey.
CPixel SourcePixel(const uint8_t* pRow, int32_t x, int32_t nBitsPerPixel)
{
    // The multiplication repeats the byte in all three channels: 0x80 becomes 0xFF808080.
    if (nBitsPerPixel == 8)
        return CPixel(0xFF000000u | pRow[x] * 0x010101u);
    uint32_t nWord;
    std::memcpy(&nWord, pRow + size_t(x) * 4, 4);
    return CPixel(nWord);
}

} // namespace

int CImageBase::BlitToWindow(CMacWindow* pWindow, const gCRect& r, gCPoint at, const gCRect& port)
{
    // From here on, at is the corner of this clipped rectangle, not of r.
    const gCRect clip{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, m_nWidth),
                      std::min(r.bottom, m_nHeight)};
    SWindowTarget target;
    if (clip.right <= clip.left || clip.bottom <= clip.top || (m_nBitsPerPixel != 32 && m_nBitsPerPixel != 8) ||
        !FindTarget(pWindow, target))
        return kErrNone;
    void* pFirst = nullptr;
    // A compressed image locks without an address and so draws nothing.
    if (Lock(pFirst, &clip) || !pFirst)
        return kErrNone;
    const CBackdropBase& backdrop = *target.pBackdrop;
    const int32_t nW = backdrop.BufferWidth(), nH = backdrop.BufferHeight();
    const int32_t nWidth = clip.right - clip.left, nHeight = clip.bottom - clip.top;
    // Rows run downwards with a port; without one, at is the lower left corner
    // measured from the bottom.
    const int32_t nTop = port.top < port.bottom ? at.y : nH - at.y - nHeight;
    const gCRect dest{std::max(at.x, 0), std::max(nTop, 0), std::min(at.x + nWidth, nW), std::min(nTop + nHeight, nH)};
    if (dest.left < dest.right && dest.top < dest.bottom) {
        // Blending works on a copy of the whole back buffer, so the window's own pixels stay as
        // they were.
        std::vector<uint32_t> aScreen(backdrop.BackBuffer(), backdrop.BackBuffer() + size_t(nW) * size_t(nH));
        const int32_t nRowBytes = RowBytes();
        for (int32_t y = dest.top; y < dest.bottom; ++y) {
            // pFirst is the clipped corner, so subtracting nTop and at.x skips the rows and
            // columns cut off at the buffer's edge: with at.x -3, column 0 reads source pixel 3.
            const uint8_t* pRow = static_cast<const uint8_t*>(pFirst) + std::ptrdiff_t(y - nTop) * nRowBytes;
            for (int32_t x = dest.left; x < dest.right; ++x) {
                uint32_t& nPixel = aScreen[size_t(y) * size_t(nW) + size_t(x)];
                nPixel = CPixel::Blend(CPixel(nPixel), SourcePixel(pRow, x - at.x, m_nBitsPerPixel)).m_nValue;
            }
        }
        const platform::PixelRect shown{dest.left, dest.top, dest.right, dest.bottom};
        target.pPlatform->Present(aScreen.data(), nW, nH, nW, &shown, 1, backdrop.UIScale());
    }
    Unlock(&clip);
    return kErrNone;
}
