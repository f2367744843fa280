// Layer properties records, and visibility changes kept pending so that
// showing a layer that was just hidden records nothing.
#include "documents/CHFMUndoManager.h"

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "documents/CUndoRecordLayout.h"

namespace {

// The head and the property records of one layer, or of all of them.
int WriteProperties(gCStream& stream, CLayerManager& layers, int32_t nIndex)
{
    CLayerBase* pOne = nIndex == kUndoAllLayers ? nullptr : layers.Layer(nIndex);
    const SUndoPropertyHead head{layers.LayerCount(), pOne ? int32_t(pOne->UID()) : kUndoAllLayers};
    int rc = stream.WriteBlock(&head, sizeof head);
    if (pOne)
        return rc ? rc : pOne->PersistLayerPropertyUndoData(stream);
    for (int32_t i = 0; !rc && i < layers.LayerCount(); ++i)
        rc = layers.Layer(i) ? layers.Layer(i)->PersistLayerPropertyUndoData(stream) : kErrBadParam;
    return rc;
}

} // namespace

int CHFMUndoManager::ProtectLayerData(int32_t nIndex, CLayerManager& layers)
{
    if (!layers.Layer(nIndex))
        nIndex = kUndoAllLayers;
    const int32_t nKind = nIndex == kUndoAllLayers ? 0 : layers.Layer(nIndex)->LayerType();
    // The bytes are made in memory, as undo and redo make the state they
    // exchange them with, so that both have the same length.
    gCMemFile bytes;
    if (int rc = WriteProperties(bytes, layers, nIndex))
        return rc;
    return WriteCustomRecord(kUndoLayerProperties, nIndex, nKind,
                             [&](gCStream& s) { return s.WriteBlock(bytes.Data(), bytes.Length()); });
}

int CHFMUndoManager::ProtectLayerParamData(int32_t nIndex)
{
    return m_pCanvas ? ProtectLayerData(nIndex, m_pCanvas->LayerManager()) : kErrNone;
}

void CHFMUndoManager::EmptyHideBuffer()
{
    (void)m_HideBuffer.SetLength(0);
    (void)m_HideBuffer.Rewind();
}

int CHFMUndoManager::ProtectHideLayer(int32_t nIndex, CLayerManager& layers)
{
    if (m_fRecordingDisabled || !layers.LayerCount())
        return kErrNone;
    const CLayerBase* pLayer = layers.Layer(nIndex);
    const int32_t nTarget = pLayer ? int32_t(pLayer->UID()) : kHideAllLayers;
    if (nTarget == m_nPendingHide) {
        // Shown again before anything else happened: nothing to record.
        m_nPendingHide = kNoPendingHide;
        EmptyHideBuffer();
        NotifyUndoState();
        return kErrNone;
    }
    if (int rc = CommitHideOperation())
        return rc;
    EmptyHideBuffer();
    if (int rc = WriteProperties(m_HideBuffer, layers, pLayer ? nIndex : kUndoAllLayers)) {
        EmptyHideBuffer();
        return rc;
    }
    m_nPendingHide = nTarget;
    NotifyUndoState();
    return kErrNone;
}

int CHFMUndoManager::CommitHideOperation()
{
    if (m_nPendingHide == kNoPendingHide)
        return kErrNone;
    const CLayerBase* pLayer = m_pCanvas && m_nPendingHide != kHideAllLayers
                                   ? m_pCanvas->LayerManager().LayerByUID(uint32_t(m_nPendingHide))
                                   : nullptr;
    const int32_t nKind = pLayer ? pLayer->LayerType() : 0;
    m_nPendingHide = kNoPendingHide;
    const int rc = WriteCustomRecord(kUndoLayerProperties, 0, nKind, [&](gCStream& s) {
        return s.WriteBlock(m_HideBuffer.Data(), m_HideBuffer.Length());
    });
    EmptyHideBuffer();
    return rc;
}
