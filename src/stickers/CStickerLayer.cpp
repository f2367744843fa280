/*
 * Composites the stickers' rendered images into the layer's cells and takes them out again. Adding
 * blends one image over whatever the cells hold, in bands of rows that each report what they
 * painted. Blended paint cannot be taken back sticker by sticker, so removal blanks the whole
 * area, and RenderChangedStickerRegion then has to draw the stickers there again in list order.
 * The calls that add, update or delete a sticker ask IsRefused before they touch the list.
 */
#include "stickers/CStickerLayer.h"

#include "base/ErrorCodes.h"
#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellTile.h"
#include "framework/CAppBase.h"
#include "raster/CGammaRow.h"
#include "raster/CImNav.h"
#include "raster/CRegion.h"
#include "stickers/CStickerSheet.h"
#include "stickers/StickerBands.h"
#include "stickers/StickerRowReader.h"
#include "tools/CToolBase.h"

#include <algorithm>
#include <array>

namespace {

gCRect Intersect(const gCRect& a, const gCRect& b)
{
    const gCRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give the all-zero rectangle, not one with crossed sides.
    return r.IsEmpty() ? gCRect{} : r;
}

} // namespace

// Each band fills its own result, so bands share nothing until the results are joined after the
// run.
struct CStickerLayer::SBandResult {
    gCRect painted{};
};

CStickerLayer::CStickerLayer() { m_nLayerType = kSticker; }

CStickerLayer::~CStickerLayer() = default;

std::unique_ptr<CLayerBase> CStickerLayer::Make() { return std::make_unique<CStickerLayer>(); }

int CStickerLayer::AddStickerInstance(const Param& param, gCRect& changed, int notify)
{
    if (IsRefused())
        return SendLayerLockedNotice();
    // The count is the position past the last sticker, so the new one goes on top.
    return InsertStickerInstance(param, StickerCount(), changed, notify);
}

int CStickerLayer::InsertStickerInstance(const Param& param, int index, gCRect& changed, int notify)
{
    changed = gCRect{};
    if (IsRefused())
        return SendLayerLockedNotice();
    CSticker* sticker = param.m_pSheet ? param.m_pSheet->Sticker(param.m_nStickerIndex) : nullptr;
    // An index equal to the count is valid. A bad index or sticker changes nothing and returns
    // kErrNone with changed empty.
    if (index < 0 || index > StickerCount() || !sticker)
        return kErrNone;
    // Done before the insertion, so a failure here leaves the list as it was.
    if (const int rc = sticker->PrepareHelperMaps())
        return rc;
    m_aStickers.insert(m_aStickers.begin() + index, std::make_unique<CStickerInstance>());
    if (const int rc = m_aStickers[size_t(index)]->SetInstanceVariation(param, 1, 1))
        return rc;
    // Blends over the cells as they are, which matches the stacking order only for the top index.
    // Below that, the area in changed has to be composited again to bring the higher stickers back
    // on top.
    if (const int rc = AddStickerIntoLayer(index, LayerRect(), changed))
        return rc;
    if (notify && m_pCanvas)
        (void)m_pCanvas->ProtectStickerAdded(this, index, m_aStickers[size_t(index)].get());
    return kErrNone;
}

int CStickerLayer::DeleteStickerInstance(int index, gCRect& changed, int notify)
{
    if (IsRefused())
        return SendLayerLockedNotice();
    if (index < 0 || index >= StickerCount())
        return kErrNone;
    // Announced first, because the removal below destroys the instance.
    if (notify && m_pCanvas)
        (void)m_pCanvas->ProtectStickerDeleted(this, index, m_aStickers[size_t(index)].get());
    changed = m_aStickers[size_t(index)]->Bounds();
    // A sticker whose image could not be made still leaves the list.
    if (RemoveStickerInstance(index, 1))
        m_aStickers.erase(m_aStickers.begin() + index);
    return kErrNone;
}

// The region collects the sticker's bounds before and after the change. Both are needed: drawing
// it again with RenderChangedStickerRegion clears the old place and fills the new one.
int CStickerLayer::UpdateStickerInstance(const Param& param, int index, CRegion& region, int notify)
{
    if (IsRefused())
        return SendLayerLockedNotice();
    if (index < 0 || index >= StickerCount())
        return kErrNone;
    CStickerInstance& sticker = *m_aStickers[size_t(index)];
    // Called while the sticker still has its old settings.
    if (notify && m_pCanvas)
        (void)m_pCanvas->ProtectStickerChanged(this, index, &sticker);
    (void)region.AddRect(sticker.Bounds());
    (void)RemoveStickerInstance(index, 0);
    (void)sticker.SetInstanceVariation(param, 1, 1);
    (void)region.AddRect(sticker.Bounds());
    return kErrNone;
}

