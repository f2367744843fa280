// A filter run's preparation: the layer's pixels copied into the source
// image and the working memory (red, green, blue, alpha bytes), readied by
// the data handling, and packed to red, green, blue for a colour-only run.
#include <algorithm>
#include <cstring>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CFilterTransferRow.h"
#include "canvas/CLayerManager.h"
#include "canvas/CPluginFilterTargetInfo.h"
#include "canvas/CanvasPressSupport.h"
#include "canvas/FilterImages.h"
#include "canvas/FilterPixels.h"
#include "canvas/TImWrapper.h"
#include "cells/CPaintCellTile.h"

namespace {

// The active entry for the scope; the previous one comes back at its end.
class CActiveForScope {
public:
    CActiveForScope(CLayerManager& manager, int32_t index) : m_Manager(manager), m_nPrevious(manager.ActiveIndex())
    {
        manager.SetActiveLayer(index);
    }
    ~CActiveForScope() { m_Manager.SetActiveLayer(m_nPrevious); }
    CActiveForScope(const CActiveForScope&) = delete;
    CActiveForScope& operator=(const CActiveForScope&) = delete;

private:
    CLayerManager& m_Manager;
    int32_t m_nPrevious;
};

// An opaque colour as red, green, blue, alpha bytes read as a word.
uint32_t OpaqueWorkingColour(CPixel px)
{
    uint32_t word = px.m_nValue | 0xFF000000u;
    filterrow::SwapRedBlueScalar(&word, &word, 1);
    return word;
}

} // namespace

int CLayerManager::PrepareLayerForFilter(int32_t index, int32_t dataHandling, int32_t colourOnly, int32_t keepPixels)
{
    auto* layer = dynamic_cast<CLayer*>(Layer(index));
    if (!layer || layer->LayerType() != CLayerBase::kPaint || !m_pCanvas)
        return kErrNone;
    if (!layer->CanBeChanged())
        return canvaspress::Notice(canvaspress::kIdNoticeLocked);
    CActiveForScope active(*this, index);
    DeleteFilterObjects();
    if (const int rc = MakeFilterObjects(layer->Width(), layer->Height(), !keepPixels))
        return rc;
    int rc = kErrNone;
    {
        CLayerBase::CTmpLayerLoader loaded(layer);
        if (loaded.Result())
            return loaded.Result();
        rc = layer->m_Cells.TestForFlatness() ? CopyFlatLayerForFilter(*layer) : CopyLitLayerForFilter(index);
    }
    if (rc == kErrOutOfMemory)
        return rc;
    // The source copy is whole (transparent where nothing was copied).
    if (keepPixels)
        std::memcpy(m_pFilterMemory->m_pData, LockedPixels(m_pFilterSourceImage.get()), m_pFilterMemory->m_nCount);
    auto* pixels = reinterpret_cast<uint32_t*>(m_pFilterMemory->m_pData);
    filterpixels::ReadyWorkingPixels(pixels, layer->Width(), layer->Height(), dataHandling,
                                     OpaqueWorkingColour(m_PaperColour), OpaqueWorkingColour(FilterCurrentColour()));
    if (colourOnly)
        if (const int packed = PackFilterImageTo24Bit())
            return packed;
    return rc;
}

// Sizes in 64 bits: a 32000 x 32000 layer takes 4 GB for each copy. The
// working memory is cleared only when the layer's pixels will not fill it.
int CLayerManager::MakeFilterObjects(int32_t width, int32_t height, bool zeroWorking)
{
    const uint64_t bytes = uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0)) * 4;
    auto memory = std::make_unique<CMemBlock>();
    if (bytes == 0 || !memory->Resize(bytes, zeroWorking ? 1 : 0))
        return kErrOutOfMemory;
    m_pFilterMemory = std::move(memory);
    m_pFilterSourceImage = std::make_unique<CImage>(width, height);
    m_pFilterImage = std::make_unique<CImWrapper>(width, height, 32, 4, m_pFilterMemory->m_pData);
    if (!LockedPixels(m_pFilterSourceImage.get()) || !LockedPixels(m_pFilterImage.get()))
        return kErrOutOfMemory;
    return kErrNone;
}

// Flat paint goes into the source copy as its cells' colours, tile row by
// tile row; places without a tile stay transparent black.
int CLayerManager::CopyFlatLayerForFilter(CLayer& layer)
{
    CPaintCellMap& map = layer.m_Cells;
    auto* source = reinterpret_cast<uint32_t*>(LockedPixels(m_pFilterSourceImage.get()));
    const int32_t width = layer.Width(), height = layer.Height();
    for (int32_t slot = 0; slot < map.SlotCount(); ++slot) {
        CPaintCellMap::CPaintCellTile* tile = map.GetTile(slot, 1);
        const CPaintCell* cells = tile ? tile->Cells() : nullptr;
        if (!cells)
            continue;
        const gCRect r = map.SlotRect(slot);
        const int32_t right = std::min(r.right, width), bottom = std::min(r.bottom, height);
        for (int32_t y = r.top; y < bottom; ++y) {
            const int64_t at = int64_t(y) * width + r.left;
            const CPaintCell* row = cells + int64_t(y - r.top) * CPaintCellMap::kTileSide;
            filterrow::CellsToRGBA(row, source + at, right - r.left);
        }
    }
    return kErrNone;
}

// Paint with relief goes into the source copy as it looks lit, rendered
// alone into the canvas image; a rendering error leaves the copy
// transparent and is the preparation's result.
int CLayerManager::CopyLitLayerForFilter(int32_t index)
{
    CLayerBase* layer = Layer(index);
    if (const int rc = m_pCanvas->PrelightLayer(index, 0, 0))
        return rc;
    CImage* composite = m_pCanvas->CanvasImage();
    const auto* pixels = reinterpret_cast<const uint32_t*>(LockedPixels(composite));
    if (!pixels)
        return kErrOutOfMemory;
    auto* source = reinterpret_cast<uint32_t*>(LockedPixels(m_pFilterSourceImage.get()));
    const int32_t width = std::min(layer->Width(), composite->Width());
    const int32_t height = std::min(layer->Height(), composite->Height());
    const int64_t stride = composite->RowPixels();
    for (int32_t y = 0; y < height; ++y)
        filterrow::SwapRedBlue(pixels + y * stride, source + int64_t(y) * layer->Width(), width);
    return kErrNone;
}

// Each pixel's red, green and blue moved to the front, in place from the
// first pixel on; the 24-bit image takes the 32-bit one's place.
int CLayerManager::PackFilterImageTo24Bit()
{
    const int32_t width = m_pFilterImage->Width(), height = m_pFilterImage->Height();
    uint8_t* bytes = m_pFilterMemory->m_pData;
    const uint64_t n = uint64_t(width) * uint64_t(height);
    // Pixel i's bytes land at or before where they were read, never on a
    // pixel not yet read.
    for (uint64_t i = 0; i < n; ++i) {
        bytes[3 * i] = bytes[4 * i];
        bytes[3 * i + 1] = bytes[4 * i + 1];
        bytes[3 * i + 2] = bytes[4 * i + 2];
    }
    m_pFilterImage = std::make_unique<CIm24Wrapper>(width, height, 24, 3, bytes);
    return LockedPixels(m_pFilterImage.get()) ? kErrNone : kErrOutOfMemory;
}
