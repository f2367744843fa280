#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "raster/CImNavT.h"
#include "raster/CImageBase.h"

// An image of two-dimensional float vectors: each 64-bit pixel is a float x
// followed by a float y. Sizes are checked by CImageBase::Create: a negative
// or oversized map is refused (kErrOutOfMemory) and stays empty.
class C2DVectorMap : public CImageBase {
public:
    using Pixel = gCRPoint;

    C2DVectorMap();
    // Then Create (w, h): a cleared map, or an empty one when refused.
    C2DVectorMap(int32_t nWidth, int32_t nHeight);

    // Vector maps are never stored as resources: kErrNotImplemented, map unchanged.
    int GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale) override;
    int GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale) override;
};

// The navigator of a vector map, with bilinear sampling.
class C2DVectorMapNav : public CImNavT<C2DVectorMap> {
public:
    using CImNavT::CImNavT;

    // The vector at (x, y), bilinear between the four neighbours. Outside the
    // last cell a clamped direction takes the edge row or column (x and y
    // truncate toward zero, so -1 < x < 0 extrapolates from column 0). An
    // empty navigator gives (0, 0).
    gCRPoint SubSample(float x, float y) const;
};