int CStickerLayer::RemoveStickerInstance(int index, int removeFromList)
{
    if (index < 0 || index >= StickerCount())
        return kErrBadParam;
    CTmpLayerLoader loader(this);
    if (loader.Result())
        return loader.Result();
    const CStickerInstance& sticker = *m_aStickers[size_t(index)];
    // Returns before the list is touched, even with removeFromList set; DeleteStickerInstance
    // relies on that.
    if (!sticker.Rendered())
        return kErrOutOfMemory;
    const gCRect area = Intersect(sticker.Bounds(), LayerRect());
    // This also blanks the paint of other stickers in the area, which has to be composited again
    // afterwards.
    ClearCells(area);
    NoteRendered(area);
    if (removeFromList)
        m_aStickers.erase(m_aStickers.begin() + index);
    return kErrNone;
}

int CStickerLayer::MoveSticker(int from, int to)
{
    if (!Sticker(from) || to < 0 || to >= StickerCount())
        return kErrBadParam;
    std::unique_ptr<CStickerInstance> moved = std::move(m_aStickers[size_t(from)]);
    // After the erase, to counts in the shortened list and so is the final position: moving 0 to 2
    // in A, B, C leaves B, C and then gives B, C, A. It is at most the shortened length, so the
    // insertion stays in range.
    m_aStickers.erase(m_aStickers.begin() + from);
    m_aStickers.insert(m_aStickers.begin() + to, std::move(moved));
    return kErrNone;
}

void CStickerLayer::ClearCells(const gCRect& area)
{
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right;) {
            // End of the run within one tile. The mask works only for a power of two: with a side
            // of 64, x = 70 would give 127 + 1 = 128.
            const int32_t end = std::min(area.right, (x | (CPaintCellMap::kTileSide - 1)) + 1);
            // Where there is no tile there is nothing to clear.
            if (CPaintCellMap::CPaintCellTile* tile = m_Cells.GetTile(m_Cells.SlotOf(x, y), 1)) {
                CPaintCell* row = tile->Cells() + (y & (CPaintCellMap::kTileSide - 1)) * CPaintCellMap::kTileSide;
                std::fill(row + (x & (CPaintCellMap::kTileSide - 1)), row + (x & (CPaintCellMap::kTileSide - 1)) + (end - x),
                          CPaintCell{});
            }
            x = end;
        }
}

// The canvas shows the area again at its next render, and the thumbnail.
void CStickerLayer::NoteRendered(const gCRect& changed)
{
    if (changed.IsEmpty())
        return;
    MarkThumbnailChanged(changed);
    if (!m_pCanvas)
        return;
    // Rectangles end one past their last pixel, while these calls take inclusive ends: 10 to 20
    // marks columns 10 to 19. An empty rectangle would give crossed ends, hence the exit above.
    for (int32_t y = changed.top; y < changed.bottom; ++y)
        m_pCanvas->SetStartEndColumn(y, changed.left, changed.right - 1);
    m_pCanvas->SetStartEndRow(changed.top, changed.bottom - 1);
    m_pCanvas->AddMinMaxX(changed.left, changed.right - 1);
}

int CStickerLayer::AddStickerIntoLayer(int index, const gCRect& area, gCRect& changed)
{
    if (index < 0 || index >= StickerCount())
        return kErrBadParam;
    CTmpLayerLoader loader(this);
    if (loader.Result())
        return loader.Result();
    const CStickerInstance& sticker = *m_aStickers[size_t(index)];
    changed = gCRect{};
    if (!sticker.Rendered())
        return kErrNone;
    const gCRect target = Intersect(Intersect(sticker.Bounds(), area), LayerRect());
    if (target.IsEmpty())
        return kErrNone;
    const int32_t rows = target.bottom - target.top;
    const auto bands = StickerLayerBands(rows, CAppBase::m_nProcessorCount, CAppBase::m_fMultiThreadEnabled != 0);
    std::vector<SBandResult> results(bands.size());
    std::vector<int> codes(bands.size(), kErrNone);
    RunStickerBands(bands, [&](int32_t first, int32_t end) {
        // The callback receives rows and no band number, so the band is found by its first row,
        // which has to be unique.
        const size_t band = size_t(std::find_if(bands.begin(), bands.end(), [first](const auto& b) {
                                       return b.m_nFirst == first;
                                   }) - bands.begin());
        codes[band] = ChunkAddStickerIntoLayer(sticker, target, first, end, results[band]);
    });
    for (const SBandResult& result : results)
        changed = gCRect::Union(changed, result.painted);
    NoteRendered(changed);
    return bands.size() == 1 ? codes[0] : int(kErrNone);
}

