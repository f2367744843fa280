// The end of every layer transform: cancel puts the layers back on screen
// (and takes a just-pasted layer away again), apply records undo and
// resamples the cells; and transforms applied directly by scripts and peers.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"
#include "canvas/CPressNavs.h"
#include "canvas/LayerMessageHelpers.h"
#include "canvas/LayerMessageIDs.h"
#include "cells/CPV3Renderer.h"
#include "widgets/CWidget.h"

#include <algorithm>

namespace {

// Ends a pending transform held in the canvas's dynamic renderer, or applies one handed in
// directly. Cancelling drops the renderer's state and takes a pasted or imported layer out again;
// applying records undo, may rasterize, and then resamples through FixTransformedLayers, which
// copies the transform out and resets the renderer before cells change. The shared state is the
// renderer's target index, where -1 stands for the whole document and -2 for no transform, and its
// whole-layer flag, which marks a paste or import. Direct transforms skip the renderer but share
// the per-layer resampling.
bool Locked(const CLayerBase* layer) { return layer->m_fLockAll || layer->m_fPreservePosition; }

} // namespace

CDynamicRenderer* CLayerManager::DynamicRenderer() const
{
    CPV3Renderer* renderer = m_pCanvas ? m_pCanvas->Renderer() : nullptr;
    return renderer ? &renderer->m_DynamicRenderer : nullptr;
}

void CLayerManager::InvalidateCanvasWidget() const
{
    if (CWidget* widget = m_pCanvas ? m_pCanvas->CanvasWidget() : nullptr)
        widget->InvalidateArea(gCRect{0, 0, widget->Width(), widget->Height()}, 0);
}

// A value of 0 cancels and every other value applies. The return layer is cleared only afterwards,
// because CancelTransform still reads it, and it is cleared whether or not the ending succeeded.
int CLayerManager::EndTransform(int64_t value)
{
    CDynamicRenderer* dynamic = DynamicRenderer();
    if (!dynamic)
        return kErrNone;
    const int rc = value == 0 ? CancelTransform(*dynamic) : ApplyTransform(*dynamic);
    m_nTransformReturnLayer = -1;
    return rc;
}

int CLayerManager::CancelTransform(CDynamicRenderer& dynamic)
{
    const int32_t n = dynamic.m_nDynamicLayer;
    // Without the whole-layer flag the layers were only previewed, so there are no cells to
    // restore here and fresh thumbnails are enough.
    if (!dynamic.m_fWholeLayer) {
        // The previews leave the thumbnails.
        for (int32_t j = 0; j < LayerCount(); ++j)
            if (auto* layer = dynamic_cast<CLayer*>(Layer(j)); layer && layer->LayerType() == CLayerBase::kPaint)
                layer->MarkWholeThumbnailChanged();
    } else if (IsContentEntry(Layer(n))) {
        // The paste or import leaves no trace.
        DeleteLayerNoUndo(n);
        if (m_pUndo)
            m_pUndo->RollBackUndo();
        (void)SetBackboneData(int(kLayerMsgImportEnded), nullptr, 0);
        // The return layer is looked up after the delete; if there is no entry at that index, the
        // active layer stays as the delete left it.
        if (Layer(m_nTransformReturnLayer)) {
            SetActiveLayer(m_nTransformReturnLayer);
            (void)SetUIData(int(kLayerMsgActiveChanged), this, m_nActiveLayer);
        }
    }
    dynamic.ResetDynamicRenderer();
    AnnounceLayersChanged(this, 1);
    InvalidateCanvasWidget();
    return kErrNone;
}

// Picks the undo record by target: the document for -1, a whole group for its start marker, the
// transform alone for a sticker, and the full cell area for paint and text. A nonzero result stops
// ApplyTransform before it changes a cell.
int CLayerManager::ProtectTransformed(int32_t n, const CDynamicTransformInfo& info)
{
    CLayerBase* entry = Layer(n);
    if (n == -1)
        return m_pUndo ? m_pUndo->ProtectTransformedDocument(*this, info, nullptr) : kErrNone;
    if (!entry)
        return kErrHandled;
    if (IsGroupStartEntry(entry))
        return m_pUndo ? m_pUndo->ProtectTransformedGroup(*this, n, info, nullptr) : kErrNone;
    if (entry->LayerType() == CLayerBase::kSticker)
        return m_pUndo ? m_pUndo->ProtectTransformedLayer(n, info, nullptr) : kErrNone;
    auto* layer = dynamic_cast<CLayer*>(entry);
    if (!layer || !m_pCanvas)
        return kErrNone;
    return ProtectWholeLayer(n, *layer);
}

