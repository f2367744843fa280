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
    Narrow(v, dv, -65536, int64_t(box.m_nHeight) << 16, first, last);
}

void ScalarRow(CPaintCell* pOut, const SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        const int32_t U = Stepped(u, du, i), V = Stepped(v, dv, i);
        const int32_t x = U >> 16, y = V >> 16;
        pOut[i] = kEmptyCell;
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
        pOut[i] = Blerp(Material(box, x, y), Material(box, x + 1, y), Material(box, x, y + 1),
                        Material(box, x + 1, y + 1), uint32_t(U >> 8) & 255, uint32_t(V >> 8) & 255) &
                  0xFFFE0000u;
    }
}

} // namespace TextCellRow
