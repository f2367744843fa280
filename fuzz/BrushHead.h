#pragma once
// What the brush data targets share: a brush's block read as a stroke's tool
// data hands it over, and the loaded settings used as a stroke would use
// them: the segment's inputs, the head's loading and pick-up, and one cell
// painted by each segment kind.
#include <algorithm>
#include <initializer_list>

#include "base/gCStream.h"
#include "cells/CPaintCell.h"
#include "tools/CToolBase.h"

namespace fuzz {

// The brush's block read from the stream's position from on with the input's
// length, and a second brush's with a claimed length longer than the input.
template <class TBrush> void LoadBlock(TBrush& brush, gCStream& stream, int64_t from, int64_t size, int64_t claimed)
{
    stream.SetFilePos(from);
    brush.LoadLocalToolData(stream, size);
    stream.SetFilePos(from);
    TBrush other;
    other.LoadLocalToolData(stream, claimed);
}

inline void PaintWithHead(CToolBase& tool, std::initializer_list<int32_t> kinds = {CToolBase::kSegStart,
                                                                                  CToolBase::kSegMain,
                                                                                  CToolBase::kSegSingleDab})
{
    tool.CalcInputEffectsBeforeStrokeSegment();
    tool.LoadToolHead();
    CPaintCell cell{0xFF808080u, 3000, 0x01, 20};
    for (int k = 0; k < CToolBase::kHeadCells; k += 17)
        tool.MixCellFromSurface(&cell, &tool.m_aEndHead[k], k);
    std::copy(tool.m_aEndHead, tool.m_aEndHead + CToolBase::kHeadCells, tool.m_aStartHead);
    for (int32_t kind : kinds) {
        tool.m_nSegmentKind = kind;
        tool.PutToSurface(cell, 100, gCRPoint{0.25f, 0.5f}, 12.0f, 256);
    }
}

} // namespace fuzz
