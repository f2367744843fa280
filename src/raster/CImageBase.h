#pragma once
#include <atomic>
#include <cstdint>

#include "base/gCGeometry.h"
#include "framework/gCResourceObject.h"

class CMacWindow;
class gCFile;
class gCResourceIndex;

// The base of every raster image: one owned block of pixel rows (the
// surface), its size and depth, and the drawing-origin offset that navigators
// add to drawing positions. Pixels are reached only through navigators, which
// get the address of a rectangle's first pixel from Lock.
//
// Surfaces are taken and returned through gCMemory's allocation procedures.
// Images are not copyable: a copy is a blit into another image. Every image
// is a resource object of type 'imag', so interface images carry the id and
// name of the resource record they were loaded from.
class CImageBase : public gCResourceObject {
public:
    // The longest side an image may have: the largest source side the 16.16
    // steps of the stretches can address. Larger or negative sizes are refused
    // before anything is allocated.
    static constexpr int32_t kMaxSide = 32766;
    // The most pixels an image that comes from outside may have (files,
    // resources, the clipboard, records, peers): 2^26, 256 MiB of 32-bit
    // pixels. Every reader refuses a larger size before it allocates.
    static constexpr int64_t kMaxReadPixels = int64_t(1) << 26;

    CImageBase(const CImageBase&) = delete;
    CImageBase& operator=(const CImageBase&) = delete;
    ~CImageBase() override;

    // Frees the surface; the image is then empty (not valid).
    virtual void DestroySurface();
    // Create (w, h) unless the image is valid and already that size, in which
    // case its pixels are cleared and the surface kept. kErrNone, or kErrOutOfMemory.
    virtual int SetSize(int32_t nWidth, int32_t nHeight);
    virtual int SetSize(gCPoint size);
    // Bytes from one row to the next: bytes per pixel times the width, padded
    // to a multiple of 4 for platform images.
    virtual int32_t SW() const;
    // Loads the image from the 'imag' record of that id (or name) for a
    // user-interface scale; see CImageResources for the choice of file. Images
    // that cannot be loaded from resources answer kErrNotImplemented and stay unchanged.
    virtual int GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale);
    virtual int GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale);
    // Lock computes the address of the first pixel of the image, or of r (in
    // pixel coordinates, not clipped), and the row fields. There is no lock
    // count and no exclusion. 1 with a null pointer for an invalid image; a
    // valid image without a surface (run-length form) gives a null pointer.
    virtual int Lock(void*& p);
    virtual int Unlock();
    // Sets every byte of the surface to 0.
    virtual void Zero();
    // The run-length form; images of this kind have none: 0.
    virtual int Compress();
    virtual int IsCompressed() const;
    virtual int Decompress();
    // Draws the rectangle r of the image (clipped to it) into the window at
    // the point at, over what the window shows, without touching its back
    // buffer. With a non-empty port rectangle at is measured from the top of
    // the window's back buffer, otherwise from its bottom (at.y is the
    // image's lower edge). 32-bit images are drawn as they are, 8-bit ones
    // as grey; other depths draw nothing. Always 0.
    virtual int BlitToWindow(CMacWindow* pWindow, const gCRect& r, gCPoint at, const gCRect& port);
    virtual int Lock(void*& p, const gCRect* pRect);
    virtual int Unlock(const gCRect* pRect);
    // A new zeroed surface of w x h (rows not padded): kErrNone, or kErrOutOfMemory when memory
    // runs out (size recorded, image not valid) or the size is negative or
    // above kMaxSide (nothing allocated, image empty with size 0 x 0).
    virtual int Create(int32_t nWidth, int32_t nHeight);
    // As Create, with rows padded to a multiple of 4 bytes.
    virtual int CreatePlatformImage(int32_t nWidth, int32_t nHeight);

    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    int32_t BitsPerPixel() const { return m_nBitsPerPixel; }
    int32_t BytesPerPixel() const { return m_nBytesPerPixel; }
    int IsValid() const { return m_fValid; }
    int IsPlatform() const { return m_fPlatform; }
    gCPoint Origin() const { return m_ptOrigin; }
    void SetOrigin(gCPoint origin) { m_ptOrigin = origin; }
    // The row fields as the last Lock set them.
    int32_t RowBytes() const { return m_nRowBytes.load(std::memory_order_relaxed); }
    int32_t RowPixels() const { return m_nRowPixels.load(std::memory_order_relaxed); }

protected:
    explicit CImageBase(int32_t nBitsPerPixel = 32, int fPlatform = 0);

    // Frees the surface memory only; the destructor's part of DestroySurface.
    void FreeSurface();

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nBitsPerPixel;
    int32_t m_fValid = 0;
    int32_t m_fPlatform;
    gCPoint m_ptOrigin;
    uint8_t* m_pSurface = nullptr;
    // Worker threads lock bands of one image at once; each Lock stores the
    // same values, so the stores are atomic to keep them race-free.
    std::atomic<int32_t> m_nRowBytes{0};
    std::atomic<int32_t> m_nRowPixels{0};
    int32_t m_nBytesPerPixel;

private:
    int Allocate(int32_t nWidth, int32_t nHeight, int fPlatform);
    int64_t SurfaceBytes() const;
};
