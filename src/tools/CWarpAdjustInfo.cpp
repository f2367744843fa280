/*
 * Converts a warp record's fixed fields to bytes and back, and rebuilds the vector map from its
 * data block. Packing and unpacking walk the same field visitor, so their order cannot drift
 * apart. Reading a map checks its size against the record before cleaning the displacements in
 * place.
 */
#include "tools/CWarpAdjustInfo.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "raster/CTileMap.h"
#include "tools/PackedFields.h"

#include <algorithm>
#include <cmath>

namespace {

// The fields that the packed form holds, in order, each four bytes.
template <class TRecord, class F>
void ForEachField(TRecord& r, F f)
{
    // Ten fields of four bytes fill 40 of the 48 bytes; changing their order changes the packed
    // form.
    f(r.m_nLayerIndex), f(r.m_nKind), f(r.m_rMove), f(r.m_rSwirl), f(r.m_rExpand), f(r.m_rHardness),
        f(r.m_rBrushSize), f(r.m_nMapWidth), f(r.m_nMapHeight), f(r.m_fAlreadyRecorded);
}

float Displacement(float v)
{
    // The finite test comes first because clamp would pass NaN through; 1.5 becomes 1, infinity
    // becomes 0.
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

} // namespace

void CWarpAdjustInfo::PackParams(uint8_t (&bytes)[kParamBytes]) const
{
    PackFields(bytes, [this](auto&& visit) { ForEachField(*this, visit); });
}

void CWarpAdjustInfo::UnpackParams(const uint8_t (&bytes)[kParamBytes])
{
    UnpackFields(bytes, [this](auto&& visit) { ForEachField(*this, visit); });
}

int CWarpAdjustInfo::ReadMap(CTileMapBase<gCRPoint>& map) const
{
    if (!m_pData || m_pData->Rewind() != kErrNone)
        return kErrBadParam;
    if (const int rc = map.ReadData(*m_pData))
        return rc == kErrOutOfMemory ? rc : int(kErrBadParam);
    // The map is already filled here, so a caller must not use it after an error.
    if (map.Width() != m_nMapWidth || map.Height() != m_nMapHeight)
        return kErrBadParam;
    for (int32_t s = 0; s < map.SlotCount(); ++s) {
        auto* pTile = map.m_aTiles.m_pData[s];
        gCRPoint* p = pTile ? pTile->Elements() : nullptr;
        if (!p)
            continue;
        for (int32_t i = 0; i < CTileMapBase<gCRPoint>::kTileElements; ++i)
            p[i] = {Displacement(p[i].x), Displacement(p[i].y)};
        pTile->Unlock();
    }
    return kErrNone;
}
