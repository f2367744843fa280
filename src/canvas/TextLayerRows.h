#pragma once
#include <cstdint>

// The walks over a text layer's laid-out rows (the cells' render and the
// caret's and selection's drawing) find the row under each sample by
// stepping from the previous sample's row.
namespace textrows {

// The row of the n rows (each with a top and an exclusive bottom, in order)
// that holds line y, found by stepping from row r; -1 when none does.
template <class TRow> int StepRow(const TRow* rows, int n, int r, int32_t y)
{
    if (y < 0 || n <= 0 || y >= rows[n - 1].bottom)
        return -1;
    if (r < 0 || r >= n)
        r = 0;
    while (r > 0 && y < rows[size_t(r)].top)
        --r;
    while (r < n - 1 && y >= rows[size_t(r)].bottom)
        ++r;
    return y >= rows[size_t(r)].top && y < rows[size_t(r)].bottom ? r : -1;
}

} // namespace textrows
