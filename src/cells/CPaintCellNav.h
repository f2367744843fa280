#pragma once
#include <cstdint>

#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"

class CImage16;
class CImNav;
class CTransitTile;
struct CDynamicTransformInfo;
struct CPluginFilterTargetImageData;

// The one way to read and write the cells of a paint cell map over a
// rectangle: a cursor that steps along a row from tile to tile (looking a
// tile up only at every 128th column), a second cursor over the stroke's
// transit tiles, and the samplers, copies and the transform.
//
// Positions are relative to the rectangle, which is the map's bounds
// intersected with the one asked for; a rectangle that misses the map leaves
// a zero or negative width or height, and every loop over it does nothing.
// Reading never makes a tile and reads a cell of a missing tile as absent
// (null) or empty; writing makes a tile only for a non-empty cell.
//
// A navigator belongs to one thread. Made over a swapped-out map it loads the
// map and swaps it out again when it ends; when the map cannot be loaded the
// navigator covers nothing (LoadResult tells why), so nothing reads or
// writes a map whose paint is on disk.
class CPaintCellNav : public gCBaseObject {
public:
    CPaintCellNav(CPaintCellMap* pMap, const gCRect* pRect);
    virtual ~CPaintCellNav();
    CPaintCellNav(const CPaintCellNav&) = delete;
    CPaintCellNav& operator=(const CPaintCellNav&) = delete;

    // Releases the cell and transit tiles under the cursors.
    virtual void Unlock();

    // --- The cursors ---
    // Puts the cell cursor on (x, y); never makes a tile.
    void StartAt(int32_t x, int32_t y);
    // The cursor cell, null in a missing tile; steps right.
    const CPaintCell* GetNext();
    // Writes the cell (null: the empty cell) and steps right; a non-empty
    // cell makes its tile.
    void SetNext(const CPaintCell* pCell);
    // Writes one component and steps right: 0 the colour word, 1 the height,
    // 2 the wet bit, 3 the gloss (bits 1 to 7 of byte 6), 4 the metallic
    // value; other components write nothing. The tile is made unless the
    // value is 0, or a colour of alpha 0.
    void SetNextComponent(uint32_t nValue, int32_t nComponent);
    // Steps right as SetNext does and gives the cursor cell to write, making
    // the tile when fCreate is set; null where there is no usable tile.
    CPaintCell* StepForWrite(bool fCreate);
    // The cells from the cursor to the end of its tile's row, at most n of
    // them (n becomes their count), to write in place; the cursor steps past
    // them. The tile is made when fCreate is set; null where there is none.
    CPaintCell* RunForWrite(int32_t& n, bool fCreate);
    // Writes one cell anywhere in the rectangle (nothing outside it); the
    // cursor is left on it.
    void SetRandomCell(int32_t x, int32_t y, const CPaintCell* pCell);
    // Puts both cursors on (x, y); never makes a tile.
    void StartTransitAt(int32_t x, int32_t y);
    // Steps both cursors: the cell (null if none) and the transit value
    // (null if none). With fNoCreate 0 both tiles of every tile entered are made.
    uint16_t* GetNextTransitAndCell(CPaintCell*& pCell, int fNoCreate);
    // The same for the stroke merge: a cell tile is made only where the
    // transit value is not 0, and transit tiles never.
    uint16_t* GetNextTransitAndCellForMerge(CPaintCell*& pCell, int fNoCreate);
    // Steps the transit cursor alone; the transit tile is made unless fNoCreate.
    uint16_t* GetNextTransit(int fNoCreate);

    // --- Whole rectangle ---
    void Fill(const CPaintCell& cell);
    // Every cell's alpha byte becomes the alpha; a non-zero alpha reaches
    // absent cells too (black with that alpha).
    void SetAlpha(uint32_t nAlpha);

    // --- Samplers (positions in the rectangle; no half-cell offset) ---
    CPixel SubSamplePixel(int32_t x, int32_t y);
    CPaintCell SubSample(int32_t x, int32_t y);
    CPixel SubSamplePixel(float x, float y);
    // SubSamplePixel at n 16.16 points (pX[i], pY[i]) into pOut, several
    // points at a time, equal to the point-by-point form.
    void SubSamplePixelRow(const int32_t* pX, const int32_t* pY, CPixel* pOut, int32_t n);
    CPaintCell SubSample(float x, float y);

