#pragma once
#include <cstdint>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "cells/CRenderBands.h"
#include "framework/CThreadPoolBands.h"

// Rows nFirst..nEnd - 1 cut into the bands that a tool's workers share out:
// one band on the calling thread with fewer than two processors, with
// multi-threading off or for fewer than nMinSplitRows rows; otherwise bands
// of max(nMinBandRows, rows / (J - 1) + 1) rows in order, the last shorter,
// J = min(2 x processors + 1, 16) at most. No rows give no band.
std::vector<CRenderBands::SBand> SplitToolRows(int32_t nFirst, int32_t nEnd, int32_t nProcessors, bool fMultiThread,
                                               int32_t nMinBandRows, int32_t nMinSplitRows);

// SplitToolRows with the application's processor count and threading switch.
std::vector<CRenderBands::SBand> SplitAppToolRows(int32_t nFirst, int32_t nEnd, int32_t nMinBandRows,
                                                  int32_t nMinSplitRows);

// Work of fewer cells than this runs its bands one after another on the
// calling thread: waking workers would cost more than they save.
inline constexpr int64_t kMinCellsForWorkers = 4096;

// Whether work over nColumns x nRows cells stays on the calling thread.
inline bool WorkStaysHere(int64_t nColumns, int64_t nRows) { return nColumns * nRows < kMinCellsForWorkers; }

// SplitAppToolRows for work of nColumns cells a row: one band when the work
// stays on the calling thread (WorkStaysHere), as on one processor, for
// bands run one after another there would each only add their set-up.
std::vector<CRenderBands::SBand> SplitWorkRows(int32_t nFirst, int32_t nEnd, int64_t nColumns, int32_t nMinBandRows,
                                               int32_t nMinSplitRows);

// Work whose cells cost little (a pen's dab: a few vector steps a cell)
// goes to the workers in bands of at least this many cells.
inline constexpr int64_t kMinCellsForLightBand = 4 * kMinCellsForWorkers;

// SplitWorkRows for such light work: each band holds at least
// kMinCellsForLightBand cells, for a smaller band costs more to hand to a
// worker than it saves, and a dab cut into many would paint slower on many
// processors than on one.
std::vector<CRenderBands::SBand> SplitLightWorkRows(int32_t nFirst, int32_t nEnd, int64_t nColumns,
                                                    int32_t nMinBandRows, int32_t nMinSplitRows);

// proc(user, i) for the bands 0..nCount - 1: one after another on the calling
// thread when fHere is set or there is a single band, else shared with the
// thread pool's workers.
void RunToolBands(int32_t nCount, CThreadPoolBands::BandProc pProc, void* pUser, bool fHere = false);

// One job record a band: the array holds at least as many jobs as bands
// (it never shrinks, so workers keep their buffers from dab to dab), and
// prepare(job, band) fills each in order. kErrOutOfMemory when the array
// cannot grow, else the first error prepare gives.
template <class TJob, class TPrepare>
int PrepareBandJobs(gCArray<TJob>& jobs, const std::vector<CRenderBands::SBand>& bands, TPrepare&& prepare)
{
    const int32_t n = int32_t(bands.size());
    if (jobs.GetSize() < n && jobs.SetSize(n) != kErrNone)
        return kErrOutOfMemory;
    for (int32_t i = 0; i < n; ++i)
        if (const int err = prepare(jobs[i], bands[size_t(i)]); err != kErrNone)
            return err;
    return kErrNone;
}

// entry(job) for the first nCount jobs, band i running job i (see
// RunToolBands for where they run).
template <class TJob, class TEntry>
void RunBandEntries(gCArray<TJob>& jobs, int32_t nCount, TEntry entry, bool fHere = false)
{
    struct SRun {
        gCArray<TJob>* pJobs;
        TEntry* pEntry;
    } run{&jobs, &entry};
    const auto band = [](void* pUser, int32_t nBand) {
        SRun& r = *static_cast<SRun*>(pUser);
        (*r.pEntry)((*r.pJobs)[nBand]);
    };
    RunToolBands(nCount, band, &run, fHere);
}

// job.nResult = chunk(job) for the first nCount jobs (see RunBandEntries);
// the first failure in band order, or kErrNone.
template <class TJob, class TChunk>
int RunPreparedBandJobs(gCArray<TJob>& jobs, int32_t nCount, TChunk chunk, bool fHere = false)
{
    RunBandEntries(jobs, nCount, [&chunk](TJob& job) { job.nResult = chunk(job); }, fHere);
    for (int32_t i = 0; i < nCount; ++i)
        if (jobs[i].nResult != kErrNone)
            return jobs[i].nResult;
    return kErrNone;
}

// PrepareBandJobs, then RunPreparedBandJobs for the bands: the first error.
template <class TJob, class TPrepare, class TChunk>
int RunBandJobs(gCArray<TJob>& jobs, const std::vector<CRenderBands::SBand>& bands, TPrepare&& prepare, TChunk chunk,
                bool fHere = false)
{
    if (const int err = PrepareBandJobs(jobs, bands, prepare))
        return err;
    return RunPreparedBandJobs(jobs, int32_t(bands.size()), chunk, fHere);
}
