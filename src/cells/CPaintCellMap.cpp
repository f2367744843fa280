/*
 * Keeps a map's cells in a grid of tile pointers filled on demand, beside an equally sized grid of
 * transit tiles. Lookups go through Fetch, which reads slots atomically and, for the locking
 * getters, creates under the mutex. MakeGrid sizes both grids, while TakeGrid, MoveContentsToDest
 * and SwapContents pass tiles between maps by pointer without copying cells. These whole-map
 * operations take no lock, so callers must keep other threads off the maps meanwhile. A swap file
 * and the swapped-out flag travel together.
 */
#include "cells/CPaintCellMap.h"

#include <new>
#include <utility>

#include "base/ErrorCodes.h"
#include "cells/CPaintCellSwapFile.h"
#include "cells/CPaintCellTile.h"

namespace {

template <class TTile>
TTile* NewTile();

template <>
CPaintCellMap::CPaintCellTile* NewTile()
{
    // Failure to allocate the tile gives null, which Fetch passes on to its caller.
    return new (std::nothrow) CPaintCellMap::CPaintCellTile();
}

template <>
CTransitTile* NewTile()
{
    return new (std::nothrow) CTransitTile(CPaintCellMap::kTileSide, CPaintCellMap::kTileSide, 0);
}

// A slot of a grid, read and written atomically: threads that find a tile
// without the mutex see it whole.
template <class TTile>
std::atomic_ref<TTile*> SlotRef(CMemBlockT<TTile*>& slots, int32_t nSlot)
{
    return std::atomic_ref<TTile*>(slots.m_pData[nSlot]);
}

template <class TTile>
void DeleteAll(CMemBlockT<TTile*>& slots)
{
    for (uint64_t i = 0; i < slots.m_nCount; ++i) {
        delete slots.m_pData[i];
        // Clearing the slot makes a repeated call harmless, as deleting null does nothing.
        slots.m_pData[i] = nullptr;
    }
}

} // namespace

CPaintCellMap::CPaintCellMap() = default;

CPaintCellMap::CPaintCellMap(int32_t nWidth, int32_t nHeight)
{
    // The error code is dropped here; after a failed allocation MakeGrid leaves m_fValid at 0.
    SetSize(nWidth, nHeight);
}

CPaintCellMap::~CPaintCellMap()
{
    ZeroTransit();
    DeleteTiles();
}

void CPaintCellMap::DeleteTiles()
{
    DeleteAll(m_aTiles);
}

void CPaintCellMap::DeleteSwapFile()
{
    m_pSwapFile.reset();
    // While this flag is set, Fetch refuses to make paint tiles, so it has to go with the file.
    m_fSwappedOut.store(0, std::memory_order_release);
}

void CPaintCellMap::ZeroTransit()
{
    DeleteAll(m_aTransitTiles);
    m_fTransitUsed.store(0, std::memory_order_relaxed);
}

void CPaintCellMap::Zero()
{
    // The grid keeps its size and its transit tiles; only the cells go, both in the file and in
    // memory.
    DeleteSwapFile();
    DeleteTiles();
}

int CPaintCellMap::SetSize(int32_t nWidth, int32_t nHeight)
{
    if (nWidth < 0 || nHeight < 0 || nWidth > kMaxSide || nHeight > kMaxSide)
        return kErrBadParam;
    // A valid map that already has this size keeps its contents; any other accepted size empties
    // it.
    if (m_fValid && nWidth == Width() && nHeight == Height())
        return kErrNone;
    return MakeGrid(nWidth, nHeight);
}

int CPaintCellMap::MakeGrid(int32_t nWidth, int32_t nHeight)
{
    m_fValid = 0;
    // The slots own their tiles, so the tiles must be deleted before Resize touches the slot
    // arrays.
    Zero();
    ZeroTransit();
    // An exact multiple gets a spare column: a width of 1 << kTileShift gives two, and width 0
    // still gives one.
    const int32_t nColumns = (nWidth >> kTileShift) + 1;
    const uint64_t nSlots = uint64_t(nColumns) * uint64_t((nHeight >> kTileShift) + 1);
    if (!m_aTiles.Resize(nSlots, 1) || !m_aTransitTiles.Resize(nSlots, 1)) {
        // If either grid fails, both are emptied, and with a slot count of 0 every lookup returns
        // null.
        m_aTiles.Resize(0, 0);
        m_aTransitTiles.Resize(0, 0);
        m_nColumns = 0;
        m_rcBounds = gCRect{};
        return kErrOutOfMemory;
    }
    m_nColumns = nColumns;
    m_rcBounds = gCRect{0, 0, nWidth, nHeight};
    m_fValid = 1;
    return kErrNone;
}

void CPaintCellMap::TakeGrid(CPaintCellMap& scratch)
{
    // Compared before m_rcBounds is overwritten below.
    const bool fSameSize = scratch.m_rcBounds.right == Width() && scratch.m_rcBounds.bottom == Height();
    Zero();
    // At equal size this map keeps its own transit tiles; otherwise they are deleted and the
    // scratch map's grid is taken.
    if (!fSameSize) {
        ZeroTransit();
        std::swap(m_aTransitTiles.m_pData, scratch.m_aTransitTiles.m_pData);
        std::swap(m_aTransitTiles.m_nCount, scratch.m_aTransitTiles.m_nCount);
    }
    // Zero has already emptied these slots, so the scratch map receives an array without tiles. It
    // is then marked invalid.
    std::swap(m_aTiles.m_pData, scratch.m_aTiles.m_pData);
    std::swap(m_aTiles.m_nCount, scratch.m_aTiles.m_nCount);
    m_nColumns = scratch.m_nColumns;
    m_rcBounds = scratch.m_rcBounds;
    m_fValid = scratch.m_fValid;
    scratch.m_fValid = 0;
}

