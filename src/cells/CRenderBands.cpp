/*
 * Cuts a row range into bands and runs a callback on each, gathering one result. Split picks the
 * band height from the job count, and Run hands the bands to the pool through RunBand, which finds
 * the callback and its data in a shared SRun. A single band skips the pool and runs on the calling
 * thread.
 */
#include "cells/CRenderBands.h"

#include <algorithm>
#include <atomic>

#include "base/ErrorCodes.h"
#include "framework/CThreadPoolBands.h"

int32_t CRenderBands::JobCount(int32_t nProcessors)
{
    return std::min(2 * std::max(nProcessors, 1) + 1, 16);
}

int32_t CRenderBands::FineJobCount(int32_t nProcessors)
{
    return std::min(4 * std::max(nProcessors, 1), 64);
}

std::vector<CRenderBands::SBand> CRenderBands::Split(int32_t nFirst, int32_t nLast, int32_t nProcessors,
                                                     bool fMultiThread, int32_t nMinRows, int32_t nJobs)
{
    std::vector<SBand> bands;
    if (nLast < nFirst)
        return bands;
    if (nProcessors < 2 || !fMultiThread || nLast - nFirst < nMinRows) {
        bands.push_back({nFirst, nLast});
        return bands;
    }
    // The division below needs nJobs - 1 to be at least 1.
    if (nJobs < 2)
        nJobs = JobCount(nProcessors);
    // Rows 0 to 99 with 9 jobs and nMinRows 8 give 100 / 8 + 1 = 13, made 14, hence 8 bands.
    int32_t nRows = std::max(nMinRows, (nLast - nFirst + 1) / (nJobs - 1) + 1);
    nRows += nRows & 1;
    for (int32_t nStart = nFirst; nStart <= nLast;) {
        // Each band but the last ends just before an even row.
        int32_t nNext = nStart + nRows;
        nNext += nNext & 1;
        bands.push_back({nStart, std::min(nNext - 1, nLast)});
        nStart = nNext;
    }
    return bands;
}

namespace {

struct SRun {
    CRenderBands::BandProc m_pProc;
    void* m_pUser;
    const CRenderBands::SBand* m_pBands;
    std::atomic<int> m_nError{kErrNone};
};

void RunBand(void* pData, int32_t nBand)
{
    SRun& run = *static_cast<SRun*>(pData);
    const int nResult = run.m_pProc(run.m_pUser, nBand, run.m_pBands[nBand]);
    // The exchange succeeds only while m_nError is still kErrNone, so the first failure stored
    // stays and later ones are dropped.
    int nExpected = kErrNone;
    if (nResult != kErrNone)
        run.m_nError.compare_exchange_strong(nExpected, nResult);
}

} // namespace

int CRenderBands::Run(const std::vector<SBand>& bands, BandProc proc, void* pUser, CThreadPool* pPool)
{
    if (bands.size() == 1)
        return proc(pUser, 0, bands[0]);
    SRun run{proc, pUser, bands.data()};
    CThreadPoolBands::ForThisThread().Run(int32_t(bands.size()), RunBand, &run, pPool);
    return run.m_nError.load();
}
