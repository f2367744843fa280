#pragma once
#include <cstdint>
#include <vector>

class CImNav16;
class CMutex;
class CPaintCellMap;

// Before masked painting first changes a tile of a layer, a copy of the
// tile goes into the mask cell map, once. Bands of one operation share the
// mask cell map under the tool mutex; each band keeps one of these.
class CMaskTileCopy {
public:
    CMaskTileCopy(CPaintCellMap* pCells, CPaintCellMap* pMaskCells, CMutex& mutex);

    // The openness of canvas mask value (255 - low byte) x (255 - high
    // byte): below 255 the cell is closed, from 65025 fully open.
    static uint32_t Openness(uint16_t nMask) { return (255 - (nMask & 0xFFu)) * (255 - (nMask >> 8)); }
    // The mask value at (x, y), 0 (open) outside the mask.
    static uint16_t MaskAt(const CImNav16& mask, int32_t x, int32_t y);

    // Copies the tile under (x, y) unless the mask cell map holds it
    // already: 0, or the error of the copy.
    int BeforeChange(int32_t x, int32_t y);

private:
    CPaintCellMap* m_pCells;
    CPaintCellMap* m_pMaskCells;
    CMutex& m_Mutex;
    std::vector<uint8_t> m_aCopied;  // by slot: the copy is known to exist
};
