#pragma once
#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <new>

#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "base/gCStream.h"
#include "base/CMutex.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImageBase.h"

// A large grid of elements cut into 128 x 128 tiles that exist only where
// something was written: warp displacements (gCRPoint), flood-fill flags
// (unsigned char) and layer-effect values (unsigned short).
//
// Tile slots are row-major, (width >> 7) + 1 columns by (height >> 7) + 1
// rows. Element (x, y) lies in slot (y >> 7) * columns + (x >> 7), at
// element (y & 127) * 128 + (x & 127) of that tile.
//
// Threads: workers of one stroke may call GetTile at once. A slot is read
// with an atomic acquire load; a missing tile is created under the map's
// mutex after a second look and published with a release store, so every
// slot gets exactly one tile and a tile, once stored, is never replaced.
// SetSize, Zero, ReadData, WriteData and the destructor need the map to
// themselves.
template <class T>
class CTileMapBase : public gCCmdTarget {
public:
    static constexpr int32_t kTileShift = 7;
    static constexpr int32_t kTileSize = 1 << kTileShift;
    static constexpr int32_t kTileMask = kTileSize - 1;
    static constexpr int32_t kTileElements = kTileSize * kTileSize;
    static constexpr int64_t kTileBytes = int64_t(kTileElements) * int64_t(sizeof(T));
    // The largest side a map may have; stream sizes outside 1 .. this are
    // refused (the map of a layer one pixel wide has one column).
    static constexpr int32_t kMaxSide = 100000;
    static constexpr int32_t kMinStreamSide = 1;

    // One 128 x 128 tile; rows are 128 elements without gaps, cleared to 0.
    class CMapTile : public CImageBase {
    public:
        CMapTile() : CImageBase(int32_t(sizeof(T) * 8)) {}
        // The first element, or null when the tile has no pixel memory.
        T* Elements()
        {
            void* p = nullptr;
            Lock(p);
            return static_cast<T*>(p);
        }
    };

    CTileMapBase() = default;
    // A map sized at once; a failed SetSize leaves it unsized.
    CTileMapBase(int32_t nWidth, int32_t nHeight) { SetSize(nWidth, nHeight); }
    CTileMapBase(const CTileMapBase&) = delete;
    CTileMapBase& operator=(const CTileMapBase&) = delete;
    ~CTileMapBase() override { Zero(); }

    // Deletes all tiles; unless already sized w x h, makes the map (0, 0, w,
    // h) with empty slots. kErrNone, kErrOutOfMemory when memory runs out, kErrBadParam for a side outside
    // 0 .. kMaxSide (the map is then unsized).
    int SetSize(int32_t nWidth, int32_t nHeight)
    {
        Zero();
        if (m_fSized && Width() == nWidth && Height() == nHeight)
            return kErrNone;
        m_fSized = 0;
        if (nWidth < 0 || nHeight < 0 || nWidth > kMaxSide || nHeight > kMaxSide)
            return kErrBadParam;
        const uint64_t nSlots = uint64_t(SideSlots(nWidth)) * uint64_t(SideSlots(nHeight));
        if (!m_aTiles.Resize(nSlots, 1))
            return kErrOutOfMemory;
        m_rcBounds = gCRect{0, 0, nWidth, nHeight};
        m_fSized = 1;
        return kErrNone;
    }

    // Deletes every tile; the size stays.
    void Zero()
    {
        for (uint64_t i = 0; i < m_aTiles.m_nCount; ++i) {
            delete m_aTiles.m_pData[i];
            m_aTiles.m_pData[i] = nullptr;
        }
    }

    // The tile of a slot, created (zeroed) when missing unless fNoCreate is
    // set. Null for a slot outside the map, with fNoCreate for a missing
    // tile, or when memory runs out.
    CMapTile* GetTile(int32_t nSlot, int fNoCreate)
    {
        if (!ValidSlot(nSlot))
            return nullptr;
        CMapTile* pTile = Slot(nSlot).load(std::memory_order_acquire);
        if (pTile || fNoCreate)
            return pTile;
        CMutexLock lock(m_Mutex);
        pTile = Slot(nSlot).load(std::memory_order_relaxed);
        if (!pTile) {
            pTile = NewTile();
            if (pTile)
                Slot(nSlot).store(pTile, std::memory_order_release);
        }
        return pTile;
    }

    // GetTile without the mutex, for code that has the map to itself.
    CMapTile* GetTileUnsafe(int32_t nSlot, int fNoCreate)
    {
        if (!ValidSlot(nSlot))
            return nullptr;
        CMapTile*& pTile = m_aTiles.m_pData[nSlot];
        if (!pTile && !fNoCreate)
            pTile = NewTile();
        return pTile;
    }

