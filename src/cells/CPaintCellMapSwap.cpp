// Swapping a paint cell map out to its scratch file and back, and the copies
// that work on either form.
#include "cells/CPaintCellMap.h"

#include <cstring>
#include <new>

#include "base/ErrorCodes.h"
#include "cells/CPaintCellSwapFile.h"
#include "cells/CPaintCellTile.h"
#include "cells/CPaintCellTileReader.h"

int CPaintCellMap::Unload()
{
    if (IsSwappedOut() || !m_fValid)
        return kErrNone;
    CMutexLock lock(m_Mutex);
    // Another thread may have swapped the map out between the first test and the lock; going on
    // would put a file without tiles in place of the one it wrote.
    if (IsSwappedOut())
        return kErrNone;
    std::unique_ptr<CPaintCellSwapFile> pFile(new (std::nothrow) CPaintCellSwapFile);
    if (!pFile)
        return kErrOutOfMemory;
    if (const int rc = pFile->Create(SlotCount()))
        return rc;
    bool fStored = true;
    for (int32_t nSlot = 0; fStored && nSlot < SlotCount(); ++nSlot) {
        const CPaintCellTile* pTile = PeekTile(nSlot);
        // Absent tiles are not stored. A present tile without cells fails the whole swap, and the
        // tiles are still all in memory then.
        if (pTile)
            fStored = pTile->Cells() && pFile->Append(nSlot, pTile->Cells()) == kErrNone;
    }
    // A write the file buffered can still fail when it is closed.
    if (pFile->Close() != kErrNone || !fStored)
        return kErrFileReadWrite;
    DeleteTiles();
    m_pSwapFile = std::move(pFile);
    // Set last and with release order, so that a thread which sees the flag through an acquire
    // load also finds m_pSwapFile in place.
    m_fSwappedOut.store(1, std::memory_order_release);
    return kErrNone;
}

int CPaintCellMap::Load()
{
    if (!IsSwappedOut())
        return kErrNone;
    CMutexLock lock(m_Mutex);
    if (!IsSwappedOut())
        return kErrNone;
    CPaintCellTileReader reader(*this);
    if (reader.Status())
        return reader.Status();
    // Every tile is read before the first is put in place.
    CMemBlockT<CPaintCellTile*> staged;
    // Slots the file does not use must hold null here, since the loops below go over every entry,
    // one to delete and one to store it.
    if (!staged.Resize(uint64_t(SlotCount()), 1))
        return kErrOutOfMemory;
    int rc = kErrNone;
    for (int32_t nSlot = 0; rc == kErrNone && nSlot < SlotCount(); ++nSlot) {
        if (!m_pSwapFile->Used(nSlot))
            continue;
        CPaintCellTile* pTile = new (std::nothrow) CPaintCellTile;
        // Stored before it is checked, so that the clean-up frees this tile too when its cells or
        // the read fail.
        staged.m_pData[nSlot] = pTile;
        rc = pTile && pTile->Cells() ? reader.ReadInto(nSlot, pTile->Cells()) : kErrOutOfMemory;
    }
    if (rc != kErrNone) {
        for (int32_t nSlot = 0; nSlot < SlotCount(); ++nSlot)
            delete staged.m_pData[nSlot];
        return rc;
    }
    for (int32_t nSlot = 0; nSlot < SlotCount(); ++nSlot)
        std::atomic_ref<CPaintCellTile*>(m_aTiles.m_pData[nSlot]).store(staged.m_pData[nSlot], std::memory_order_release);
    // The file goes only after all tiles are in the map; an earlier error return leaves the paint
    // in it.
    DeleteSwapFile();
    return kErrNone;
}

int CPaintCellMap::CopyTile(int32_t nSlot, CPaintCellTile* pSource)
{
    return CopyTileLocked(nSlot, pSource, true);
}

int CPaintCellMap::CopyTileUnsafe(int32_t nSlot, CPaintCellTile* pSource)
{
    return CopyTileLocked(nSlot, pSource, false);
}

// Without fLock the mutex is not taken here, so the caller has to keep other threads off the map.
// A swapped-out map is not loaded: the tile is written straight to its file.
int CPaintCellMap::CopyTileLocked(int32_t nSlot, CPaintCellTile* pSource, bool fLock)
{
    if (nSlot < 0 || nSlot >= SlotCount())
        return kErrBadParam;
    // A source without cells is a success that leaves the target tile as it was; it does not clear
    // it.
    if (!pSource || !pSource->Cells())
        return kErrNone;
    if (IsSwappedOut()) {
        if (fLock)
            m_Mutex.Lock();
        const int rc = m_pSwapFile->WriteAt(nSlot, pSource->Cells());
        if (fLock)
            m_Mutex.Unlock();
        return rc;
    }
    CPaintCellTile* pTile = fLock ? GetTile(nSlot, 0) : GetTileUnsafe(nSlot, 0);
    if (!pTile || !pTile->Cells())
        return kErrOutOfMemory;
    std::memcpy(pTile->Cells(), pSource->Cells(), kTileBytes);
    return kErrNone;
}

int CPaintCellMap::Copy(CPaintCellMap& other)
{
    if (&other == this)
        return kErrNone;
    // Read before SetSize and Zero rework the map: the copy is built in the form the target had,
    // tiles in memory or a new scratch file.
    const bool fWasSwappedOut = IsSwappedOut();
    if (const int rc = SetSize(other.Width(), other.Height()))
        return rc;
    Zero();
    CPaintCellTileReader reader(other);
    if (reader.Status())
        return reader.Status();
    std::unique_ptr<CPaintCellSwapFile> pFile;
    if (fWasSwappedOut) {
        pFile.reset(new (std::nothrow) CPaintCellSwapFile);
        if (!pFile)
            return kErrOutOfMemory;
        if (const int rc = pFile->Create(SlotCount()))
            return rc;
    }
    for (int32_t nSlot = 0; nSlot < SlotCount(); ++nSlot) {
        int rc = kErrNone;
        const CPaintCell* pCells = reader.Cells(nSlot, rc);
        if (rc)
            return rc;
        // Tiles without paint are left out, so the copy can have fewer tiles than its source.
        if (!pCells || !CPaintCellTileReader::HasPaint(pCells))
            continue;
        if (pFile) {
            rc = pFile->Append(nSlot, pCells);
        } else {
            CPaintCellTile* pTile = new (std::nothrow) CPaintCellTile;
            if (pTile && pTile->Cells()) {
                std::memcpy(pTile->Cells(), pCells, kTileBytes);
                m_aTiles.m_pData[nSlot] = pTile;
            } else {
                delete pTile;
                rc = kErrOutOfMemory;
            }
        }
        if (rc)
            return rc;
    }
    if (!pFile)
        return kErrNone;
    if (const int rc = pFile->Close())
        return rc;
    m_pSwapFile = std::move(pFile);
    m_fSwappedOut.store(1, std::memory_order_release);
    return kErrNone;
}
