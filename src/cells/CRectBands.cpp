/*
 * Walks the rows from the top in steps of nRows, cutting the last band at the bottom edge.
 */
#include "cells/CRectBands.h"

#include <algorithm>

std::vector<gCRect> SplitRectIntoBands(const gCRect& rc, int32_t nRows, int32_t nMaxBands)
{
    std::vector<gCRect> bands;
    for (int32_t y = rc.top; y < rc.bottom && int32_t(bands.size()) < nMaxBands; y += nRows)
        bands.push_back(gCRect{rc.left, y, rc.right, std::min(y + nRows, rc.bottom)});
    return bands;
}
