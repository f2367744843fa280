#pragma once
#include <algorithm>
#include <cstdint>

#include "cells/CPaintCell.h"
#include "tools/CToolBase.h"

// A run of a row's cells painted with the tool's head read a stretch at a
// time through ReadHeadRow (several cells at once where the processor
// allows) rather than cell by cell: across(along, across) is where the head
// is read across the stroke, and lay(k, head, amount) paints run cell k with
// the head cell found for it (amount, the profile's first value, only when
// fAmount asks for it, else 0).
namespace headrun {

template <class FAcross, class FLay>
void PaintRun(const CToolBase& tool, const CSegmentRaster::SCellRun& run, bool fAmount, FAcross across, FLay lay)
{
    constexpr int32_t kChunk = 128;
    float aAcross[kChunk], aAmount[kChunk] = {};
    CPaintCell aHead[kChunk];
    for (int32_t first = 0; first < run.n; first += kChunk) {
        const int32_t n = std::min(kChunk, run.n - first);
        for (int32_t i = 0; i < n; ++i)
            aAcross[i] = across(run.pAlong[first + i], run.pAcross[first + i]);
        tool.ReadHeadRow(run.pAlong + first, aAcross, run.pWidth + first, n, aHead, fAmount ? aAmount : nullptr);
        for (int32_t i = 0; i < n; ++i)
            lay(first + i, aHead[i], aAmount[i]);
    }
}

} // namespace headrun
