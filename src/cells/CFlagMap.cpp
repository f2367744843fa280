/*
 * Keeps one flag per pixel in a table of tile pointers, where a null slot stands for a tile of
 * clear flags. SetSize lays out the table, GetTile fills slots on demand, and the cull and blank
 * tests delete tiles and null their slots again. CFlagMapNav clips a rectangle to the map and
 * writes its flags through GetTile, one masked word at a time. The table owns its tiles, so they
 * have to be freed before it is resized or destroyed.
 */
#include "cells/CFlagMap.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "base/ErrorCodes.h"
#include "raster/CImageBase.h"
#include "raster/CRegion.h"

CFlagMap::CMapTile::CMapTile() : CImage64(1, kTileRows) {}

uint64_t* CFlagMap::CMapTile::Words()
{
    return m_fValid ? reinterpret_cast<uint64_t*>(m_pSurface) : nullptr;
}

bool CFlagMap::CMapTile::IsEmpty()
{
    // A tile without readable words counts as not empty, so culling keeps it; IsBlank tests Words
    // itself to tell the two cases apart.
    const uint64_t* p = Words();
    return p && std::all_of(p, p + kTileRows, [](uint64_t w) { return w == 0; });
}

CFlagMap::CFlagMap(int32_t nWidth, int32_t nHeight)
{
    SetSize(nWidth, nHeight);
}

CFlagMap::~CFlagMap()
{
    Zero();
}

void CFlagMap::FreeTile(int32_t nIndex)
{
    delete m_mbTiles.m_pData[nIndex];
    m_mbTiles.m_pData[nIndex] = nullptr;
}

void CFlagMap::Zero()
{
    for (int32_t i = 0; i < TileCount(); ++i)
        FreeTile(i);
}

int CFlagMap::SetSize(int32_t nWidth, int32_t nHeight)
{
    if (nWidth < 0 || nHeight < 0 || nWidth > CImageBase::kMaxSide || nHeight > CImageBase::kMaxSide)
        return kErrBadParam;
    if (m_fValid && nWidth == m_rcBounds.right && nHeight == m_rcBounds.bottom)
        return kErrNone;
    // The map stays invalid until the new table stands, so a retry after a failure cannot take the
    // same-size shortcut above. Zero has to run before Resize, as the slots hold the pointers
    // needed to delete the tiles.
    m_fValid = 0;
    Zero();
    // The extra column holds the remainder: a width of 100 gives 2 tiles per row, and so does
    // exactly 64, where the second lies outside the bounds.
    const int32_t nPerRow = (nWidth >> 6) + 1;
    if (!m_mbTiles.Resize(uint64_t(nPerRow) * uint64_t((nHeight >> 7) + 1), 1)) {
        m_mbTiles.Resize(0, 0);
        m_nTilesPerRow = 0;
        return kErrOutOfMemory;
    }
    m_nTilesPerRow = nPerRow;
    m_rcBounds = gCRect{0, 0, nWidth, nHeight};
    m_fValid = 1;
    return kErrNone;
}

CFlagMap::CMapTile* CFlagMap::PeekTile(int32_t nIndex) const
{
    if (nIndex < 0 || nIndex >= TileCount())
        return nullptr;
    // The acquire load pairs with the release store in GetTile, so a thread that sees the pointer
    // also sees the tile's cleared words.
    return std::atomic_ref<CMapTile*>(m_mbTiles.m_pData[nIndex]).load(std::memory_order_acquire);
}

CFlagMap::CMapTile* CFlagMap::GetTile(int32_t nIndex, int fNoCreate)
{
    CMapTile* pTile = PeekTile(nIndex);
    // PeekTile gives null both for an empty slot and for a bad index, so the range is tested again
    // before the slot is touched.
    if (pTile || fNoCreate || nIndex < 0 || nIndex >= TileCount())
        return pTile;
    CMutexLock lock(m_mutex);
    std::atomic_ref<CMapTile*> slot(m_mbTiles.m_pData[nIndex]);
    // Another thread may have made the tile while this one waited for the mutex; without the
    // second look its tile would be overwritten and its flags lost.
    pTile = slot.load(std::memory_order_acquire);
    if (!pTile) {
        // When memory runs out the slot stays null, and a later call tries again.
        pTile = new (std::nothrow) CMapTile;
        if (pTile)
            slot.store(pTile, std::memory_order_release);
    }
    return pTile;
}

gCRect CFlagMap::TileRect(int32_t nIndex) const
{
    // With 3 tiles per row, index 5 is column 2 of row 1, which gives {128, 128, 192, 256}. The
    // rectangle is not clipped to the bounds.
    const int32_t x = (nIndex % m_nTilesPerRow) * kTileColumns;
    const int32_t y = (nIndex / m_nTilesPerRow) * kTileRows;
    return gCRect{x, y, x + kTileColumns, y + kTileRows};
}

