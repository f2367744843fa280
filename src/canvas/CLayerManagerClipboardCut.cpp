// Cutting a layer and deleting its selected part: without a selection the
// whole layer is cleared, with one the selected paint is taken away as far
// as the mask selects it, each with its own undo record.
#include <algorithm>
#include <array>

#include "canvas/CCanvas.h"
#include "canvas/CLayerManager.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/CPressNavs.h"
#include "canvas/LayerMessageHelpers.h"
#include "canvas/LayerMessageIDs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellTile.h"
#include "raster/CImNav16.h"

namespace {

// Backbone data: the layer's paint changed (the canvas as sender, the index
// as value).
constexpr int kDataLayerPaintChanged = int(0xff000011);

using TileSide = std::array<uint8_t, CPaintCellMap::kTileSide>;

// How far each cell of a row goes toward empty: the mask's high byte m
// selects it by 255 - m; cells without paint stay. False when none moves.
bool CutWeights(const CPaintCell* cells, const uint16_t* mask, int32_t n, TileSide& weights)
{
    bool any = false;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t m = mask[i] >> 8;
        weights[size_t(i)] = uint8_t(m != 255 && cells[i].Alpha() != 0 ? 255 - m : 0);
        any = any || weights[size_t(i)] != 0;
    }
    return any;
}

// Calls step(cells, mask row, x, y, n) for every run of a row of the area
// that lies in one painted tile.
template <class F>
void ForEachTileRun(CPaintCellMap& map, CImNav16& mask, const gCRect& area, F&& step)
{
    constexpr int32_t side = CPaintCellMap::kTileSide;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right;) {
            const int32_t end = std::min(area.right, (x / side + 1) * side);
            CPaintCellMap::CPaintCellTile* tile = map.GetTile(map.SlotOf(x, y), 1);
            if (tile && tile->Cells())
                step(tile->Cells() + (y % side) * side + x % side, mask.Row(y) + x, x, y, end - x);
            x = end;
        }
}

gCRect United(const gCRect& a, const gCRect& b)
{
    if (a.left >= a.right)
        return b;
    return gCRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
}

} // namespace

int CLayerManager::CutFromMessage(int32_t index, bool fDeleteOnly)
{
    CLayerBase* entry = ClampedLayer(index);
    if (!entry)
        return kErrNone;
    if (!entry->CanBeChanged())
        return CLayerBase::SendLayerLockedNotice();
    if (fDeleteOnly)
        return entry->LayerType() == CLayerBase::kText || !m_pCanvas || !m_pCanvas->m_fHasSelectionMask
                   ? kErrNone
                   : CutLayer(index);
    if (const int rc = CopyLayerToClipboard(index))
        return rc;
    return CutLayer(index);
}

int CLayerManager::CutLayer(int32_t index)
{
    CLayerBase* entry = ClampedLayer(index);
    if (!entry)
        return kErrNone;
    const int32_t i = ClampIndex(index);
    if (entry->m_fLockAll || entry->m_fPreservePosition)
        return CLayerBase::SendLayerLockedNotice();
    if (!m_pCanvas || !m_pCanvas->m_fHasSelectionMask)
        return SetBackboneData(int(kLayerMsgClear), nullptr, i);
    if (auto* layer = dynamic_cast<CLayer*>(entry); layer && entry->LayerType() == CLayerBase::kPaint)
        return CutSelectedPaint(i, *layer);
    return kErrNone;
}

int CLayerManager::CutSelectedPaint(int32_t index, CLayer& layer)
{
    CImNav16 mask(m_pCanvas->MaskImage());
    CLayerBase::CTmpLayerLoader loader(&layer);
    if (!mask.m_pData)
        return kErrOutOfMemory;
    if (loader.Result())
        return loader.Result();
    const gCRect area{0, 0, std::min(mask.m_nWidth, layer.Width()), std::min(mask.m_nHeight, layer.Height())};
    TileSide weights{};
    gCRect changed{0, 0, 0, 0};
    ForEachTileRun(layer.m_Cells, mask, area, [&](CPaintCell* cells, const uint16_t* m, int32_t x, int32_t y, int32_t n) {
        if (CutWeights(cells, m, n, weights))
            changed = United(changed, gCRect{x, y, x + n, y + 1});
    });
    const int32_t active = m_nActiveLayer;
    SetActiveLayer(index);
    CPressNavs navs;
    int rc = m_pCanvas->StartProtect(0);
    if (rc == kErrNone && changed.left < changed.right) {
        // The whole changed rectangle is kept for undo before any cell moves.
        rc = navs.Build(*m_pCanvas, layer);
        rc = rc ? rc : m_pCanvas->ProtectArea(navs.Navs(), changed);
    }
    static constexpr std::array<CPaintCell, CPaintCellMap::kTileSide> kEmptyRow{};
    if (rc == kErrNone)
        ForEachTileRun(layer.m_Cells, mask, changed, [&](CPaintCell* cells, const uint16_t* m, int32_t, int32_t, int32_t n) {
            if (CutWeights(cells, m, n, weights))
                CPaintCell::Lerp255Row(cells, kEmptyRow.data(), weights.data(), n);
        });
    const int end = m_pCanvas->EndProtect();
    SetActiveLayer(active);
    rc = rc ? rc : end;
    if (rc)
        return rc;
    layer.m_Cells.CullEmptyBlocks();
    if (changed.left < changed.right) {
        layer.MarkThumbnailChanged(changed);
        m_pCanvas->AddRenderInvalidationArea(changed);
        if (m_pCanvas->Type() == CCanvas::kDocument)
            (void)SetBackboneData(int(kCanvasLayerPainted), nullptr, 0);
        rc = m_pCanvas->Render(changed, 1);
        m_pCanvas->ResetInvLut();
    }
    (void)SetBackboneData(kDataLayerPaintChanged, m_pCanvas, index);
    return rc;
}
