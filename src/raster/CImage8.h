#pragma once
#include <cstdint>
#include <memory>

#include "raster/CImageBase.h"
#include "raster/CRLE8.h"

// The 8-bit image: one byte per pixel (masks, alpha maps, grains, brush
// heads). Rows are padded to 4 bytes only for platform images. Interface
// masks are loaded from 'imag' records like CImage, decoded to grey.
class CImage8 : public CImageBase {
public:
    using Pixel = uint8_t;
    using RunLength = CRLE8;

    CImage8();
    // Then Create (w, h); a failed allocation leaves an invalid image.
    CImage8(int32_t nWidth, int32_t nHeight);

    // The run-length form, as for CImage, counted in bytes.
    void DestroySurface() override;
    int Compress() override;
    int IsCompressed() const override;
    int Decompress() override;
    // The run-length form while compressed, else null.
    CRLE8* RLE() const { return m_pRLE.get(); }
    // A copy of the same size with its own pixels, or null when the image
    // is not valid or the copy cannot be made.
    std::unique_ptr<CImage8> Duplicate() const;

    // kErrNone; kErrResourceNotFound or kErrInvalidFile silently; otherwise error kErrResourceRead is reported ("Image8 load
    // size failed." or "Image8 failed to load from resources.") and the failing
    // code returned.
    int GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale) override;
    int GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale) override;

    // A new image loaded by GetFromRes; null on failure.
    static CImage8* CreateFromRes(int nID, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr,
                                 float rScale = 1.0f);
    static CImage8* CreateFromRes(const gCString& name, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr,
                                 float rScale = 1.0f);
    // The one shared 8-bit image of that id (or name) and scale, owned by a
    // resource pool (callers never delete it); null on failure.
    static CImage8* CreateSharedFromRes(int nID, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr,
                                       float rScale = 1.0f);
    static CImage8* CreateSharedFromRes(const gCString& name, gCFile* pFile = nullptr,
                                       gCResourceIndex* pIndex = nullptr, float rScale = 1.0f);

private:
    friend struct CRLEImage;
    std::unique_ptr<CRLE8> m_pRLE;
};
