/*
 * Copies tiles on first change, for one band at a time. Each object notes the slots it knows to be
 * done, which spares later cells of a tile the shared mutex.
 */
#include "tools/CMaskTileCopy.h"

#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "cells/CPaintCellMap.h"
#include "raster/CImNav16.h"

CMaskTileCopy::CMaskTileCopy(CPaintCellMap* pCells, CPaintCellMap* pMaskCells, CMutex& mutex)
    : m_pCells(pCells), m_pMaskCells(pMaskCells), m_Mutex(mutex),
      m_aCopied(pCells && pMaskCells ? size_t(pCells->SlotCount()) : 0, 0)
{
}

uint16_t CMaskTileCopy::MaskAt(const CImNav16& mask, int32_t x, int32_t y)
{
    if (!mask.m_pData || x < 0 || y < 0 || x >= mask.m_nWidth || y >= mask.m_nHeight)
        return 0;
    return mask.Row(y)[x];
}

int CMaskTileCopy::BeforeChange(int32_t x, int32_t y)
{
    const int32_t nSlot = m_pCells ? m_pCells->SlotOf(x, y) : -1;
    // With either map missing m_aCopied is empty, so the call ends here and a null map is not
    // used.
    if (nSlot < 0 || size_t(nSlot) >= m_aCopied.size() || m_aCopied[size_t(nSlot)])
        return kErrNone;
    // Tested and made under the mutex only: a copy seen without it might
    // still be being filled by another band.
    CMutexLock lock(m_Mutex);
    int nResult = kErrNone;
    if (!m_pMaskCells->PeekTile(nSlot))
        nResult = m_pMaskCells->CopyTile(nSlot, m_pCells->GetTile(nSlot, 1));
    // A failed copy stays unmarked, so the next call tries again.
    if (nResult == kErrNone)
        m_aCopied[size_t(nSlot)] = 1;
    return nResult;
}
