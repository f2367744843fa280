// The bounds of the painted cells, of the cells a guide snaps to and of the
// stroke in progress.
#include <algorithm>

#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include "cells/CPaintCellTileReader.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"

namespace {

constexpr int32_t kSide = CPaintCellMap::kTileSide;

// Grows the exact bounds of the counted cells tile by tile, skipping tiles
// inside the bounds found so far, and rows' middles already inside them.
class CBoundsScan {
public:
    // counts(x, y, element) for the elements of a tile whose top-left cell is
    // at the rectangle's corner; r is the tile's part inside the map.
    template <class T, class F>
    void Tile(const T* pElements, const gCRect& tile, const gCRect& r, F counts)
    {
        if (m_fAny && r.left >= m_rc.left && r.right <= m_rc.right && r.top >= m_rc.top && r.bottom <= m_rc.bottom)
            return;
        for (int32_t y = r.top; y < r.bottom; ++y) {
            const T* pRow = pElements + (y - tile.top) * kSide - tile.left;
            auto hit = [&](int32_t x) { return counts(x, y, pRow[x]); };
            const bool fOutsideRows = !m_fAny || y < m_rc.top || y >= m_rc.bottom;
            const int32_t nLeftEnd = fOutsideRows ? r.right : std::min(m_rc.left, r.right);
            for (int32_t x = r.left; x < nLeftEnd; ++x)
                if (hit(x)) {
                    Widen(x, y);
                    break;
                }
            const int32_t nRightEnd = fOutsideRows ? r.left : std::max(m_rc.right, r.left);
            for (int32_t x = r.right - 1; x >= nRightEnd; --x)
                if (hit(x)) {
                    Widen(x, y);
                    break;
                }
        }
    }

    gCRect Result() const { return m_fAny ? m_rc : gCRect{-1, -1, -1, -1}; }

private:
    void Widen(int32_t x, int32_t y)
    {
        m_rc = m_fAny ? gCRect{std::min(m_rc.left, x), std::min(m_rc.top, y), std::max(m_rc.right, x + 1),
                               std::max(m_rc.bottom, y + 1)}
                      : gCRect{x, y, x + 1, y + 1};
        m_fAny = true;
    }

    gCRect m_rc;
    bool m_fAny = false;
};

gCRect Inside(const gCRect& a, const gCRect& b)
{
    return gCRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

} // namespace

template <class F>
gCRect CPaintCellMap::ScanCells(F counts) const
{
    CPaintCellTileReader reader(*this);
    if (reader.Status())
        return gCRect{};
    CBoundsScan scan;
    for (int32_t nSlot = 0; nSlot < SlotCount(); ++nSlot) {
        int rc = 0;
        const CPaintCell* pCells = reader.Cells(nSlot, rc);
        if (rc)
            return gCRect{};
        if (pCells)
            scan.Tile(pCells, SlotRect(nSlot), Inside(SlotRect(nSlot), m_rcBounds), counts);
    }
    return scan.Result();
}

gCRect CPaintCellMap::GetLayerActiveArea(CImage16* pMask)
{
    const bool fMask = pMask && pMask->Width() == Width() && pMask->Height() == Height();
    CImNav16 mask(fMask ? pMask : nullptr);
    const bool fUseMask = mask.m_pData != nullptr;
    return ScanCells([&](int32_t x, int32_t y, const CPaintCell& c) {
        return !c.IsEmpty() && (!fUseMask || mask.Row(y)[x] <= 0xFEFF);
    });
}

gCRect CPaintCellMap::GetLayerBoundsForGuide(unsigned nThreshold)
{
    const uint64_t nLeast = uint64_t(nThreshold) << 24;
    return ScanCells([nLeast](int32_t, int32_t, const CPaintCell& c) { return c.m_nColour >= nLeast; });
}

gCRect CPaintCellMap::GetLayerActiveTransitArea()
{
    // Transit tiles never leave memory; the map is loaded as callers of this
    // scan expect, whether or not that succeeds.
    Load();
    CBoundsScan scan;
    for (int32_t nSlot = 0; nSlot < int32_t(m_aTransitTiles.m_nCount); ++nSlot) {
        CTransitTile* pTile = m_aTransitTiles.m_pData[nSlot];
        if (const uint16_t* pValues = pTile ? pTile->Values() : nullptr)
            scan.Tile(pValues, SlotRect(nSlot), Inside(SlotRect(nSlot), m_rcBounds),
                      [](int32_t, int32_t, uint16_t v) { return v != 0; });
    }
    return scan.Result();
}