    // The union of the existing tiles' cells clipped to the map; (0, 0, 0, 0)
    // without tiles.
    gCRect GetActiveBlocksBounds()
    {
        gCRect rc;
        bool fAny = false;
        for (int32_t s = 0; ValidSlot(s); ++s) {
            if (!Slot(s).load(std::memory_order_acquire))
                continue;
            const int32_t x = (s % Columns()) << kTileShift, y = (s / Columns()) << kTileShift;
            const gCRect cell{x, y, x + kTileSize, y + kTileSize};
            rc = fAny ? gCRect{std::min(rc.left, cell.left), std::min(rc.top, cell.top),
                               std::max(rc.right, cell.right), std::max(rc.bottom, cell.bottom)}
                      : cell;
            fAny = true;
        }
        if (!fAny)
            return gCRect{};
        return gCRect{std::max(rc.left, m_rcBounds.left), std::max(rc.top, m_rcBounds.top),
                      std::min(rc.right, m_rcBounds.right), std::min(rc.bottom, m_rcBounds.bottom)};
    }

    // The stream form of the warp map (little-endian): int32 width, height,
    // 128, 128; uint32 slot count n; n presence bytes (255 or 0); then each
    // present tile's elements in slot order. The first write error, else 0.
    int WriteData(gCStream& stream)
        requires std::same_as<T, gCRPoint>
    {
        const int32_t n = StreamSlots(Width(), Height());
        CMemBlockT<uint8_t> presence;
        if (!presence.Resize(uint64_t(n), 1))
            return kErrOutOfMemory;
        for (int32_t s = 0; s < n; ++s)
            presence.m_pData[s] = ValidSlot(s) && m_aTiles.m_pData[s] ? 255 : 0;
        int nErr = WriteHeader(stream, n);
        if (nErr == kErrNone)
            nErr = stream.WriteBlock(presence.m_pData, n);
        for (int32_t s = 0; s < n && nErr == kErrNone; ++s)
            if (presence.m_pData[s])
                nErr = WriteTile(stream, m_aTiles.m_pData[s]);
        return nErr;
    }

    // Reads the stream form. Every size is checked before anything is
    // allocated: kErrBadParam for sides outside 1 .. 100000, a tile size other than
    // 128, a slot count that does not match, or fewer tile bytes left than
    // the presence bytes promise (the map is unchanged up to there). A
    // failure while reading the tiles leaves those read so far.
    int ReadData(gCStream& stream)
        requires std::same_as<T, gCRPoint>
    {
        gCPoint size, tile;
        uint32_t nSlots = 0;
        int nErr = stream.ReadPoint(size);
        if (nErr == kErrNone)
            nErr = stream.ReadPoint(tile);
        if (nErr == kErrNone)
            nErr = stream.ReadUint32(nSlots);
        if (nErr != kErrNone)
            return nErr;
        if (!StreamSideValid(size.x) || !StreamSideValid(size.y) || tile.x != kTileSize || tile.y != kTileSize ||
            nSlots != uint32_t(StreamSlots(size.x, size.y)))
            return kErrBadParam;
        CMemBlockT<uint8_t> presence;
        if (!presence.Resize(nSlots, 1))
            return kErrOutOfMemory;
        if ((nErr = stream.ReadBlock(presence.m_pData, nSlots)) != kErrNone)
            return nErr;
        int64_t nPresent = 0;
        for (uint32_t s = 0; s < nSlots; ++s)
            nPresent += presence.m_pData[s] != 0;
        if (stream.Length() - stream.GetFilePos() < nPresent * kTileBytes)
            return kErrBadParam;
        if ((nErr = SetSize(size.x, size.y)) != kErrNone)
            return nErr;
        for (uint32_t s = 0; s < nSlots && nErr == kErrNone; ++s)
            if (presence.m_pData[s])
                nErr = ReadTile(stream, int32_t(s));
        return nErr;
    }

    int32_t Width() const { return m_rcBounds.right - m_rcBounds.left; }
    int32_t Height() const { return m_rcBounds.bottom - m_rcBounds.top; }
    int32_t Columns() const { return SideSlots(Width()); }
    int32_t SlotCount() const { return int32_t(m_aTiles.m_nCount); }
    // The slot of element (x, y) of the map.
    int32_t SlotOf(int32_t x, int32_t y) const { return (y >> kTileShift) * Columns() + (x >> kTileShift); }

    CMemBlockT<CMapTile*> m_aTiles;
    int32_t m_fSized = 0;
    gCRect m_rcBounds;
    CMutex m_Mutex;

private:
    static int32_t SideSlots(int32_t nSide) { return (nSide >> kTileShift) + 1; }
    static int32_t StreamSlots(int32_t w, int32_t h) { return (w / kTileSize + 1) * (h / kTileSize + 1); }
    static bool StreamSideValid(int32_t n) { return n >= kMinStreamSide && n <= kMaxSide; }

