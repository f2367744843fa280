// The stencil byte of the canvas mask and the window's mask edge map, each
// renewed over the areas that changed.
#include "stencils/CPV3FrisketManager.h"
#include "app/CHFMBackdrop.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerBase.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "raster/CImage16.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CStencilView.h"
#include "stencils/StencilRow.h"
#include <algorithm>

namespace {

// Keeps two results of the stencils current, area by area: the low byte of the canvas mask, in
// canvas pixels, and the edge map, in window pixels. MaskArea and OutlineArea take the area before
// and after a change and rebuild both from the stencils that take part. Mask work first merges the
// temporary layer, while the old mask still stands. Where canvas and window pixels coincide, the
// mask is copied from the shown images, and only what they do not cover is computed. Passing the
// same area twice renews it in place.
bool Overlaps(const gCRect& a, const gCRect& b)
{
    return !CStencilRaster::Intersect(a, b).IsEmpty();
}

// newArea, then the pieces of oldArea outside it.
std::vector<gCRect> ChangedAreas(const gCRect& oldArea, const gCRect& newArea)
{
    // Cutting one rectangle out of another leaves at most four pieces. An area from 0 to 100 moved
    // right by 40 at the same height gives 40 to 140 and the strip 0 to 40, so no pixel is renewed
    // twice.
    gCRect pieces[4];
    const int n = gCRect::Difference(oldArea, newArea, pieces);
    std::vector<gCRect> areas{newArea};
    areas.insert(areas.end(), pieces, pieces + n);
    return areas;
}

} // namespace

gCRect CPV3FrisketManager::WindowRect(CFrisketWidget& stencil)
{
    gCRect rect{0, 0, stencil.Width(), stencil.Height()};
    stencil.LocalToBackdrop(rect);
    return rect;
}

CImage8* CPV3FrisketManager::EdgeMap()
{
    // Null when there is no container or its backdrop is of another kind; callers then skip the
    // edge work.
    CWidget* container = Container();
    auto* backdrop = container ? dynamic_cast<CHFMBackdrop*>(container->Backdrop()) : nullptr;
    return backdrop ? backdrop->EdgeMap() : nullptr;
}

int CPV3FrisketManager::MergeCurrentAndTempLayer()
{
    CCanvas* canvas = Canvas();
    CImage16* mask = canvas ? canvas->MaskImage() : nullptr;
    // Without a stencil or selection mask in force there is nothing to merge through, which is a
    // normal end and not an error.
    if (!mask || (!canvas->m_fStencilMask && !canvas->m_fHasSelectionMask))
        return kErrNone;
    CLayerManager& layers = canvas->LayerManager();
    auto* active = dynamic_cast<CLayer*>(layers.ActiveLayer());
    CLayer* temp = layers.TemporaryMaskLayer();
    if (!active || !temp || active->LayerType() != CLayerBase::kPaint)
        return kErrNone;
    // Loads the active layer for the work below; the check after it turns a failed load into an
    // error before any tile is touched.
    CLayerBase::CTmpLayerLoader loaded(active);
    if (!active->IsLoaded())
        return kErrOutOfMemory;
    const gCRect whole{0, 0, mask->Width(), mask->Height()};
    gCRect changed{};
    // The smaller count keeps the index valid in both cell maps.
    const int32_t slots = std::min(temp->m_Cells.SlotCount(), active->m_Cells.SlotCount());
    for (int32_t i = 0; i < slots; ++i) {
        CPaintCellMap::CPaintCellTile* from = temp->m_Cells.PeekTile(i);
        CPaintCellMap::CPaintCellTile* into = from ? active->m_Cells.PeekTile(i) : nullptr;
        // Tiles at the right and bottom may reach past the canvas, so they are clipped to the mask
        // before a navigator is opened on them.
        const gCRect tile = CStencilRaster::Intersect(temp->m_Cells.SlotRect(i), whole);
        if (!into || tile.IsEmpty())
            continue;
        CImNav16 nav(mask, &tile);
        if (nav.m_pData && into->MaskMergeTile(from, &nav) == kErrNone)
            changed = gCRect::Union(changed, tile);
    }
    // Emptied after the merge, so that the same paint is not merged again by the next call.
    temp->m_Cells.Zero();
    if (!changed.IsEmpty())
        (void)canvas->InvalidateAndRender(changed, 0);
    return kErrNone;
}

