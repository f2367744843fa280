#pragma once
#include <cstdint>

#include "cells/CPaintCell.h"
#include "cells/CRenderCanvas.h"
#include "base/CPixel.h"

class CPaintCellMap;

// Small pieces of the row composition shared by the lit and the flat rows.
namespace StackRows {

// Rounded half away from zero, as the paper and opacity values are.
int32_t Round(double r);

// Calls fn (xStart, xEnd, cells, coverage) for each tile-wide piece of
// columns x0..x1 of map row y: the cells and the stroke's coverage of column
// xStart onward, each null where its tile is absent (coverage only when
// fTransit is set).
template <class F>
void ForEachPiece(CPaintCellMap& map, int32_t y, int32_t x0, int32_t x1, bool fTransit, F fn);

// The cell at map position (x, y), or null where no tile holds it.
const CPaintCell* CellAt(CPaintCellMap& map, int32_t x, int32_t y);

// The paper's pixel at paper alpha P (0..255), and its material word:
// metallic value in bits 0-7, gloss in bits 16-23 (bit 0 cleared when asked).
CPixel PaperPixel(const SRenderPaper& paper, int32_t nPaperAlpha);
uint32_t PaperMaterial(const SRenderPaper& paper, int32_t nPaperAlpha, bool fClearWet);
// The paper alpha of the canvas's paper, 255 when it is drawn opaque.
int32_t PaperAlpha(const SRenderPaper& paper, bool fOpaque);

// a toward b by f of 256, rounded toward each end; signed values.
int32_t Lerp(int32_t a, int32_t b, int32_t f);
// Each byte of the material word moves toward the cell's gloss and metallic
// value by w of 256, rounded down.
inline uint32_t MoveMaterial(uint32_t nWord, const CPaintCell& cell, uint32_t w)
{
    const auto Move = [w](uint32_t nOld, uint32_t nNew) {
        return uint32_t(int32_t(nOld) + ((int32_t(nNew) - int32_t(nOld)) * int32_t(w) >> 8)) & 0xFF;
    };
    return Move(nWord & 0xFF, cell.m_nMetallic) | Move((nWord >> 16) & 0xFF, cell.Gloss()) << 16;
}

// A paper scale of 0..1 as a magnification of 0.5..4 (1 at 0.5).
float EffectiveScale(float s);

// The paper grain heights of canvas row y, columns x0..x1, mixed into
// pGrain by the paper alpha (P x 0x40807F) >> 22.
void GrainRow(const SRenderPaper& paper, int32_t nWidth, int32_t nHeight, int32_t y, int32_t x0, int32_t x1,
              int32_t nPaperAlpha, int32_t* pGrain);

} // namespace StackRows

#include "cells/CStackRowsPieces.h"
