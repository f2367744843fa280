// The final pass of the adjustments that make each cell from itself alone,
// run in row bands on the thread pool.
#include "filters/CAdjustmentDlgBase.h"
#include "base/ErrorCodes.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellMap.h"
#include "framework/CThreadPoolBands.h"
#include <algorithm>
#include <atomic>

namespace {

// One run's shared state, handed to each band by address. It lives on the stack of AdjustInBands,
// so it has to outlast the last band. Only nFailure is written by the bands, hence the atomic.
struct SBandRun {
    CAdjustmentDlgBase* pPane;
    CLayer* pDestination;
    CLayer* pSource;
    gCRect rect;
    int32_t nFirstTileRow;
    std::atomic<int> nFailure{kErrNone};
};

} // namespace

int CAdjustmentDlgBase::AdjustInBands(CLayer& destination, CLayer& source, const gCRect& rect)
{
    if (rect.IsEmpty())
        return kErrNone;
    constexpr int32_t kShift = CPaintCellMap::kTileShift;
    // The bottom edge is exclusive, so the last row comes from bottom - 1. Were the shift 6, rows
    // 10 to 130 would give tile rows 0 to 2, three bands.
    const int32_t first = rect.top >> kShift, last = (rect.bottom - 1) >> kShift;
    SBandRun run{this, &destination, &source, rect, first};
    CThreadPoolBands::ForThisThread().Run(last - first + 1, AdjustBand, &run, BandPool());
    return run.nFailure.load();
}

void CAdjustmentDlgBase::AdjustBand(void* user, int32_t band)
{
    auto& run = *static_cast<SBandRun*>(user);
    const int32_t top = (run.nFirstTileRow + band) << CPaintCellMap::kTileShift;
    const gCRect rows{run.rect.left, std::max(run.rect.top, top), run.rect.right,
                      std::min(run.rect.bottom, top + CPaintCellMap::kTileSide)};
    const int rc = run.pPane->DoAdjustment(run.pDestination, run.pSource, rows, 0);
    // The exchange succeeds only while nFailure is still kErrNone, so a later failure never
    // replaces the first.
    int none = kErrNone;
    if (rc != kErrNone)
        run.nFailure.compare_exchange_strong(none, rc);
}