int CPV3FrisketManager::MaskArea(const gCRect& oldArea, const gCRect& newArea)
{
    // Must come before any mask byte changes: the waiting paint is merged through the mask as it
    // was.
    if (const int rc = MergeCurrentAndTempLayer())
        return rc;
    CCanvas* canvas = Canvas();
    CImage16* mask = canvas ? canvas->MaskImage() : nullptr;
    if (!mask)
        return kErrNone;
    const gCRect whole{0, 0, mask->Width(), mask->Height()};
    gCPoint origin{0, 0};
    const bool fast = PixelForPixel(*canvas, origin);
    // Decided afresh from all stencils over the whole canvas, not just the changed area, as a
    // stencil elsewhere may still mask.
    canvas->m_fStencilMask = 0;
    for (CFrisketWidget* stencil : m_aFriskets)
        if (TakesPart(*stencil, true) && Overlaps(stencil->ClientAreaInCanvas(), whole))
            canvas->m_fStencilMask = 1;
    for (const gCRect& area : ChangedAreas(oldArea, newArea)) {
        const gCRect rect = CStencilRaster::Intersect(area, whole);
        if (rect.IsEmpty())
            continue;
        // The first stencil over the area writes straight into the stencil
        // byte there (at zoom 1 its shown image's alpha, else its image's
        // coverage), sparing a pass that clears it.
        CFrisketWidget* first = nullptr;
        // What the first stencil really wrote, which may be less than its part or nothing; the
        // clearing and computing below rely on it.
        gCRect written{};
        for (CFrisketWidget* stencil : m_aFriskets)
            if (!first && TakesPart(*stencil, true) && Overlaps(stencil->ClientAreaInCanvas(), rect))
                first = stencil;
        if (first) {
            const gCRect part = CStencilRaster::Intersect(first->ClientAreaInCanvas(), rect);
            const int rc = fast ? CopyShown(*first, *mask, part, origin, true, written)
                                : first->ReplaceMask(mask, part, written);
            if (rc)
                return rc;
        }
        gCRect cleared[4];
        // Whatever the first stencil did not write still holds old values and must be cleared
        // before the others are added.
        const int pieces = gCRect::Difference(rect, written, cleared);
        for (int i = 0; i < pieces; ++i) {
            CImNav16 nav(mask, &cleared[i]);
            if (!nav.m_pData)
                return kErrOutOfMemory;
            for (int32_t y = 0; y < nav.m_nHeight; ++y) {
                // Only the low byte belongs to the stencils; the high byte is kept, so 0x80FF
                // becomes 0x8000.
                uint16_t* row = nav.Row(y);
                for (int32_t x = 0; x < nav.m_nWidth; ++x)
                    row[x] &= 0xFF00;
            }
        }
        for (CFrisketWidget* stencil : m_aFriskets) {
            const gCRect part = CStencilRaster::Intersect(stencil->ClientAreaInCanvas(), rect);
            // Written whole above, unless only its shown image was.
            if (!TakesPart(*stencil, true) || part.IsEmpty() || (stencil == first && !fast && !written.IsEmpty()))
                continue;
            // The first stencil's shown pixels are already in place, so only its remainder is
            // computed; the others are added in full.
            const int rc = stencil == first && fast ? ComputeBeyond(*stencil, *mask, part, written)
                                                    : MaskStencil(*stencil, *mask, part, fast ? &origin : nullptr);
            if (rc)
                return rc;
        }
    }
    return kErrNone;
}

bool CPV3FrisketManager::PixelForPixel(const CCanvas& canvas, gCPoint& origin)
{
    const CStencilView view(canvas);
    // A copy needs one window pixel for each canvas pixel, so any zoom, turn or mirroring rules it
    // out.
    if (view.Scale() != 1.0f || view.Turns() != 0.0f || view.MirrorH() || view.MirrorV())
        return false;
    const gCRPoint at = view.CanvasToWindow({0, 0});
    origin = {int32_t(at.x), int32_t(at.y)};
    // The canvas corner must also fall on a whole pixel: 12.5 is cut to 12, no longer matches, and
    // gives false.
    return float(origin.x) == at.x && float(origin.y) == at.y;
}

int CPV3FrisketManager::CopyShown(CFrisketWidget& stencil, CImage16& mask, const gCRect& part, gCPoint shownAt,
                                  bool replace, gCRect& copied)
{
    // Left empty with kErrNone when the shown image cannot be used, which tells the caller to
    // compute the whole part instead.
    copied = {};
    CImage* shown = stencil.ShownImageCurrent() ? stencil.Image() : nullptr;
    gCRect frame = WindowRect(stencil);
    // An image of another size than its frame would not match pixel for pixel.
    if (!shown || shown->Width() != frame.right - frame.left || shown->Height() != frame.bottom - frame.top)
        return kErrNone;
    // From window to canvas pixels: with the canvas corner at window x 20, a frame starting at 120
    // starts at canvas x 100.
    frame = {frame.left - shownAt.x, frame.top - shownAt.y, frame.right - shownAt.x, frame.bottom - shownAt.y};
    const gCRect area = CStencilRaster::Intersect(frame, part);
    if (area.IsEmpty())
        return kErrNone;
    const gCRect local{area.left - frame.left, area.top - frame.top, area.right - frame.left,
                       area.bottom - frame.top};
    CImNav16 to(&mask, &area);
    CImNav from(shown, &local);
    if (!to.m_pData || !from.m_pData)
        return kErrOutOfMemory;
    // Replacing is for the first stencil, whose target still holds old values; the others take the
    // larger value, so that overlapping stencils add to each other.
    const auto row = replace ? StencilRow::SetLowByteFromAlpha : StencilRow::MaxLowByteFromAlpha;
    for (int32_t y = 0; y < to.m_nHeight; ++y)
        row(to.Row(y), reinterpret_cast<const uint32_t*>(from.Row(y)), to.m_nWidth);
    copied = area;
    return kErrNone;
}

