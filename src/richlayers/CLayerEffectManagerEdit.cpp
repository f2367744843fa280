// The effect edit (from a pane's opening to its closing: kept as one undo
// step or reverted) and the undo point of replayed changes.
#include "richlayers/CLayerEffectManager.h"

#include <algorithm>
#include <iterator>

#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "documents/CHFMUndoManager.h"
#include "documents/CUndoRecordLayout.h"
#include "richlayers/EffectRects.h"
#include "tools/CStrokeRecorder.h"

namespace {

void Empty(gCMemFile& stream)
{
    (void)stream.SetLength(0);
    (void)stream.Rewind();
}

// The notice to the peers: the layer and whether the light turned.
struct SEffectsChanged {
    int32_t m_nIndex = -1;
    int32_t m_fGlobalDirectionChanged = 0;
};

} // namespace

int32_t CLayerEffectManager::LayerIndex() const
{
    return m_pCanvas && m_pLayer ? m_pCanvas->LayerManager().IndexOfEntry(m_pLayer) : -1;
}

int CLayerEffectManager::ScriptChange(int32_t nIndex, int fLightTurned)
{
    CStrokeRecorder* pRecorder = CToolBase::m_pRecorder;
    if (!pRecorder || !pRecorder->Recording() || std::none_of(std::begin(m_afChanged), std::end(m_afChanged),
                                                              [](int32_t f) { return f != 0; }))
        return kErrNone;
    return pRecorder->ScriptLayerEffectChanged(*this, nIndex, fLightTurned);
}

int CLayerEffectManager::PreserveInitialLayerState()
{
    std::fill(std::begin(m_afChanged), std::end(m_afChanged), 0);
    Empty(m_InitialState);
    const int rc = SaveData(m_InitialState, 1);
    if (rc == kErrNone) {
        m_rInitialGlobalDirection = GlobalDirection();
        m_fEditOpen = 1;
    }
    return rc;
}

int CLayerEffectManager::FinalizeLayerState(int fRevert)
{
    // Without an open edit there is no state to go back to or to record.
    if (!m_fEditOpen)
        return kErrNone;
    int rc = kErrNone;
    if (fRevert) {
        const gCRect area = GetLayerEffectInvalidationArea();
        rc = m_InitialState.Rewind();
        if (m_pCanvas && rc == kErrNone)
            rc = ChangeGlobalDirection(*m_pCanvas, m_rInitialGlobalDirection);
        rc = rc ? rc : LoadData(m_InitialState, gCPersistencyUtils::kReadHeader);
        rc = rc ? rc : RebuildLayerEffectMaps(area);
        if (rc)
            return rc;
    } else {
        const int32_t nIndex = LayerIndex();
        if (auto* pUndo = dynamic_cast<CHFMUndoManager*>(m_pCanvas ? m_pCanvas->Undo() : nullptr))
            rc = pUndo->ProtectSettingsBytes(kUndoLayerEffects, nIndex, 0, m_InitialState);
        const SEffectsChanged notice{nIndex, !(GlobalDirection() == m_rInitialGlobalDirection)};
        (void)SetBackboneData(kDataEffectsChanged, &notice, sizeof notice);
        // The change stays committed when the recording cannot take it.
        const int rcScript = ScriptChange(notice.m_nIndex, notice.m_fGlobalDirectionChanged);
        rc = rc ? rc : rcScript;
    }
    std::fill(std::begin(m_afChanged), std::end(m_afChanged), 0);
    Empty(m_InitialState);
    Empty(m_UndoPoint);
    m_fEditOpen = 0;
    return rc;
}

int CLayerEffectManager::StoreUndoPoint()
{
    Empty(m_UndoPoint);
    return SaveData(m_UndoPoint, 1);
}

int CLayerEffectManager::DoUndoRedo()
{
    // Without a stored point there is nothing to swap with.
    if (m_UndoPoint.Length() == 0)
        return kErrNone;
    const gCRect area = GetLayerEffectInvalidationArea();
    gCMemFile current;
    int rc = SaveData(current, 1);
    rc = rc ? rc : m_UndoPoint.Rewind();
    rc = rc ? rc : LoadData(m_UndoPoint, gCPersistencyUtils::kReadHeader);
    const int rcRebuild = rc ? rc : RebuildLayerEffectMaps(area);
    rc = rc ? rc : m_UndoPoint.Copy(current);
    return rcRebuild ? rcRebuild : rc;
}
