#pragma once
#include <cstdint>

#include "raster/CImageBase.h"
#include "raster/CPixel24.h"

// The 24-bit image: packed CPixel24 (blue, green, red) per pixel, every row
// padded to a multiple of 4 bytes whatever the platform flag. A row is then
// not always a whole number of pixels, so its navigator steps rows by bytes.
class CImage24 : public CImageBase {
public:
    using Pixel = CPixel24;

    explicit CImage24(int fPlatform = 0);
    // The flag is stored, then cleared by Create (w, h); a failed allocation
    // leaves an invalid image.
    CImage24(int32_t nWidth, int32_t nHeight, int fPlatform = 0);

    int32_t SW() const override;

    // Not loaded from resources: error kErrNotImplemented is reported, the image stays as it
    // was and 0 is returned; CreateFromRes reports the same and gives null.
    int GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale) override;
    int GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale) override;
    static CImage24* CreateFromRes(int nID, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr);
    static CImage24* CreateFromRes(const gCString& name, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr);
};
