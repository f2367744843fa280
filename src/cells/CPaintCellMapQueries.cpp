// The queries over a paint cell map's tiles: used blocks, emptiness, flatness
// and the fast colour sample.
#include "cells/CPaintCellMap.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gBlerp.h"
#include "base/gRound.h"
#include "cells/CPaintCellSwapFile.h"
#include "cells/CPaintCellTile.h"
#include "cells/CPaintCellTileReader.h"
#include "raster/CRegion.h"

int CPaintCellMap::GetActiveBlocks(CRegion& region) const
{
    // Slot rectangles do not overlap one another but may overlap rectangles the region already
    // holds, so the fast add is kept for a region that starts empty. The test comes before the
    // loop, as the first add would change its answer.
    const bool fFast = region.m_aRects.GetSize() == 0;
    for (int32_t nSlot = 0; nSlot < SlotCount(); ++nSlot) {
        if (!SlotUsed(nSlot))
            continue;
        const int rc = fFast ? region.AddRectFast(SlotRect(nSlot)) : region.AddRect(SlotRect(nSlot));
        if (rc)
            return rc;
    }
    return kErrNone;
}

gCRect CPaintCellMap::GetActiveBlocksBounds() const
{
    gCRect bounds;
    bool fAny = false;
    for (int32_t nSlot = 0; nSlot < SlotCount(); ++nSlot) {
        if (!SlotUsed(nSlot))
            continue;
        const gCRect rc = SlotRect(nSlot);
        bounds = fAny ? gCRect{std::min(bounds.left, rc.left), std::min(bounds.top, rc.top),
                               std::max(bounds.right, rc.right), std::max(bounds.bottom, rc.bottom)}
                      : rc;
        fAny = true;
    }
    if (!fAny)
        return gCRect{};
    // Tiles at the right and bottom edge can reach past the map: at a width of 200 the second
    // column ends at 256 and is cut to 200.
    return gCRect{std::max(bounds.left, 0), std::max(bounds.top, 0), std::min(bounds.right, Width()),
                  std::min(bounds.bottom, Height())};
}

// Gives 1 only when no used tile has paint and all could be read. It changes the map on the way:
// tiles without paint are removed until the first painted one ends the search.
int CPaintCellMap::IsBlank()
{
    CPaintCellTileReader reader(*this);
    if (reader.Status())
        return 0;
    bool fUnreadable = false;
    for (int32_t nSlot = 0; nSlot < SlotCount(); ++nSlot) {
        if (!SlotUsed(nSlot))
            continue;
        int rc = kErrNone;
        const CPaintCell* pCells = reader.Cells(nSlot, rc);
        if (rc) {
            fUnreadable = true;
            continue;
        }
        if (pCells && CPaintCellTileReader::HasPaint(pCells))
            return 0;
        RemoveSlot(nSlot);
    }
    return fUnreadable ? 0 : 1;
}

// Unlike IsBlank it goes on past painted tiles, so one call removes every readable tile without
// paint. A tile that cannot be read counts as painted and stays.
int CPaintCellMap::CullEmptyBlocks()
{
    CPaintCellTileReader reader(*this);
    if (reader.Status())
        return 0;
    bool fPaint = false;
    for (int32_t nSlot = 0; nSlot < SlotCount(); ++nSlot) {
        if (!SlotUsed(nSlot))
            continue;
        int rc = kErrNone;
        const CPaintCell* pCells = reader.Cells(nSlot, rc);
        if (rc || (pCells && CPaintCellTileReader::HasPaint(pCells)))
            fPaint = true;
        else
            RemoveSlot(nSlot);
    }
    return fPaint ? 0 : 1;
}

int CPaintCellMap::CullEmptyBlock(uint32_t nSlot)
{
    // The unsigned compare also catches a negative index converted by the caller. An absent tile
    // counts as culled.
    if (nSlot >= uint32_t(SlotCount()) || !SlotUsed(int32_t(nSlot)))
        return 1;
    CPaintCellTileReader reader(*this);
    if (reader.Status())
        return 0;
    int rc = kErrNone;
    const CPaintCell* pCells = reader.Cells(int32_t(nSlot), rc);
    if (rc || (pCells && CPaintCellTileReader::HasPaint(pCells)))
        return 0;
    RemoveSlot(int32_t(nSlot));
    return 1;
}

// Each tile is tested by itself, so 1 does not say that the tiles match one another; a map without
// tiles gives 1 and an unreadable tile 0.
int CPaintCellMap::TestForFlatness() const
{
    CPaintCellTileReader reader(*this);
    if (reader.Status())
        return 0;
    for (int32_t nSlot = 0; nSlot < SlotCount(); ++nSlot) {
        if (!SlotUsed(nSlot))
            continue;
        int rc = kErrNone;
        const CPaintCell* pCells = reader.Cells(nSlot, rc);
        if (rc || (pCells && !CPaintCellTileReader::IsFlat(pCells)))
            return 0;
    }
    return 1;
}

namespace {

// The colour of a map cell; 0 outside the map or in an absent tile.
uint32_t ColourAt(const CPaintCellMap& map, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= map.Width() || y >= map.Height())
        return 0;
    const CPaintCellMap::CPaintCellTile* pTile = map.PeekTile(map.SlotOf(x, y));
    const CPaintCell* pCells = pTile ? pTile->Cells() : nullptr;
    constexpr int32_t kMask = CPaintCellMap::kTileSide - 1;
    // Cell (130, 5) lies in the second tile column at 5 * 128 + 2 = 642.
    return pCells ? pCells[(y & kMask) * CPaintCellMap::kTileSide + (x & kMask)].m_nColour : 0;
}

CPixel BlerpAt(const CPaintCellMap& map, int32_t ix, int32_t iy, uint32_t fx, uint32_t fy)
{
    if (fx == 0 && fy == 0 && ix >= 0 && iy >= 0)
        return CPixel(ColourAt(map, ix, iy));
    return CPixel(SafeBlerp(ColourAt(map, ix, iy), ColourAt(map, ix + 1, iy), ColourAt(map, ix, iy + 1),
                            ColourAt(map, ix + 1, iy + 1), fx, fy));
}

} // namespace

CPixel CPaintCellMap::SubSamplePixelFastUnsafe(int32_t x, int32_t y) const
{
    if (x < -0x10000 || y < -0x10000 || (x >> 16) >= Width() || (y >> 16) >= Height())
        return CPixel(0);
    // In 16.16 form 0x18000 is 1.5: column 1, fraction 0x80. The shift rounds down, so -0x8000
    // gives column -1 and again 0x80.
    return BlerpAt(*this, x >> 16, y >> 16, uint32_t(x >> 8) & 0xFF, uint32_t(y >> 8) & 0xFF);
}

CPixel CPaintCellMap::SubSamplePixelFastUnsafe(float x, float y) const
{
    // Written so that NaN fails too.
    if (!(x >= -1.0f && y >= -1.0f && x < float(Width()) && y < float(Height())))
        return CPixel(0);
    // Floor and not a cast, which would turn -0.25 into column 0; floor gives column -1 and a
    // fraction of 0.75 * 255, rounded to 191.
    const int32_t ix = int32_t(std::floor(x));
    const int32_t iy = int32_t(std::floor(y));
    return BlerpAt(*this, ix, iy, uint32_t(RoundToInt((x - float(ix)) * 255.0f)),
                   uint32_t(RoundToInt((y - float(iy)) * 255.0f)));
}