    bool ValidSlot(int32_t nSlot) const { return nSlot >= 0 && uint64_t(nSlot) < m_aTiles.m_nCount; }
    std::atomic_ref<CMapTile*> Slot(int32_t nSlot) { return std::atomic_ref<CMapTile*>(m_aTiles.m_pData[nSlot]); }

    // A zeroed tile, or null when memory runs out.
    static CMapTile* NewTile()
    {
        CMapTile* pTile = new (std::nothrow) CMapTile;
        if (pTile && (pTile->Create(kTileSize, kTileSize) != kErrNone || !pTile->Elements())) {
            delete pTile;
            pTile = nullptr;
        }
        return pTile;
    }

    int WriteHeader(gCStream& stream, int32_t nSlots)
    {
        int nErr = stream.WriteInt32(Width());
        if (nErr == kErrNone)
            nErr = stream.WriteInt32(Height());
        if (nErr == kErrNone)
            nErr = stream.WriteInt32(kTileSize);
        if (nErr == kErrNone)
            nErr = stream.WriteInt32(kTileSize);
        if (nErr == kErrNone)
            nErr = stream.WriteUint32(uint32_t(nSlots));
        return nErr;
    }

    static int WriteTile(gCStream& stream, CMapTile* pTile)
    {
        T* p = pTile->Elements();
        const int nErr = stream.WriteBlock(p, kTileBytes);
        pTile->Unlock();
        return nErr;
    }

    int ReadTile(gCStream& stream, int32_t nSlot)
    {
        CMapTile* pTile = GetTileUnsafe(nSlot, 0);
        if (!pTile)
            return kErrOutOfMemory;
        const int nErr = stream.ReadBlock(pTile->Elements(), kTileBytes);
        pTile->Unlock();
        return nErr;
    }
};

// A cursor over a tile map, belonging to one thread. It walks along rows:
// MoveTo places it on an element, Next steps one to the right, crossing
// into the next tile of the row when the current one ends.
template <class T>
class CTileMapNavBase : public gCBaseObject {
public:
    using CMap = CTileMapBase<T>;
    using CMapTile = typename CMap::CMapTile;

    // Covers the map's area, clipped to rc when given.
    CTileMapNavBase(CMap* pMap, const gCRect* pRect) : m_pMap(pMap)
    {
        if (!pMap)
            return;
        m_rcBounds = pMap->m_rcBounds;
        if (pRect)
            m_rcBounds = gCRect{std::max(m_rcBounds.left, pRect->left), std::max(m_rcBounds.top, pRect->top),
                                std::min(m_rcBounds.right, pRect->right), std::min(m_rcBounds.bottom, pRect->bottom)};
        m_nWidth = std::max(0, m_rcBounds.right - m_rcBounds.left);
        m_nHeight = std::max(0, m_rcBounds.bottom - m_rcBounds.top);
    }
    CTileMapNavBase(const CTileMapNavBase&) = delete;
    CTileMapNavBase& operator=(const CTileMapNavBase&) = delete;
    virtual ~CTileMapNavBase() { Unlock(); }

    // Releases the current tile, if one is locked. 0.
    virtual int Unlock()
    {
        if (m_pCur && m_pTile)
            m_pTile->Unlock();
        m_pCur = nullptr;
        return kErrNone;
    }

    // The element (x, y) of the map, its tile created unless fNoCreate is
    // set; null outside the navigator's area or where no tile exists.
    T* MoveTo(int32_t x, int32_t y, int fNoCreate)
    {
        Unlock();
        if (!m_pMap || x < m_rcBounds.left || y < m_rcBounds.top || x >= m_rcBounds.right || y >= m_rcBounds.bottom)
            return nullptr;
        m_nTileIndex = m_pMap->SlotOf(x, y);
        m_nRowOffset = (y & CMap::kTileMask) << CMap::kTileShift;
        m_nTileRemain = CMap::kTileMask - (x & CMap::kTileMask);
        return LockTile(fNoCreate, x & CMap::kTileMask);
    }

    // The element to the right of the current one (the caller keeps within
    // the area's width); null where no tile exists.
    T* Next(int fNoCreate)
    {
        if (--m_nTileRemain >= 0)
            return m_pCur ? ++m_pCur : nullptr;
        Unlock();
        ++m_nTileIndex;
        m_nTileRemain = CMap::kTileMask;
        return LockTile(fNoCreate, 0);
    }

    gCRect m_rcBounds;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nTileRemain = 0;
    int32_t m_nTileIndex = -1;
    int32_t m_nRowOffset = 0;
    CMap* m_pMap = nullptr;
    CMapTile* m_pTile = nullptr;
    T* m_pCur = nullptr;

private:
    T* LockTile(int fNoCreate, int32_t nColumn)
    {
        m_pTile = m_pMap->GetTile(m_nTileIndex, fNoCreate);
        T* p = m_pTile ? m_pTile->Elements() : nullptr;
        m_pCur = p ? p + m_nRowOffset + nColumn : nullptr;
        return m_pCur;
    }
};