int CFlagMap::GetActiveBlocks(CRegion& region) const
{
    // Decided once, before the first addition: the tiles never overlap one another, so only
    // rectangles already in the region call for the slower AddRect.
    const bool fFast = region.m_aRects.GetSize() == 0;
    int rc = kErrNone;
    for (int32_t i = 0; i < TileCount(); ++i)
        if (PeekTile(i))
            rc = fFast ? region.AddRectFast(TileRect(i)) : region.AddRect(TileRect(i));
    return rc;
}

gCRect CFlagMap::GetActiveBlocksBounds() const
{
    gCRect bounds;
    bool fAny = false;
    for (int32_t i = 0; i < TileCount(); ++i) {
        if (!PeekTile(i))
            continue;
        const gCRect rc = TileRect(i);
        bounds = fAny ? gCRect{std::min(bounds.left, rc.left), std::min(bounds.top, rc.top),
                               std::max(bounds.right, rc.right), std::max(bounds.bottom, rc.bottom)}
                      : rc;
        fAny = true;
    }
    if (!fAny)
        return gCRect{};
    return gCRect{std::max(bounds.left, m_rcBounds.left), std::max(bounds.top, m_rcBounds.top),
                  std::min(bounds.right, m_rcBounds.right), std::min(bounds.bottom, m_rcBounds.bottom)};
}

int CFlagMap::IsBlank()
{
    for (int32_t i = 0; i < TileCount(); ++i) {
        CMapTile* pTile = PeekTile(i);
        if (!pTile)
            continue;
        // Returns at the first set flag, so empty tiles after it stay allocated.
        if (pTile->Words() && !pTile->IsEmpty())
            return 0;
        FreeTile(i);
    }
    return 1;
}

int CFlagMap::CullEmptyBlocks()
{
    bool fAllEmpty = true;
    // The loop goes on past a tile in use, so that the empty ones behind it are freed as well.
    for (int32_t i = 0; i < TileCount(); ++i)
        if (PeekTile(i) && CullEmptyBlock(i) == 0)
            fAllEmpty = false;
    return fAllEmpty ? 1 : 0;
}

int CFlagMap::CullEmptyBlock(int32_t nIndex)
{
    CMapTile* pTile = PeekTile(nIndex);
    if (!pTile)
        return 1;
    if (!pTile->IsEmpty())
        return 0;
    FreeTile(nIndex);
    return 1;
}

CFlagMapNav::CFlagMapNav(CFlagMap* pMap, const gCRect* pRect) : m_pMap(pMap)
{
    if (!pMap)
        return;
    const gCRect& b = pMap->Bounds();
    gCRect rc = b;
    if (pRect)
        rc = gCRect{std::max(b.left, pRect->left), std::max(b.top, pRect->top), std::min(b.right, pRect->right),
                    std::min(b.bottom, pRect->bottom)};
    if (rc.right < rc.left || rc.bottom < rc.top)
        rc = gCRect{};
    m_rc = rc;
    m_nWidth = rc.right - rc.left;
    m_nHeight = rc.bottom - rc.top;
}

CFlagMapNav::~CFlagMapNav()
{
    Unlock();
}

void CFlagMapNav::Unlock()
{
    m_pTile = nullptr;
    m_pWord = nullptr;
}

// Word by word: the columns of the row that share a tile are set or
// cleared with one mask, as the bit-by-bit walk would leave them.
void CFlagMapNav::Fill(int fFlag)
{
    if (!m_pMap || m_nWidth <= 0)
        return;
    const gCRect& b = m_pMap->Bounds();
    for (int32_t y = m_rc.top; y < m_rc.bottom; ++y) {
        Unlock();
        m_nRowInTile = (y - b.top) & (CFlagMap::kTileRows - 1);
        for (int32_t x = m_rc.left; x < m_rc.right;) {
            const int32_t nColumn = (x - b.left) & (CFlagMap::kTileColumns - 1);
            // The run ends at the tile's edge or the rectangle's: from x = 70 with right = 200,
            // nColumn is 6 and nEnd is 128.
            const int32_t nEnd = std::min(m_rc.right, x + CFlagMap::kTileColumns - nColumn);
            m_nTile = ((y - b.top) >> 7) * m_pMap->TilesPerRow() + ((x - b.left) >> 6);
            // When clearing, a missing tile is already clear and is skipped.
            m_pTile = m_pMap->GetTile(m_nTile, fFlag ? 0 : 1);
            uint64_t* pWords = m_pTile ? m_pTile->Words() : nullptr;
            m_pWord = pWords ? pWords + m_nRowInTile : nullptr;
            const int32_t nLast = nColumn + (nEnd - x) - 1;
            // The bit of the column after the run, -1 when the run ends at the tile's last column.
            m_nBit = 63 - nLast - 1;
            if (m_pWord) {
                // For columns 6 to 9 the first shift drops bits 63 to 58 and the second keeps bits
                // 63 to 54, leaving 57 to 54. Both shifts stay within 0 to 63. The whole word is
                // read and written back, so two threads must not fill the same row of a tile.
                const uint64_t nMask = (~0ull >> nColumn) & (~0ull << (63 - nLast));
                *m_pWord = fFlag ? (*m_pWord | nMask) : (*m_pWord & ~nMask);
            }
            x = nEnd;
        }
    }
}
