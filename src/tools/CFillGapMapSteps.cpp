// The steps of the gap analysis, each over a band of rows of the current tile
// with its margin. Bands write disjoint rows of the work images, of the core
// flags (whose tiles exist before any band runs) and of the level map.
#include <algorithm>

#include "base/ErrorCodes.h"
#include "cells/CFlagMap.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "tools/CFillGapMap.h"

namespace {

// A distance word carries two 16-bit values, and the smaller one counts as the cell's distance:
// 0x00300050 holds 48 and 80 and gives 48.
uint32_t SmallerHalf(uint32_t w)
{
    return std::min(w >> 16, w & 0xffff);
}

// The distance word of a work cell.
uint32_t& DistanceAt(const CImNav& nav, int32_t x, int32_t y)
{
    // The row address is cast before indexing, so x counts whole 32-bit words. The steps also call
    // this with x = 0 to get a row's start.
    return reinterpret_cast<uint32_t*>(nav.RowAddress(y))[x];
}

// The word of the core flags holding (x, y) and the flag's bit in it.
uint64_t& FlagWord(CFlagMap& flags, int32_t x, int32_t y)
{
    // A flag tile is 64 cells wide and 128 rows high, with one word for each row: (70, 130) lies
    // in tile column 1, tile row 1, word 2. The tile is dereferenced untested, so it must already
    // exist.
    CFlagMap::CMapTile* pTile = flags.PeekTile((y >> 7) * flags.TilesPerRow() + (x >> 6));
    return pTile->Words()[y & 127];
}

uint64_t FlagBit(int32_t x)
{
    // The leftmost cell of a word takes the highest bit: x = 0 is bit 63 and x = 70 is bit 57.
    return uint64_t(1) << (63 - (x & 63));
}

// A cell's coverage: 0 under a closed mask (either byte 255), else the match
// of its colour (0 where its tile does not exist).
uint16_t Coverage(const CFillGapMap::SGapThreadData& d, const CPaintCell* pCells, int32_t x, int32_t y)
{
    // The mask is indexed with layer coordinates, not work image ones, so x and y must lie inside
    // the layer.
    if (d.m_pMaskNav) {
        const uint16_t m = d.m_pMaskNav->Row(y)[x];
        // Only a full 255 closes a cell. At 254 the mask has no effect, as its value never scales
        // the coverage.
        if ((m >> 8) == 255 || (m & 255) == 255)
            return 0;
    }
    const CPixel colour(pCells ? pCells[((y & 127) << 7) + (x & 127)].m_nColour : 0u);
    return d.m_pParams->match.GenAlpha(colour, *d.m_pParams->pGamma);
}

// Writes level values into the map along one row, keeping the tile of the
// last write.
class CLevelRow {
public:
    CLevelRow(CTileMapBase<unsigned char>& map, int32_t y) : m_map(map), m_nY(y) {}

    // False when the tile cannot be made.
    bool Set(int32_t x, uint8_t v)
    {
        const int32_t nSlot = m_map.SlotOf(x, m_nY);
        if (nSlot != m_nSlot) {
            // The slot is remembered even when no tile could be made, so later cells of that tile
            // fail at once instead of asking for it again.
            CTileMapBase<unsigned char>::CMapTile* pTile = m_map.GetTile(nSlot, 0);
            m_pElements = pTile ? pTile->Elements() : nullptr;
            m_nSlot = nSlot;
        }
        if (!m_pElements)
            return false;
        m_pElements[((m_nY & 127) << 7) + (x & 127)] = v;
        return true;
    }

private:
    CTileMapBase<unsigned char>& m_map;
    int32_t m_nY;
    int32_t m_nSlot = -1;
    unsigned char* m_pElements = nullptr;
};

// Grows rc to take in cell (x, y), with right and bottom exclusive. An empty rc is replaced, so
// its corner does not count: (5, 7) gives {5, 7, 6, 8}, and adding (3, 9) gives {3, 7, 6, 10}.
gCRect Extend(const gCRect& rc, int32_t x, int32_t y)
{
    if (rc.right <= rc.left)
        return gCRect{x, y, x + 1, y + 1};
    return gCRect{std::min(rc.left, x), std::min(rc.top, y), std::max(rc.right, x + 1), std::max(rc.bottom, y + 1)};
}

} // namespace

