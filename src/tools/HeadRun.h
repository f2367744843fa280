#pragma once
#include <algorithm>
#include <cstdint>

#include "cells/CPaintCell.h"
#include "tools/CToolBase.h"

// A run of a row's cells painted with the tool's head read a stretch at a
// time through ReadHeadRow (several cells at once where the processor
// allows) rather than cell by cell: across(along, across) is where the head
// is read across the stroke, and lay(first, n, pHead, pAmount) paints run
// cells first .. first + n - 1 with the head cells found for them (amounts,
// the profile's first values, only when fAmount asks for them, else 0).
namespace headrun {

// The most cells lay is handed at once.
constexpr int32_t kChunk = 128;

template <class FAcross, class FLay>
void PaintRun(const CToolBase& tool, const CSegmentRaster::SCellRun& run, bool fAmount, FAcross across, FLay lay)
{
    float aAcross[kChunk], aAmount[kChunk] = {};
    CPaintCell aHead[kChunk];
    for (int32_t first = 0; first < run.n; first += kChunk) {
        const int32_t n = std::min(kChunk, run.n - first);
        for (int32_t i = 0; i < n; ++i)
            aAcross[i] = across(run.pAlong[first + i], run.pAcross[first + i]);
        tool.ReadHeadRow(run.pAlong + first, aAcross, run.pWidth + first, n, aHead, fAmount ? aAmount : nullptr);
        lay(first, n, aHead, aAmount);
    }
}

} // namespace headrun
