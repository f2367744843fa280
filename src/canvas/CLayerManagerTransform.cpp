// A group or the whole painting transformed through the overlay: attaching,
// the live preview, and the question whether to rasterize text and stickers.
#include <algorithm>

#include "canvas/CCanvas.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"
#include "canvas/LayerMessageHelpers.h"
#include "canvas/XFormSettings.h"
#include "cells/CPV3Renderer.h"

namespace {

using CXFormParams = CXFormOverlayManager::CXFormParams;

// The offset last previewed, and whether the end of the transform has gone
// out (the question asked or a cancel sent) since the drag began.
gCRPoint g_ptLastOffset;
bool g_fEnded = false;

// The capability bits of a group or whole-painting overlay.
constexpr int32_t kGroupFlags = 0x2F;

// Callers must pass an entry that exists; there is no null test here.
bool Locked(const CLayerBase* layer) { return layer->m_fLockAll || layer->m_fPreservePosition; }

// An empty first rectangle yields the second unchanged, so a union can start from {0, 0, 0, 0}
// without being stretched to the origin: adding {10, 20, 30, 40} gives just that. The second is
// not tested, so callers check it first.
gCRect United(const gCRect& a, const gCRect& b)
{
    if (a.left >= a.right || a.top >= a.bottom)
        return b;
    return gCRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
}

// Whether the record differs from what the renderer shows.
bool Moved(const CXFormParams& p, const CDynamicTransformInfo& t, float sx, float sy)
{
    // The offset is compared with the last one previewed because the renderer holds a translation
    // computed from it, not the offset itself. Rotation is stored there with its sign turned,
    // hence the minus.
    return p.m_ptOffset.x != g_ptLastOffset.x || p.m_ptOffset.y != g_ptLastOffset.y ||
           p.m_rRotation != -t.m_rRotation || sx != t.m_rScaleX || sy != t.m_rScaleY ||
           p.m_fMirrorX != t.m_fMirrorH || p.m_fMirrorY != t.m_fMirrorV;
}

} // namespace

// A group's end marker lies below its header, so a header at 6 with its end at 2 gives 2 to 6. Any
// other index, -1 included, gives the whole list.
void CLayerManager::TransformRange(int32_t index, int32_t& first, int32_t& last) const
{
    const bool inGroup = IsGroupStartEntry(Layer(index));
    first = inGroup ? GroupEndIndex(index) : 0;
    last = inGroup ? index : LayerCount() - 1;
}

// Joins the active areas of the content layers that may be changed. When none counts, the result
// stays {0, 0, 0, 0}, which SetXFormOverlay takes as nothing to transform.
gCRect CLayerManager::TransformBounds(int32_t first, int32_t last) const
{
    gCRect bounds{0, 0, 0, 0};
    for (int32_t j = std::max(first, 0); j <= last && j < LayerCount(); ++j) {
        CLayerBase* entry = Layer(j);
        auto* layer = dynamic_cast<CLayer*>(entry);
        if (!layer || !IsContentEntry(entry) || !entry->CanBeChanged())
            continue;
        const gCRect area = layer->GetLayerActiveArea(nullptr);
        if (area.left >= 0 && area.left < area.right && area.top < area.bottom)
            bounds = United(bounds, area);
    }
    return bounds;
}