// The entries adapt the steps to a plain pointer argument. It must point to an SGapThreadData that
// lives until the task ends, since results are written back into it.
void CFillGapMap::CreateVoronoiSourceThreadEntry(void* pData)
{
    CreateVoronoiSource(*static_cast<SGapThreadData*>(pData));
}

void CFillGapMap::CopyVoronoiSourceEntry(void* pData)
{
    CopyVoronoiSource(*static_cast<SGapThreadData*>(pData));
}

void CFillGapMap::CullFirstVoronoiThreadEntry(void* pData)
{
    CullFirstVoronoi(*static_cast<SGapThreadData*>(pData));
}

void CFillGapMap::FlagCulledAreasThreadEntry(void* pData)
{
    FlagCulledAreas(*static_cast<SGapThreadData*>(pData));
}

void CFillGapMap::CreateVoronoiSource(SGapThreadData& d)
{
    const gCRect& layer = d.m_pCells->Bounds();
    for (int32_t j = d.m_nFirstRow; j < d.m_nEndRow; ++j) {
        uint16_t* pCoverage = d.m_pCoverageNav->Row(j);
        uint32_t* pDistance = &DistanceAt(*d.m_pDistanceNav, 0, j);
        // Both images are cleared over the band's columns first, because the rows and columns
        // outside the layer are skipped below and would otherwise keep the values of an earlier
        // tile.
        std::fill(pCoverage + d.m_nFirstColumn, pCoverage + d.m_nEndColumn, uint16_t(0));
        std::fill(pDistance + d.m_nFirstColumn, pDistance + d.m_nEndColumn, 0u);
        const int32_t y = d.m_rcRect.top + j;
        if (y < layer.top || y >= layer.bottom)
            continue;
        // Clips to the layer in work image columns: with the tile's left at -20 and the layer's at
        // 0, cells start at column 20.
        const int32_t nFirst = std::max(d.m_nFirstColumn, layer.left - d.m_rcRect.left);
        const int32_t nEnd = std::min(d.m_nEndColumn, layer.right - d.m_rcRect.left);
        int32_t nSlot = -1;
        const CPaintCell* pCells = nullptr;
        for (int32_t i = nFirst; i < nEnd; ++i) {
            const int32_t x = d.m_rcRect.left + i;
            if (d.m_pCells->SlotOf(x, y) != nSlot) {
                nSlot = d.m_pCells->SlotOf(x, y);
                const CPaintCellMap::CPaintCellTile* pTile = d.m_pCells->PeekTile(nSlot);
                pCells = pTile ? pTile->Cells() : nullptr;
            }
            const uint16_t c = Coverage(d, pCells, x, y);
            pCoverage[i] = c;
            // The lower half is 0, so SmallerHalf gives 0 here until distances have been worked
            // out in this image. CopyVoronoiSource has nothing to copy before that.
            pDistance[i] = uint32_t(c) << 16;
            if (c != 0)
                d.m_fResult = 0;
        }
    }
}

// CullFirstVoronoi overwrites the distance image, so the boundary distances are saved here first.
// Each level can then test them again.
void CFillGapMap::CopyVoronoiSource(SGapThreadData& d)
{
    for (int32_t j = d.m_nFirstRow; j < d.m_nEndRow; ++j) {
        uint16_t* pBoundary = d.m_pBoundaryNav->Row(j);
        const uint32_t* pDistance = &DistanceAt(*d.m_pDistanceNav, 0, j);
        for (int32_t i = d.m_nFirstColumn; i < d.m_nEndColumn; ++i)
            pBoundary[i] = uint16_t(SmallerHalf(pDistance[i]));
    }
}

