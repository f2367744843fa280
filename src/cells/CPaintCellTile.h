#pragma once
#include <cstdint>

#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "raster/CImNavBase.h"
#include "raster/CImageBase.h"

class CImNav16;

// One tile of a paint cell map: an image of 128 x 128 cells of 64 bits, rows
// of 1024 bytes top to bottom. Made with zeroed cells; when memory runs out
// the tile has no cells and its users treat it as unusable.
class CPaintCellMap::CPaintCellTile : public CImageBase {
public:
    CPaintCellTile();

    // Tiles never come from resource files: 10.
    int GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale) override;
    int GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale) override;

    // The first of the tile's cells, or null when the tile is unusable.
    CPaintCell* Cells();
    const CPaintCell* Cells() const;

    // Moves each cell toward the source tile's cell by the mask value at the
    // same place (low byte l and high byte h weigh 255 - (255-l)(255-h)/255),
    // over the mask's rows and columns up to 128. 0, also with nothing done
    // for a null source or mask or an unlocked mask; 5 when either tile is
    // unusable.
    int MaskMergeTile(CPaintCellTile* pSource, CImNav16* pMask);
};

// A navigator over a rectangle of one tile (the whole tile without one).
class CPaintCellMap::CPaintCellTileNav : public CImNavBase {
public:
    CPaintCellTileNav(CPaintCellTile* pTile, const gCRect* pRect = nullptr) : CImNavBase(pTile, pRect) {}

    CPaintCell* Row(int32_t y) const { return reinterpret_cast<CPaintCell*>(RowAddress(y)); }

    // Every cell of the rectangle becomes the cell.
    void Fill(const CPaintCell& cell);
    // Every cell's alpha byte becomes the alpha; the rest stays.
    void SetAlpha(unsigned nAlpha);
    // Bilinear colour and cell at a 16.16 position in the rectangle;
    // neighbours outside it count as empty, and more than a cell out gives 0.
    CPixel SubSamplePixel(int32_t x, int32_t y) const;
    CPaintCell SubSample(int32_t x, int32_t y) const;
};

// The stroke's coverage of one tile: 128 x 128 values of 16 bits, 0 to 65535.
class CTransitTile : public CImageBase {
public:
    // The depth switch is always 0 here: 16-bit elements.
    CTransitTile(int32_t nWidth, int32_t nHeight, int nDepth = 0);

    int GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale) override;
    int GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale) override;

    // The first coverage value, or null when the tile is unusable.
    uint16_t* Values();
};
