/*
 * Cuts a range of rows into bands and runs one callback per band, either in a loop on the calling
 * thread or on the thread pool. Each splitter settles one more choice and hands on to a simpler
 * one, down to SplitToolRows, which does the cutting. Ranges come in with an exclusive end, while
 * a band stores its last row inclusively.
 */
#include "tools/CToolBands.h"

#include <algorithm>

#include "framework/CAppBase.h"

std::vector<CRenderBands::SBand> SplitToolRows(int32_t nFirst, int32_t nEnd, int32_t nProcessors, bool fMultiThread,
                                               int32_t nMinBandRows, int32_t nMinSplitRows)
{
    std::vector<CRenderBands::SBand> bands;
    const int32_t nRows = nEnd - nFirst;
    if (nRows <= 0)
        return bands;
    if (nProcessors < 2 || !fMultiThread || nRows < nMinSplitRows) {
        bands.push_back({nFirst, nEnd - 1});
        return bands;
    }
    const int32_t nJobs = CRenderBands::JobCount(nProcessors);
    // Adding 1 after the division keeps the count to nJobs - 1 bands at most. With nJobs 9, 100
    // rows and a small minimum, 100 / 8 + 1 = 13 rows a band gives 8 bands, the last of 9 rows.
    const int32_t nBandRows = std::max(nMinBandRows, nRows / (nJobs - 1) + 1);
    for (int32_t y = nFirst; y < nEnd; y += nBandRows)
        bands.push_back({y, std::min(y + nBandRows, nEnd) - 1});
    return bands;
}

std::vector<CRenderBands::SBand> SplitAppToolRows(int32_t nFirst, int32_t nEnd, int32_t nMinBandRows,
                                                  int32_t nMinSplitRows)
{
    return SplitToolRows(nFirst, nEnd, CAppBase::m_nProcessorCount, CAppBase::m_fMultiThreadEnabled != 0,
                         nMinBandRows, nMinSplitRows);
}

std::vector<CRenderBands::SBand> SplitWorkRows(int32_t nFirst, int32_t nEnd, int64_t nColumns, int32_t nMinBandRows,
                                               int32_t nMinSplitRows)
{
    if (WorkStaysHere(nColumns, int64_t(nEnd) - nFirst))
        return SplitToolRows(nFirst, nEnd, 1, false, nMinBandRows, nMinSplitRows);
    return SplitAppToolRows(nFirst, nEnd, nMinBandRows, nMinSplitRows);
}

std::vector<CRenderBands::SBand> SplitLightWorkRows(int32_t nFirst, int32_t nEnd, int64_t nColumns,
                                                    int32_t nMinBandRows, int32_t nMinSplitRows)
{
    // The division rounds up: 100 columns need 164 rows to reach 16384 cells. Zero or negative
    // columns skip the division and leave nMinBandRows to decide.
    const int64_t nRows = nColumns > 0 ? (kMinCellsForLightBand + nColumns - 1) / nColumns : 0;
    return SplitWorkRows(nFirst, nEnd, nColumns, int32_t(std::max<int64_t>(nMinBandRows, nRows)), nMinSplitRows);
}

void RunToolBands(int32_t nCount, CThreadPoolBands::BandProc pProc, void* pUser, bool fHere)
{
    if (fHere || nCount == 1) {
        for (int32_t i = 0; i < nCount; ++i)
            pProc(pUser, i);
    } else if (nCount > 1) {
        CThreadPoolBands::ForThisThread().Run(nCount, pProc, pUser);
    }
}
