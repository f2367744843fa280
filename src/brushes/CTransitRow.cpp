// A row of stamped coverage into the transit tiles, keeping the maximum.
#include "brushes/CTransitRow.h"
#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "brushes/BrushShared.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPaintCellTile.h"
#include "raster/CImNav16.h"
#include <algorithm>

namespace {

// Lays rows of coverage into the transit tiles, one tile's run at a time, and reports the span of
// columns that changed. Begin must run before a stamp's rows, as it sizes and clears the per-slot
// flags that MaskAllows consults. Write, Add and AddWith share Lay, which lets MaskAllows zero
// held-back pixels before a row function combines the run with the tile. A mask counts only when
// both the mask and its cell navigator exist; this helper returns null otherwise, and Lay then
// skips masking.
CPaintCellMap* SavedCells(const CLayerNavs& navs)
{
    return navs.m_pMaskCellNav && navs.m_pMaskNav ? navs.m_pMaskCellNav->Map() : nullptr;
}

} // namespace

int CTransitRow::Begin()
{
    const CPaintCellMap* pMap = m_pNavs->m_pCellNav ? m_pNavs->m_pCellNav->Map() : nullptr;
    // Without a mask the record is empty, since no tile needs saving.
    const int32_t n = pMap && SavedCells(*m_pNavs) ? pMap->SlotCount() : 0;
    if (m_aSaved.SetSize(n) != kErrNone)
        return kErrOutOfMemory;
    std::fill(m_aSaved.GetData(), m_aSaved.GetData() + n, uint8_t(0));
    return kErrNone;
}

// Call only when SavedCells gives a map, because the saving step uses it unchecked. Pixels past
// the mask's right or bottom edge, or under a mask with no data, are allowed.
bool CTransitRow::MaskAllows(int32_t x, int32_t y)
{
    const CImNav16* pMask = m_pNavs->m_pMaskNav;
    if (!pMask->m_pData || x >= pMask->m_nWidth || y >= pMask->m_nHeight)
        return true;
    const uint32_t m = reinterpret_cast<const uint16_t*>(pMask->RowAddress(y))[x];
    // The two mask bytes multiply as openness, from 0 to 65025. Bytes 254 and 1 give 1 x 254 = 254
    // and block the pixel; 254 and 0 give 255 and let it through.
    const uint32_t c = (255 - (m & 0xFF)) * (255 - (m >> 8));
    if (c <= 254)
        return false;
    CPaintCellMap* pMap = m_pNavs->m_pCellNav->Map();
    const int32_t slot = pMap->SlotOf(x, y);
    // Only a partly masked pixel (below 65025) needs its tile kept. The flag spares later pixels
    // of the same tile the lock.
    if (c < 65025 && slot >= 0 && slot < m_aSaved.GetSize() && !m_aSaved[slot]) {
        CMutexLock lock(m_Mutex);
        CPaintCellMap* pSaved = SavedCells(*m_pNavs);
        // A copy already held for this slot is kept, so a later stamp does not replace it with
        // painted-over cells.
        if (!pSaved->PeekTile(slot))
            pSaved->CopyTile(slot, pMap->GetTile(slot, 1));
        m_aSaved[slot] = 1;
    }
    return true;
}

template <class TValue, class TLay>
int CTransitRow::Lay(TValue* row, int32_t left, int32_t right, int32_t y, int32_t& first, int32_t& last, TLay lay)
{
    CPaintCellMap* pMap = m_pNavs->m_pCellNav ? m_pNavs->m_pCellNav->Map() : nullptr;
    first = INT32_MAX;
    last = -1;
    if (!pMap)
        return kErrNone;
    const bool fMasked = SavedCells(*m_pNavs) != nullptr;
    constexpr int32_t kEdge = CPaintCellMap::kTileSide - 1;
    int err = kErrNone;
    for (int32_t x0 = left; x0 < right;) {
        // Setting the low bits gives the tile's last column, which needs a tile side that is a
        // power of two. With a side of 64, x0 = 70 gives 127, so the run ends before 128.
        const int32_t x1 = std::min(right, (x0 | kEdge) + 1);
        TValue* src = row + (x0 - left);
        const int32_t n = x1 - x0;
        const int32_t lead = int32_t(std::find_if(src, src + n, [](TValue v) { return v > 0; }) - src);
        // A run with no coverage asks for no tile, so blank parts of a row allocate nothing.
        if (lead < n) {
            CTransitTile* pTile = pMap->GetTransitTile(pMap->SlotOf(x0, y), 0);
            uint16_t* values = pTile ? pTile->Values() : nullptr;
            if (!values) {
                // A missing tile is noted but the loop goes on, so the remaining tiles are still
                // laid and the error is returned at the end.
                err = kErrOutOfMemory;
                x0 = x1;
                continue;
            }
            uint16_t* dst = values + size_t(y & kEdge) * CPaintCellMap::kTileSide + (x0 & kEdge);
            // Blocked pixels are zeroed in the caller's own row, so the row is changed after the
            // call.
            for (int32_t i = 0; fMasked && i < n; ++i)
                if (src[i] > 0 && !MaskAllows(x0 + i, y))
                    src[i] = 0;
            // Starts as an empty range; a row function that leaves it so adds nothing to the span.
            int32_t lo = 0, hi = -1;
            lay(dst, src, n, lo, hi);
            if (hi >= lo) {
                first = std::min(first, x0 + lo);
                last = std::max(last, x0 + hi);
            }
        }
        x0 = x1;
    }
    return err;
}

int CTransitRow::Write(uint16_t* row, int32_t left, int32_t right, int32_t y, bool fSpanOnly, int32_t& first,
                       int32_t& last)
{
    if (!fSpanOnly)
        return Lay(row, left, right, y, first, last, brushshared::MaxCoverageRow);
    // Only the covered columns are marked; nothing is written.
    first = INT32_MAX;
    last = -1;
    // The span-only path does not consult the mask, so columns it would hold back are counted too.
    if (!m_pNavs->m_pCellNav || !m_pNavs->m_pCellNav->Map())
        return kErrNone;
    for (int32_t x = left; x < right; ++x)
        if (row[x - left] > 0) {
            first = std::min(first, x);
            last = x;
        }
    return kErrNone;
}

int CTransitRow::Add(uint32_t* row, int32_t left, int32_t right, int32_t y, int32_t& first, int32_t& last,
                     uint32_t nMark)
{
    return Lay(row, left, right, y, first, last,
               [nMark](uint16_t* dst, const uint32_t* src, int32_t n, int32_t& lo, int32_t& hi) {
                   brushshared::AddCoverageRow(dst, src, n, lo, hi, nMark);
               });
}

int CTransitRow::AddWith(uint32_t* row, int32_t left, int32_t right, int32_t y, int32_t& first, int32_t& last,
                         RowProc proc, const void* pUser)
{
    return Lay(row, left, right, y, first, last,
               [proc, pUser](uint16_t* dst, const uint32_t* src, int32_t n, int32_t& lo, int32_t& hi) {
                   proc(dst, src, n, lo, hi, pUser);
               });
}
