// The warp edit: opening it on the active layer, undo inside it, closing it
// with OK or cancel, and replaying a committed warp.
#include "tools/CWarpTool.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CLayer.h"
#include "canvas/CanvasDataIDs.h"
#include "cells/CPaintCellMap.h"
#include "tools/CStrokeRecorder.h"
#include "tools/CToolCanvas.h"
#include "tools/CWarpAdjustInfo.h"

namespace {

constexpr int kIdSelectTool = int(0xFF000039);
// The layer kinds a warp may change: paint, text and sticker layers.
bool Warpable(const CLayerBase* pLayer)
{
    // Callers cast a layer that passes this test to CLayer, so a kind added here must be one. A
    // null layer fails.
    return pLayer && (pLayer->LayerType() == 0 || pLayer->LayerType() == 4 || pLayer->LayerType() == 5);
}

// The bytes of a vector map's stream form: the header, a presence byte per
// slot and each present tile.
int64_t StreamBytes(CWarpTool::CVectorMap& map)
{
    // A map of 6 slots with 2 tiles present takes 20 + 6 + 2 x kTileBytes. CommitWarp sizes its
    // block by this, so it must agree with what WriteData writes. The sum is 64-bit so that the
    // caller can test it against the int32 limit.
    int64_t n = 20 + int64_t(map.SlotCount());
    for (int32_t s = 0; s < map.SlotCount(); ++s)
        if (map.m_aTiles.m_pData[s])
            n += CWarpTool::CVectorMap::kTileBytes;
    return n;
}

} // namespace

CCanvas* CWarpTool::EditCanvas() const
{
    if (m_pCanvas)
        return m_pCanvas;
    // Starts as null, and the callers test for null before they use the canvas.
    CCanvas* pCanvas = nullptr;
    GetBackboneData(int(kCanvasItself), &pCanvas, sizeof pCanvas);
    return pCanvas;
}

void CWarpTool::LayersChanged()
{
    (void)SetBackboneData(CLayer::kDataLayerChanged, this, 1);
}

int CWarpTool::OpenCopy(CLayerBase* pLayer)
{
    // The old copy goes first, so a failure below leaves no copy that belongs to another layer or
    // state.
    m_pSourceCells.reset();
    CPaintCellMap* pCells = pLayer ? pLayer->CellMap() : nullptr;
    if (!pCells)
        return kErrBadParam;
    auto pCopy = std::make_unique<CPaintCellMap>();
    int rc = pCopy->Copy(*pCells);
    if (rc == kErrNone)
        rc = m_tmVectorMap.SetSize(pCopy->Width(), pCopy->Height());
    if (rc != kErrNone)
        return rc;
    // The copy is taken over only once it is filled and the vector map has its size, so an
    // existing copy always comes with a map sized for it.
    m_pSourceCells = std::move(pCopy);
    return kErrNone;
}

void CWarpTool::CloseEdit()
{
    (void)m_tmVectorMap.SetSize(1, 1);
    (void)m_tmUndoVectorMap.SetSize(1, 1);
    // Without a copy CopyFits fails, so dabs change nothing until OpenCopy has run again.
    m_pSourceCells.reset();
}

int CWarpTool::ToolSelected()
{
    // Dropped before the checks, so that a selection that fails does not leave an earlier edit
    // open.
    m_pSourceCells.reset();
    CCanvas* pCanvas = EditCanvas();
    if (!pCanvas)
        return kErrInvalidObject;
    CLayerBase* pLayer = pCanvas->LayerManager().ActiveLayer();
    if (!Warpable(pLayer))
        return kErrBadParam;
    if (const int rc = OpenCopy(pLayer))
        return rc;
    m_nReturnTool = 0;
    return kErrNone;
}

int CWarpTool::ToolUnselected()
{
    // Neither restores nor records anything: the layer's cells stay as they are. Keeping or
    // cancelling the warp is up to ProcessOK, which needs the copy and so has to come first.
    CloseEdit();
    return kErrNone;
}