template <class TTile>
TTile* CPaintCellMap::Fetch(CMemBlockT<TTile*>& slots, int32_t nSlot, int fNoCreate, bool fLock, bool& fMade)
{
    fMade = false;
    if (nSlot < 0 || uint64_t(nSlot) >= slots.m_nCount)
        return nullptr;
    std::atomic_ref<TTile*> slot = SlotRef(slots, nSlot);
    // Acquire pairs with the release store below, so a thread that sees the pointer also sees the
    // constructed tile.
    TTile* pTile = slot.load(std::memory_order_acquire);
    if (pTile || fNoCreate)
        return pTile;
    if (fLock)
        m_Mutex.Lock();
    // Looked up again because another thread may have made the tile between the first load and the
    // lock.
    pTile = slot.load(std::memory_order_acquire);
    // Cells of a swapped-out map live in its file: a tile made now would be
    // lost by the next Load.
    const bool fRefuse = std::is_same_v<TTile, CPaintCellTile> && IsSwappedOut();
    if (!pTile && !fRefuse) {
        pTile = NewTile<TTile>();
        if (pTile) {
            slot.store(pTile, std::memory_order_release);
            fMade = true;
        }
    }
    if (fLock)
        m_Mutex.Unlock();
    return pTile;
}

CPaintCellMap::CPaintCellTile* CPaintCellMap::GetTile(int32_t nSlot, int fNoCreate)
{
    bool fMade;
    return Fetch(m_aTiles, nSlot, fNoCreate, true, fMade);
}

// For callers that already exclude other creators: two unlocked calls could each make a tile for
// the same slot, and one would be lost.
CPaintCellMap::CPaintCellTile* CPaintCellMap::GetTileUnsafe(int32_t nSlot, int fNoCreate)
{
    bool fMade;
    return Fetch(m_aTiles, nSlot, fNoCreate, false, fMade);
}

// Transit tiles can be made even while the map is swapped out, as the refusal in Fetch covers
// paint tiles only.
CTransitTile* CPaintCellMap::GetTransitTile(int32_t nSlot, int fNoCreate)
{
    bool fMade;
    CTransitTile* pTile = Fetch(m_aTransitTiles, nSlot, fNoCreate, true, fMade);
    if (fMade)
        m_fTransitUsed.store(1, std::memory_order_relaxed);
    return pTile;
}

CPaintCellMap::CPaintCellTile* CPaintCellMap::PeekTile(int32_t nSlot) const
{
    if (nSlot < 0 || uint64_t(nSlot) >= m_aTiles.m_nCount)
        return nullptr;
    return std::atomic_ref<CPaintCellTile*>(m_aTiles.m_pData[nSlot]).load(std::memory_order_acquire);
}

gCRect CPaintCellMap::SlotRect(int32_t nSlot) const
{
    // With three columns, slot 7 is column 1, row 2. Rectangles are whole tiles and may reach past
    // the map's bounds; the grid must have columns.
    const int32_t x = (nSlot % m_nColumns) * kTileSide;
    const int32_t y = (nSlot / m_nColumns) * kTileSide;
    return gCRect{x, y, x + kTileSide, y + kTileSide};
}

bool CPaintCellMap::SlotUsed(int32_t nSlot) const
{
    // While a swap file exists, its record decides and the tiles in memory are not consulted.
    return m_pSwapFile ? m_pSwapFile->Used(nSlot) : PeekTile(nSlot) != nullptr;
}

void CPaintCellMap::RemoveSlot(int32_t nSlot)
{
    if (m_pSwapFile) {
        m_pSwapFile->Forget(nSlot);
        return;
    }
    // No range check or lock: nSlot must lie inside the grid, and no other thread may be using the
    // tile.
    delete m_aTiles.m_pData[nSlot];
    m_aTiles.m_pData[nSlot] = nullptr;
}

int CPaintCellMap::MoveContentsToDest(CPaintCellMap* pDest)
{
    if (!pDest || !pDest->m_fValid)
        return kErrBadParam;
    if (pDest == this)
        return kErrNone;
    // Either path leaves the destination with empty slots in a grid of this size, so the loop
    // below overwrites no live tile.
    if (pDest->Width() == Width() && pDest->Height() == Height())
        pDest->Zero();
    else if (const int rc = pDest->SetSize(Width(), Height()))
        return rc;
    for (uint64_t i = 0; i < m_aTiles.m_nCount; ++i) {
        pDest->m_aTiles.m_pData[i] = m_aTiles.m_pData[i];
        // Cleared so that each tile has a single owner; otherwise both destructors would delete
        // it.
        m_aTiles.m_pData[i] = nullptr;
    }
    pDest->m_pSwapFile = std::move(m_pSwapFile);
    pDest->m_fSwappedOut.store(m_fSwappedOut.load(), std::memory_order_release);
    m_fSwappedOut.store(0, std::memory_order_release);
    return kErrNone;
}

int CPaintCellMap::SwapContents(CPaintCellMap* pOther)
{
    // Equal dimensions are required because only slots, file and flag change places; bounds,
    // column count and transit tiles stay with each map.
    if (!pOther || !pOther->m_fValid || pOther->Width() != Width() || pOther->Height() != Height() ||
        pOther->m_aTiles.m_nCount != m_aTiles.m_nCount)
        return kErrBadParam;
    std::swap(m_aTiles.m_pData, pOther->m_aTiles.m_pData);
    std::swap(m_pSwapFile, pOther->m_pSwapFile);
    const int32_t fOut = m_fSwappedOut.load();
    m_fSwappedOut.store(pOther->m_fSwappedOut.load(), std::memory_order_release);
    pOther->m_fSwappedOut.store(fOut, std::memory_order_release);
    return kErrNone;
}
