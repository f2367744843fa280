// An image imported as a new layer: the layer manager makes the layer, the
// display shows it through the dynamic renderer as a whole-layer import, and
// the transform overlay comes up so that the user places it.
#include "canvas/CCanvas.h"
#include "canvas/CUICommandHost.h"
#include "canvas/CanvasDataIDs.h"
#include "cells/CPV3Renderer.h"

int CCanvas::ImportImageToLayer(CImage* image)
{
    const int32_t remembered = m_LayerManager.ClampedActiveIndex();
    if (const int rc = m_LayerManager.ImportImageToLayer(image))
        return rc == kErrHandled ? kErrNone : rc;
    // Only a layer actually added makes the document unsaved.
    (void)gCCmdTarget::SetBackboneData(int(kCanvasAboutToChange), this, 0);
    if (m_pRenderer) {
        CDynamicRenderer& dynamic = m_pRenderer->m_DynamicRenderer;
        dynamic.DeleteTempMaps(0);
        dynamic.m_fWholeLayer = 1;
        // The layer is complete whatever becomes of its preview: reporting
        // the preview's failure would call a layer that stays "not an image".
        (void)PreviewTransform(m_LayerManager.ClampedActiveIndex(), [](CDynamicTransformInfo&) {});
    }
    (void)CUICommandHost::Execute(CUICommandHost::kCmdTransformLayer, nullptr, this);
    m_LayerManager.SetActiveLayer(remembered);
    return kErrNone;
}