void CFillGapMap::CullFirstVoronoi(SGapThreadData& d)
{
    // The least boundary distance of a core: 206 at level 25, 22 at level 2. Lower levels
    // therefore accept cores in narrower places.
    const uint32_t nCoreDistance = uint32_t(8 * d.m_nLevel + 6);
    for (int32_t j = d.m_nFirstRow; j < d.m_nEndRow; ++j) {
        const uint16_t* pCoverage = d.m_pCoverageNav->Row(j);
        const uint16_t* pBoundary = d.m_pBoundaryNav->Row(j);
        uint32_t* pDistance = &DistanceAt(*d.m_pDistanceNav, 0, j);
        for (int32_t i = d.m_nFirstColumn; i < d.m_nEndColumn; ++i) {
            // Cells outside the layer have no coverage.
            const bool fCore = pCoverage[i] != 0 && pBoundary[i] >= nCoreDistance;
            // A word holds 64 cells of a single row, so this read and write back needs no lock as
            // long as bands share no row. Splitting a row between bands would lose flags. The bit
            // is cleared as well as set, since it may remain from an earlier pass.
            uint64_t& word = FlagWord(*d.m_pCoreFlags, i, j);
            word = fCore ? word | FlagBit(i) : word & ~FlagBit(i);
            pDistance[i] = fCore ? 0xffff0000u : 0u;
            if (fCore)
                d.m_fResult = 0;
        }
    }
}

// Compares d with the neighbours' distances. The cell's column and row must have a neighbour on
// every side in the work image, because nothing is checked here.
bool CFillGapMap::IsRidge(const CImNav& nav, int32_t x, int32_t y, uint32_t d)
{
    // The eight neighbours in ring order from the upper left, clockwise.
    static constexpr int32_t kRing[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    for (int32_t s = 0; s < 4; ++s) {
        bool fRising = false;
        // Leaves out two opposite neighbours, s + 3 and s + 7, and tests the three on either side
        // of that line. For s = 0 these are the rows above and below. If none of the six reaches d
        // + 10 (50 for d = 40), the cell is a ridge.
        for (const int32_t k : {s, s + 1, s + 2, s + 4, s + 5, s + 6}) {
            const int32_t* o = kRing[k & 7];
            fRising = fRising || SmallerHalf(DistanceAt(nav, x + o[0], y + o[1])) >= d + 10;
        }
        if (!fRising)
            return true;
    }
    return false;
}

void CFillGapMap::FlagCulledAreas(SGapThreadData& d)
{
    // At level 25 a cell more than 200 from the nearest core is culled and gets the value 225; one
    // at exactly 200 is not.
    const uint32_t nFar = uint32_t(8 * d.m_nLevel);
    const uint8_t nCulled = CulledValue(d.m_nLevel);
    for (int32_t j = d.m_nFirstRow; j < d.m_nEndRow; ++j) {
        const int32_t y = d.m_rcRect.top + j;
        const uint16_t* pCoverage = d.m_pCoverageNav->Row(j);
        const uint32_t* pDistance = &DistanceAt(*d.m_pDistanceNav, 0, j);
        CLevelRow levels(*d.m_pLevels, y);
        for (int32_t i = d.m_nFirstColumn; i < d.m_nEndColumn; ++i) {
            // Cells without coverage and core cells are never marked at this level.
            if (pCoverage[i] == 0 || (FlagWord(*d.m_pCoreFlags, i, j) & FlagBit(i)))
                continue;
            const int32_t x = d.m_rcRect.left + i;
            const uint32_t nDistance = SmallerHalf(pDistance[i]);
            uint8_t v = 0;
            // Culling goes before the ridge test. A ridge neither extends the culled bounds nor
            // clears m_fResult.
            if (nDistance > nFar) {
                v = nCulled;
                d.m_rcCulled = Extend(d.m_rcCulled, x, y);
                d.m_fResult = 0;
            } else if (d.m_fFirstLevel && IsRidge(*d.m_pDistanceNav, i, j, nDistance)) {
                v = kRidge;
            }
            // A value of 0 is not written, so a mark from an earlier level stays. A failed tile is
            // recorded and the band goes on with the other cells.
            if (v != 0 && !levels.Set(x, v))
                d.m_nError = kErrOutOfMemory;
        }
    }
}