    // --- Copies (positions from the top-left corners of both sides) ---
    // Image pixels into cells (second word cleared); tiles made only for
    // pixels with alpha above 0.
    int Blit(CImNav* pImage);
    // The cells' colours into the image; 0 where tiles are missing.
    int BlitToImNav(CImNav* pImage);
    // The other navigator's cells into this one's; absent cells clear.
    int Blit(CPaintCellNav* pOther);
    // The image repeated over the rectangle: alignment 1 right edges meet,
    // 2 bottom edges, 3 both, 4 centred, others from the top left.
    int Tile(CImNav* pImage, uint32_t nAlignment);
    // Scaled copies: bilinear below a factor 2 of reduction, box average from it.
    int StretchHiQ(CImNav* pImage);
    int StretchHiQ(CPaintCellNav* pOther, int fLinear);
    int StretchHiQToDest(CImNav* pImage);
    // The cells' colours into the plug-in buffer's planes, scaled to its
    // active area: 0, or 6 for a buffer whose layout does not hold the planes.
    int CopyLocalToPluginChannelData(CPluginFilterTargetImageData* pData);

    // Fills this navigator with the source's cells transformed, limited by
    // the mask's high bytes (255 keeps a cell where it is): 0, or 6 for a
    // transform that cannot be applied (nothing is written then).
    int Transform(CPaintCellNav& source, const CDynamicTransformInfo& info, CImage16* pMask);

    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    int32_t Left() const { return m_nLeft; }
    int32_t Top() const { return m_nTop; }
    CPaintCellMap* Map() const { return m_pMap; }
    // The result of loading a swapped-out map (0 when there was nothing to load).
    int LoadResult() const { return m_nLoadResult; }

    // A cell of the rectangle for reading, null outside it or in a missing
    // tile; keeps the tile under the cell cursor between calls.
    const CPaintCell* PeekCell(int32_t x, int32_t y);

private:
    int32_t TileIndex(int32_t nAbsX, int32_t nAbsY) const
    {
        return (nAbsY >> CPaintCellMap::kTileShift) * m_pMap->Columns() + (nAbsX >> CPaintCellMap::kTileShift);
    }
    // Positions the cursor bookkeeping on the absolute cell.
    void Position(int32_t nAbsX, int32_t nAbsY);
    // The cell cursor onto the current tile (made unless fNoCreate) at the
    // current column.
    void EnterCellTile(int fNoCreate);
    void EnterTransitTile(int fNoCreate, bool fNeverCreate);
    void UnlockCells();
    void UnlockTransit();
    int32_t Column() const { return CPaintCellMap::kTileSide - 1 - m_nCellsLeft; }
    // A sampling position: the top-left neighbour and 8-bit fractions.
    struct SSamplePos {
        int32_t x0 = 0;
        int32_t y0 = 0;
        uint32_t fx = 0;
        uint32_t fy = 0;
    };
    // The four neighbours of a sample cell (outside or absent: empty); false
    // when all are empty.
    bool Neighbours(int32_t x0, int32_t y0, CPaintCell q[4]);
    CPixel PixelAt(const SSamplePos& p);
    // The colours of the four neighbours (outside or absent: 0); a sample
    // row keeps the last tile it read from in *pTile and its cells in *ppCells.
    void NeighbourColours(int32_t x0, int32_t y0, uint32_t q[4], int32_t* pTile, const CPaintCell** ppCells);
    CPaintCell CellAt(const SSamplePos& p);
    // Writes an image pixel as a cell with a zero second word and steps right.
    void PutPixel(CPixel px);
    // The colour of a cell of the rectangle, 0 where there is none.
    uint32_t ColourAt(int32_t x, int32_t y);

    int32_t m_nLeft = 0;
    int32_t m_nTop = 0;
    int32_t m_nRight = 0;
    int32_t m_nBottom = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    // Cells of the current tile row right of the cursor cell; below 0 the
    // next step enters the next tile.
    int32_t m_nCellsLeft = 0;
    int32_t m_nTile = -1;
    int32_t m_nTileRowOffset = 0;
    CPaintCellMap* m_pMap = nullptr;
    CPaintCell* m_pTileCells = nullptr;  // the current cell tile's cells, or null
    CPaintCell* m_pCell = nullptr;
    uint16_t* m_pTransit = nullptr;
    uint16_t* m_pTransitValues = nullptr;  // the current transit tile's values, or null
    uint32_t m_fReloaded = 0;
    int m_nLoadResult = 0;
};
