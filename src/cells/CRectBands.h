#pragma once
#include <cstdint>
#include <vector>

#include "base/gCGeometry.h"

// A rectangle cut into horizontal bands of nRows rows (the last may be
// shorter), at most nMaxBands of them; rows left over after the last band
// are not covered, as the callers' band sizes leave none.
std::vector<gCRect> SplitRectIntoBands(const gCRect& rc, int32_t nRows, int32_t nMaxBands);
