// Undo and redo of the stencil records: placements exchanged (400), stencils
// removed (401), loaded (402) or made from a layer (403). The stencils are
// the stencil manager's, reached on the UI bus; each keeps its identifier
// across undo and redo.
#include "documents/CHFMUndoManager.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "documents/CFrisketBase.h"
#include "documents/CRedrawHold.h"
#include "documents/CUndoRecordLayout.h"
#include "documents/CUndoRecordReader.h"
#include "framework/gCCmdTarget.h"

namespace {

int32_t FrisketCount()
{
    int32_t nCount = 0;
    (void)gCCmdTarget::GetUIData(kIdFrisketCount, &nCount, sizeof nCount);
    return std::max(nCount, 0);
}

// The stencil by identifier (kIdFrisketByID) or position (kIdFrisketAt).
CFrisketBase* FindFrisket(int nQuery, int64_t nKey)
{
    SFrisketQuery query{nKey, nullptr};
    return gCCmdTarget::GetUIData(nQuery, &query, sizeof query) == kErrNone ? query.pFrisket : nullptr;
}

void DeleteFrisket(uint32_t nID)
{
    if (CFrisketBase* pFrisket = FindFrisket(kIdFrisketByID, nID))
        (void)pFrisket->DeleteMe(0);
}

// The head of a whole stencil's block, its length bounded by the stream.
int ReadFrisketHead(gCStream& stream, int64_t& nLength)
{
    return CUndoRecordReader::ReadBlockHead(stream, CFrisketBase::kStencilBlock, nLength);
}

// The count and identifier that open a stencil record.
int ReadStencilHead(gCStream& stream, int32_t& nCount, uint32_t& nID)
{
    int rc = stream.ReadInt32(nCount);
    return rc ? rc : stream.ReadUint32(nID);
}

int SkipFrisket(gCStream& stream)
{
    int64_t nLength = 0;
    int rc = ReadFrisketHead(stream, nLength);
    return rc ? rc : stream.SetFilePos(stream.GetFilePos() + nLength);
}

// A stencil made from the whole stencil's block at the stream takes the
// identifier; the stream goes on after the block whatever the maker read.
int MakeFrisket(gCStream& stream, uint32_t nID)
{
    int64_t nLength = 0;
    if (int rc = ReadFrisketHead(stream, nLength))
        return rc;
    const int64_t nEnd = stream.GetFilePos() + nLength;
    const int32_t nAt = FrisketCount();
    gCStream* pStream = &stream;
    const int rc = gCCmdTarget::SetUIData(kIdFrisketFromStream, pStream, nLength);
    const int rcSeek = stream.SetFilePos(nEnd);
    if (rc || rcSeek)
        return rc ? rc : rcSeek;
    if (CFrisketBase* pMade = FindFrisket(kIdFrisketAt, nAt))
        pMade->SetFrisketID(nID);
    return kErrNone;
}

void ListChanged()
{
    (void)gCCmdTarget::SetUIData(kIdFrisketListChanged, nullptr, 0);
}

} // namespace

bool CHFMUndoManager::RestoreFrisket(uint32_t nID, gCStream& stream, gCMemFile& current)
{
    CFrisketBase* pFrisket = FindFrisket(kIdFrisketByID, nID);
    gCMemFile placement;
    if (!pFrisket || pFrisket->SaveData(placement, 0) != kErrNone)
        return false;
    pFrisket->ShowWidget(0);
    (void)gCCmdTarget::SetUIData(kIdFrisketChanged, nullptr, 0);
    // A placement cut short by the record's end is refused like any other,
    // and leaves the stencil as it was.
    const int64_t nEnd = std::min(stream.GetFilePos() + placement.Length(), stream.Length());
    (void)pFrisket->LoadData(stream, placement.Length());
    (void)stream.SetFilePos(nEnd);
    (void)current.WriteBlock(placement.Data(), placement.Length());
    pFrisket->ShowWidget(pFrisket->IsShown());
    (void)pFrisket->RebuildContents(0);
    if (pFrisket->IsShown())
        pFrisket->BoostPin();
    (void)gCCmdTarget::SetUIData(kIdFrisketChanged, nullptr, 0);
    return true;
}

