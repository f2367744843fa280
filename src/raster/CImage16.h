#pragma once
#include <cstdint>

#include "raster/CImageBase.h"

// The 16-bit image: one 16-bit value per pixel; some users keep two 8-bit
// values in it. Rows are padded to 4 bytes only for platform images.
class CImage16 : public CImageBase {
public:
    using Pixel = uint16_t;

    explicit CImage16(int fPlatform = 0);
    // The flag is stored, then cleared by Create (w, h); a failed allocation
    // leaves an invalid image.
    CImage16(int32_t nWidth, int32_t nHeight, int fPlatform = 0);

    // Not loaded from resources: error kErrNotImplemented is reported, the image stays as it
    // was and 0 is returned; CreateFromRes reports the same and gives null.
    int GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale) override;
    int GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale) override;
    static CImage16* CreateFromRes(int nID, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr);
    static CImage16* CreateFromRes(const gCString& name, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr);
};