// A content layer attaches its own overlay, and a group's end marker gets none. A group header, or
// an index that names no entry, goes on to the shared overlay below, which reports back through
// XFormCallbackProc.
int CLayerManager::SetXFormOverlay(int32_t index)
{
    if (!gCCmdTarget::BackboneModule())
        return kErrNone;
    if (CLayerBase* entry = Layer(index)) {
        if (!entry->CanBeChanged())
            return CLayerBase::SendLayerLockedNotice();
        if (IsContentEntry(entry)) {
            if (entry->LayerType() == CLayerBase::kPaint)
                entry->CalculatePerspectiveDistortionBuffer();
            return entry->SetXFormOverlay();
        }
        if (entry->LayerType() == CLayerBase::kGroupEnd)
            return kErrNone;
    }
    CXFormOverlayManager* overlay = CXFormOverlayManager::Current();
    if (!overlay)
        return kErrNone;
    // -1 stands for the whole painting from here on; the overlay hands this value back to the
    // callback as its index.
    const int32_t value = Layer(index) ? index : -1;
    int32_t first = 0, last = 0;
    TransformRange(value, first, last);
    CPV3Renderer* renderer = m_pCanvas ? m_pCanvas->Renderer() : nullptr;
    if (renderer)
        renderer->m_DynamicRenderer.ResetDynamicRenderer();
    gCRect bounds = TransformBounds(first, last);
    if (bounds.left >= bounds.right)
        return kErrNone;
    gCRect selection{0, 0, 0, 0};
    // The selection widens the box only if its bounds can be read and are not empty.
    // SelectionBounds must come before the left and right test, since it fills the rectangle.
    if (m_pCanvas && m_pCanvas->m_fHasSelectionMask && !(renderer && renderer->m_DynamicRenderer.m_fWholeLayer) &&
        m_pCanvas->SelectionBounds(selection) == kErrNone && selection.left < selection.right)
        bounds = United(bounds, selection);
    CXFormParams params;
    params.m_nFlags = kGroupFlags | (value < 0 ? CXFormParams::kFlagAllLayers : 0);
    params.m_rcBounds = gCRRect{float(bounds.left), float(bounds.top), float(bounds.right), float(bounds.bottom)};
    if (renderer)
        params.m_ptOffset = gCRPoint{renderer->m_DynamicRenderer.m_Transform.m_rOffsetX,
                                     renderer->m_DynamicRenderer.m_Transform.m_rOffsetY};
    CommitPendingStencilEdit();
    // The overlay receives this manager as a bare pointer, so the manager has to outlive the
    // attachment.
    return overlay->AttachToObject(params, &CLayerManager::XFormCallbackProc, this, value);
}

// Called by the overlay for each state of a drag. It previews the record when it differs from what
// is shown, then sends the cancel or the apply; g_fEnded keeps the end and apply states from both
// applying one drag.
int CLayerManager::XFormCallbackProc(void* object, int64_t value, CXFormParams& p, int state)
{
    auto* manager = static_cast<CLayerManager*>(object);
    CCanvas* canvas = manager ? manager->m_pCanvas : nullptr;
    if (!gCCmdTarget::BackboneModule() || !canvas || !canvas->CanvasWidget())
        return kErrNone;
    const auto index = int32_t(value);
    if (state == CXFormOverlayManager::kStateEnd) {
        if (!g_fEnded)
            manager->AskOrApply(index);
        g_fEnded = true;
        return kErrNone;
    }
    // A drag start only resets the shared state and then runs on into the preview.
    if (state == CXFormOverlayManager::kStateDragStart) {
        g_ptLastOffset = gCRPoint{};
        g_fEnded = false;
    }
    // With the perspective setting on, its factor multiplies both scales: 1.5 with a factor of 0.8
    // previews as 1.2.
    const float f = SXFormSettings::Read().m_fPerspective ? p.m_rPerspective : 1.0f;
    const float sx = p.m_rScaleX * f, sy = p.m_rScaleY * f;
    CPV3Renderer* renderer = canvas->Renderer();
    if (renderer && Moved(p, renderer->m_DynamicRenderer.m_Transform, sx, sy)) {
        const gCPoint size{canvas->Width(), canvas->Height()};
        const int rc = canvas->PreviewTransform(index, [&](CDynamicTransformInfo& t) {
            // Noted together with the renderer's values, so that the next Moved test compares
            // against what was really previewed.
            g_ptLastOffset = p.m_ptOffset;
            const gCRPoint tr = XFormPreviewTranslation(size, p.m_rcBounds, p.m_rRotation, sx, sy, p.m_fMirrorX,
                                                        p.m_fMirrorY, p.m_ptOffset);
            t.m_rRotation = -p.m_rRotation;
            t.m_rScaleX = sx;
            t.m_rScaleY = sy;
            t.m_rOffsetX = tr.x;
            t.m_rOffsetY = tr.y;
            t.m_fMirrorH = p.m_fMirrorX;
            t.m_fMirrorV = p.m_fMirrorY;
        });
        if (rc)
            return rc;
    }
    // A cancel goes out whatever g_fEnded says, and setting the flag stops a later end or apply
    // state from applying the cancelled drag.
    if (state == CXFormOverlayManager::kStateCancel) {
        (void)gCCmdTarget::SetBackboneData(CLayer::kDataEndTransform, nullptr, 0);
        g_fEnded = true;
    } else if (state == CXFormOverlayManager::kStateApply) {
        // Once a drag, as a state 1 before it may have applied already.
        if (!g_fEnded)
            manager->AskOrApply(index);
        g_fEnded = true;
    }
    return kErrNone;
}

