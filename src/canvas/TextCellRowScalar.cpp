// The plain reference of the text's cell rows: the definition of the result.
#include "canvas/TextCellRow.h"

#include <algorithm>
#include <cmath>

#include "base/gBlerp.h"

namespace TextCellRow {

namespace {

bool Inside(const SBox& box, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < box.m_nWidth && y < box.m_nHeight;
}

CPaintCell Cell(const SBox& box, int32_t x, int32_t y)
{
    if (!Inside(box, x, y))
        return kEmptyCell;
    // Lines lie a stride apart, not a width, because of the empty padding column; 64 bits keep the
    // product from overflowing.
    const int64_t at = int64_t(y) * box.m_nStride + x;
    const uint32_t material = box.m_pMaterials ? box.m_pMaterials[at] : 0;
    return CPaintCell{box.m_pColours[at], 0, uint8_t(material >> 16), uint8_t(material >> 24)};
}

uint32_t Colour(const SBox& box, int32_t x, int32_t y)
{
    return Inside(box, x, y) ? box.m_pColours[int64_t(y) * box.m_nStride + x] : 0;
}

uint32_t Material(const SBox& box, int32_t x, int32_t y)
{
    return box.m_pMaterials && Inside(box, x, y) ? box.m_pMaterials[int64_t(y) * box.m_nStride + x] : 0;
}

// Narrows [first, last) to the x whose start + x * step may lie in [lo, hi).
void Narrow(int64_t start, int64_t step, int64_t lo, int64_t hi, int32_t& first, int32_t& last)
{
    if (step == 0) {
        if (start < lo || start >= hi)
            last = first;
        return;
    }
    // The interval's ends are divided into column numbers, which come out reversed for a negative
    // step. The margin of 2 absorbs rounding, and the clamp keeps the casts in range. From 0 by
    // 65536 over a box 10 cells wide, a is -1 and b is 10, so first becomes at least -1 and last
    // at most 12.
    double a = double(lo - start) / double(step), b = double(hi - start) / double(step);
    if (a > b)
        std::swap(a, b);
    first = std::max(first, int32_t(std::clamp(std::floor(a) - 2, -1.0, 2e9)));
    last = std::min(last, int32_t(std::clamp(std::ceil(b) + 2, -1.0, 2e9)));
}

} // namespace

void Columns(const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t& first, int32_t& last)
{
    // A cell meets the box while its top-left neighbour lies at most one
    // column and one line before it.
    Narrow(u, du, -65536, int64_t(box.m_nWidth) << 16, first, last);
    // Both calls shrink the same range, so what remains satisfies both axes; last at or below
    // first means no columns.
    Narrow(v, dv, -65536, int64_t(box.m_nHeight) << 16, first, last);
}

namespace {

// Marks the blocks of one line that hold a cell whose bits under mask are set.
void MarkLine(const uint32_t* cells, int32_t width, uint32_t mask, std::vector<uint8_t>& used)
{
    const int32_t full = width / kBlockSide;
    for (int32_t b = 0; b < full; ++b) {
        uint32_t any = 0;
        for (int32_t k = 0; k < kBlockSide; ++k)
            any |= cells[b * kBlockSide + k];
        used[size_t(b)] |= (any & mask) != 0;
    }
    // A width that is no multiple of kBlockSide leaves a narrower last block: at width 10, cells 8
    // and 9 mark used[2]. At width 8 that entry does not exist, hence the guard below.
    uint32_t any = 0;
    for (int32_t x = full * kBlockSide; x < width; ++x)
        any |= cells[x];
    if (full * kBlockSide < width)
        used[size_t(full)] |= (any & mask) != 0;
}

} // namespace

// The box keeps a bare pointer into sums, so sums must outlive that use and not be resized
// meanwhile.
void BuildBlockSums(SBox& box, std::vector<int32_t>& sums)
{
    const int32_t bw = (box.m_nWidth + kBlockSide - 1) / kBlockSide, bh = (box.m_nHeight + kBlockSide - 1) / kBlockSide;
    const size_t wide = size_t(bw) + 1;
    sums.assign(wide * (size_t(bh) + 1), 0);
    std::vector<uint8_t> used(static_cast<size_t>(bw), 0);
    for (int32_t by = 0; by < bh; ++by) {
        std::fill(used.begin(), used.end(), 0);
        const int32_t y1 = std::min(box.m_nHeight, (by + 1) * kBlockSide);
        for (int32_t y = by * kBlockSide; y < y1; ++y) {
            MarkLine(box.m_pColours + int64_t(y) * box.m_nStride, box.m_nWidth, 0xFF000000u, used);
            if (box.m_pMaterials)
                MarkLine(box.m_pMaterials + int64_t(y) * box.m_nStride, box.m_nWidth, 0xFFFFFFFFu, used);
        }
        int32_t row = 0;
        for (int32_t b = 0; b < bw; ++b) {
            row += used[size_t(b)];
            // Adds this block row's running count to the total at the corner above. Block rows
            // marked 1 0 1 and 0 1 0 give sums 0 1 1 2 and 0 1 2 3. The zero first line and column
            // let EmptyOver subtract at the box's edge without a special case.
            sums[size_t(by + 1) * wide + size_t(b) + 1] = sums[size_t(by) * wide + size_t(b) + 1] + row;
        }
    }
    box.m_pBlockSums = sums.data();
    box.m_nBlocksWide = bw;
    box.m_nBlocksHigh = bh;
}

void ScalarRow(CPaintCell* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        const int32_t U = Stepped(u, du, i), V = Stepped(v, dv, i);
        // The shift rounds down, also below zero: -32768 gives x = -1 with a fraction of 128,
        // halfway to column 0.
        const int32_t x = U >> 16, y = V >> 16;
        pOut[i] = kEmptyCell;
        // Column -1 and line -1 must pass, since their right or lower neighbours can lie in the
        // box.
        if (x < -1 || y < -1 || x >= box.m_nWidth || y >= box.m_nHeight)
            continue;
        pOut[i].Blerp(Cell(box, x, y), Cell(box, x + 1, y), Cell(box, x, y + 1), Cell(box, x + 1, y + 1),
                      (U >> 8) & 255, (V >> 8) & 255);
    }
}

void ScalarColours(uint32_t* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        const int32_t U = Stepped(u, du, i), V = Stepped(v, dv, i);
        const int32_t x = U >> 16, y = V >> 16;
        pOut[i] = SafeBlerp(Colour(box, x, y), Colour(box, x + 1, y), Colour(box, x, y + 1), Colour(box, x + 1, y + 1),
                            uint32_t(U >> 8) & 255, uint32_t(V >> 8) & 255);
    }
}

void ScalarMaterials(uint32_t* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        const int32_t U = Stepped(u, du, i), V = Stepped(v, dv, i);
        const int32_t x = U >> 16, y = V >> 16;
        // Blending can set the wet bit again although MaterialOf cleared it in the cells: gloss 2
        // and 4 can meet at 3, which the mask turns into 2.
        pOut[i] = Blerp(Material(box, x, y), Material(box, x + 1, y), Material(box, x, y + 1),
                        Material(box, x + 1, y + 1), uint32_t(U >> 8) & 255, uint32_t(V >> 8) & 255) &
                  0xFFFE0000u;
    }
}

} // namespace TextCellRow
