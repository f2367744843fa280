#pragma once
#include <cstdint>

#include "base/CMemBlock.h"
#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "base/CMutex.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImage64.h"

class CRegion;

// A sparse bitmap of one flag per pixel, as large as a layer, kept in tiles
// of 64 columns x 128 rows that are made when a flag in them is first set.
// The tiles form a grid of (width >> 6) + 1 columns and (height >> 7) + 1
// rows; the flag of (x, y) is bit 63 - (x & 63) of word y & 127 of tile
// (y >> 7) * tiles per row + (x >> 6), so a tile's leftmost column is bit 63.
//
// Threads: worker threads set and test flags each in their own rows. Making a
// tile is the only shared step: the slot is read without the mutex (an
// acquire load, so a tile is seen whole or not at all), then under it read
// again and filled (a release store). SetSize, Zero and the empty tests run
// while no navigator is in use.
class CFlagMap : public gCCmdTarget {
public:
    // One tile: 128 words of 64 flags, all clear when made.
    class CMapTile : public CImage64 {
    public:
        CMapTile();
        // The tile's 128 words, or null when they could not be allocated.
        uint64_t* Words();
        bool IsEmpty();
    };

    static constexpr int32_t kTileColumns = 64;
    static constexpr int32_t kTileRows = 128;

    CFlagMap() = default;
    CFlagMap(int32_t nWidth, int32_t nHeight);
    ~CFlagMap() override;
    CFlagMap(const CFlagMap&) = delete;
    CFlagMap& operator=(const CFlagMap&) = delete;

    // The same size keeps every flag; another drops them all. 0; 5 when the
    // tile table cannot be made (the map is then not valid); 6 for a
    // negative size or one above the longest image side.
    int SetSize(int32_t nWidth, int32_t nHeight);
    // The tile, made on demand unless fNoCreate is set; null outside the
    // table or when it cannot be made.
    CMapTile* GetTile(int32_t nIndex, int fNoCreate);
    // Adds {x, y, x + 64, y + 128} for every tile, without merging when the
    // region was empty; the code of the last addition.
    int GetActiveBlocks(CRegion& region) const;
    // The tiles' union clipped to the bounds; all 0 without tiles.
    gCRect GetActiveBlocksBounds() const;
    // 1 when no flag is set; frees each empty or unusable tile it looks at.
    int IsBlank();
    // Frees every empty tile (keeps unusable ones): 1 when all tiles were
    // empty and freed, else 0.
    int CullEmptyBlocks();
    // 1 when the tile was freed, was absent or the index is outside the
    // table; 0 when it holds a set flag or cannot be read.
    int CullEmptyBlock(int32_t nIndex);
    // Frees every tile.
    void Zero();

    int IsValid() const { return m_fValid; }
    const gCRect& Bounds() const { return m_rcBounds; }
    int32_t TilesPerRow() const { return m_nTilesPerRow; }
    int32_t TileCount() const { return int32_t(m_mbTiles.m_nCount); }
    // The tile as it stands, without creating.
    CMapTile* PeekTile(int32_t nIndex) const;

private:
    void FreeTile(int32_t nIndex);
    gCRect TileRect(int32_t nIndex) const;

    CMemBlockT<CMapTile*> m_mbTiles;
    int32_t m_fValid = 0;
    gCRect m_rcBounds;
    CMutex m_mutex;
    int32_t m_nTilesPerRow = 0;
};

// A rectangle of a flag map whose flags are set or cleared together. It keeps
// the tile it last worked in until Unlock or its end.
class CFlagMapNav : public gCBaseObject {
public:
    // The rectangle is clipped to the map; one that misses it covers nothing.
    CFlagMapNav(CFlagMap* pMap, const gCRect* pRect);
    virtual ~CFlagMapNav();
    CFlagMapNav(const CFlagMapNav&) = delete;
    CFlagMapNav& operator=(const CFlagMapNav&) = delete;

    // Sets (1) or clears (0) every flag of the rectangle; clearing never
    // makes a tile.
    void Fill(int fFlag);
    virtual void Unlock();

    gCRect m_rc;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nBit = 63;
    int32_t m_nTile = -1;
    int32_t m_nRowInTile = 0;
    CFlagMap* m_pMap = nullptr;
    CFlagMap::CMapTile* m_pTile = nullptr;
    uint64_t* m_pWord = nullptr;
};
