#pragma once
#include <cstdint>

#include "cells/CPaintCell.h"

// The inner loop of a text layer's render: the cells of a canvas row, each
// the bilinear blend (CPaintCell::Blerp) of the four box cells around a
// 16.16 box position that steps along the row; box cells outside the box are
// empty. The box is held as two planes of one layout: the laid-out rows'
// colours, and their cells' second words (the gloss and the metallic value;
// no height, dry). The plain reference (Scalar*) and the vector form are
// equal bit for bit.
namespace TextCellRow {

// Both planes point at cell (0, 0) of a padded layout (PaddedPlane): the
// vector form reads neighbours two at a time, across the border, which
// must hold empty cells.
struct SBox {
    const uint32_t* m_pColours = nullptr;
    // Null when every second word is 0.
    const uint32_t* m_pMaterials = nullptr;
    int32_t m_nStride = 0; // cells from one line to the next: the width + 1
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
};

// The padded layout of a plane of w x h cells: an empty column right of each
// line (which is also the one left of the next line), an empty line above
// and one below, and an empty cell before and after all.
struct PaddedPlane {
    static int32_t Stride(int32_t w) { return w + 1; }
    static size_t Count(int32_t w, int32_t h) { return size_t(w + 1) * size_t(h + 2) + 2; }
    // Where cell (0, 0) lies in the plane.
    static size_t Origin(int32_t w) { return size_t(w + 1) + 1; }
};

// A box cell's second word from the rows' custom data: the gloss from its
// second byte without the wet bit, the metallic value from its first.
inline uint32_t MaterialOf(uint32_t custom)
{
    return ((custom >> 8) & 0xFEu) << 16 | (custom & 0xFFu) << 24;
}

// Position i of a row from start by step, in the rows' unsigned arithmetic:
// a wrap far outside the box is harmless there and defined.
inline int32_t Stepped(int32_t start, int32_t step, int32_t i)
{
    return int32_t(uint32_t(start) + uint32_t(i) * uint32_t(step));
}

// Narrows the columns [first, last) of a row from (u, v) by (du, dv) to
// those whose cells may meet the box: the cells of every other column are
// empty. A few more columns than exactly, never fewer.
void Columns(const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t& first, int32_t& last);

// out[i] = the cell at (u + i * du, v + i * dv). The vector form works
// through the two scratch rows of n words each.
void Row(CPaintCell* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n,
         uint32_t* pColours, uint32_t* pMaterials);
void ScalarRow(CPaintCell* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n);

// The colours alone: SafeBlerp of the colour plane, 0 outside the box.
void Colours(uint32_t* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n);
void ScalarColours(uint32_t* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n);

// The second words alone: plain bilinear blends of the material plane with
// the wet bit cleared, 0 outside the box.
void Materials(uint32_t* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n);
void ScalarMaterials(uint32_t* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n);

} // namespace TextCellRow