// A paint or text layer keeps its whole area as one paint record.
int CLayerManager::ProtectWholeLayer(int32_t n, CLayer& layer)
{
    // The canvas's protect calls name no layer, so layer n is made active around them and the
    // earlier index is put back whether they succeed or fail.
    const int32_t active = m_nActiveLayer;
    SetActiveLayer(n);
    CPressNavs navs;
    int rc = navs.Build(*m_pCanvas, layer);
    // Once StartProtect has succeeded EndProtect must run, even when ProtectArea fails; the
    // earlier error then wins over the one from EndProtect.
    if (rc == kErrNone && (rc = m_pCanvas->StartProtect(0)) == kErrNone) {
        rc = m_pCanvas->ProtectArea(navs.Navs(), gCRect{0, 0, layer.Width(), layer.Height()});
        const int end = m_pCanvas->EndProtect();
        rc = rc ? rc : end;
    }
    SetActiveLayer(active);
    return rc;
}

int CLayerManager::ApplyTransform(CDynamicRenderer& dynamic)
{
    const int32_t n = dynamic.m_nDynamicLayer;
    // Taken by value, because FixTransformedLayers resets the renderer and the applied message
    // below still needs the transform.
    const CDynamicTransformInfo info = dynamic.m_Transform;
    if (dynamic.m_fWholeLayer)
        return ApplyImportTransform(n, info);
    if (n != -1 && !Layer(n))
        return kErrNone;
    // Undo comes before rasterizing and resampling, so that it records the layers as they were.
    if (const int rc = ProtectTransformed(n, info))
        return rc;
    const int32_t rasterize = dynamic.m_fRasterize;
    if (rasterize)
        if (const int rc = RasterizeLayers(n))
            return rc;
    if (const int rc = FixTransformedLayers())
        return rc;
    SLayerTransformApplied applied{n, rasterize, info};
    (void)SetBackboneData(int(kLayerMsgTransformApplied), &applied, sizeof applied);
    return kErrNone;
}

// A paste or import records no transform undo: the layer is resampled first, and then its addition
// as a whole becomes the undo step.
int CLayerManager::ApplyImportTransform(int32_t n, const CDynamicTransformInfo& info)
{
    (void)SetBackboneData(int(kLayerMsgImportEnded), nullptr, 1);
    if (const int rc = FixTransformedLayers())
        return rc;
    if (!Layer(n))
        return kErrNone;
    // Where the user put the new layer, so that a recording puts it there again.
    SLayerTransformApplied applied{n, 0, info};
    (void)SetBackboneData(int(kLayerMsgTransformApplied), &applied, sizeof applied);
    SetActiveLayer(n);
    (void)SetUIData(int(kLayerMsgActiveChanged), this, m_nActiveLayer);
    // An entry that is alone in the list gets no undo record for being added.
    if (IsContentEntry(Layer(n)) && LayerCount() > 1 && m_pUndo)
        return m_pUndo->LayerAddedComplex(n);
    return kErrNone;
}

int32_t CLayerManager::PlacedLayer() const
{
    const CDynamicRenderer* dynamic = DynamicRenderer();
    const int32_t n = dynamic && dynamic->m_fWholeLayer ? dynamic->m_nDynamicLayer : -1;
    return IsContentEntry(Layer(n)) ? n : -1;
}

// Applies a given transform to the paste or import now being placed, as if the user had finished
// it. The test for a negative index is needed because PlacedLayer gives -1 when nothing is being
// placed, which would otherwise match an index of -1.
int CLayerManager::PlaceImported(int32_t index, const CDynamicTransformInfo* info)
{
    if (!info || !info->IsUsable() || index < 0 || index != PlacedLayer())
        return kErrBadParam;
    CDynamicRenderer* dynamic = DynamicRenderer();
    CLayerBase* entry = Layer(index);
    // The second perspective mapping is the pasted layer's own.
    CDynamicTransformInfo& shown = dynamic->m_Transform;
    // The mixing is done in a copy, so the caller's record stays as it was.
    CDynamicTransformInfo placed = *info;
    std::copy(shown.m_aQuad2, shown.m_aQuad2 + 4, placed.m_aQuad2);
    placed.m_rcSource2 = shown.m_rcSource2;
    shown = placed;
    const int rc = EndTransform(1);
    // The handles go as after the user's Done; their end finds the placing over.
    if (CXFormOverlayManager* overlay = CXFormOverlayManager::Current(); overlay && overlay->IsAttachedTo(entry))
        overlay->DetachFrom(entry, 1);
    return rc;
}

