// A paint layer's live preview while the transform overlay is dragged, and
// the end of its transform.
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/XFormSettings.h"
#include "cells/CPV3Renderer.h"
#include "framework/gCCmdTarget.h"

namespace {

using CXFormParams = CXFormOverlayManager::CXFormParams;

// The offset last previewed, and whether the end of the transform has gone
// out since the drag began.
gCRPoint g_ptCorrectedOffset;
bool g_fSaved = false;

// Exact float comparison works here because the preview copies the corners unchanged into the
// transform.
bool SameCorners(const CXFormParams& p, const CDynamicTransformInfo& t)
{
    for (int i = 0; i < 4; ++i)
        if (p.m_aCorners[i].x != t.m_aQuad[i].x || p.m_aCorners[i].y != t.m_aQuad[i].y)
            return false;
    return true;
}

// Whether the record shows what the renderer shows already: attaching
// alone starts no preview.
bool Unmoved(const CXFormParams& p, const CDynamicTransformInfo& t, int32_t mode, float sx, float sy)
{
    if (mode != t.m_eMode || p.m_fMirrorX != t.m_fMirrorH || p.m_fMirrorY != t.m_fMirrorV)
        return false;
    // With corners in use they alone decide; offset, turn and scale are not compared.
    if (p.m_nFlags & CXFormParams::kFlagCorners)
        return SameCorners(p, t);
    // The transform's own offset is the corrected translation, so the raw offset is compared with
    // the one kept at the last preview; the rotation is stored with its sign turned, hence the
    // minus.
    return p.m_ptOffset.x == g_ptCorrectedOffset.x && p.m_ptOffset.y == g_ptCorrectedOffset.y &&
           p.m_rRotation == -t.m_rRotation && sx == t.m_rScaleX && sy == t.m_rScaleY;
}

// The capability bits the mode and the perspective setting call for.
void FitFlags(CXFormParams& p, const SXFormSettings& settings)
{
    if (settings.m_nMode != 0) {
        p.m_nFlags |= CXFormParams::kFlagCorners;
        p.m_nFlags = settings.m_fPerspective ? p.m_nFlags | CXFormParams::kFlagPerspective
                                             : p.m_nFlags & ~CXFormParams::kFlagPerspective;
    } else {
        // Mode 0 sets the perspective bit whatever the setting says; the other modes follow the
        // setting.
        p.m_nFlags = (p.m_nFlags & ~CXFormParams::kFlagCorners) | CXFormParams::kFlagPerspective;
    }
}

} // namespace

// A mode other than 0 on a text or sticker layer asks about rasterizing instead of sending the end
// of the transform.
void CLayer::EndXForm(int32_t mode)
{
    if (mode != 0 && (m_nLayerType == kText || m_nLayerType == kSticker))
        (void)gCCmdTarget::GetUIData(kDataAskRasterize, this, 0);
    else
        (void)gCCmdTarget::SetBackboneData(kDataEndTransform, nullptr, 1);
}

// Handles one report from the overlay: a drag start clears the shared state, an end finishes
// without a preview, and the other states, drag start included, preview any change before a cancel
// or apply is handled. g_fSaved keeps an end that follows an apply or cancel from sending the end
// again.
int CLayer::XFormCallbackProc(void* object, int64_t value, CXFormParams& p, int state)
{
    auto* layer = static_cast<CLayer*>(object);
    CCanvas* canvas = layer ? layer->m_pCanvas : nullptr;
    if (!gCCmdTarget::BackboneModule() || !canvas || !canvas->CanvasWidget())
        return kErrNone;
    const SXFormSettings settings = SXFormSettings::Read();
    if (state == CXFormOverlayManager::kStateDragStart) {
        g_ptCorrectedOffset = gCRPoint{};
        g_fSaved = false;
    }
    if (state == CXFormOverlayManager::kStateEnd) {
        if (!g_fSaved)
            layer->EndXForm(settings.m_nMode);
        g_fSaved = true;
        return kErrNone;
    }
    // The flags are fitted before Unmoved runs, because it reads the corner bit.
    FitFlags(p, settings);
    // The perspective factor scales both axes: scale 2.0 with factor 0.75 gives 1.5. Without the
    // setting it is 1.
    const float f = settings.m_fPerspective ? p.m_rPerspective : 1.0f;
    const float sx = p.m_rScaleX * f, sy = p.m_rScaleY * f;
    CPV3Renderer* renderer = canvas->Renderer();
    if (renderer && !Unmoved(p, renderer->m_DynamicRenderer.m_Transform, settings.m_nMode, sx, sy)) {
        const gCPoint size{canvas->Width(), canvas->Height()};
        const int rc = canvas->PreviewTransform(int32_t(value), [&](CDynamicTransformInfo& t) {
            g_ptCorrectedOffset = p.m_ptOffset;
            const gCRPoint tr = XFormPreviewTranslation(size, p.m_rcBounds, p.m_rRotation, sx, sy, p.m_fMirrorX,
                                                        p.m_fMirrorY, p.m_ptOffset);
            t.m_rOffsetX = tr.x;
            t.m_rOffsetY = tr.y;
            t.m_rRotation = -p.m_rRotation;
            t.m_rScaleX = sx;
            t.m_rScaleY = sy;
            t.m_fMirrorH = p.m_fMirrorX;
            t.m_fMirrorV = p.m_fMirrorY;
            std::copy(p.m_aCorners, p.m_aCorners + 4, t.m_aQuad);
            t.m_rcSource = p.m_rcBounds;
            t.m_eMode = settings.m_nMode;
        });
        // A failed preview leaves g_fSaved as it was, so the transform is not taken as ended.
        if (rc)
            return rc;
    }
    if (state == CXFormOverlayManager::kStateCancel) {
        (void)gCCmdTarget::SetBackboneData(kDataEndTransform, nullptr, 0);
        g_fSaved = true;
    } else if (state == CXFormOverlayManager::kStateApply) {
        if (!g_fSaved)
            layer->EndXForm(settings.m_nMode);
        g_fSaved = true;
    }
    return kErrNone;
}
