// The cell images of older painting files.
#include "documents/COlderCellImage.h"
#include "base/ErrorCodes.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellTile.h"
#include "documents/CPV3ProjectIOBlock.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include <algorithm>

namespace {

using EKind = COlderCellImage::EKind;
using CTile = CPaintCellMap::CPaintCellTile;

// The lowest 16-bit value of a height pixel that gives a height.
constexpr uint32_t kLeastHeight = 3;

// Heights look only at the low 16 bits, the other kinds only at the alpha, so a black pixel with
// alpha still sets its cell.
bool Sets(EKind kind, uint32_t pixel)
{
    return kind == EKind::kHeight ? (pixel & 0xFFFFu) >= kLeastHeight : (pixel >> 24) != 0;
}

void SetCell(EKind kind, uint32_t pixel, CPaintCell& cell)
{
    switch (kind) {
    case EKind::kColour:
        cell.m_nColour = pixel;
        break;
    case EKind::kHeight:
        // Three image steps make one height step: 3 gives 1, 300 gives 100 and 65535 gives 21845.
        // Sets has already turned away 0 to 2, which would divide to 0 and flatten the cell.
        cell.m_nHeight = uint16_t((pixel & 0xFFFFu) / kLeastHeight);
        break;
    case EKind::kMaterial:
        // Material value A from the alpha; the wet flag off.
        cell.m_nGlossWet = uint8_t((pixel >> 24) & 0xFEu);
        break;
    }
}

// Whether any pixel of the rectangle sets something.
bool AnySet(const CImNav& image, const gCRect& rect, EKind kind)
{
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        const CPixel* row = image.Row(y);
        for (int32_t x = rect.left; x < rect.right; ++x)
            if (Sets(kind, row[x].m_nValue))
                return true;
    }
    return false;
}

// The image over one tile's rectangle; the tile made only when needed.
int LayTile(const CImNav& image, CPaintCellMap& cells, int32_t slot, EKind kind)
{
    gCRect rect = cells.SlotRect(slot);
    // Cut to the image, so that no pixel past its rows is read; a rectangle left empty by this
    // makes no tile.
    rect.right = std::min(rect.right, image.m_nWidth);
    rect.bottom = std::min(rect.bottom, image.m_nHeight);
    if (!AnySet(image, rect, kind))
        return kErrNone;
    CTile* tile = cells.GetTile(slot, 0);
    CPaintCell* first = tile ? tile->Cells() : nullptr;
    if (!first)
        return kErrOutOfMemory;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        const CPixel* row = image.Row(y);
        // Rows are a full tile side apart in the cells even when the rectangle was cut, so the
        // step must not be the cut width.
        CPaintCell* out = first + size_t(y - rect.top) * CPaintCellMap::kTileSide;
        for (int32_t x = rect.left; x < rect.right; ++x)
            if (Sets(kind, row[x].m_nValue))
                SetCell(kind, row[x].m_nValue, out[x - rect.left]);
    }
    return kErrNone;
}

} // namespace

// A null entry gives null too, as dynamic_cast passes it through.
CLayer* COlderCellImage::CellLayer(CLayerBase* entry)
{
    auto* layer = dynamic_cast<CLayer*>(entry);
    const bool fCells = layer && (layer->m_nLayerType == CLayerBase::kPaint ||
                                  layer->m_nLayerType == CLayerBase::kText ||
                                  layer->m_nLayerType == CLayerBase::kSticker);
    return fCells ? layer : nullptr;
}

int COlderCellImage::Apply(gCStream& stream, int64_t length, EKind kind, CLayerBase* entry)
{
    CLayer* layer = CellLayer(entry);
    if (!layer)
        return kErrNone;
    gCMemFile payload;
    if (const int rc = ptgblock::ReadPayload(stream, length, length, payload))
        return rc;
    CImage image;
    if (const int rc = gCImageIO::ReadImage(payload, image, nullptr))
        return rc;
    // Tested before any cell is touched, so a refused image leaves the layer unchanged; LayTile
    // relies on both having the same coordinates.
    if (image.Width() != layer->Width() || image.Height() != layer->Height())
        return kErrInvalidFile;
    // Stays in scope until the return, so it spans the check of the cells and every LayTile call.
    CLayerBase::CTmpLayerLoader loader(layer);
    CImNav pixels(&image);
    CPaintCellMap& cells = layer->m_Cells;
    if (!pixels.m_pData || !cells.IsValid())
        return kErrOutOfMemory;
    // Heights leave the thumbnail unmarked. The mark comes before the tiles, so it stands even if
    // a later one fails.
    if (kind != EKind::kHeight)
        layer->MarkWholeThumbnailChanged();
    // The first failing tile ends the loop, and the tiles laid before it keep their new cells.
    for (int32_t slot = 0; slot < cells.SlotCount(); ++slot)
        if (const int rc = LayTile(pixels, cells, slot, kind))
            return rc;
    return kErrNone;
}
