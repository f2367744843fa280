#pragma once
#include <cstdint>
#include <vector>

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
    // Optional: the occupied blocks of kBlockSide cells square (a cell with
    // alpha or a second word) counted over the blocks above and left of each
    // corner, (blocks wide + 1) x (blocks high + 1) counts. Lanes whose
    // neighbours all lie in empty blocks are empty without being read.
    const int32_t* m_pBlockSums = nullptr;
    int32_t m_nBlocksWide = 0;
    int32_t m_nBlocksHigh = 0;
};

constexpr int32_t kBlockSide = 4;

// Counts the box's occupied blocks into sums and points the box at them.
void BuildBlockSums(SBox& box, std::vector<int32_t>& sums);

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

// True when n positions from (u, v) by (du, dv) and their right and lower
// neighbours meet no occupied block: their cells are all empty. False
// without block counts.
inline bool EmptyOver(const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n)
{
    if (!box.m_pBlockSums || n <= 0)
        return false;
    // The positions are linear unless they wrapped: then nothing is skipped.
    const int64_t uEnd = int64_t(u) + int64_t(du) * (n - 1), vEnd = int64_t(v) + int64_t(dv) * (n - 1);
    if (uEnd != Stepped(u, du, n - 1) || vEnd != Stepped(v, dv, n - 1))
        return false;
    const int64_t x0 = std::min<int64_t>(u, uEnd) >> 16, x1 = (std::max<int64_t>(u, uEnd) >> 16) + 1;
    const int64_t y0 = std::min<int64_t>(v, vEnd) >> 16, y1 = (std::max<int64_t>(v, vEnd) >> 16) + 1;
    if (x1 < 0 || y1 < 0 || x0 >= box.m_nWidth || y0 >= box.m_nHeight)
        return true;
    const int64_t bx0 = std::max<int64_t>(x0, 0) / kBlockSide, bx1 = std::min<int64_t>(x1, box.m_nWidth - 1) / kBlockSide;
    const int64_t by0 = std::max<int64_t>(y0, 0) / kBlockSide, by1 = std::min<int64_t>(y1, box.m_nHeight - 1) / kBlockSide;
    const int64_t wide = int64_t(box.m_nBlocksWide) + 1;
    const int32_t* s = box.m_pBlockSums;
    return s[(by1 + 1) * wide + bx1 + 1] - s[by0 * wide + bx1 + 1] - s[(by1 + 1) * wide + bx0] + s[by0 * wide + bx0] == 0;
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