// When rasterizing is in question, only the question goes out and the transform stays open; the
// reply arrives in AnswerTransformData as kDataRasterizeAnswer, and DoRasterization then ends it.
// Otherwise the end is sent at once with 1, for apply.
void CLayerManager::AskOrApply(int32_t index)
{
    if (TestForRequiresRasterization(index))
        (void)gCCmdTarget::GetUIData(CLayer::kDataAskRasterize, this, 0);
    else
        (void)gCCmdTarget::SetBackboneData(CLayer::kDataEndTransform, nullptr, 1);
}

int CLayerManager::TestForRequiresRasterization(int32_t index) const
{
    const CPV3Renderer* renderer = m_pCanvas ? m_pCanvas->Renderer() : nullptr;
    if (!renderer)
        return 0;
    const CDynamicTransformInfo& t = renderer->m_DynamicRenderer.m_Transform;
    // Only uneven scaling raises the question: 1.5 by 1.5 passes, 1.5 by 1.2 goes on to look for
    // text and stickers.
    if (t.m_rScaleX == t.m_rScaleY)
        return 0;
    const CLayerBase* start = Layer(index);
    // A locked header speaks for its whole group, so the entries are not looked at.
    if (IsGroupStartEntry(start) && Locked(start))
        return 0;
    int32_t first = 0, last = 0;
    TransformRange(index, first, last);
    for (int32_t j = first; j <= last; ++j) {
        const CLayerBase* entry = Layer(j);
        // A missing entry counts as kUnset, which fails the type test before Locked could touch a
        // null pointer.
        const int32_t type = entry ? entry->LayerType() : CLayerBase::kUnset;
        if ((type == CLayerBase::kText || type == CLayerBase::kSticker) && !Locked(entry))
            return 1;
    }
    return 0;
}

// Answer 0 cancels, 1 rasterizes and applies, 2 applies without rasterizing; any other number
// sends nothing and leaves the transform open. The flag is set before the message so that it is in
// place when the transform ends.
int CLayerManager::DoRasterization(int32_t answer)
{
    CPV3Renderer* renderer = m_pCanvas ? m_pCanvas->Renderer() : nullptr;
    if (answer == 1 && renderer)
        renderer->m_DynamicRenderer.m_fRasterize = 1;
    if (answer >= 0 && answer <= 2)
        (void)gCCmdTarget::SetBackboneData(CLayer::kDataEndTransform, nullptr, answer == 0 ? 0 : 1);
    return kErrNone;
}

// Returns whether the message was one of these, and rc means something only then. Several ids
// carry their argument in size instead of a byte count. Reading the placed layer leaves rc as the
// caller had it.
bool CLayerManager::AnswerTransformData(int id, const void* data, int64_t size, int set, int& rc)
{
    if (id == kDataAttachOverlay)
        rc = SetXFormOverlay(int32_t(size));
    else if (id == CLayer::kDataEndTransform)
        rc = EndTransform(size);
    else if (id == kDataRasterizeAnswer)
        rc = DoRasterization(int32_t(size));
    else if (id == kDataPlaceImported && !set && data && size >= int64_t(sizeof(int32_t)))
        *static_cast<int32_t*>(const_cast<void*>(data)) = PlacedLayer();
    else if ((id == kDataTransformAtIndex || id == kDataPlaceImported) && set) {
        const SLayerProp* prop = LayerMessageRecord<SLayerProp>(data, size);
        // A record without a value passes a null transform on to the handler, while a missing
        // record is refused here.
        const auto* info = prop ? static_cast<const CDynamicTransformInfo*>(prop->m_pValue) : nullptr;
        if (!prop)
            rc = kErrBadParam;
        else
            rc = id == kDataPlaceImported ? PlaceImported(prop->m_nLayerIndex, info)
                                          : TransformLayerAtIndex(prop->m_nLayerIndex, info);
    } else
        return false;
    return true;
}