void CWarpTool::ProcessUndo()
{
    CCanvas* pCanvas = EditCanvas();
    // A snapshot of another size does not belong to this map, so there is nothing to exchange.
    if (!pCanvas || m_tmUndoVectorMap.Width() != m_tmVectorMap.Width() ||
        m_tmUndoVectorMap.Height() != m_tmVectorMap.Height())
        return;
    // Only the tile pointers change places, and only where the last stroke left a snapshot. With A
    // in the map and B in the snapshot, one call puts B in the map and the next brings A back,
    // which makes undo and redo the same step.
    for (int32_t s = 0; s < m_tmVectorMap.SlotCount(); ++s)
        if (m_tmUndoVectorMap.m_aTiles.m_pData[s])
            std::swap(m_tmUndoVectorMap.m_aTiles.m_pData[s], m_tmVectorMap.m_aTiles.m_pData[s]);
    CLayerBase* pLayer = pCanvas->LayerManager().ActiveLayer();
    // The cells are not swapped but resampled from the copy, over the bounds of the map as it
    // stands after the exchange.
    if (Warpable(pLayer))
        (void)RenderArea(static_cast<CLayer*>(pLayer), m_tmVectorMap.GetActiveBlocksBounds());
    LayersChanged();
}

int CWarpTool::ProcessOK(int fOK)
{
    CCanvas* pCanvas = EditCanvas();
    if (!pCanvas)
        return kErrInvalidObject;
    CLayerManager& layers = pCanvas->LayerManager();
    const int32_t nIndex = layers.ClampedActiveIndex();
    CLayerBase* pLayer = layers.Layer(nIndex);
    if (!Warpable(pLayer))
        return kErrNone;
    auto* pPaint = static_cast<CLayer*>(pLayer);
    if (!m_pSourceCells) { // no edit is open: nothing to keep or undo
        CloseEdit();
        return kErrNone;
    }
    // Cancelling swaps the untouched cells into the layer; the warped ones land in the copy and
    // are freed with it by CloseEdit.
    if (!fOK) {
        (void)pPaint->m_Cells.SwapContents(m_pSourceCells.get());
        CloseEdit();
        LayersChanged();
        return kErrNone;
    }
    return CommitWarp(pCanvas, nIndex, pPaint);
}

// The record is written first: a failure there leaves the edit open. The
// layer holds the untouched cells while the undo manager keeps them; the
// edit then ends whatever the undo manager answers, and its answer is
// returned.
int CWarpTool::CommitWarp(CCanvas* pCanvas, int32_t nIndex, CLayer* pLayer)
{
    CWarpAdjustInfo record;
    record.m_nLayerIndex = nIndex;
    record.m_nMapWidth = m_tmVectorMap.Width();
    record.m_nMapHeight = m_tmVectorMap.Height();
    gCMemFile block;
    const int64_t nBytes = StreamBytes(m_tmVectorMap);
    // The undo manager takes the block's length as an int32, so a larger map is refused before
    // anything has changed.
    if (nBytes > INT32_MAX || block.SetLength(uint64_t(nBytes)) != kErrNone)
        return kErrOutOfMemory;
    int rc = block.Rewind();
    rc = rc ? rc : m_tmVectorMap.WriteData(block);
    if (rc != kErrNone)
        return rc;
    // The record only points to the local block, which has to outlive both the undo and the
    // recorder calls below.
    record.m_pData = &block;
    (void)m_tmVectorMap.SetSize(1, 1);
    (void)m_tmUndoVectorMap.SetSize(1, 1);
    (void)SetBackboneData(int(kCanvasAboutToChange), nullptr, 0);
    // Without an undo manager no swap takes place and the layer simply keeps its warped cells.
    if (CCanvasUndo* pUndo = pCanvas->Undo();
        pUndo && pLayer->m_Cells.SwapContents(m_pSourceCells.get()) == kErrNone) {
        uint8_t params[CWarpAdjustInfo::kParamBytes];
        record.PackParams(params);
        // At this point the layer holds the untouched cells and the copy the warped ones; the
        // second swap below puts the warp back whether or not this call succeeds.
        rc = pUndo->ProtectAdjustedLayerWarp(nIndex, pLayer, uint32_t(kIdUnscriptWarp), params, block.Data(),
                                             int32_t(block.Length()));
        (void)pLayer->m_Cells.SwapContents(m_pSourceCells.get());
    }
    if (Recording(pCanvas))
        (void)m_pRecorder->ScriptWarp(record);
    // The two vector maps were already shrunk above, so only the copy is left to release.
    m_pSourceCells.reset();
    return rc;
}

