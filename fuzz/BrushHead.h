#pragma once
// Uses a brush's loaded settings as a stroke would: the segment's inputs,
// the head's loading and pick-up, and one cell painted by each segment kind.
#include <algorithm>

#include "cells/CPaintCell.h"
#include "tools/CToolBase.h"

namespace fuzz {

inline void PaintWithHead(CToolBase& tool)
{
    tool.CalcInputEffectsBeforeStrokeSegment();
    tool.LoadToolHead();
    CPaintCell cell{0xFF808080u, 3000, 0x01, 20};
    for (int k = 0; k < CToolBase::kHeadCells; k += 17)
        tool.MixCellFromSurface(&cell, &tool.m_aEndHead[k], k);
    std::copy(tool.m_aEndHead, tool.m_aEndHead + CToolBase::kHeadCells, tool.m_aStartHead);
    for (int32_t kind : {CToolBase::kSegStart, CToolBase::kSegMain, CToolBase::kSegSingleDab}) {
        tool.m_nSegmentKind = kind;
        tool.PutToSurface(cell, 100, gCRPoint{0.25f, 0.5f}, 12.0f, 256);
    }
}

} // namespace fuzz
