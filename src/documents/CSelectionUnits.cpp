// Selection units against the canvas's 16-bit selection mask.
#include "documents/CSelectionUnits.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "documents/CUnitRecordSwap.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"

gCRect CSelectionUnits::ClipBlock(int32_t nColumn, int32_t nRow, const CImage16& mask)
{
    // Widened to 64 bits before multiplying, since a column or row read from a file can be large
    // enough to overflow 32 bits.
    const int64_t x = int64_t(nColumn) * SSelectionUnit::kSide;
    const int64_t y = int64_t(nRow) * SSelectionUnit::kSide;
    const auto clip = [](int64_t v, int32_t limit) { return int32_t(std::clamp<int64_t>(v, 0, limit)); };
    gCRect block{clip(x, mask.Width()), clip(y, mask.Height()), clip(x + SSelectionUnit::kSide, mask.Width()),
                 clip(y + SSelectionUnit::kSide, mask.Height())};
    // A block wholly outside has both edges clamped to the same limit: on a mask 100 wide, column
    // 6 gives 96 to 100, but column 7 gives 100 to 100. Clearing the whole rectangle then lets
    // Apply test the width alone.
    if (block.right <= block.left || block.bottom <= block.top)
        block = gCRect{};
    return block;
}

void CSelectionUnits::Save(int32_t nColumn, int32_t nRow, CImage16& mask, SSelectionUnit& unit)
{
    unit.m_nColumn = nColumn;
    unit.m_nRow = nRow;
    const gCRect block = ClipBlock(nColumn, nRow, mask);
    CImNav16 nav(&mask);
    // Without pixel data the unit keeps its new column and row, and its mask bytes stay as they
    // were.
    if (!nav.m_pData)
        return;
    const int32_t nWidth = block.right - block.left;
    uint8_t* pOut = unit.m_aMask;
    for (int32_t y = block.top; y < block.bottom; ++y, pOut += nWidth) {
        const uint16_t* pRow = nav.Row(y) + block.left;
        for (int32_t x = 0; x < nWidth; ++x)
            pOut[x] = uint8_t(pRow[x] >> 8);
    }
}

bool CSelectionUnits::Apply(SSelectionUnit& unit, CImage16& mask, bool fExchange)
{
    const gCRect block = ClipBlock(unit.m_nColumn, unit.m_nRow, mask);
    CImNav16 nav(&mask);
    if (!nav.m_pData || block.right <= block.left)
        return false;
    const int32_t nWidth = block.right - block.left;
    uint8_t* pBytes = unit.m_aMask;
    for (int32_t y = block.top; y < block.bottom; ++y, pBytes += nWidth) {
        uint16_t* pRow = nav.Row(y) + block.left;
        for (int32_t x = 0; x < nWidth; ++x) {
            // Read before the exchange overwrites it. With stored 0x80 and a mask value of 0x12FF,
            // the mask becomes 0x80FF and an exchanged unit keeps 0x12.
            const uint8_t stored = pBytes[x];
            if (fExchange)
                pBytes[x] = uint8_t(pRow[x] >> 8);
            pRow[x] = uint16_t((stored << 8) | (pRow[x] & 0xFF));
        }
    }
    return true;
}

void CSelectionUnits::Restore(const SSelectionUnit& unit, CImage16& mask)
{
    // Apply takes a unit it may write to, so the caller's const unit is copied first.
    SSelectionUnit copy = unit;
    (void)Apply(copy, mask, false);
}

int CSelectionUnits::Swap(gCFile& file, int64_t nAt, int64_t nUnits, CImage16& mask)
{
    int rcMissed = kErrNone;
    const int rc = UnitRecordSwap<SSelectionUnit>(file, nAt, nUnits, [&](SSelectionUnit& unit) {
        if (Apply(unit, mask, true))
            return true;
        // Kept outside the callback so that a miss is reported only when the swap itself returned
        // no code; a file error takes precedence.
        rcMissed = kErrInvalidFile;
        return false;
    });
    return rc ? rc : rcMissed;
}
