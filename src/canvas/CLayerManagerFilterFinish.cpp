// The end of a filter run: the plug-in's result laid out as plain pixels in
// the canvas composite, treated by the output data handling, and merged
// into the layer's cells as one undo step.
#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "canvas/CFilterTransferRow.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"
#include "canvas/CPluginFilterTargetInfo.h"
#include "canvas/FilterImages.h"
#include "canvas/FilterPixels.h"
#include "canvas/LayerMessageHelpers.h"
#include "cells/CPaintCellTile.h"

namespace {

using Info = CPluginFilterTargetInfo;

// Every tile slot of the layer with the part of its rectangle inside the
// layer: visit(slot, rect).
template <class F>
int ForEachSlot(CLayer& layer, F visit)
{
    CPaintCellMap& map = layer.m_Cells;
    for (int32_t slot = 0; slot < map.SlotCount(); ++slot) {
        // Only the right and bottom edges are cut, so left and top stay the tile's origin. A
        // rectangle from x 448 to 512 in a layer 500 wide becomes 448 to 500.
        gCRect r = map.SlotRect(slot);
        r.right = std::min(r.right, layer.Width());
        r.bottom = std::min(r.bottom, layer.Height());
        // A slot with nothing inside the layer is not visited. The first non-zero result of visit
        // ends the walk and is returned.
        if (r.right > r.left && r.bottom > r.top)
            if (const int rc = visit(slot, r))
                return rc;
    }
    return kErrNone;
}

// Whether any pixel of the rectangle has alpha.
bool AnyAlphaIn(const uint32_t* pixels, int32_t width, const gCRect& r)
{
    // Alpha is the top byte of the word, so 0x00FFFFFF counts as empty and 0x01000000 as paint.
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            if (pixels[int64_t(y) * width + x] >= 0x01000000u)
                return true;
    return false;
}

// The cell at a layer position, given the tile's rectangle. Rows lie kTileSide cells apart even
// where the rectangle was cut at the layer's edge. Without cells the result is null, which UnMatte
// is given for places that have no tile.
CPaintCell* CellIn(CPaintCell* cells, const gCRect& r, int32_t x, int32_t y)
{
    return cells ? cells + (y - r.top) * CPaintCellMap::kTileSide + (x - r.left) : nullptr;
}

} // namespace

// The order matters: the result is copied out of the working memory before that memory is deleted,
// and the layer is protected for undo before a cell changes. The merge then reads the composite.
int CLayerManager::DoPostFilter(int32_t index, int32_t dataHandling, int32_t autoMask, int32_t planar)
{
    auto* layer = dynamic_cast<CLayer*>(Layer(index));
    // Without a paint layer, a working image or a canvas there is nothing to merge, which is not
    // an error.
    if (!layer || layer->LayerType() != CLayerBase::kPaint || !m_pFilterImage || !m_pCanvas)
        return kErrNone;
    gCProgress progress(planar ? 8 : 7, gCString(), gCProgress::kBar);
    CLayerBase::CTmpLayerLoader loaded(layer);
    if (loaded.Result())
        return loaded.Result();
    // A 24-bit result has no alpha of its own. OutputHandling may clear this flag, and the merge
    // goes by the value it leaves.
    bool colourOnly = m_pFilterImage->BitsPerPixel() == 24;
    if (planar)
        (void)progress.Advance(1);
    if (!FilterResultToComposite(*layer, planar, colourOnly))
        return kErrNone;
    (void)progress.Advance(1);
    OutputHandling(*layer, dataHandling, colourOnly);
    (void)progress.Advance(1);
    DeleteFilterObjects();
    // When the protection fails, the method ends here with the layer's cells not yet merged into.
    if (const int rc = ProtectWholeLayer(index, *layer))
        return rc;
    (void)progress.Advance(1);
    if (const int rc = MergeFilterResult(*layer, autoMask, colourOnly))
        return rc;
    (void)progress.Advance(1);
    return EndFilterMerge(*layer, progress);
}

// Planar or interleaved, 24 or 32 bits, the result goes into the composite
// as CPixel words in one pass; nothing happens unless working image, layer
// and composite have one size.
bool CLayerManager::FilterResultToComposite(CLayer& layer, int32_t planar, bool& colourOnly)
{
    CImage* composite = m_pCanvas->CanvasImage();
    const int32_t width = m_pFilterImage->Width(), height = m_pFilterImage->Height();
    if (width != layer.Width() || height != layer.Height() || !composite || composite->Width() != width ||
        composite->Height() != height)
        return false;
    auto* out = reinterpret_cast<uint32_t*>(LockedPixels(composite));
    const uint8_t* bytes = m_pFilterMemory ? m_pFilterMemory->m_pData : nullptr;
    if (!out || !bytes)
        return false;
    // Each plane is n bytes long and they follow one another: for 2 x 2 pixels red is bytes 0 to
    // 3, green 4 to 7, blue 8 to 11 and alpha 12 to 15. The count is 64 bits wide because 3 * n
    // for a 32000 x 32000 layer is 3072000000, past a signed 32-bit integer.
    const int64_t n = int64_t(width) * height;
    if (planar)
        filterrow::PlanesToPixels(bytes, bytes + n, bytes + 2 * n, colourOnly ? nullptr : bytes + 3 * n, out, n);
    else if (colourOnly)
        filterrow::RGBToPixels(bytes, out, n);
    else
        filterrow::SwapRedBlue(reinterpret_cast<const uint32_t*>(bytes), out, n);
    return true;
}

