/*
 * Walks, writes and samples the cells and transit values of a map's tiles inside one clipped
 * rectangle. Position turns a map position into a tile number, a row offset and a count of cells
 * left; the Enter methods turn those into pointers, which the stepping methods move on until the
 * count falls below 0 and the next tile is entered. Steps do not test the rectangle's right edge,
 * so callers start each row afresh and stop at its width. The samplers read through PeekCell,
 * which shares the current tile with the cursor, so a walk has to be started again after sampling.
 */
#include "cells/CPaintCellNav.h"

#include <algorithm>
#include <cmath>

#include "base/gBlerp.h"
#include "base/gRound.h"
#include "cells/CPaintCellTile.h"

namespace {

constexpr int32_t kTileMask = CPaintCellMap::kTileSide - 1;

CPaintCell* CellsOf(CPaintCellMap::CPaintCellTile* pTile) { return pTile ? pTile->Cells() : nullptr; }
uint16_t* ValuesOf(CTransitTile* pTile) { return pTile ? pTile->Values() : nullptr; }

} // namespace

CPaintCellNav::CPaintCellNav(CPaintCellMap* pMap, const gCRect* pRect) : m_pMap(pMap)
{
    if (!pMap)
        return;
    if (pMap->IsSwappedOut()) {
        m_nLoadResult = pMap->Load();
        m_fReloaded = m_nLoadResult == 0 ? 1 : 0;
        if (m_nLoadResult)
            return;
    }
    const gCRect& b = pMap->Bounds();
    m_nLeft = pRect ? std::max(b.left, pRect->left) : b.left;
    m_nTop = pRect ? std::max(b.top, pRect->top) : b.top;
    m_nRight = pRect ? std::min(b.right, pRect->right) : b.right;
    m_nBottom = pRect ? std::min(b.bottom, pRect->bottom) : b.bottom;
    m_nWidth = m_nRight - m_nLeft;
    m_nHeight = m_nBottom - m_nTop;
}

CPaintCellNav::~CPaintCellNav()
{
    Unlock();
    // Only the navigator that loaded the map swaps it out. Unload deletes the tiles, so this
    // navigator has to outlive every other navigator and cell pointer on that map.
    if (m_fReloaded)
        m_pMap->Unload();
}

void CPaintCellNav::UnlockCells()
{
    m_pTileCells = nullptr;
    m_pCell = nullptr;
}

void CPaintCellNav::UnlockTransit()
{
    m_pTransitValues = nullptr;
    m_pTransit = nullptr;
}

void CPaintCellNav::Unlock()
{
    UnlockCells();
    UnlockTransit();
}

void CPaintCellNav::Position(int32_t nAbsX, int32_t nAbsY)
{
    m_nTile = TileIndex(nAbsX, nAbsY);
    // For cell (130, 5), 127 - 2 = 125 cells are left and the row starts at 5 * 128 = 640;
    // Column() gets the 2 back as 127 - 125.
    m_nCellsLeft = kTileMask - (nAbsX & kTileMask);
    m_nTileRowOffset = (nAbsY & kTileMask) * CPaintCellMap::kTileSide;
}

void CPaintCellNav::EnterCellTile(int fNoCreate)
{
    m_pTileCells = CellsOf(m_pMap->GetTile(m_nTile, fNoCreate));
    m_pCell = m_pTileCells ? m_pTileCells + m_nTileRowOffset + Column() : nullptr;
}

void CPaintCellNav::EnterTransitTile(int fNoCreate, bool fNeverCreate)
{
    m_pTransitValues = ValuesOf(m_pMap->GetTransitTile(m_nTile, fNeverCreate ? 1 : fNoCreate));
    m_pTransit = m_pTransitValues ? m_pTransitValues + m_nTileRowOffset + Column() : nullptr;
}

void CPaintCellNav::StartAt(int32_t x, int32_t y)
{
    Position(m_nLeft + x, m_nTop + y);
    EnterCellTile(1);
}

const CPaintCell* CPaintCellNav::GetNext()
{
    // The next tile is looked up on the step after the last column, not on that column itself, so
    // a row that ends there asks for no tile beyond the map.
    if (m_nCellsLeft < 0) {
        ++m_nTile;
        m_nCellsLeft = kTileMask;
        EnterCellTile(1);
    }
    --m_nCellsLeft;
    const CPaintCell* p = m_pCell;
    if (p)
        ++m_pCell;
    return p;
}

CPaintCell* CPaintCellNav::StepForWrite(bool fCreate)
{
    int32_t n = 1;
    return RunForWrite(n, fCreate);
}

CPaintCell* CPaintCellNav::RunForWrite(int32_t& n, bool fCreate)
{
    if (m_nCellsLeft < 0) {
        ++m_nTile;
        m_nCellsLeft = kTileMask;
        EnterCellTile(fCreate ? 0 : 1);
    } else if (!m_pCell && fCreate) {
        // The count went on while the tile was missing, so a tile made in mid row is entered at
        // the right column.
        EnterCellTile(0);
    }
    // The run ends with the tile: from column 126, n = 10 becomes 2 and the count falls to -1, so
    // the caller has to loop for the rest.
    n = std::min(n, m_nCellsLeft + 1);
    m_nCellsLeft -= n;
    CPaintCell* p = m_pCell;
    if (p)
        m_pCell += n;
    return p;
}

