#pragma once
#include <cstdint>

#include "base/gCGeometry.h"

class CImage16;
class gCFile;

// The 264-byte unit of the selection blocks of undo records: block column
// and row (pixels divided by 16), then the high byte of each 16-bit
// selection-mask value of the block, row by row, packed with the block's
// width after clipping to the mask, up to 256 of them.
struct SSelectionUnit {
    static constexpr int32_t kSide = 16;
    int32_t m_nColumn = 0;
    int32_t m_nRow = 0;
    uint8_t m_aMask[kSide * kSide] = {};
};
static_assert(sizeof(SSelectionUnit) == 264);

// Saving and restoring selection units against the canvas's selection mask.
// A unit read from an undo file is outside bytes: any column and row are
// taken, and a block that misses the mask does nothing.
class CSelectionUnits {
public:
    static constexpr int64_t kUnitBytes = sizeof(SSelectionUnit);

    // The block in mask pixels, clipped to the mask (empty when it misses).
    static gCRect ClipBlock(int32_t nColumn, int32_t nRow, const CImage16& mask);
    static void Save(int32_t nColumn, int32_t nRow, CImage16& mask, SSelectionUnit& unit);
    // Writes the unit's bytes back as the high bytes of the mask values; the
    // low bytes stay.
    static void Restore(const SSelectionUnit& unit, CImage16& mask);
    // Exchanges nUnits units, stored from nAt in the file, with the mask's
    // high bytes, writing each unit's bytes back in place so that the record
    // then holds what the other direction needs. 0, the read or write code,
    // or 17 when a unit's block misses the mask (that unit changes nothing,
    // the others apply).
    static int Swap(gCFile& file, int64_t nAt, int64_t nUnits, CImage16& mask);

private:
    // Puts the unit's bytes into the mask's high bytes over the clipped
    // block, the mask's bytes going into the unit when fExchange is set;
    // false when the block misses the mask.
    static bool Apply(SSelectionUnit& unit, CImage16& mask, bool fExchange);
};