int CStickerLayer::ChunkAddStickerIntoLayer(const CStickerInstance& sticker, const gCRect& target, int32_t first,
                                            int32_t end, SBandResult& result)
{
    CImage& image = *sticker.Rendered();
    std::unique_ptr<CRLEWrapper> reader;
    // Each band makes its own reader for a compressed image; for a plain one the pointer stays
    // null.
    if (image.IsCompressed() && image.RLE())
        reader = std::make_unique<CRLEWrapper>(*image.RLE());
    constexpr int32_t kSide = CPaintCellMap::kTileSide;
    const int32_t width = target.right - target.left;
    std::vector<CPixel> pixels(static_cast<size_t>(width));
    std::array<CPixel, kSide> colours;
    const CPixel::CGammaTable& gt = CToolBase::m_gtGammaTable;
    gCRect painted{};
    for (int32_t row = first; row < end; ++row) {
        const int32_t y = target.top + row;
        // Layer positions become image positions by subtracting the corner of the bounds:
        // target.left 100 with a bounds.left of 90 reads from column 10.
        if (!ReadRow(image, reader.get(), target.left - sticker.Bounds().left, y - sticker.Bounds().top, width,
                     pixels.data()))
            return kErrOutOfMemory;
        for (int32_t x = target.left; x < target.right;) {
            const int32_t stop = std::min(target.right, (x | (kSide - 1)) + 1);
            const CPixel* src = pixels.data() + (x - target.left);
            const int32_t n = stop - x;
            // Cells under transparent pixels are not touched, nor tiles made for them.
            int32_t lo = 0, hi = n;
            // Trims clear pixels at both ends only: alphas 0, 0, 50, 0, 255, 0 give lo = 2 and hi
            // = 5, so the clear pixel in the middle is still blended.
            while (lo < n && src[lo].Alpha() == 0)
                ++lo;
            while (hi > lo && src[hi - 1].Alpha() == 0)
                --hi;
            if (lo < hi) {
                CPaintCellMap::CPaintCellTile* tile = m_Cells.GetTile(m_Cells.SlotOf(x, y), 0);
                if (!tile || !tile->Cells())
                    return kErrOutOfMemory;
                CPaintCell* cells = tile->Cells() + (y & (kSide - 1)) * kSide + ((x + lo) & (kSide - 1));
                // The run stays within one tile, so it fits in colours. Only m_nColour is written
                // back; the other fields of the cells keep their values.
                for (int32_t i = 0; i < hi - lo; ++i)
                    colours[size_t(i)] = cells[i].Colour();
                GammaRow::SourceOver(colours.data(), src + lo, hi - lo, gt);
                for (int32_t i = 0; i < hi - lo; ++i)
                    cells[i].m_nColour = colours[size_t(i)].m_nValue;
                painted = gCRect::Union(painted, gCRect{x + lo, y, x + hi, y + 1});
            }
            x = stop;
        }
    }
    result.painted = painted;
    return kErrNone;
}

int CStickerLayer::RenderChangedStickerRegion(const CRegion& region)
{
    gCArray<gCRect> rects;
    if (const int rc = region.GetRects(rects))
        return rc;
    // Every rectangle is cleared before the first sticker is drawn, so no later clearing can wipe
    // fresh paint.
    for (int32_t i = 0; i < rects.GetSize(); ++i)
        ClearCells(Intersect(rects[i], LayerRect()));
    // Stickers form the outer loop, bottom first, so each rectangle gets them in stacking order.
    // The rectangles must not overlap, or a translucent sticker would be blended twice where they
    // do.
    for (int32_t s = 0; s < StickerCount(); ++s)
        for (int32_t i = 0; i < rects.GetSize(); ++i) {
            gCRect scratch;
            const gCRect overlap = Intersect(m_aStickers[size_t(s)]->Bounds(), rects[i]);
            if (!overlap.IsEmpty())
                (void)AddStickerIntoLayer(s, overlap, scratch);
        }
    gCRect shown = Intersect(region.m_rcBounds, LayerRect());
    if (shown.IsEmpty())
        return kErrNone;
    (void)UpdateLayerEffects(shown, nullptr);
    NoteRendered(shown);
    if (m_pCanvas && m_pCanvas->CanvasWidget())
        return m_pCanvas->InvalidateAndRender(shown, 1);
    return kErrNone;
}

int CStickerLayer::RebuildLayer()
{
    // Without this, the stickers would be blended over their own earlier paint and translucent
    // ones would grow denser.
    m_Cells.Zero();
    gCRect changed;
    for (int32_t i = 0; i < StickerCount(); ++i)
        (void)AddStickerIntoLayer(i, LayerRect(), changed);
    return RebuildThumbnail();
}

int CStickerLayer::Clear()
{
    if (IsRefused())
        return SendLayerLockedNotice();
    // The list has to be emptied along with the cells, or the next RebuildLayer would bring the
    // stickers back.
    m_aStickers.clear();
    return CLayer::Clear();
}
