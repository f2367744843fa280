#pragma once
#include <cstdint>
#include <vector>

// A click on row c of a list whose rows the user selects: with Ctrl the row
// toggles; with Shift the rows from the nearest selected one before it (or
// else after it) up to it are selected and all others not (none selected:
// it alone); alone, only it. A row outside the list changes nothing.
void ClickListRow(std::vector<bool>& selected, int32_t c, bool ctrl, bool shift);
