// The records of adjustments, sticker events, coloured paper and the
// settings that their owners save as bytes (stencils, layer effects,
// guides, perspective, symmetry).
#include "documents/CHFMUndoManager.h"

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CColouredPaperInfo.h"
#include "documents/CUndoRecordLayout.h"
#include "platform/PlatformFileOps.h"

int CHFMUndoManager::WriteAdjustment(int32_t nKind, int32_t nIndex, CLayerBase* pLayer, uint32_t nId,
                                     const void* pParams, int32_t nLength, const void* pExtra, int32_t nExtra)
{
    if (!pLayer || nLength < 0 || nExtra < 0 || (nLength && !pParams) || (nExtra && !pExtra))
        return kErrBadParam;
    return WriteCustomRecord(nKind, nIndex, pLayer->LayerType(), [&](gCStream& s) {
        int rc = s.WriteUint32(nId);
        rc = rc ? rc : s.WriteInt32(nLength);
        rc = rc || !nLength ? rc : s.WriteBlock(pParams, nLength);
        if (nKind != kUndoAdjusted) {
            rc = rc ? rc : s.WriteInt32(nExtra);
            rc = rc || !nExtra ? rc : s.WriteBlock(pExtra, nExtra);
        }
        return rc ? rc : BlockProtectLayer(pLayer, s, nullptr);
    });
}

int CHFMUndoManager::ProtectAdjustedLayer(int32_t nIndex, CLayerBase* pLayer, uint32_t nId, const void* pParams,
                                          int32_t nLength)
{
    return WriteAdjustment(kUndoAdjusted, nIndex, pLayer, nId, pParams, nLength, nullptr, 0);
}

int CHFMUndoManager::ProtectAdjustedLayerNavierStokes(int32_t nIndex, CLayerBase* pLayer, uint32_t nId,
                                                      const void* pParams, const void* pExtra, int32_t nExtra)
{
    return WriteAdjustment(kUndoAdjustedFluid, nIndex, pLayer, nId, pParams, kUndoFluidParamBytes, pExtra, nExtra);
}

int CHFMUndoManager::ProtectAdjustedLayerWarp(int32_t nIndex, CLayerBase* pLayer, uint32_t nId, const void* pParams,
                                              const void* pExtra, int32_t nExtra)
{
    return WriteAdjustment(kUndoAdjustedWarp, nIndex, pLayer, nId, pParams, kUndoWarpParamBytes, pExtra, nExtra);
}

int CHFMUndoManager::ProtectSettingsBytes(int32_t nKind, int32_t nLayerIndex, int32_t nValue, gCMemFile& bytes)
{
    const bool fKnown = (nKind >= kUndoStencilTransform && nKind <= kUndoStencilFromLayer) ||
                        nKind == kUndoLayerEffects || (nKind >= kUndoCustomGuides && nKind <= kUndoSymmetry);
    if (!fKnown)
        return kErrBadParam;
    return WriteCustomRecord(nKind, nLayerIndex, nValue,
                             [&](gCStream& s) { return s.WriteBlock(bytes.Data(), bytes.Length()); });
}

int CHFMUndoManager::ProtectColouredPaperChange(const CColouredPaperInfo& paper, int fWithImage)
{
    if (m_fRecordingDisabled)
        return kErrNone;
    // The paper goes to a file of the history's own, made exclusively in the
    // private scratch folder; the record names it by its index only, so that
    // no path is ever read back from an undo file.
    int32_t nFile = -1;
    gCFile file;
    gCString path;
    if (CreateUniqueUndoFileName(file, path) == kErrNone) {
        const int rc = paper.SaveData(file, fWithImage);
        const int rcClose = file.Close();
        if (rc == kErrNone && rcClose == kErrNone) {
            m_aExtraFiles.push_back(path);
            nFile = int32_t(m_aExtraFiles.size()) - 1;
        } else {
            platform::RemoveTree(path.Utf8());
        }
    }
    return WriteCustomRecord(kUndoColouredPaper, -1, 0, [&](gCStream& s) {
        const int rc = s.WriteFlag(fWithImage);
        return rc ? rc : s.WriteInt32(nFile);
    });
}

int CHFMUndoManager::ProtectStickerEvent(int32_t nKind, int32_t nLayerIndex, const SStickerEventUnit& unit)
{
    if (nKind < kUndoStickerAdded || nKind > kUndoStickerReordered)
        return kErrBadParam;
    if (m_fRecordingDisabled || !m_pStrokeBuffer)
        return kErrNone;
    // A spray or eraser stroke collects its events in the record it opened;
    // a reorder always has a record of its own.
    const bool fAppend = m_fOpen && nKind != kUndoStickerReordered &&
                         (m_Header.m_nKind == kUndoStickerAdded || m_Header.m_nKind == kUndoStickerDeleted);
    if (!fAppend) {
        // A record left open is closed first, so that each keeps its events.
        if (int rc = m_fOpen ? EndProtect() : kErrNone)
            return rc;
        if (int rc = StartProtect(nKind, nLayerIndex, 0))
            return rc;
    }
    const int64_t nBytes = CUndoBlockHeader::UnitSize(m_Header.m_nKind);
    int rc = m_pStrokeBuffer->SetFilePos(m_nStrokeBufferLength);
    rc = rc ? rc : m_pStrokeBuffer->WriteBlock(&unit, nBytes);
    if (rc == kErrNone) {
        ++m_Header.m_nSize;
        m_nStrokeBufferLength += nBytes;
    }
    if (fAppend)
        return rc;
    const int rcEnd = EndProtect();
    return rc ? rc : rcEnd;
}