int CHFMUndoManager::ApplyStencilRecord(int fUndo, int32_t nRef)
{
    gCMemFile payload;
    if (int rc = ReadPayloadRest(payload))
        return rc;
    const int32_t nKind = m_Header.m_nKind;
    if (nKind == kUndoStencilFromLayer)
        return ApplyStencilFromLayer(fUndo, nRef, payload);
    int32_t nCount = 0;
    uint32_t nID = 0;
    if (int rc = ReadStencilHead(payload, nCount, nID))
        return rc;
    if (nKind == kUndoStencilTransform)
        return ApplyStencilPlacement(payload, nCount, nID, fUndo);
    if (nKind == kUndoStencilRemoved && nID == kUndoAllStencils)
        return ApplyAllStencilsRemoved(fUndo, payload, nCount);
    // One stencil: a removed one comes back on undo, a loaded one on redo.
    int rc = kErrNone;
    if ((nKind == kUndoStencilRemoved) == (fUndo != 0))
        rc = MakeFrisket(payload, nID);
    else
        DeleteFrisket(nID);
    ListChanged();
    return rc;
}

int CHFMUndoManager::ApplyStencilPlacement(gCMemFile& payload, int32_t nCount, uint32_t nID, int fUndo)
{
    // The same both ways: the stored placements and the current ones change
    // places, so that the record then holds the other direction's.
    gCMemFile current;
    (void)current.WriteInt32(nCount);
    (void)current.WriteUint32(nID);
    if (nID == kUndoAllStencils) {
        CRedrawHold hold;
        const int32_t n = std::min(nCount, FrisketCount());
        for (int32_t i = 0; i < n; ++i) {
            uint32_t nEach = 0;
            if (payload.ReadUint32(nEach) || current.WriteUint32(nEach) || !RestoreFrisket(nEach, payload, current))
                break;
        }
    } else {
        (void)RestoreFrisket(nID, payload, current);
    }
    if (current.Length() != payload.Length())
        return kErrNone;
    return ReplaceCustomUndoBlockData(current.Data(), current.Length(), fUndo);
}

int CHFMUndoManager::ApplyAllStencilsRemoved(int fUndo, gCMemFile& payload, int32_t nCount)
{
    int rc = kErrNone;
    if (fUndo) {
        // All of them come back only into an empty list, so that none is
        // there twice.
        if (FrisketCount() != 0)
            return kErrNone;
        CRedrawHold hold;
        for (int32_t i = 0; i < nCount && !rc; ++i) {
            uint32_t nEach = 0;
            rc = payload.ReadUint32(nEach);
            rc = rc ? rc : MakeFrisket(payload, nEach);
        }
    } else {
        const int32_t n = std::min(nCount, FrisketCount());
        for (int32_t i = 0; i < n && !rc; ++i) {
            uint32_t nEach = 0;
            rc = payload.ReadUint32(nEach);
            if (!rc)
                DeleteFrisket(nEach);
            rc = rc ? rc : SkipFrisket(payload);
        }
    }
    ListChanged();
    return rc;
}

int CHFMUndoManager::ApplyStencilFromLayer(int fUndo, int32_t nRef, gCMemFile& payload)
{
    uint32_t nID = 0;
    if (int rc = payload.ReadUint32(nID))
        return rc;
    int rc = kErrNone;
    if (fUndo) {
        DeleteFrisket(nID);
    } else {
        const int32_t nAt = FrisketCount();
        rc = nRef >= 0 ? gCCmdTarget::SetBackboneData(kIdFrisketFromLayer, &nRef, sizeof nRef)
                       : gCCmdTarget::SetBackboneData(kIdFrisketNoLayer, nullptr, 0);
        if (CFrisketBase* pMade = rc ? nullptr : FindFrisket(kIdFrisketAt, nAt))
            pMade->SetFrisketID(nID);
    }
    ListChanged();
    return rc;
}
