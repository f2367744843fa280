// Undo and redo of adjustments: undo puts the layer's saved form back, redo
// runs the adjustment again with the stored parameters on the layer at the
// recorded place.
#include "documents/CHFMUndoManager.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "canvas/CCanvas.h"
#include "documents/CUndoRecordLayout.h"
#include "tools/CNavierStokesAdjustInfo.h"
#include "tools/CWarpAdjustInfo.h"

namespace {

// The fluid flow's texture field travels in the extra bytes; a record
// whose map does not fit its size is passed over.
int RedoFluid(uint32_t nId, const std::vector<uint8_t>& params, const std::vector<uint8_t>& map, int32_t nRef)
{
    uint8_t packed[CNavierStokesAdjustInfo::kParamBytes] = {};
    std::memcpy(packed, params.data(), std::min(params.size(), sizeof packed));
    CNavierStokesAdjustInfo info;
    if (info.Read(packed, map.data(), int64_t(map.size())) != kErrNone)
        return kErrNone;
    info.m_nLayerIndex = nRef;
    return gCCmdTarget::SetBackboneData(int(nId), &info, int64_t(sizeof info));
}

} // namespace

int CHFMUndoManager::ApplyAdjusted(int fUndo, int32_t nRef)
{
    uint32_t nId = 0;
    int32_t nLength = 0;
    int rc = ReadPayload(nId);
    rc = rc ? rc : ReadPayload(nLength);
    if (rc || nLength < 0 || nLength > PayloadLeft())
        return kErrNone; // neither undone nor redone
    const int32_t nKind = m_Header.m_nKind;
    if ((nKind == kUndoAdjustedFluid && nLength != kUndoFluidParamBytes) ||
        (nKind == kUndoAdjustedWarp && nLength != kUndoWarpParamBytes))
        return kErrNone;
    // The parameters begin with the layer's index; a block shorter than that
    // still gets room for it.
    std::vector<uint8_t> params(size_t(std::max(nLength, int32_t(sizeof(int32_t)))), 0);
    if ((rc = ReadPayload(params.data(), nLength)))
        return rc;
    int32_t nExtra = 0;
    if (nKind != kUndoAdjusted) {
        rc = ReadPayload(nExtra);
        if (rc || nExtra < 0 || nExtra > PayloadLeft())
            return kErrNone;
    }
    if (!fUndo) {
        if (nKind == kUndoAdjustedWarp)
            return RedoWarp(nId, params, nExtra, nRef);
        if (nKind == kUndoAdjustedFluid) {
            std::vector<uint8_t> map;
            try {
                map.resize(size_t(nExtra));
            } catch (const std::bad_alloc&) {
                return kErrOutOfMemory;
            }
            return (rc = ReadPayload(map.data(), nExtra)) ? rc : RedoFluid(nId, params, map, nRef);
        }
        if (nLength == 0)
            return kErrNone;
        std::memcpy(params.data(), &nRef, sizeof nRef);
        return gCCmdTarget::SetBackboneData(int(nId), params.data(), int64_t(params.size()));
    }
    if ((rc = m_UndoFile.SetFilePos(m_UndoFile.GetFilePos() + nExtra)))
        return rc;
    CLayerBase* pLayer = m_pCanvas->LayerManager().Layer(nRef);
    if (!pLayer)
        return kErrNone;
    rc = BlockRestoreLayer(pLayer, m_UndoFile, nullptr, 1);
    LayersChanged();
    return rc;
}

// The warp's vector map travels in the record's extra bytes; the tool
// replays it on the recorded layer without recording it again. The block
// stays this call's: the tool never frees it.
int CHFMUndoManager::RedoWarp(uint32_t nId, const std::vector<uint8_t>& params, int32_t nExtra, int32_t nRef)
{
    std::vector<uint8_t> map;
    try {
        map.resize(size_t(nExtra));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    gCMemFile block;
    int rc = ReadPayload(map.data(), nExtra);
    rc = rc || map.empty() ? rc : block.WriteBlock(map.data(), nExtra);
    if (rc)
        return rc;
    uint8_t packed[CWarpAdjustInfo::kParamBytes] = {};
    std::memcpy(packed, params.data(), std::min(params.size(), sizeof packed));
    CWarpAdjustInfo info;
    info.UnpackParams(packed);
    info.m_nLayerIndex = nRef;
    info.m_pData = &block;
    info.m_fAlreadyRecorded = 1;
    return gCCmdTarget::SetBackboneData(int(nId), &info, int64_t(sizeof info));
}