int CWarpTool::UnscriptWarpData(const CWarpAdjustInfo& record)
{
    CCanvas* pCanvas = EditCanvas();
    if (!pCanvas)
        return kErrInvalidObject;
    CLayerManager& layers = pCanvas->LayerManager();
    const int32_t nActive = layers.ClampedActiveIndex();
    // A layer index of -1 means the active layer. Any other index outside the layer list gives a
    // null layer below, which Warpable turns into kErrBadParam.
    const int32_t nIndex = record.m_nLayerIndex == -1 ? nActive : record.m_nLayerIndex;
    CLayerBase* pLayer = nIndex >= 0 && nIndex < layers.LayerCount() ? layers.Layer(nIndex) : nullptr;
    if (!Warpable(pLayer))
        return kErrBadParam;
    // A replay outside an open edit (a redo after OK) has no copy yet.
    if (nIndex != nActive || !CopyFits(pLayer->CellMap())) {
        // OpenCopy also sizes the vector map to the layer, and keeps no copy when it fails, so
        // there is nothing to close here.
        if (const int rc = OpenCopy(pLayer))
            return rc;
    }
    // A map that cannot be read ends the edit before the layer or the undo list is touched.
    if (const int rc = ReadRecordedMap(record)) {
        CloseEdit();
        return rc;
    }
    // The undo record is made before RenderArea changes the layer's cells. A record marked as
    // already recorded skips this, so replaying it adds no second entry.
    if (!record.m_fAlreadyRecorded) {
        if (CCanvasUndo* pUndo = pCanvas->Undo(); pUndo && record.m_pData) {
            uint8_t params[CWarpAdjustInfo::kParamBytes];
            record.PackParams(params);
            (void)pUndo->ProtectAdjustedLayerWarp(nIndex, pLayer, uint32_t(kIdUnscriptWarp), params,
                                                  record.m_pData->Data(), int32_t(record.m_pData->Length()));
        }
    }
    const int rc = RenderArea(static_cast<CLayer*>(pLayer), m_tmVectorMap.GetActiveBlocksBounds());
    // The edit closes and the redraw is asked for even when rendering failed; the saved error is
    // returned afterwards, and the tool is then not switched.
    CloseEdit();
    LayersChanged();
    if (rc != kErrNone)
        return rc;
    // A return tool of -1 becomes kDefaultReturnTool, 4900; any other number is passed on as it
    // is.
    int32_t nTool = m_nReturnTool == -1 ? kDefaultReturnTool : m_nReturnTool;
    return SetBackboneData(kIdSelectTool, &nTool, sizeof nTool);
}

// A recorded map must also lie within the largest canvas.
int CWarpTool::ReadRecordedMap(const CWarpAdjustInfo& record)
{
    // Tested before ReadMap is handed the vector map, so an oversized record leaves the map as it
    // was.
    if (record.m_nMapWidth > CCanvas::kMaxSide || record.m_nMapHeight > CCanvas::kMaxSide)
        return kErrBadParam;
    return record.ReadMap(m_tmVectorMap);
}
