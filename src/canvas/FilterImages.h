#pragma once
#include <cstdint>

#include "raster/CImageBase.h"

// The first pixel of an image whose rows follow each other directly (4 or 3
// bytes a pixel), or null when it cannot be locked or has no surface.
inline uint8_t* LockedPixels(CImageBase* image)
{
    void* p = nullptr;
    if (!image || image->Lock(p) || !p)
        return nullptr;
    return static_cast<uint8_t*>(p);
}
