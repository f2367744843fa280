#pragma once
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "raster/CTileMap.h"
#include "tools/CFillTool.h"
#include <cstdint>
#include <vector>

class CImNav16;

// One flood of the fill tool: a scanline fill with an explicit stack over
// the reference cells, writing the coverage of each cell it reaches into the
// transit tiles of the painted layer. Tiles are looked up once per tile
// crossed, not per cell, and a transit tile is made only for a nonzero value.
class CFillTool::CFlood {
public:
    CFlood(CFillTool& tool, CLayerNavs* pNavs, const CPaintCellMap& reference,
           CTileMapBase<unsigned char>* pLevels);
    // Fills from the seed; the stack and the counters are the flood's own.
    void Run(const gCPoint& seed);

    // The match of one cell, 0 when outside, masked or not matching.
    uint16_t Coverage(int32_t x, int32_t y);
    bool Fillable(int32_t x, int32_t y) { return Coverage(x, y) != 0; }
    // The one-cell gap rules: 1 when the scan or push may go on from (x, y)
    // in the direction d (+1 or -1) along a row (horizontal) or a column.
    int GapHorizontalOne(int32_t x, int32_t y, int32_t d);
    int GapVerticalOne(int32_t x, int32_t y, int32_t d);
    int CanAdvancePixelOne(int32_t x, int32_t y, int32_t d, bool horizontal);

    // The reference colour of a cell, 0 where its tile does not exist.
    CPixel Colour(int32_t x, int32_t y);

private:
    struct SNode {
        int32_t x, y;
        uint8_t level;
    };
    // The addresses of row y of the tiles holding cell x (null where a tile
    // is missing; the transit tile made first with fCreate).
    const CPaintCell* RefRow(int32_t x, int32_t y) const;
    uint16_t* TransitRow(int32_t x, int32_t y, bool fCreate);
    const unsigned char* LevelRow(int32_t x, int32_t y);
    uint16_t Match(uint32_t colour);
    // The transit value of a cell, null where no transit tile exists (made
    // first with fCreate).
    uint16_t* Transit(int32_t x, int32_t y, bool fCreate);
    bool Filled(int32_t x, int32_t y);
    void Write(int32_t x, int32_t y, uint16_t coverage);
    // Scans from x in the direction d; the last cell the scan covered.
    int32_t Scan(int32_t x, int32_t y, int32_t d, uint8_t level);
    void PushRow(int32_t row, int32_t left, int32_t right, int32_t y, uint8_t level);
    void CopyPartlyMasked(int32_t y, int32_t left, int32_t right);
    bool Stopped();
    void Pace(int32_t y, int32_t left, int32_t right, uint8_t level);

    CFillTool& m_Tool;
    CLayerNavs* m_pNavs;
    const CPaintCellMap& m_Reference;
    CTileMapBase<unsigned char>* m_pLevels;
    CPaintCellMap& m_Target;
    CImNav16* m_pMask;
    int32_t m_nWidth, m_nHeight;
    int32_t m_nGapSize;
    std::vector<SNode> m_aStack;
    // The tiles last looked up, by slot.
    int32_t m_nRefSlot = -1;
    const CPaintCell* m_pRefCells = nullptr;
    int32_t m_nTransitSlot = -1;
    uint16_t* m_pTransit = nullptr;
    // The last colour matched and its coverage.
    uint32_t m_nLastColour = 0;
    uint16_t m_nLastCoverage;
    // Slow fill: the delay, its step and the widths of higher levels since the last wait.
    float m_rDelay = 0;
    uint32_t m_nStepMs = 0;
    int64_t m_nHighWidths = 0;
    int32_t m_nSpanLimit = 0;
};
