// A paint layer moved, scaled, turned, mirrored or distorted through the
// transform overlay, and the hit test the move tool picks layers with.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerManagerOps.h"
#include "canvas/CPV5TransformPaneSetup.h"
#include "canvas/CPerspectiveManager.h"
#include "canvas/CUICommandHost.h"
#include "canvas/XFormSettings.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellTile.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImNav16.h"

namespace {

// Rounded half away from zero.
int32_t RoundAway(float v) { return int32_t(std::lround(v)); }

} // namespace

// Runs t over the layer's cells and then brings what is derived from them up to date. A locked
// layer ends in the notice's result, a missing backbone module counts as success, and a loader or
// cell error returns before the size and thumbnail are touched.
int CLayer::Transform(const CDynamicTransformInfo& t, gCPoint canvasSize, int import)
{
    if (m_fPreservePosition || m_fLockAll)
        return SendLayerLockedNotice();
    if (!gCCmdTarget::BackboneModule())
        return kErrNone;
    CTmpLayerLoader loader(this);
    if (loader.Result())
        return loader.Result();
    // An import transforms without a mask, so the canvas's selection does not bear on it; the
    // whole && chain is the condition of the choice.
    CImage16* pMask = !import && m_pCanvas && m_pCanvas->m_fHasSelectionMask ? m_pCanvas->MaskImage() : nullptr;
    if (const int rc = m_Cells.Transform(t, canvasSize, pMask))
        return rc;
    m_nWidth = Width();
    m_nHeight = Height();
    MarkWholeThumbnailChanged();
    m_Cells.CullEmptyBlocks();
    (void)UpdateAllLayerEffects();
    return RebuildThumbnail();
}

int CLayer::TestHitTransformObject(const gCRPoint& point)
{
    // Written as negated comparisons so that a NaN coordinate, which fails every ordered
    // comparison, also counts as a miss.
    if (!(point.x >= 0) || !(point.y >= 0) || point.x >= float(Width()) || point.y >= float(Height()))
        return kNothingHit;
    // Rounding can step past the edge the test above allowed: in a layer 100 wide, x = 99.6 rounds
    // to 100 and is brought back to 99.
    const int32_t x = std::min(RoundAway(point.x), Width() - 1), y = std::min(RoundAway(point.y), Height() - 1);
    CTmpLayerLoader loader(this);
    if (loader.Result())
        return kNothingHit;
    const CPaintCellMap::CPaintCellTile* tile = m_Cells.GetTile(m_Cells.SlotOf(x, y), 1);
    if (!tile || !tile->Cells())
        return kNothingHit;
    // Row times side plus column within the tile; the masks give the remainder only while
    // kTileSide is a power of two.
    const CPaintCell& cell =
        tile->Cells()[(y & (CPaintCellMap::kTileSide - 1)) * CPaintCellMap::kTileSide + (x & (CPaintCellMap::kTileSide - 1))];
    // A cell with no alpha still counts as hit while its second word is set.
    return cell.Alpha() > 0 || cell.SecondWord() != 0 ? kErrNone : kNothingHit;
}

// Tests the paint first and starts the transform command only on a hit. Without a canvas widget a
// hit is still reported, with no command run.
int CLayer::HitTransformObject(const gCRPoint& point)
{
    if (const int rc = TestHitTransformObject(point); rc != kErrNone)
        return rc;
    if (!m_pCanvas || !m_pCanvas->CanvasWidget())
        return kErrNone;
    CPV5TransformPaneSetup setup(m_pCanvas->LayerManager().IndexOfEntry(this));
    return CUICommandHost::Execute(CUICommandHost::kCmdTransformSpecificLayer, &setup, this);
}

int CLayer::SetXFormOverlay()
{
    if (m_fPreservePosition || m_fLockAll)
        return SendLayerLockedNotice();
    CXFormOverlayManager* overlay = CXFormOverlayManager::Current();
    if (IsEmptyLayer() || !gCCmdTarget::BackboneModule() || !m_pCanvas || !m_pCanvas->CanvasWidget() || !overlay)
        return kErrNone;
    const int32_t index = m_pCanvas->LayerManager().IndexOfEntry(this);
    const SXFormSettings settings = SXFormSettings::Read();
    CXFormOverlayManager::CXFormParams params;
    // 111 is 103 with bit 8 added for perspective, and 47 is 111 without bit 64; XFormCallbackProc
    // refits the perspective and corner bits through FitFlags.
    params.m_nFlags = settings.m_nMode == 0 ? 47 : settings.m_fPerspective ? 111 : 103;
    const CPV3Renderer* renderer = m_pCanvas->Renderer();
    const bool fImport = renderer && renderer->m_DynamicRenderer.m_fWholeLayer;
    CImage16* pMask = m_pCanvas->m_fHasSelectionMask && !fImport ? m_pCanvas->MaskImage() : nullptr;
    const gCRect area = GetLayerActiveArea(pMask);
    const bool fNone = area.left == -1 && area.top == -1 && area.right == -1 && area.bottom == -1;
    if (fNone || area.left >= area.right || area.left < 0 || area.top >= area.bottom)
        return kErrNone;
    // Half the size difference centres the layer on the canvas: a layer 800 wide on a canvas of
    // 1000 gives dx = 100, so an area starting at 50 has its bounds start at 150.
    const float dx = float(m_pCanvas->Width() - Width()) / 2, dy = float(m_pCanvas->Height() - Height()) / 2;
    params.m_rcBounds = gCRRect{area.left + dx, area.top + dy, area.right + dx, area.bottom + dy};
    if (renderer)
        params.m_ptOffset = gCRPoint{renderer->m_DynamicRenderer.m_Transform.m_rOffsetX,
                                     renderer->m_DynamicRenderer.m_Transform.m_rOffsetY};
    // The first 32 bytes hold four corner points of two floats each; the closing rectangle follows
    // them.
    std::memcpy(&params.m_rcClosing, m_PerspectiveDistortion.m_aBytes + 32, sizeof params.m_rcClosing);
    CommitPendingStencilEdit();
    return overlay->AttachToObject(params, &CLayer::XFormCallbackProc, this, index);
}

void CLayer::CalculatePerspectiveDistortionBuffer()
{
    if (!SXFormSettings::Read().m_fPerspective || !m_pCanvas)
        return;
    std::unique_ptr<CImNav16> mask;
    if (CImage16* image = m_pCanvas->MaskImage(); image && image->Width() > 0 && image->Height() > 0) {
        gCRect bounds;
        if (m_pCanvas->SelectionBounds(bounds) != kErrNone)
            return;
        if (bounds.left < bounds.right)
            mask = std::make_unique<CImNav16>(image, &bounds);
    }
    CPerspectiveManager* perspective = m_pCanvas->PerspectiveManager();
    m_fHasPerspectiveDistortion =
        perspective ? perspective->GetLayerContentDistortion(this, mask.get(), m_PerspectiveDistortion) : 0;
    CPV3Renderer* renderer = m_pCanvas->Renderer();
    if (!renderer)
        return;
    // The reset comes before the distortion test, so it runs for a layer without distortion too.
    renderer->m_DynamicRenderer.ResetDynamicRenderer();
    if (!m_fHasPerspectiveDistortion)
        return;
    gCRPoint corners[4];
    gCRRect closing;
    std::memcpy(corners, m_PerspectiveDistortion.m_aBytes, sizeof corners);
    std::memcpy(&closing, m_PerspectiveDistortion.m_aBytes + 32, sizeof closing);
    renderer->m_DynamicRenderer.CreatePerspectiveSourceDistortion(corners, closing);
}
