/*
 * Applies one click to a list's selection flags in place. Ctrl is tested first, so it wins when
 * Shift is down too.
 */
#include "ui/RowSelection.h"

#include <algorithm>

namespace {

// The nearest selected row before c, else after it; -1 when none is.
int32_t NearestSelected(const std::vector<bool>& selected, int32_t c)
{
    for (int32_t i = c - 1; i >= 0; --i)
        if (selected[size_t(i)])
            return i;
    for (auto i = size_t(c) + 1; i < selected.size(); ++i)
        if (selected[i])
            return int32_t(i);
    return -1;
}

} // namespace

void ClickListRow(std::vector<bool>& selected, int32_t c, bool ctrl, bool shift)
{
    const auto n = int32_t(selected.size());
    if (c < 0 || c >= n)
        return;
    if (ctrl) {
        selected[size_t(c)] = !selected[size_t(c)];
        return;
    }
    const int32_t j = shift ? NearestSelected(selected, c) : -1;
    if (j < 0) {
        // With Shift down, no other row is selected here, so there is nothing to clear.
        if (!shift)
            std::fill(selected.begin(), selected.end(), false);
        selected[size_t(c)] = true;
        return;
    }
    // Rows before c win even when one after it is closer: with 1 and 5 selected, a Shift click on
    // 4 selects 1 to 4 and clears 5.
    for (int32_t i = 0; i < n; ++i)
        selected[size_t(i)] = i >= std::min(j, c) && i <= std::max(j, c);
}
