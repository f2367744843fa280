#include "tools/CPaperRangeBands.h"

#include <new>

#include "framework/CThreadPoolBands.h"
#include "tools/CPaperRangeScan.h"
#include "tools/CToolBands.h"

SPaperRange CPaperRangeBands::Measure(CPaperRangeScan& scan, const CPaperGrain& grain, int32_t nDepth, bool fScaled,
                                      const std::vector<CRenderBands::SBand>& bands, const float* pLut)
{
    const int32_t nBands = int32_t(bands.size());
    if (nBands > m_nReadCapacity) {
        auto* pRead = new (std::nothrow) std::atomic<bool>[size_t(nBands)];
        if (!pRead) {
            // Without flags the rows are read and folded in one pass here.
            scan.ReadRows(grain, nDepth, fScaled, 0, scan.Rows());
            return scan.Fold(pLut);
        }
        m_aRead.reset(pRead);
        m_nReadCapacity = nBands;
    }
    m_pScan = &scan;
    m_pGrain = &grain;
    m_pBands = &bands;
    m_pLut = pLut;
    m_nDepth = nDepth;
    m_fScaled = fScaled;
    m_nBands = nBands;
    for (int32_t i = 0; i < nBands; ++i)
        m_aRead[size_t(i)].store(false, std::memory_order_relaxed);
    m_nNext.store(0, std::memory_order_relaxed);
    m_fFolderTaken.store(false, std::memory_order_relaxed);
    m_Range = SPaperRange{};
    // A place for each band: workers that come once every band is taken
    // leave at once.
    RunToolBands(nBands, Place, this);
    return m_Range;
}

void CPaperRangeBands::Place(void* pUser, int32_t)
{
    auto& run = *static_cast<CPaperRangeBands*>(pUser);
    if (!run.m_fFolderTaken.exchange(true, std::memory_order_acq_rel)) {
        run.FoldInOrder();
        return;
    }
    while (run.ReadNextBand()) {
    }
}

bool CPaperRangeBands::ReadNextBand()
{
    if (m_nNext.load(std::memory_order_relaxed) >= m_nBands)
        return false;
    const int32_t nBand = m_nNext.fetch_add(1, std::memory_order_relaxed);
    if (nBand >= m_nBands)
        return false;
    const CRenderBands::SBand& band = (*m_pBands)[size_t(nBand)];
    m_pScan->ReadRows(*m_pGrain, m_nDepth, m_fScaled, band.m_nFirst, band.m_nLast + 1);
    m_aRead[size_t(nBand)].store(true, std::memory_order_release);
    return true;
}

void CPaperRangeBands::FoldInOrder()
{
    for (int32_t i = 0; i < m_nBands; ++i) {
        // A band not read yet is either under way on another worker or not
        // taken: then the folder reads the next one itself.
        while (!m_aRead[size_t(i)].load(std::memory_order_acquire)) {
            if (!ReadNextBand())
                CThreadPoolBands::Relax();
        }
        const CRenderBands::SBand& band = (*m_pBands)[size_t(i)];
        m_pScan->FoldRows(m_pLut, band.m_nFirst, band.m_nLast + 1, m_Range);
    }
}
