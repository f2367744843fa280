// Painting files: the layer blocks, which fill the canvas's layer list
// slot by slot, and the layer records that follow them.
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellNav.h"
#include "documents/CPV3ProjectIO.h"
#include <algorithm>
#include <cmath>

namespace {

int32_t TypeOfBlock(uint32_t tag)
{
    switch (tag) {
    case CPV3ProjectIO::kTagGroupMarker:
        return CLayerBase::kGroupOpen;
    case CPV3ProjectIO::kTagTextLayer:
        return CLayerBase::kText;
    case CPV3ProjectIO::kTagStickerLayer:
        return CLayerBase::kSticker;
    default:
        return CLayerBase::kPaint;
    }
}

// Whether the entry can take a block of the type as it is: a paint block
// goes into any layer with cells, the others into an entry of their kind.
bool TakesBlock(const CLayerBase& layer, int32_t type)
{
    if (type == CLayerBase::kPaint)
        return dynamic_cast<const CLayer*>(&layer) != nullptr;
    if (type == CLayerBase::kGroupOpen)
        return layer.IsGroupMarker();
    return layer.m_nLayerType == type;
}

// The entry for the slot: the one there, converted when it cannot take the
// block, or a new one at the end. Null with rc set when none can be had.
CLayerBase* LayerForSlot(CLayerManager& layers, int32_t& slot, int32_t type, int& rc)
{
    slot = std::max(slot, 0);
    if (slot < layers.LayerCount()) {
        if (!TakesBlock(*layers.Layer(slot), type))
            rc = layers.ReplaceEntryNoUndo(slot, type);
    } else {
        slot = layers.LayerCount();
        rc = layers.AddLayerNoUndo(slot, type);
    }
    return rc ? nullptr : layers.Layer(slot);
}

uint8_t Byte255(float v)
{
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Older files kept the paper inside the paint layers: the first layer's
// paper becomes the canvas's, any other layer's becomes a layer of paper
// colour below it. Returns how many layers were inserted.
int MoveLegacyPaper(CLayerManager& layers, CLayer& layer, int32_t slot, int& rc)
{
    const SLegacyPaper& paper = layer.m_LegacyPaper;
    if (!(paper.m_rPaperOpacity > 0) || paper.m_pxColour.Alpha() == 0)
        return 0;
    if (slot == 0) {
        layers.m_PaperColour = CPixel(paper.m_pxColour.m_nValue | 0xFF000000u);
        layers.m_rPaperOpacity = std::min(paper.m_rPaperOpacity, 1.0f);
        layers.m_rPaperShine = paper.m_rShine;
        layers.m_rPaperReflect = paper.m_rReflect;
        layers.m_rPaperDepth = paper.m_rDepth;
        layers.m_rPaperScale = paper.m_rScale;
        if (layer.m_pPaperTexture)
            layers.SetPaperTexture(layer.m_pPaperTexture.get());
        layer.SetPaperTexture(nullptr);
        return 0;
    }
    rc = layers.AddLayerNoUndo(slot, CLayerBase::kPaint);
    auto* below = rc ? nullptr : dynamic_cast<CLayer*>(layers.Layer(slot));
    if (!below)
        return 0;
    below->m_rOpacity = std::min(paper.m_rPaperOpacity, 1.0f);
    below->m_rPaperDepth = paper.m_rDepth;
    below->m_rPaperScale = paper.m_rScale;
    below->SetPaperTexture(layer.m_pPaperTexture.get());
    const CPaintCell cell{paper.m_pxColour.m_nValue, 0, uint8_t(Byte255(paper.m_rShine) & 0xFEu),
                          Byte255(paper.m_rReflect)};
    CPaintCellNav nav(&below->m_Cells, nullptr);
    nav.Fill(cell);
    below->m_fFreshLayer = 0;
    return 1;
}

} // namespace

int CPV3ProjectIO::ParseLayerBlock(gCStream& stream, uint32_t tag, int64_t length, CCanvas* canvas,
                                   gCProgress& progress)
{
    const int32_t type = TypeOfBlock(tag);
    if (type == CLayerBase::kPaint && m_fNextPaintLayerRedundant) {
        // The flattened copy of a text or sticker layer, kept for older readers.
        m_fNextPaintLayerRedundant = 0;
        return kErrNone;
    }
    // Every layer block holds at least its parameters.
    if (length < 12)
        return kErrInvalidFile;
    m_fLayerDataLoaded = 1;
    CLayerManager& layers = canvas->LayerManager();
    int rc = kErrNone;
    int32_t slot = m_nLoadingLayer;
    CLayerBase* entry = LayerForSlot(layers, slot, type, rc);
    if (!entry)
        return rc;
    m_nLoadingLayer = slot;
    auto* layer = dynamic_cast<CLayer*>(entry);
    if (layer && type == CLayerBase::kPaint && m_nUnpersistFileVersion >= kConvertedVersion)
        layer->SetPaperTexture(nullptr);
    if ((rc = entry->LoadLayerData(stream, length, &progress)))
        return rc;
    if (layer && type == CLayerBase::kPaint) {
        if (layer->Width() < canvas->Width() || layer->Height() < canvas->Height())
            return kErrHandled;
        if (m_nUnpersistFileVersion < kConvertedVersion && !m_fBasePaperLoaded)
            m_nLoadingLayer += MoveLegacyPaper(layers, *layer, slot, rc);
        if (rc)
            return rc;
        // A shown layer stays in memory for the render that follows the read;
        // a hidden one goes to its scratch file once its record says so.
        layer->m_Cells.CullEmptyBlocks();
    }
    entry->m_fFreshLayer = 0;
    ++m_nLoadingLayer;
    return rc;
}

int CPV3ProjectIO::ParseLayerRecord(gCStream& stream, int64_t length, CCanvas* canvas, gCProgress& progress)
{
    CLayerManager& layers = canvas->LayerManager();
    // A record belongs to the layer read last; before any layer it is ignored.
    if (m_nLoadingLayer < 1 || m_nLoadingLayer > layers.LayerCount())
        return kErrNone;
    CLayerBase* layer = layers.Layer(m_nLoadingLayer - 1);
    m_fLayerDataLoaded = 1;
    const int rc = layer->LoadLayerData(stream, length, &progress);
    layer->m_fFreshLayer = 0;
    // Until it is needed; a layer that cannot be swapped out stays in memory.
    if (!rc && !layer->m_fVisible)
        (void)layer->Unload();
    return rc;
}