// Changes the composite's pixels in place, after FilterResultToComposite has filled them. A
// handling not named in the switch leaves both the pixels and colourOnly as they are.
void CLayerManager::OutputHandling(CLayer& layer, int32_t dataHandling, bool& colourOnly)
{
    auto* pixels = reinterpret_cast<uint32_t*>(LockedPixels(m_pCanvas->CanvasImage()));
    const int32_t width = layer.Width();
    const int64_t n = int64_t(width) * layer.Height();
    switch (dataHandling) {
    case Info::kBlackMatte:
    case Info::kGreyMatte:
    case Info::kWhiteMatte: {
        // The low byte is enough for a black, grey or white matte, whose red, green and blue are
        // equal.
        const uint32_t k = filterpixels::HandlingColour(dataHandling, true, CPixel(), CPixel()) & 0xFF;
        (void)ForEachSlot(layer, [&](int32_t slot, const gCRect& r) {
            // With 1 as second argument the tile is only looked up, so a place without paint gets
            // no tile here.
            CPaintCellMap::CPaintCellTile* tile = layer.m_Cells.GetTile(slot, 1);
            CPaintCell* cells = tile ? tile->Cells() : nullptr;
            for (int32_t y = r.top; y < r.bottom; ++y)
                for (int32_t x = r.left; x < r.right; ++x) {
                    uint32_t& px = pixels[int64_t(y) * width + x];
                    px = filterpixels::UnMatte(px, CellIn(cells, r, x, y), k);
                }
            return kErrNone;
        });
        return;
    }
    case Info::kBlackZap:
    case Info::kGreyZap:
    case Info::kWhiteZap:
    case Info::kBackgroundZap:
    case Info::kForegroundZap: {
        const uint32_t k = filterpixels::HandlingColour(dataHandling, true, m_PaperColour, FilterCurrentColour());
        for (int64_t i = 0; i < n; ++i)
            pixels[i] = filterpixels::OverColour(pixels[i], k);
        // From here on the result counts as having its own alpha, which lets the merge make new
        // tiles even with auto mask.
        colourOnly = false;
        return;
    }
    case Info::kFillMask:
        // Alpha becomes 255 whatever it was, and the colour stays: 0x40102030 turns into
        // 0xFF102030.
        for (int64_t i = 0; i < n; ++i)
            pixels[i] |= 0xFF000000u;
        colourOnly = false;
        return;
    default:
        return;
    }
}

// Tiles are made only where the result brings paint: without auto mask
// where a pixel has alpha, with it where the result also has alpha of its own.
int CLayerManager::MergeFilterResult(CLayer& layer, int32_t autoMask, bool colourOnly)
{
    const auto* pixels = reinterpret_cast<const uint32_t*>(LockedPixels(m_pCanvas->CanvasImage()));
    CImage16* maskImage = m_pCanvas->MaskImage();
    const int32_t width = layer.Width();
    // The mask is read at the same offset as the composite's pixels, so it must have exactly the
    // layer's size. Otherwise it is left out and the result merges at full strength.
    const bool maskFits = maskImage && maskImage->Width() == width && maskImage->Height() == layer.Height();
    const auto* mask = autoMask && maskFits ? reinterpret_cast<const uint16_t*>(LockedPixels(maskImage)) : nullptr;
    const filterpixels::SMerge merge{autoMask != 0, colourOnly, layer.m_fPreserveTransparency != 0, m_PaperColour};
    // With auto mask and a colour-only result, only tiles that already exist are changed.
    const bool makesTiles = !autoMask || !colourOnly;
    CPaintCellMap& map = layer.m_Cells;
    return ForEachSlot(layer, [&](int32_t slot, const gCRect& r) {
        CPaintCellMap::CPaintCellTile* tile = map.GetTile(slot, 1);
        // The alpha scan runs only for slots without a tile. If it finds nothing, the slot is
        // skipped and stays without one.
        if (!tile && makesTiles && AnyAlphaIn(pixels, width, r))
            tile = map.GetTile(slot, 0);
        if (!tile)
            return kErrNone;
        CPaintCell* cells = tile->Cells();
        // A tile without cells ends the whole walk with this error; slots visited earlier have
        // already been merged.
        if (!cells)
            return kErrOutOfMemory;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) {
                const int64_t at = int64_t(y) * width + x;
                // The mask's high byte counts against the selection: 0x00 gives the full weight
                // 255, 0xC0 gives 63 and 0xFF gives 0.
                const uint32_t s = mask ? 255u - (mask[at] >> 8) : 255u;
                filterpixels::MergeCell(*CellIn(cells, r, x, y), CPixel(pixels[at]), s, merge);
            }
        return kErrNone;
    });
}

int CLayerManager::EndFilterMerge(CLayer& layer, gCProgress& progress)
{
    (void)layer.m_Cells.CullEmptyBlocks();
    (void)layer.RebuildThumbnail();
    (void)progress.Advance(1);
    RebuildLayerGroupInfo();
    // Each entry that shows with some opacity is loaded before the change is announced. The first
    // load that fails is returned, and neither announcement goes out.
    for (const auto& entry : m_aLayers)
        if (entry && entry->m_fEffectivelyVisible && entry->m_rEffectiveOpacity > 0)
            if (const int rc = entry->Load())
                return rc;
    AnnounceDocumentChange(nullptr);
    AnnounceLayersChanged(this, 1);
    return kErrNone;
}
