// An image imported as a new layer: the layer manager makes the layer, the
// display shows it through the dynamic renderer as a whole-layer import, and
// the transform overlay comes up so that the user places it.
#include "canvas/CCanvas.h"
#include "canvas/CUICommandHost.h"
#include "cells/CPV3Renderer.h"

int CCanvas::ImportImageToLayer(CImage* image)
{
    const int32_t remembered = m_LayerManager.ClampedActiveIndex();
    if (const int rc = m_LayerManager.ImportImageToLayer(image))
        return rc == kErrHandled ? kErrNone : rc;
    if (m_pRenderer) {
        CDynamicRenderer& dynamic = m_pRenderer->m_DynamicRenderer;
        dynamic.DeleteTempMaps(0);
        dynamic.m_fWholeLayer = 1;
        if (const int rc = PreviewTransform(m_LayerManager.ClampedActiveIndex(), [](CDynamicTransformInfo&) {}))
            return rc;
    }
    (void)CUICommandHost::Execute(CUICommandHost::kCmdTransformLayer, nullptr, this);
    m_LayerManager.SetActiveLayer(remembered);
    return kErrNone;
}
