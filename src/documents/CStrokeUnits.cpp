/*
 * Moves 16 by 16 blocks of paint cells between a layer and its undo units. Every path first clips
 * the unit's block to the layer, and the clipped width sets how the cells are packed, so a unit
 * must be applied to a layer with the same bounds it was saved from. Swapping trades cells with
 * the file's record and then frees emptied tiles, while restoring only copies into the layer.
 */
#include "documents/CStrokeUnits.h"

#include <algorithm>
#include <utility>

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "documents/CUnitRecordSwap.h"
#include "raster/CRegion.h"

gCRect CStrokeUnits::ClipBlock(int32_t nColumn, int32_t nRow, const CPaintCellNav& nav)
{
    // 64-bit, since a damaged unit may hold any column and row.
    const int64_t x0 = int64_t(nColumn) * SStrokeUnit::kSide;
    const int64_t y0 = int64_t(nRow) * SStrokeUnit::kSide;
    // With the layer's left edge at 40, column 2 covers 32 to 48 and is cut to 40 to 48, eight
    // cells wide.
    const int64_t left = std::max<int64_t>(x0, nav.Left());
    const int64_t top = std::max<int64_t>(y0, nav.Top());
    const int64_t right = std::min<int64_t>(x0 + SStrokeUnit::kSide, int64_t(nav.Left()) + nav.Width());
    const int64_t bottom = std::min<int64_t>(y0 + SStrokeUnit::kSide, int64_t(nav.Top()) + nav.Height());
    if (left >= right || top >= bottom)
        return gCRect{};
    return gCRect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
}

void CStrokeUnits::Save(int32_t nColumn, int32_t nRow, CPaintCellNav& nav, SStrokeUnit& unit)
{
    unit.m_nColumn = nColumn;
    unit.m_nRow = nRow;
    const gCRect block = ClipBlock(nColumn, nRow, nav);
    const int32_t w = block.right - block.left;
    for (int32_t y = block.top; y < block.bottom; ++y)
        for (int32_t x = block.left; x < block.right; ++x) {
            // The block is in absolute cell coordinates but the navigator counts from its own
            // corner, hence the subtraction.
            const CPaintCell* p = nav.PeekCell(x - nav.Left(), y - nav.Top());
            unit.m_aCells[(y - block.top) * w + (x - block.left)] = p ? *p : CPaintCell{};
        }
}

bool CStrokeUnits::Apply(SStrokeUnit& unit, CPaintCellNav& nav, bool fExchange, gCRect& block)
{
    block = ClipBlock(unit.m_nColumn, unit.m_nRow, nav);
    if (block.left >= block.right)
        return false;
    const int32_t w = block.right - block.left;
    for (int32_t y = block.top; y < block.bottom; ++y) {
        nav.StartAt(block.left - nav.Left(), y - nav.Top());
        CPaintCell* pStored = unit.m_aCells + (y - block.top) * w;
        for (int32_t x = 0; x < w; ++x, ++pStored) {
            // Where both the stored and the layer's cell are empty nothing changes,
            // so a missing tile is made only for a stored cell with paint.
            CPaintCell* pCell = nav.StepForWrite(!pStored->IsEmpty());
            // Skipping is right for an exchange as well: the stored cell is already empty, which
            // is what the missing tile stands for.
            if (!pCell)
                continue;
            if (fExchange)
                std::swap(*pCell, *pStored);
            else
                *pCell = *pStored;
        }
    }
    return true;
}

int CStrokeUnits::Swap(gCFile& file, int64_t nAt, int64_t nUnits, CPaintCellNav& nav, CRegion& region)
{
    region.Reset();
    CPaintCellMap* pMap = nav.Map();
    // One flag per tile slot, so a tile touched by many units is checked for emptiness just once,
    // after all of them are done.
    std::vector<char> aTouched(size_t(std::max(pMap->SlotCount(), 0)), 0);
    const int rc = UnitRecordSwap<SStrokeUnit>(file, nAt, nUnits, [&](SStrokeUnit& unit) {
        gCRect block;
        if (!Apply(unit, nav, true, block))
            return false;
        aTouched[size_t(pMap->SlotOf(block.left, block.top))] = 1;
        region.AddRect(block);
        return true;
    });
    // The navigator lets go before the loop below, which may free tiles it was working on. The
    // loop runs even when rc is an error, because units exchanged before the failure have already
    // changed the layer.
    nav.Unlock();
    for (size_t slot = 0; slot < aTouched.size(); ++slot)
        if (aTouched[slot])
            pMap->CullEmptyBlock(uint32_t(slot));
    return rc;
}

void CStrokeUnits::Restore(gCFile& file, int64_t nUnits, CPaintCellNav& nav, CRegion& region)
{
    SStrokeUnit unit;
    for (int64_t i = 0; i < nUnits; ++i) {
        gCRect block;
        // Each unit is sought by its own offset, so a failed read does not shift the ones after
        // it; unit 3 starts at 3 * 2056 = 6168. Unlike Swap, the region is added to without being
        // reset first.
        if (file.SetFilePos(i * kUnitBytes) == kErrNone && file.ReadBlock(&unit, kUnitBytes) == kErrNone &&
            Apply(unit, nav, false, block))
            region.AddRect(block);
    }
    nav.Unlock();
}