void CPaintCellNav::SetNext(const CPaintCell* pCell)
{
    if (CPaintCell* p = StepForWrite(pCell && !pCell->IsEmpty()))
        *p = pCell ? *pCell : kEmptyCell;
}

void CPaintCellNav::SetNextComponent(uint32_t nValue, int32_t nComponent)
{
    const bool fCreate = nValue != 0 && !(nComponent == 0 && nValue < 0x1000000);
    CPaintCell* p = StepForWrite(fCreate);
    if (!p)
        return;
    switch (nComponent) {
    case 0:
        p->m_nColour = nValue;
        break;
    case 1:
        p->m_nHeight = uint16_t(nValue);
        break;
    case 2:
        p->m_nGlossWet = uint8_t((p->m_nGlossWet & 0xFE) | (nValue & 1));
        break;
    case 3:
        p->m_nGlossWet = uint8_t((nValue & 0xFE) | p->Wet());
        break;
    case 4:
        p->m_nMetallic = uint8_t(nValue);
        break;
    default:
        break;
    }
}

void CPaintCellNav::SetRandomCell(int32_t x, int32_t y, const CPaintCell* pCell)
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    const int32_t nAbsX = m_nLeft + x;
    const int32_t nAbsY = m_nTop + y;
    const int fNoCreate = pCell && !pCell->IsEmpty() ? 0 : 1;
    const int32_t nTile = TileIndex(nAbsX, nAbsY);
    // Compared before Position replaces m_nTile. The tile is looked up again only when it changed,
    // or when it was missing and this cell needs it.
    const bool fOtherTile = nTile != m_nTile;
    Position(nAbsX, nAbsY);
    if (fOtherTile || (!m_pTileCells && !fNoCreate))
        EnterCellTile(fNoCreate);
    else
        m_pCell = m_pTileCells ? m_pTileCells + m_nTileRowOffset + Column() : nullptr;
    if (m_pCell)
        *m_pCell = pCell ? *pCell : kEmptyCell;
}

void CPaintCellNav::StartTransitAt(int32_t x, int32_t y)
{
    StartAt(x, y);
    EnterTransitTile(1, true);
}

uint16_t* CPaintCellNav::GetNextTransitAndCell(CPaintCell*& pCell, int fNoCreate)
{
    // With leave to make tiles, a null pointer of either kind fetches both again, as
    // StartTransitAt makes none.
    bool fFetch = !fNoCreate && (!m_pCell || !m_pTransit);
    if (m_nCellsLeft < 0) {
        ++m_nTile;
        m_nCellsLeft = kTileMask;
        fFetch = true;
    }
    if (fFetch) {
        EnterTransitTile(fNoCreate, false);
        EnterCellTile(fNoCreate);
    }
    --m_nCellsLeft;
    pCell = m_pCell;
    if (m_pCell)
        ++m_pCell;
    uint16_t* pValue = m_pTransit;
    if (m_pTransit)
        ++m_pTransit;
    return pValue;
}

uint16_t* CPaintCellNav::GetNextTransitAndCellForMerge(CPaintCell*& pCell, int fNoCreate)
{
    if (m_nCellsLeft < 0) {
        ++m_nTile;
        m_nCellsLeft = kTileMask;
        // The transit tile comes first because its value decides about the cell tile: on 0 that is
        // only looked up, and the branch below makes it at the first value that is not 0.
        EnterTransitTile(1, true);
        EnterCellTile(fNoCreate || !m_pTransit || *m_pTransit == 0 ? 1 : 0);
    } else if (!fNoCreate && !m_pCell && m_pTransit && *m_pTransit != 0) {
        EnterCellTile(0);
    }
    --m_nCellsLeft;
    pCell = m_pCell;
    if (m_pCell)
        ++m_pCell;
    uint16_t* pValue = m_pTransit;
    if (m_pTransit)
        ++m_pTransit;
    return pValue;
}

// The count and tile number are shared with the cell cursor but m_pCell stays behind, so that
// cursor needs a new start after this method.
uint16_t* CPaintCellNav::GetNextTransit(int fNoCreate)
{
    if (m_nCellsLeft < 0) {
        ++m_nTile;
        m_nCellsLeft = kTileMask;
        EnterTransitTile(fNoCreate, false);
    } else if (!m_pTransit && !fNoCreate) {
        EnterTransitTile(0, false);
    }
    --m_nCellsLeft;
    uint16_t* pValue = m_pTransit;
    if (m_pTransit)
        ++m_pTransit;
    return pValue;
}

void CPaintCellNav::Fill(const CPaintCell& cell)
{
    for (int32_t r = 0; r < m_nHeight; ++r) {
        StartAt(0, r);
        for (int32_t c = 0; c < m_nWidth; ++c)
            SetNext(&cell);
    }
}

