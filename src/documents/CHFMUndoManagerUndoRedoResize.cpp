// Undo and redo of a resized document: undo puts back the layers, the
// paper's placement, the drawing aids, the stencils' placements and the
// selection of the old size; redo resizes again to the recorded size.
#include "documents/CHFMUndoManager.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "cells/CRenderHold.h"
#include "documents/CDocument.h"
#include "documents/CDrawingAidSet.h"
#include "documents/CFrisketBase.h"
#include "documents/CRedrawHold.h"
#include "documents/CSelectionUnits.h"
#include "documents/CUndoRecordLayout.h"
#include "framework/SDocResize.h"
#include "framework/gCCmdTarget.h"

namespace {

// The UI data of a painting whose size changed: its project info.
constexpr int kIdPaintingSize = int(0xFF000002);

// A symmetry centre as it was before a resize that placed the content at
// the offset: per axis, (size x centre - offset) / old size, within 0..1.
float CentreBefore(float rCentre, int32_t nSize, int32_t nOffset, int32_t nOldSize)
{
    return std::clamp((float(nSize) * rCentre - float(nOffset)) / float(nOldSize), 0.0f, 1.0f);
}

} // namespace

int CHFMUndoManager::SizeChanged()
{
    CProjectInfo* pInfo = m_pDocument ? &m_pDocument->Info() : nullptr;
    if (pInfo) {
        pInfo->m_nWidth = m_pCanvas->Width();
        pInfo->m_nHeight = m_pCanvas->Height();
    }
    const int rc = ResizeBuffers(m_pCanvas->Width(), m_pCanvas->Height());
    (void)gCCmdTarget::SetUIData(kIdPaintingSize, pInfo, pInfo ? int64_t(sizeof *pInfo) : 0);
    (void)gCCmdTarget::SetUIData(kIdFrisketChanged, nullptr, 0); // the stencils follow the size
    return rc;
}

int CHFMUndoManager::ApplyResized(int fUndo)
{
    return fUndo ? UndoResize() : RedoResize();
}

int CHFMUndoManager::RedoResize()
{
    gCPoint oldSize;
    SDocResize resize;
    int rc = ReadPayload(oldSize.x);
    rc = rc ? rc : ReadPayload(oldSize.y);
    rc = rc ? rc : ReadPayload(resize);
    if (rc)
        return rc;
    if (!m_pCanvas->LayerManager().LayerCount())
        return kErrNone;
    rc = m_pCanvas->ResizeDocument(&resize, 0);
    const int rcSize = SizeChanged();
    LayersChanged();
    return rc ? rc : rcSize;
}

int CHFMUndoManager::UndoResize()
{
    gCPoint oldSize;
    SDocResize resize;
    uint32_t nCount = 0;
    int rc = ReadPayload(oldSize.x);
    rc = rc ? rc : ReadPayload(oldSize.y);
    rc = rc ? rc : ReadPayload(resize);
    rc = rc ? rc : ReadPayload(nCount);
    if (rc)
        return rc;
    if (!CCanvas::IsAcceptedSize(oldSize.x, oldSize.y))
        return kErrFileReadWrite;
    CLayerManager& layers = m_pCanvas->LayerManager();
    const int32_t nLayers = int32_t(std::min<uint32_t>(nCount, uint32_t(layers.LayerCount())));
    const gCPoint size{m_pCanvas->Width(), m_pCanvas->Height()};
    CRedrawHold hold;
    // The canvas's images come first: when there is no memory for them the
    // painting stays as it is.
    if ((rc = m_pCanvas->ResizeBase(oldSize.x, oldSize.y)))
        return rc;
    if (m_pDocument && resize.m_fScale == 0) {
        CPaintSymmetryManager& symmetry = m_pDocument->Symmetry();
        const gCRPoint centre = symmetry.Centre();
        symmetry.SetSymmetryCentre(gCRPoint{CentreBefore(centre.x, size.x, resize.m_nOffsetX, oldSize.x),
                                            CentreBefore(centre.y, size.y, resize.m_nOffsetY, oldSize.y)});
    }
    rc = RestoreResizedLayers(nLayers, oldSize);
    const int rcSize = SizeChanged();
    const int rcMask = layers.ResizeTempMaskLayer(oldSize.x, oldSize.y);
    LayersChanged();
    gCMemFile rest;
    rc = rc ? rc : ReadPayloadRest(rest);
    rc = rc ? rc : RestoreResizedRest(rest);
    return rc ? rc : rcSize ? rcSize : rcMask;
}

