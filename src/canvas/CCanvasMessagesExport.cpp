// The canvas's messages that work through the selection: exporting a layer
// as an image cut to the selection, and cropping the painting to it.
#include "app/CDocumentHost.h"
#include "canvas/CCanvas.h"
#include "canvas/CSelectionCutRow.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/SLayerExport.h"
#include "framework/SDocResize.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include <algorithm>
#include <memory>

namespace {

// Mask values up to this one select their pixel at least slightly (0 is
// fully selected, 0xFFFF not at all).
constexpr uint16_t kLeastSelected = 0xFEFF;

// A selection this narrow or low (or less) is not cropped to.
constexpr int32_t kSmallestCropSide = 4;

} // namespace

int CCanvas::SelectionBounds(gCRect& bounds)
{
    bounds = gCRect{0x7FFFFFFF, 0x7FFFFFFF, -1, -1};
    CImNav16 mask(m_pMaskImage.get());
    if (!mask.m_pData)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < mask.m_nHeight; ++y) {
        const uint16_t* row = mask.Row(y);
        for (int32_t x = 0; x < mask.m_nWidth; ++x) {
            if (row[x] > kLeastSelected)
                continue;
            bounds = gCRect{std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                            std::max(bounds.bottom, y + 1)};
        }
    }
    if (bounds.right < 0)
        bounds = gCRect{};
    return kErrNone;
}

int CCanvas::ExportLayerThroughSelection(SLayerExport& request)
{
    request.m_pImage = nullptr;
    gCRect rect{0, 0, m_nWidth, m_nHeight};
    if (m_fHasSelectionMask) {
        if (int rc = SelectionBounds(rect))
            return rc;
        if (rect.right <= rect.left || rect.bottom <= rect.top)
            rect = gCRect{0, 0, m_nWidth, m_nHeight};
    }
    auto result = std::make_unique<CImage>();
    // An image without pixels is no export: the requester finds none.
    if (result->Create(rect.right - rect.left, rect.bottom - rect.top))
        return kErrOutOfMemory;
    // Without a selection the layer is rendered straight onto the result's
    // transparent ground; with one it is rendered into the canvas image,
    // cut by the mask into the result, and the canvas's own look restored.
    request.m_pImage = m_fHasSelectionMask ? m_pCanvasImage.get() : result.get();
    int rc = ExportLayer(&request, rect);
    request.m_pImage = nullptr;
    if (rc == kErrNone && m_fHasSelectionMask) {
        rc = CutToSelection(*result, rect);
        gCRect restore = rect;
        if (int render = Render(restore, 1); rc == kErrNone)
            rc = render;
        ResetInvLut();
    }
    if (rc == kErrNone)
        request.m_pImage = result.release();
    return rc;
}

int CCanvas::CutToSelection(CImage& result, const gCRect& rect)
{
    CImNav canvas(m_pCanvasImage.get(), &rect);
    CImNav out(&result);
    CImNav16 mask(m_pMaskImage.get(), &rect);
    if (!canvas.m_pData || !out.m_pData || !mask.m_pData || canvas.m_nWidth != out.m_nWidth ||
        canvas.m_nHeight != out.m_nHeight || mask.m_nWidth != out.m_nWidth || mask.m_nHeight != out.m_nHeight)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < out.m_nHeight; ++y)
        CutRowToSelection(canvas.Row(y), mask.Row(y), out.Row(y), out.m_nWidth);
    return kErrNone;
}

int CCanvas::CropToSelection()
{
    if (!m_fHasSelectionMask)
        return kErrNone;
    gCRect box;
    if (int rc = SelectionBounds(box))
        return rc;
    if (box.right - box.left <= kSmallestCropSide || box.bottom - box.top <= kSmallestCropSide)
        return kErrNone;
    CProjectInfo* project = nullptr;
    if (int rc = GetBackboneData(int(kCanvasProjectInfo), &project, sizeof(project)))
        return rc;
    if (!project)
        return kErrNone;
    SDocResize resize;
    resize.m_nWidth = box.right - box.left;
    resize.m_nHeight = box.bottom - box.top;
    resize.m_rResolution = project->m_rResolution;
    resize.m_nUnit = project->m_nUnit;
    resize.m_fScale = 0;
    resize.m_nOffsetX = -box.left;
    resize.m_nOffsetY = -box.top;
    return SetBackboneData(int(kCanvasResize), &resize, sizeof(resize));
}
