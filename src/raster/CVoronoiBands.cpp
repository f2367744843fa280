// The banded forms of the distance passes: disjoint columns or rows of one
// navigator per band, run on a fork-join thread group.
#include <algorithm>
#include <memory>
#include <new>

#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CThreadGroup.h"
#include "raster/CVoronoi.h"

namespace {

// How many bands a pass of n lines gets, or 0 when it runs on the caller.
int32_t BandLimit(int32_t n)
{
    if (CAppBase::m_nProcessorCount <= 1 || !CAppBase::m_fMultiThreadEnabled || n < 16)
        return 0;
    return std::min(16, 2 * CAppBase::m_nProcessorCount + 1);
}

// Cuts n lines into bands of max(8, n / (nLimit - 1) + 1), the last ending
// at n; returns the band count.
template <class TBand>
int32_t SplitBands(TBand* pBands, int32_t nLimit, int32_t n, CImNav& nav)
{
    const int32_t nLength = std::max(8, n / (nLimit - 1) + 1);
    int32_t nCount = 0;
    for (int32_t nFirst = 0; nFirst < n && nCount < nLimit; nFirst += nLength, ++nCount) {
        TBand& band = pBands[nCount];
        band.m_pNav = &nav;
        band.m_nFirst = nFirst;
        band.m_nEnd = nCount + 1 == nLimit ? n : std::min(n, nFirst + nLength);
    }
    return nCount;
}

// Hands every band to a group and waits for all of them. A band the group
// cannot hand out (no pool, no memory for the job) runs here, so no band is
// ever skipped.
template <class TBand>
void RunBands(void (*pEntry)(void*), TBand* pBands, int32_t nCount, CThreadPool* pPool)
{
    CThreadGroup group(CThreadGroup::kNoLimit, pPool);
    for (int32_t i = 0; i < nCount; ++i) {
        if (group.RunThread(pEntry, &pBands[i]) != kErrNone)
            pEntry(&pBands[i]);
    }
    group.WaitForThreads();
}

} // namespace

void CVoronoi::ExtrudeContourVorH_MT(CImNav& nav, uint32_t nThreshold, int fVertical, CThreadPool* pPool)
{
    if (!Fits(nav))
        return;
    const int32_t n = fVertical ? nav.m_nWidth : nav.m_nHeight;
    const int32_t nLimit = BandLimit(n);
    std::unique_ptr<SThreadData[]> pBands(nLimit ? new (std::nothrow) SThreadData[nLimit] : nullptr);
    if (!pBands) {
        fVertical ? ExtrudeContourV(nav, nThreshold) : ExtrudeContourH(nav, nThreshold);
        return;
    }
    const int32_t nCount = SplitBands(pBands.get(), nLimit, n, nav);
    for (int32_t i = 0; i < nCount; ++i)
        pBands[i].m_nThreshold = nThreshold;
    RunBands(fVertical ? ExtrudeContourV_ThreadEntry : ExtrudeContourH_ThreadEntry, pBands.get(), nCount, pPool);
}

int CVoronoi::EuclideanExtrudeVorH_MT(CImNav& nav, int fVertical, CThreadPool* pPool)
{
    if (!Fits(nav))
        return kErrNone;
    const int32_t n = fVertical ? nav.m_nWidth : nav.m_nHeight;
    const int32_t nLimit = BandLimit(n);
    std::unique_ptr<SEuclidThreadData[]> pBands(nLimit ? new (std::nothrow) SEuclidThreadData[nLimit] : nullptr);
    if (!pBands)
        return fVertical ? EuclideanExtrudeV(nav) : EuclideanExtrudeH(nav);
    const int32_t nCount = SplitBands(pBands.get(), nLimit, n, nav);
    RunBands(fVertical ? EuclideanExtrudeV_ThreadEntry : EuclideanExtrudeH_ThreadEntry, pBands.get(), nCount,
             pPool);
    uint32_t nMax = 0;
    for (int32_t i = 0; i < nCount; ++i)
        nMax = std::max(nMax, pBands[i].m_nMaxDist);
    if (nMax == 0)
        RunBands(fVertical ? EuclideanExtrudeV_FixSpecial : EuclideanExtrudeH_FixSpecial, pBands.get(), nCount,
                 pPool);
    return kErrNone;
}

void CVoronoi::ExtrudeContourV_MT(CImNav& nav, uint32_t nThreshold, CThreadPool* pPool)
{
    ExtrudeContourVorH_MT(nav, nThreshold, 1, pPool);
}

void CVoronoi::ExtrudeContourH_MT(CImNav& nav, uint32_t nThreshold, CThreadPool* pPool)
{
    ExtrudeContourVorH_MT(nav, nThreshold, 0, pPool);
}

int CVoronoi::EuclideanExtrudeH_MT(CImNav& nav, CThreadPool* pPool)
{
    return EuclideanExtrudeVorH_MT(nav, 0, pPool);
}

int CVoronoi::EuclideanExtrudeV_MT(CImNav& nav, CThreadPool* pPool)
{
    return EuclideanExtrudeVorH_MT(nav, 1, pPool);
}
