/*
 * Builds the navigators a press or a preview paints through, and gathers their addresses with the
 * paper's fixed-point settings in one record. Both builds first open the layer's cells and a paper
 * grain; the press build then adds the mask navigators when the canvas has a stencil or selection.
 * The object owns the navigators and the record only points at them, so the record must not be
 * used after the object is gone.
 */
#include "canvas/CPressNavs.h"
#include "canvas/CCanvas.h"
#include <cmath>

namespace {

int32_t RoundToInt(float v)
{
    // lround gives no usable value for NaN or infinity, so these become 0.
    return std::isfinite(v) ? int32_t(std::lround(v)) : 0;
}

// Paper pixels per canvas cell, 16.16, of a grain scale in slider form:
// 65536 / F(u), F(u) = 2u^2 + 0.5 below 0.5, else 4u^2.
int32_t PaperScaleStep(float u)
{
    // Both branches meet at u = 0.5 with f = 1, a step of 65536; u = 0.25 gives 0.625 and 104858,
    // u = 1 gives 4 and 16384.
    const float f = u < 0.5f ? 2.0f * u * u + 0.5f : 4.0f * u * u;
    return std::isfinite(f) && f > 0 ? RoundToInt(65536.0f / f) : 65536;
}

} // namespace

int CPressNavs::BuildCellsAndPaper(CCanvas& canvas, CLayer& layer, bool layerGrain, CImage8*& grain)
{
    m_Navs = CLayerNavs{};
    m_Navs.m_pLayer = &layer;
    m_pCellNav = std::make_unique<CPaintCellNav>(&layer.m_Cells, nullptr);
    if (int rc = m_pCellNav->LoadResult())
        return rc;
    m_Navs.m_pCellNav = m_pCellNav.get();

    CLayerManager& manager = canvas.LayerManager();
    const bool own = layerGrain && layer.m_pPaperTexture != nullptr;
    // grain may end up null; the navigator then runs over the canvas's stub, and the null tells
    // the callers that no real grain is there.
    grain = own ? layer.m_pPaperTexture.get() : manager.m_pPaperTexture.get();
    m_pPaperNav = std::make_unique<CImNav8>(grain ? grain : &canvas.PaperStub());
    if (!m_pPaperNav->m_fLocked)
        return kErrOutOfMemory;
    m_Navs.m_pPaperNav = m_pPaperNav.get();
    return kErrNone;
}

int CPressNavs::BuildPreview(CCanvas& canvas, CLayer& layer, bool documentPaper)
{
    CImage8* grain = nullptr;
    if (int rc = BuildCellsAndPaper(canvas, layer, true, grain))
        return rc;
    m_Navs.m_nPaperDepth = grain || !documentPaper ? RoundToInt(layer.m_rPaperDepth * 512.0f) : 0;
    m_Navs.m_nPaperScaleStep = documentPaper ? PaperScaleStep(layer.m_rPaperScale) : 65536;
    m_Navs.m_nPaperOffsetX = RoundToInt(layer.m_ptPaperOffset.x);
    m_Navs.m_nPaperOffsetY = RoundToInt(layer.m_ptPaperOffset.y);
    return kErrNone;
}

int CPressNavs::Build(CCanvas& canvas, CLayer& layer, bool layerGrain)
{
    CImage8* grain = nullptr;
    if (int rc = BuildCellsAndPaper(canvas, layer, layerGrain, grain))
        return rc;
    CLayerManager& manager = canvas.LayerManager();
    // The layer's own paper settings go with its own grain, else the base paper's.
    const bool own = layerGrain && layer.m_pPaperTexture != nullptr;
    // A depth of 0.5 becomes 256; without a grain it is 0.
    m_Navs.m_nPaperDepth = grain ? RoundToInt((own ? layer.m_rPaperDepth : manager.m_rPaperDepth) * 512.0f) : 0;
    m_Navs.m_nPaperScaleStep = PaperScaleStep(own ? layer.m_rPaperScale : manager.m_rPaperScale);
    const gCRPoint offset = own ? layer.m_ptPaperOffset : manager.m_PaperOffset;
    m_Navs.m_nPaperOffsetX = RoundToInt(offset.x);
    m_Navs.m_nPaperOffsetY = RoundToInt(offset.y);

    if (!canvas.m_fStencilMask && !canvas.m_fHasSelectionMask)
        return kErrNone;
    m_pMaskCellNav = std::make_unique<CPaintCellNav>(&manager.TemporaryMaskLayer()->m_Cells, nullptr);
    if (int rc = m_pMaskCellNav->LoadResult())
        return rc;
    m_Navs.m_pMaskCellNav = m_pMaskCellNav.get();
    m_pMaskNav = std::make_unique<CImNav16>(canvas.MaskImage());
    if (!m_pMaskNav->m_fLocked)
        return kErrOutOfMemory;
    m_Navs.m_pMaskNav = m_pMaskNav.get();
    return kErrNone;
}
