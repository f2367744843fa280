// Undo and redo of the settings records applied by exchange: a layer's
// effects (800), a guide set (900), a perspective set (901) and the paint
// symmetry (902). The stored settings are loaded and the current ones take
// their place in the record, so that each step leaves the record holding
// the state for the other direction.
#include "documents/CHFMUndoManager.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "documents/CLayerEffectHost.h"
#include "documents/CUndoRecordLayout.h"
#include "documents/CUndoRecordReader.h"
#include "framework/gCCmdTarget.h"
#include "widgets/CWidget.h"

namespace {

// The backbone is told that a layer's effects changed: {int32 layer index,
// int32 whether the canvas-wide effect value changed}.
constexpr int kIdLayerEffectsChanged = int(0xFF001292);

struct SLayerEffectsNotice {
    int32_t nIndex = 0;
    int32_t fCanvasValueChanged = 0;
};

bool IsContentLayer(const CLayerBase& layer)
{
    const int32_t nType = layer.LayerType();
    return nType == CLayerBase::kPaint || nType == CLayerBase::kText || nType == CLayerBase::kSticker;
}


} // namespace

CLayerEffectHost* CHFMUndoManager::m_pLayerEffectHost = nullptr;

int CHFMUndoManager::ReadPayloadRest(gCMemFile& bytes)
{
    std::vector<uint8_t> data;
    try {
        data.resize(size_t(std::max<int64_t>(PayloadLeft(), 0)));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    int rc = ReadPayload(data.data(), int64_t(data.size()));
    rc = rc || data.empty() ? rc : bytes.WriteBlock(data.data(), int64_t(data.size()));
    return rc ? rc : bytes.Rewind();
}

int CHFMUndoManager::ReplaceCustomUndoBlockData(const void* pData, int64_t nLength, int fUndo)
{
    if (nLength < 0 || nLength > std::numeric_limits<int32_t>::max() || (nLength && !pData))
        return kErrBadParam;
    const int64_t nAt = m_nRecordStart + CUndoBlockHeader::kBytes;
    const int64_t nOld = m_Header.PayloadBytes();
    int rc = kErrNone;
    if (nLength == nOld) {
        rc = m_UndoFile.SetFilePos(nAt);
        rc = rc || !nLength ? rc : m_UndoFile.WriteBlock(pData, nLength);
    } else {
        // The rest of the file moves with the new length, and both headers
        // take the new size.
        rc = m_UndoFile.ReplaceBlock(uint64_t(nAt), uint64_t(nOld), static_cast<const unsigned char*>(pData),
                                     uint64_t(nLength));
        if (rc)
            return rc;
        m_aFiles[size_t(m_nCurrentFile)].m_nEnd += nLength - nOld;
        m_Header.m_nSize = int32_t(nLength);
        rc = m_UndoFile.SetFilePos(m_nRecordStart);
        rc = rc ? rc : m_UndoFile.WriteBlock(&m_Header, CUndoBlockHeader::kBytes);
        rc = rc ? rc : m_UndoFile.SetFilePos(nAt + nLength);
        rc = rc ? rc : m_UndoFile.WriteBlock(&m_Header, CUndoBlockHeader::kBytes);
        if (!fUndo)
            m_nPosition = m_nRecordStart + m_Header.RecordBytes();
        m_nPayloadEnd = nAt + nLength;
    }
    // Reading back hands the bytes to the system, so a failed write shows here.
    CUndoBlockHeader check;
    rc = rc ? rc : CUndoRecordReader::ReadHeader(m_UndoFile, m_nRecordStart, check);
    const int rcSeek = m_UndoFile.SetFilePos(m_nPosition);
    return rc ? rc : rcSeek;
}

int CHFMUndoManager::ApplyExchange(int fUndo, int32_t nRef)
{
    gCMemFile stored;
    if (int rc = ReadPayloadRest(stored))
        return rc;
    switch (m_Header.m_nKind) {
    case kUndoLayerEffects:
        return ProcessLayerEffectChange(stored, nRef, fUndo);
    case kUndoCustomGuides:
        return ProcessDrawingAidChange(stored, CDrawingAidSet::kGuides, fUndo);
    case kUndoPerspective:
        return ProcessDrawingAidChange(stored, CDrawingAidSet::kPerspective, fUndo);
    default:
        return ProcessSymmetryChange(stored, fUndo);
    }
}

int CHFMUndoManager::ProcessLayerEffectChange(gCMemFile& stored, int32_t nRef, int fUndo)
{
    CLayerBase* pLayer = m_pCanvas->LayerManager().Layer(nRef);
    if (!pLayer || !IsContentLayer(*pLayer))
        return kErrBadParam;
    CLayerEffectHost* pHost = m_pLayerEffectHost;
    if (!pHost)
        return kErrNotImplemented;
    const float rValueBefore = pHost->CanvasValue(*m_pCanvas);
    const gCRect before = pHost->InvalidationArea(*pLayer);
    gCMemFile current;
    if (int rc = pHost->SaveData(*pLayer, current))
        return rc;
    if (int rc = pHost->LoadData(*pLayer, stored))
        return rc;
    // The maps are rebuilt wherever the effects showed before or show now.
    pHost->RebuildMaps(*pLayer, gCRect::Union(before, pHost->InvalidationArea(*pLayer)));
    const int rc = ReplaceCustomUndoBlockData(current.Data(), current.Length(), fUndo);
    const SLayerEffectsNotice notice{nRef, !(pHost->CanvasValue(*m_pCanvas) == rValueBefore)};
    (void)gCCmdTarget::SetBackboneData(kIdLayerEffectsChanged, &notice, sizeof notice);
    return rc;
}

int CHFMUndoManager::ProcessDrawingAidChange(gCMemFile& stored, int32_t nKind, int fUndo)
{
    if (!m_pDocument)
        return kErrNone;
    const auto eKind = CDrawingAidSet::EKind(nKind);
    // The set the record names, or the live one when there is none of that identifier.
    CDrawingAidSet& set = m_pDocument->SetWithID(eKind, m_Header.m_nValue);
    gCMemFile current;
    if (int rc = set.Save(current))
        return rc;
    if (int rc = set.Load(stored))
        return rc;
    if (eKind == CDrawingAidSet::kGuides)
        if (CWidget* pWidget = m_pCanvas->CanvasWidget())
            pWidget->InvalidateTotal(1);
    return ReplaceCustomUndoBlockData(current.Data(), current.Length(), fUndo);
}

int CHFMUndoManager::ProcessSymmetryChange(gCMemFile& stored, int fUndo)
{
    if (!m_pDocument)
        return kErrNone;
    CPaintSymmetryManager& symmetry = m_pDocument->Symmetry();
    gCMemFile current;
    // Settings of another length are not these settings: nothing changes.
    if (symmetry.SaveData(current, 1) != kErrNone || current.Length() != stored.Length())
        return kErrNone;
    if (int rc = symmetry.LoadData(stored, stored.Length()))
        return rc;
    return ReplaceCustomUndoBlockData(current.Data(), current.Length(), fUndo);
}
