#pragma once
#include <memory>

#include "raster/CImageBase.h"
#include "base/CPixel.h"
#include "raster/CRLE.h"

// The 32-bit image: one native CPixel word per pixel. Interface images are
// loaded from 'imag' records per user-interface scale (CImageResources).
class CImage : public CImageBase {
public:
    using Pixel = CPixel;
    using RunLength = CRLE;

    // An empty image (no surface, not valid) with that platform flag.
    explicit CImage(int fPlatform = 0);
    // Then Create (w, h), which clears the platform flag; a failed allocation
    // leaves an invalid image.
    CImage(int32_t nWidth, int32_t nHeight, int fPlatform = 0);

    // A 32-bit copy of an image of any depth (compressed or not); an empty
    // image when the source is null or invalid or the copy fails.
    explicit CImage(CImageBase* pSource);

    // This image becomes a 32-bit copy of the source: 0 (also for a null or
    // invalid source, which leaves this image empty), or the error of
    // Create or of the blit.
    int Copy(CImageBase* pSource);

    // The run-length form: Compress keeps it when it saves a fifth of the
    // words, frees the surface and leaves the image valid; Decompress gives a
    // plain surface back (kErrOutOfMemory without memory, kErrBadParam for damaged run data).
    void DestroySurface() override;
    int Compress() override;
    int IsCompressed() const override;
    int Decompress() override;
    // The run-length form while compressed, else null.
    CRLE* RLE() const { return m_pRLE.get(); }

    // kErrNone; kErrResourceNotFound or kErrInvalidFile silently; otherwise error kErrResourceRead is reported ("Image load size
    // failed." or "Image failed to load from resources.") and the failing
    // code returned.
    int GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale) override;
    int GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale) override;

    // A new image loaded by GetFromRes; null on failure.
    static CImage* CreateFromRes(int nID, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr,
                                 float rScale = 1.0f);
    static CImage* CreateFromRes(const gCString& name, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr,
                                 float rScale = 1.0f);
    // The one shared 32-bit image of that id (or name) and scale, owned by a
    // resource pool (callers never delete it); null on failure.
    static CImage* CreateSharedFromRes(int nID, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr,
                                       float rScale = 1.0f);
    static CImage* CreateSharedFromRes(const gCString& name, gCFile* pFile = nullptr,
                                       gCResourceIndex* pIndex = nullptr, float rScale = 1.0f);

private:
    friend struct CRLEImage;
    std::unique_ptr<CRLE> m_pRLE;
};
