#pragma once
#include <cstdint>

#include "tools/CToolBase.h"

// The blur of a tool head's cells with their neighbours, in place: a cell's
// colour becomes the alpha-weighted mean of its neighbours' colours weighed
// once more with its own, with alpha (left + 2 own + right) / 4; its tool
// value and materials move toward its covered neighbours' (a covered cell:
// not the first, with some alpha). The height stays. n is 1..kHeadCells.
// Several cells at a time where the processor allows; equal bit for bit to
// BlurHeadRowScalar.
void BlurHeadRow(CToolBase::CHeadCell* pCells, int32_t n);
// The cell-by-cell form of BlurHeadRow.
void BlurHeadRowScalar(CToolBase::CHeadCell* pCells, int32_t n);
// Cell i of the blur of the n cells pOld (unchanged) into cell.
void BlurHeadCell(const CToolBase::CHeadCell* pOld, int32_t n, int32_t i, CToolBase::CHeadCell& cell);
