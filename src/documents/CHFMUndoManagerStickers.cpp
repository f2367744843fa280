// Sticker events: recorded with the sticker's placement, replayed through
// the sticker layers.
#include "documents/CHFMUndoManager.h"

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "documents/CUndoBlockHeader.h"
#include "documents/CUndoRecordLayout.h"
#include "documents/IStickerEvents.h"

#include <cstring>
#include <vector>

namespace {

// All four sticker Protect calls end here, so the two refusals are made once: without an installed
// event handler or a sticker, nothing is written and kErrNotImplemented goes back.
int Event(CHFMUndoManager& undo, int32_t nKind, int32_t nLayerIndex, int32_t nIndex, int32_t nTarget,
          const CStickerInstance* pSticker)
{
    IStickerEvents* events = IStickerEvents::Installed();
    if (!events || !pSticker)
        return kErrNotImplemented;
    SStickerEventUnit unit;
    unit.m_nIndex = nIndex;
    unit.m_nTarget = nTarget;
    events->Pack(*pSticker, unit.m_aParams);
    return undo.ProtectStickerEvent(nKind, nLayerIndex, unit);
}

} // namespace

int CHFMUndoManager::ProtectStickerAdded(int32_t nLayerIndex, int32_t nIndex, CStickerInstance* pSticker)
{
    return Event(*this, kUndoStickerAdded, nLayerIndex, nIndex, 0, pSticker);
}

int CHFMUndoManager::ProtectStickerDeleted(int32_t nLayerIndex, int32_t nIndex, CStickerInstance* pSticker)
{
    return Event(*this, kUndoStickerDeleted, nLayerIndex, nIndex, 0, pSticker);
}

int CHFMUndoManager::ProtectStickerChanged(int32_t nLayerIndex, int32_t nIndex, CStickerInstance* pSticker)
{
    return Event(*this, kUndoStickerChanged, nLayerIndex, nIndex, 0, pSticker);
}

// The one event with two positions: nFrom travels in the unit's m_nIndex and nTo in its m_nTarget,
// which the other three events leave at 0.
int CHFMUndoManager::ProtectStickerZOrderChanged(int32_t nLayerIndex, int32_t nFrom, int32_t nTo,
                                                 CStickerInstance* pSticker)
{
    return Event(*this, kUndoStickerReordered, nLayerIndex, nFrom, nTo, pSticker);
}

// ApplyDocumentRecord calls this only while an IStickerEvents is installed; Replay is called on it
// here without another test.
int CHFMUndoManager::ApplyStickerRecord(int fUndo, int32_t nRef)
{
    gCMemFile stored;
    if (const int rc = ReadPayloadRest(stored))
        return rc;
    const int64_t nUnit = CUndoBlockHeader::UnitSize(m_Header.m_nKind);
    CLayerBase* layer = m_pCanvas->LayerManager().Layer(nRef);
    // The payload must be a whole number of units, as a remainder would mean that the division
    // below drops bytes.
    if (!layer || stored.Length() % nUnit != 0)
        return kErrFileReadWrite;
    std::vector<SStickerEventUnit> units(size_t(stored.Length() / nUnit));
    for (size_t i = 0; i < units.size(); ++i)
        std::memcpy(&units[i], stored.Data() + int64_t(i) * nUnit, size_t(nUnit));
    const int rc = IStickerEvents::Installed()->Replay(*layer, m_Header.m_nKind, fUndo, units.data(),
                                                       int32_t(units.size()));
    gCMemFile replayed;
    // Replay gets the units writable, so what it left in them is stored back. Their number and
    // size are unchanged, so the record normally keeps its length and is overwritten in place.
    for (const SStickerEventUnit& unit : units)
        (void)replayed.WriteBlock(&unit, nUnit);
    const int rcStore = ReplaceCustomUndoBlockData(replayed.Data(), replayed.Length(), fUndo);
    LayersChanged();
    // The replay's error is reported first, but the write back and the redraw have been done even
    // when it failed.
    return rc ? rc : rcStore;
}
