#pragma once
#include <cstdint>
#include <vector>

#include "cells/CRenderBands.h"

// Rows nFirst..nEnd - 1 cut into the bands that a tool's workers share out:
// one band on the calling thread with fewer than two processors, with
// multi-threading off or for fewer than nMinSplitRows rows; otherwise bands
// of max(nMinBandRows, rows / (J - 1) + 1) rows in order, the last shorter,
// J = min(2 x processors + 1, 16) at most. No rows give no band.
std::vector<CRenderBands::SBand> SplitToolRows(int32_t nFirst, int32_t nEnd, int32_t nProcessors, bool fMultiThread,
                                               int32_t nMinBandRows, int32_t nMinSplitRows);