int CPV3FrisketManager::ComputeBeyond(CFrisketWidget& stencil, CImage16& mask, const gCRect& part,
                                      const gCRect& copied)
{
    // Only the pieces of the part outside the copied area, so no pixel is worked out a second
    // time.
    gCRect rest[4];
    const int n = gCRect::Difference(part, copied, rest);
    for (int i = 0; i < n; ++i)
        if (const int rc = stencil.CreateMask(&mask, rest[i]))
            return rc;
    return kErrNone;
}

int CPV3FrisketManager::MaskStencil(CFrisketWidget& stencil, CImage16& mask, const gCRect& part, const gCPoint* shownAt)
{
    gCRect copied{};
    // A null origin means that the view is not pixel for pixel; then nothing is copied and the
    // whole part is computed.
    if (shownAt)
        if (const int rc = CopyShown(stencil, mask, part, *shownAt, false, copied))
            return rc;
    // What lies beyond the shown image (off the window) is computed.
    return ComputeBeyond(stencil, mask, part, copied);
}

int CPV3FrisketManager::OutlineArea(const gCRect& oldArea, const gCRect& newArea)
{
    CCanvas* canvas = Canvas();
    if (!canvas)
        return kErrNone;
    // Cleared before the map is looked up, so without a map the canvas does not keep a stale flag.
    canvas->m_fStencilEdges = 0;
    CImage8* map = EdgeMap();
    if (!map)
        return kErrNone;
    const gCRect whole{0, 0, map->Width(), map->Height()};
    const gCRect canvasRect{0, 0, canvas->Width(), canvas->Height()};
    for (CFrisketWidget* stencil : m_aFriskets)
        if (TakesPart(*stencil, false) && Overlaps(stencil->ClientAreaInCanvas(), canvasRect))
            canvas->m_fStencilEdges = 1;
    for (const gCRect& area : ChangedAreas(oldArea, newArea)) {
        const gCRect rect = CStencilRaster::Intersect(area, whole);
        if (rect.IsEmpty())
            continue;
        CImNav8 nav(map, &rect);
        if (!nav.m_pData)
            return kErrOutOfMemory;
        // Starting from zero lets stencils that have left the area vanish, and lets the others be
        // combined by maximum in any order.
        nav.Fill(0);
        for (CFrisketWidget* stencil : m_aFriskets) {
            const gCRect frame = WindowRect(*stencil);
            const gCRect part = CStencilRaster::Intersect(frame, rect);
            if (!TakesPart(*stencil, false) || part.IsEmpty() || !stencil->Image())
                continue;
            // The same part seen from the stencil's own corner, as its image starts at 0, 0 there.
            const gCRect local{part.left - frame.left, part.top - frame.top, part.right - frame.left,
                               part.bottom - frame.top};
            CImNav image(stencil->Image(), &local);
            if (!image.m_pData)
                return kErrOutOfMemory;
            for (int32_t y = 0; y < image.m_nHeight; ++y) {
                const CPixel* from = image.Row(y);
                // The navigator starts at rect, not at the stencil: with rect.left 100 and
                // part.left 130, writing begins at column 30.
                uint8_t* to = nav.Row(part.top - rect.top + y) + (part.left - rect.left);
                for (int32_t x = 0; x < image.m_nWidth; ++x)
                    to[x] = std::max(to[x], uint8_t(from[x].m_nValue >> 24));
            }
        }
    }
    return kErrNone;
}

int CPV3FrisketManager::RemaskFrisket(CFrisketWidget* stencil)
{
    if (!stencil)
        return kErrBadParam;
    if (stencil->Guides()) {
        // Nothing has moved, so the frame serves as both old and new area and is renewed once.
        const gCRect frame = WindowRect(*stencil);
        if (const int rc = OutlineArea(frame, frame))
            return rc;
    }
    if (!stencil->Masks())
        return kErrNone;
    const gCRect area = stencil->ClientAreaInCanvas();
    return MaskArea(area, area);
}

void CPV3FrisketManager::RebuildEverything()
{
    CCanvas* canvas = Canvas();
    if (!canvas || !canvas->MaskImage())
        return;
    // The shown images come first, since both the mask and the edge map read from them.
    for (CFrisketWidget* stencil : m_aFriskets)
        if (stencil->Canvas() == canvas)
            (void)stencil->RebuildContents(0);
    // With the whole canvas as both areas, traces of stencils that are no longer there are cleared
    // too.
    const gCRect whole{0, 0, canvas->Width(), canvas->Height()};
    (void)MaskArea(whole, whole);
    if (CImage8* map = EdgeMap()) {
        const gCRect window{0, 0, map->Width(), map->Height()};
        (void)OutlineArea(window, window);
    }
}