void CPaintCellNav::SetAlpha(uint32_t nAlpha)
{
    const uint32_t nAlphaBits = (nAlpha & 0xFF) << 24;
    for (int32_t r = 0; r < m_nHeight; ++r) {
        StartAt(0, r);
        for (int32_t c = 0; c < m_nWidth; ++c)
            if (CPaintCell* p = StepForWrite(nAlphaBits != 0))
                p->m_nColour = nAlphaBits | (p->m_nColour & 0xFFFFFF);
    }
}

const CPaintCell* CPaintCellNav::PeekCell(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return nullptr;
    const int32_t nAbsX = m_nLeft + x;
    const int32_t nAbsY = m_nTop + y;
    const int32_t nTile = TileIndex(nAbsX, nAbsY);
    // A missing tile is remembered too, as m_nTile with null cells, so samples inside it cost no
    // further lookup. m_pCell is dropped because it points into the tile being left.
    if (nTile != m_nTile) {
        m_nTile = nTile;
        m_pCell = nullptr;
        m_pTileCells = CellsOf(m_pMap->GetTile(nTile, 1));
    }
    return m_pTileCells ? m_pTileCells + (nAbsY & kTileMask) * CPaintCellMap::kTileSide + (nAbsX & kTileMask) : nullptr;
}

bool CPaintCellNav::Neighbours(int32_t x0, int32_t y0, CPaintCell q[4])
{
    bool fAny = false;
    for (int k = 0; k < 4; ++k) {
        // k runs top left, top right, bottom left, bottom right, the order in which the blends
        // take them.
        const CPaintCell* p = PeekCell(x0 + (k & 1), y0 + (k >> 1));
        q[k] = p ? *p : kEmptyCell;
        fAny = fAny || !q[k].IsEmpty();
    }
    return fAny;
}

namespace {

// The sample position of a 16.16 point: false when it lies more than a cell
// outside a w x h rectangle.
template <class TPos>
bool FixedPos(int32_t x, int32_t y, int32_t w, int32_t h, TPos& pos)
{
    // At -0.25, or -0x4000, the shift gives cell -1 and fraction 0xC0. Positions less than one
    // cell outside pass because a neighbour inside still counts there.
    pos = TPos{x >> 16, y >> 16, uint32_t(x >> 8) & 0xFF, uint32_t(y >> 8) & 0xFF};
    return x >= -0x10000 && y >= -0x10000 && pos.x0 < w && pos.y0 < h;
}

// The same at a float point, the fractions rounded; NaN fails.
template <class TPos>
bool FloatPos(float x, float y, int32_t w, int32_t h, TPos& pos)
{
    // This test comes before the casts, since turning NaN or a float out of range into int32_t is
    // undefined.
    if (!(x >= -1.0f && y >= -1.0f && x < float(w) && y < float(h)))
        return false;
    const float rX0 = std::floor(x);
    const float rY0 = std::floor(y);
    pos = TPos{int32_t(rX0), int32_t(rY0), uint32_t(RoundToInt((x - rX0) * 255.0f)),
               uint32_t(RoundToInt((y - rY0) * 255.0f))};
    return true;
}

} // namespace

CPixel CPaintCellNav::PixelAt(const SSamplePos& p)
{
    CPaintCell q[4];
    Neighbours(p.x0, p.y0, q);
    // Neighbours outside the rectangle enter as 0, so samples fade out at its edge even where the
    // map goes on.
    return CPixel(SafeBlerp(q[0].m_nColour, q[1].m_nColour, q[2].m_nColour, q[3].m_nColour, p.fx, p.fy));
}

CPaintCell CPaintCellNav::CellAt(const SSamplePos& p)
{
    CPaintCell q[4];
    CPaintCell result = kEmptyCell;
    if (Neighbours(p.x0, p.y0, q))
        result.Blerp(q[0], q[1], q[2], q[3], int(p.fx), int(p.fy));
    return result;
}

CPixel CPaintCellNav::SubSamplePixel(int32_t x, int32_t y)
{
    SSamplePos p;
    return FixedPos(x, y, m_nWidth, m_nHeight, p) ? PixelAt(p) : CPixel(0);
}

CPaintCell CPaintCellNav::SubSample(int32_t x, int32_t y)
{
    SSamplePos p;
    return FixedPos(x, y, m_nWidth, m_nHeight, p) ? CellAt(p) : kEmptyCell;
}

CPixel CPaintCellNav::SubSamplePixel(float x, float y)
{
    SSamplePos p;
    // The fractions differ from the 16.16 form: 0.75 is 192 there but 191 here, so the two can
    // give slightly different results.
    return FloatPos(x, y, m_nWidth, m_nHeight, p) ? PixelAt(p) : CPixel(0);
}

CPaintCell CPaintCellNav::SubSample(float x, float y)
{
    SSamplePos p;
    return FloatPos(x, y, m_nWidth, m_nHeight, p) ? CellAt(p) : kEmptyCell;
}
