#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "cells/CRenderBands.h"
#include "tools/CPaperRange.h"

class CPaperGrain;
class CPaperRangeScan;

// Reads a planned scan's rows in bands on the thread pool's workers while one
// of them folds the rows in order, band after band as each is read: the fold,
// which must run in order on one thread, overlaps the reading instead of
// following it. The folder reads a band itself rather than wait for one that
// nobody has taken yet, so one thread alone reads and folds everything. The
// range is the one that Fold over every row gives, whoever reads what.
//
// One object serves one calling thread at a time; its flags stay from
// measurement to measurement.
class CPaperRangeBands {
public:
    // The range over every planned row of the scan, its rows read in the
    // bands (rows of the scan, not of the canvas). pLut is the Gaussian table.
    SPaperRange Measure(CPaperRangeScan& scan, const CPaperGrain& grain, int32_t nDepth, bool fScaled,
                        const std::vector<CRenderBands::SBand>& bands, const float* pLut);

private:
    // What a worker does with its place in the run: the first to come folds,
    // the others read bands until none is left.
    static void Place(void* pUser, int32_t nPlace);
    // Reads the next band nobody has taken: whether there was one.
    bool ReadNextBand();
    void FoldInOrder();

    CPaperRangeScan* m_pScan = nullptr;
    const CPaperGrain* m_pGrain = nullptr;
    const std::vector<CRenderBands::SBand>* m_pBands = nullptr;
    const float* m_pLut = nullptr;
    int32_t m_nDepth = 0;
    bool m_fScaled = false;
    int32_t m_nBands = 0;
    std::atomic<int32_t> m_nNext{0};
    std::atomic<bool> m_fFolderTaken{false};
    // Whether each band's rows are read; as many as the most bands measured.
    std::unique_ptr<std::atomic<bool>[]> m_aRead;
    int32_t m_nReadCapacity = 0;
    SPaperRange m_Range;
};
