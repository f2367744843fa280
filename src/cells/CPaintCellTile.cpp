#include "cells/CPaintCellTile.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gBlerp.h"
#include "raster/CImNav16.h"

namespace {

// A fresh tile's pages come from the system still mapped to its one shared
// page of zeros. Cells are read before they are written (a pass merges its
// field into what the cell holds), so every page would fault twice, and the
// second fault makes the system flush the page on every core that runs one
// of the program's workers: with all cores decoding a painting, that flushing
// outweighed the decoding. A write of zero to each page gives the tile its
// own pages at once; the cells stay zero.
void OwnPages(CPaintCell* pCells)
{
    constexpr size_t kPageBytes = 4096;
    auto* pBytes = reinterpret_cast<volatile uint8_t*>(pCells);
    for (size_t i = 0; i < sizeof(CPaintCell) * CPaintCellMap::kTileCells; i += kPageBytes)
        pBytes[i] = 0;
}

} // namespace

CPaintCellMap::CPaintCellTile::CPaintCellTile() : CImageBase(64)
{
    Create(kTileSide, kTileSide);
    if (CPaintCell* pCells = Cells())
        OwnPages(pCells);
}

int CPaintCellMap::CPaintCellTile::GetFromRes(int, gCFile*, gCResourceIndex*, float)
{
    return kErrNotImplemented;
}

int CPaintCellMap::CPaintCellTile::GetFromRes(const gCString&, gCFile*, gCResourceIndex*, float)
{
    return kErrNotImplemented;
}

CPaintCell* CPaintCellMap::CPaintCellTile::Cells()
{
    return m_fValid && !IsCompressed() ? reinterpret_cast<CPaintCell*>(m_pSurface) : nullptr;
}

const CPaintCell* CPaintCellMap::CPaintCellTile::Cells() const
{
    return m_fValid && !IsCompressed() ? reinterpret_cast<const CPaintCell*>(m_pSurface) : nullptr;
}

namespace {

// The merge weight of a two-byte mask value: either byte at 255 gives 255.
uint8_t MaskWeight(uint16_t v)
{
    const uint32_t l = v & 0xFF;
    const uint32_t h = v >> 8;
    return uint8_t(255 - (255 - l) * (255 - h) / 255);
}

} // namespace

int CPaintCellMap::CPaintCellTile::MaskMergeTile(CPaintCellTile* pSource, CImNav16* pMask)
{
    if (!pSource || !pMask || !pMask->m_pData)
        return kErrNone;
    CPaintCell* pCells = Cells();
    const CPaintCell* pSourceCells = pSource->Cells();
    if (!pCells || !pSourceCells)
        return kErrOutOfMemory;
    const int32_t nRows = std::min(pMask->m_nHeight, kTileSide);
    const int32_t nColumns = std::min(pMask->m_nWidth, kTileSide);
    uint8_t aWeights[kTileSide];
    for (int32_t y = 0; y < nRows; ++y) {
        const uint16_t* pMaskRow = pMask->Row(y);
        for (int32_t x = 0; x < nColumns; ++x)
            aWeights[x] = MaskWeight(pMaskRow[x]);
        CPaintCell::Lerp255Row(pCells + y * kTileSide, pSourceCells + y * kTileSide, aWeights, nColumns);
    }
    return kErrNone;
}

void CPaintCellMap::CPaintCellTileNav::Fill(const CPaintCell& cell)
{
    FillWith(cell);
}

void CPaintCellMap::CPaintCellTileNav::SetAlpha(unsigned nAlpha)
{
    if (!m_pData)
        return;
    for (int32_t y = 0; y < m_nHeight; ++y) {
        CPaintCell* pRow = Row(y);
        for (int32_t x = 0; x < m_nWidth; ++x)
            pRow[x].m_nColour = (uint32_t(nAlpha) << 24) | (pRow[x].m_nColour & 0xFFFFFF);
    }
}

CPixel CPaintCellMap::CPaintCellTileNav::SubSamplePixel(int32_t x, int32_t y) const
{
    return Sample<CPaintCell>(x, y, false, [](const CPaintCell* q, const CCell& c) {
        return CPixel(SafeBlerp(q[0].m_nColour, q[1].m_nColour, q[2].m_nColour, q[3].m_nColour, c.fx, c.fy));
    });
}

CPaintCell CPaintCellMap::CPaintCellTileNav::SubSample(int32_t x, int32_t y) const
{
    return Sample<CPaintCell>(x, y, false, [](const CPaintCell* q, const CCell& c) {
        CPaintCell result = kEmptyCell;
        if (!(q[0].IsEmpty() && q[1].IsEmpty() && q[2].IsEmpty() && q[3].IsEmpty()))
            result.Blerp(q[0], q[1], q[2], q[3], int(c.fx), int(c.fy));
        return result;
    });
}

CTransitTile::CTransitTile(int32_t nWidth, int32_t nHeight, int) : CImageBase(16)
{
    Create(nWidth, nHeight);
}

int CTransitTile::GetFromRes(int, gCFile*, gCResourceIndex*, float)
{
    return kErrNotImplemented;
}

int CTransitTile::GetFromRes(const gCString&, gCFile*, gCResourceIndex*, float)
{
    return kErrNotImplemented;
}

uint16_t* CTransitTile::Values()
{
    return m_fValid ? reinterpret_cast<uint16_t*>(m_pSurface) : nullptr;
}