int CHFMUndoManager::RestoreResizedLayers(int32_t nCount, gCPoint oldSize)
{
    CLayerManager& layers = m_pCanvas->LayerManager();
    {
        CRenderHold hold(m_pCanvas->Renderer());
        for (int32_t i = 0; i < nCount; ++i) {
            CLayerBase* pLayer = layers.Layer(i);
            if (int rc = pLayer->SetSize(uint32_t(oldSize.x), uint32_t(oldSize.y)))
                return rc;
            if (int rc = BlockRestoreLayer(pLayer, m_UndoFile, nullptr, 1))
                return rc;
        }
    }
    gCRPoint paperOffset, paperPoint;
    float rPaperScale = 0, rPaperReal = 0;
    int rc = ReadPayload(paperOffset);
    rc = rc ? rc : ReadPayload(rPaperScale);
    rc = rc ? rc : ReadPayload(paperPoint);
    rc = rc ? rc : ReadPayload(rPaperReal);
    if (rc)
        return rc;
    layers.m_PaperOffset = gCRPoint{std::round(paperOffset.x), std::round(paperOffset.y)};
    layers.m_rPaperScale = rPaperScale;
    layers.m_ColouredPaper.m_rOffsetX = paperPoint.x;
    layers.m_ColouredPaper.m_rOffsetY = paperPoint.y;
    layers.m_ColouredPaper.m_rScale = rPaperReal;
    // The drawing aids' block, when the record has one.
    const int64_t nAt = m_UndoFile.GetFilePos();
    uint32_t nTag = 0;
    int64_t nLength = 0;
    if (ReadPayload(nTag) || nTag != CDrawingAidSet::kGuideBlock)
        return m_UndoFile.SetFilePos(nAt);
    if ((rc = ReadPayload(nLength)))
        return rc;
    if (nLength < 0 || nLength > PayloadLeft())
        return kErrFileReadWrite;
    if (m_pDocument)
        return m_pDocument->ReplaceAllGridGuideSets(m_UndoFile, nLength);
    return m_UndoFile.SetFilePos(m_UndoFile.GetFilePos() + nLength);
}

int CHFMUndoManager::RestoreResizedRest(gCMemFile& rest)
{
    int32_t nStencils = 0;
    int32_t nCurrent = 0;
    int rc = rest.ReadInt32(nStencils);
    if (rc)
        return rc;
    (void)gCCmdTarget::GetUIData(kIdFrisketCount, &nCurrent, sizeof nCurrent);
    gCMemFile unused;
    for (int32_t i = 0; i < std::min(nStencils, nCurrent); ++i) {
        uint32_t nID = 0;
        if ((rc = rest.ReadUint32(nID)))
            return rc;
        // A stencil that is gone leaves the length of its placement unknown,
        // so the placements after it cannot be found.
        if (!RestoreFrisket(nID, rest, unused))
            return kErrNone;
    }
    int32_t nBlocks = 0;
    if ((rc = rest.ReadInt32(nBlocks)))
        return rc;
    CImage16* pMask = m_pCanvas->MaskImage();
    if (nBlocks < 0 || nBlocks > (rest.Length() - rest.GetFilePos()) / CSelectionUnits::kUnitBytes)
        return kErrFileReadWrite;
    if (nBlocks == 0 || !pMask)
        return kErrNone;
    SSelectionUnit unit;
    for (int32_t i = 0; i < nBlocks; ++i) {
        if ((rc = rest.ReadBlock(&unit, sizeof unit)))
            return rc;
        CSelectionUnits::Restore(unit, *pMask);
    }
    m_pCanvas->SetHasSelectionMask(1);
    return kErrNone;
}
