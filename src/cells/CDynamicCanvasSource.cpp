/*
 * Answers the dynamic renderer's queries from a CRenderCanvas, turning its layers, paper and mask
 * into plain values, and blends the layers that are not transformed. The renderer takes the
 * settings of the layers first, then walks the stack upwards for a pixel, handing the same g and
 * px from one layer to the next. No answer is kept here, so each one reflects the canvas at the
 * moment of the call.
 */
#include "cells/CDynamicCanvasSource.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellMap.h"
#include "cells/CStackRows.h"
#include "framework/CAppBase.h"
#include "raster/CImage16.h"

int CDynamicCanvasSource::MultiThreaded() const
{
    return CAppBase::m_fMultiThreadEnabled;
}

int32_t CDynamicCanvasSource::Processors() const
{
    return CAppBase::m_nProcessorCount;
}

CRenderLayer* CDynamicCanvasSource::At(int32_t nLayer) const
{
    return nLayer >= 0 && nLayer < m_pCanvas->LayerCount() ? m_pCanvas->Layer(nLayer) : nullptr;
}

CDynamicRenderSource::SLayer CDynamicCanvasSource::Layer(int32_t nLayer) const
{
    CRenderLayer* pLayer = At(nLayer);
    if (!pLayer)
        return SLayer{};
    const CRenderLayer::SGroupProperties props = pLayer->GroupProperties();
    SLayer layer;
    layer.m_eKind = pLayer->HasCells() ? ePaint : pLayer->Type() == CRenderLayer::kGroupEnd ? eGroupEnd : eGroupStart;
    layer.m_fTopLevel = props.m_nGroup < 0 || pLayer->Type() == CRenderLayer::kGroupEnd ? props.m_nGroup < 0 : 0;
    layer.m_fVisible = props.m_fVisible;
    // An opacity of 0 in the group properties wins over the layer's own, and the renderer then
    // skips the layer.
    layer.m_rOpacity = props.m_rOpacity == 0 ? 0.0f : pLayer->Opacity();
    layer.m_nGroup = props.m_nGroup;
    layer.m_pCells = pLayer->HasCells() ? pLayer->CellMap() : nullptr;
    return layer;
}

CDynamicRenderSource::SPaper CDynamicCanvasSource::Paper() const
{
    const SRenderPaper paper = m_pCanvas->Paper();
    return SPaper{CPV3Renderer::kCheckerA, CPV3Renderer::kCheckerB, paper.m_pxColour, paper.m_rOpacity};
}

void CDynamicCanvasSource::CompositeLayerPixel(int32_t nLayer, int32_t x, int32_t y, float& g, CPixel& px) const
{
    CRenderLayer* pLayer = At(nLayer);
    if (!pLayer)
        return;
    // Going up the stack, the end marker comes before the group's children and the header after
    // them: with a header opacity of 0.5, g goes from 1 to 0.5 for the children and back to 1.
    if (pLayer->Type() == CRenderLayer::kGroupEnd) {
        if (CRenderLayer* pHeader = At(pLayer->GroupProperties().m_nGroup))
            g *= pHeader->Opacity();
        return;
    }
    if (pLayer->IsGroupHeader()) {
        if (pLayer->Opacity() != 0)
            g /= pLayer->Opacity();
        return;
    }
    CPaintCellMap* pMap = pLayer->CellMap();
    const CPaintCell* pCell = pMap ? StackRows::CellAt(*pMap, x, y) : nullptr;
    if (!pCell)
        return;
    // Opacity 0.5 with g 0.5 gives 64, and a cell alpha of 255 then becomes 255 * 64 >> 8 = 63.
    const uint32_t nScale = uint32_t(std::lround(std::fmin(std::fmax(pLayer->Opacity() * 256.0 * g, 0.0), 256.0)));
    const uint32_t a = std::min<uint32_t>((pCell->Alpha() * nScale) >> 8, 255);
    if (a < 1)
        return;
    // The seed depends only on position, layer and map width, so a pixel gets the same one on
    // every render.
    const uint32_t nSeed = uint32_t(pMap->Width()) * uint32_t(y) + uint32_t(nLayer) * 0x9E3779B9u + uint32_t(x);
    px = m_pCanvas->LayerBlend(pLayer->BlendMode())(px, CPixel((pCell->m_nColour & 0xFFFFFF) | a << 24), m_pCanvas->Gamma(),
                                                     nSeed);
}

void CDynamicCanvasSource::BlendLayerSample(int32_t nLayer, CPixel sample, CPixel& px) const
{
    if (CRenderLayer* pLayer = At(nLayer))
        px = m_pCanvas->LayerBlend(pLayer->BlendMode())(px, sample, m_pCanvas->Gamma(), 0);
}

int CDynamicCanvasSource::SelectionMasked() const
{
    return m_pCanvas->Mask() != nullptr;
}

bool CDynamicCanvasSource::MaskHigh(int32_t x, int32_t y, uint32_t& nHigh) const
{
    // On false nHigh keeps the caller's value, which Sample relies on by starting from 0.
    CImage16* pMask = m_pCanvas->Mask();
    void* p = nullptr;
    if (!pMask || x < 0 || y < 0 || x >= pMask->Width() || y >= pMask->Height() || pMask->Lock(p) != kErrNone || !p)
        return false;
    nHigh = static_cast<const uint16_t*>(p)[int64_t(y) * pMask->RowPixels() + x] >> 8;
    return true;
}