// Entries without content, such as group markers, count as success, so loops over a range can pass
// them through.
int CLayerManager::TransformEntry(CLayerBase* entry, const CDynamicTransformInfo& info, int import)
{
    auto* layer = dynamic_cast<CLayer*>(entry);
    return layer && IsContentEntry(entry) ? layer->Transform(info, PaperCanvasSize(), import) : kErrNone;
}

// Locked layers are skipped without a notice, and a failing layer does not stop the ones after it.
int CLayerManager::TransformEveryLayer(const CDynamicTransformInfo& info, int import)
{
    int first = kErrNone;
    for (int32_t j = 0; j < LayerCount(); ++j)
        if (CLayerBase* entry = Layer(j); entry && !Locked(entry)) {
            const int rc = TransformEntry(entry, info, import);
            // Keeps the first failure: results of 0, 5, 0, 7 give 5.
            first = first ? first : rc;
        }
    return first;
}

int CLayerManager::FixTransformedLayers()
{
    CDynamicRenderer* dynamic = DynamicRenderer();
    if (!dynamic || dynamic->m_nDynamicLayer == -2)
        return kErrNone;
    const CDynamicTransformInfo info = dynamic->m_Transform;
    const int import = dynamic->m_fWholeLayer;
    const int32_t n = dynamic->m_nDynamicLayer;
    // The reset comes before the lock test, so a locked target also ends the preview, with its
    // cells unchanged.
    dynamic->ResetDynamicRenderer();
    if (LayerCount() == 0)
        return kErrNone;
    int rc = kErrNone;
    if (n == -1) {
        rc = TransformEveryLayer(info, import);
    } else if (CLayerBase* entry = ClampedLayer(n); Locked(entry)) {
        return CLayerBase::SendLayerLockedNotice();
    } else if (IsGroupStartEntry(entry)) {
        // A group's start marker has the higher index: with start 7 and end 3 the members 6, 5 and
        // 4 are transformed. Unlike TransformEveryLayer, this stops at the first failure and tests
        // only the marker's lock.
        const int32_t start = ClampIndex(n), end = GroupEndIndex(start);
        for (int32_t j = start - 1; j > end && rc == kErrNone; --j)
            rc = TransformEntry(Layer(j), info, import);
    } else {
        rc = TransformEntry(entry, info, import);
    }
    // Sent after a failure too, since earlier layers of the run may already have changed.
    AnnounceDocumentChange(nullptr);
    AnnounceLayersChanged(this, 1);
    return rc;
}

// A negative index means the whole document. A group marker is refused here with kErrBadParam,
// while the interactive path transforms the group's members.
int CLayerManager::TransformLayerAtIndex(int32_t index, const CDynamicTransformInfo* info)
{
    // Scripts and peers hand these in: a record that cannot be applied
    // changes and records nothing.
    if (!info || index >= LayerCount() || !info->IsUsable())
        return kErrBadParam;
    int rc = kErrNone;
    if (index < 0) {
        if (m_pUndo)
            (void)m_pUndo->ProtectTransformedDocument(*this, *info, nullptr);
        rc = TransformEveryLayer(*info, 0);
    } else {
        CLayerBase* entry = ClampedLayer(index);
        if (!IsContentEntry(entry))
            return kErrBadParam;
        if (Locked(entry))
            return CLayerBase::SendLayerLockedNotice();
        if (m_pUndo)
            (void)m_pUndo->ProtectTransformedLayer(ClampIndex(index), *info, nullptr);
        rc = TransformEntry(entry, *info, 0);
    }
    AnnounceDocumentChange(nullptr);
    AnnounceLayersChanged(this, 1);
    InvalidateCanvasWidget();
    if (rc == kErrNone) {
        // Any negative index is reported as -1, so -5 goes out as -1, and a failed transform is
        // not reported at all.
        SLayerTransformApplied applied{index < 0 ? -1 : ClampIndex(index), 0, *info};
        (void)SetBackboneData(int(kLayerMsgTransformApplied), &applied, sizeof applied);
    }
    return rc;
}
