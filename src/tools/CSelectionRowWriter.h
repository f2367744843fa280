#pragma once
#include <cstdint>

#include "base/gCArray.h"

class CCanvas;
class CImNav16;

// Puts rows of a selection shape's 16-bit coverage into its target. Raw
// output stores the coverage as it is; direct output combines the coverage's
// high byte n with what the mask selects, e = 255 - masking byte, under an
// addition mode, keeps the stencil byte, and protects every run of changed
// pixels for undo before writing it. One writer serves one band of rows.
class CSelectionRowWriter {
public:
    // fWorker: the band runs on a worker thread and protects through the
    // thread-safe hook.
    CSelectionRowWriter(CCanvas* pCanvas, CImNav16& target, int raw, int32_t mode, bool fWorker);

    // Row y of the target from nWidth (the target's width) coverages.
    void Put(int32_t y, const uint16_t* pCoverage);
    // Row y as coverage 0 everywhere.
    void PutEmpty(int32_t y);

    // 1 once direct output left a combined coverage other than 255.
    int HasSelection() const { return m_fHasSelection; }
    // 5 when the writer could not have its row storage (it then writes
    // nothing), else the first error of the undo hook; 0 while there is none.
    int Error() const { return m_nError; }
    bool HasStorage() const { return !m_fNoStorage; }

private:
    void Combine(uint16_t* pRow, const uint16_t* pCoverage);
    void StoreChanged(int32_t y, uint16_t* pRow);

    CCanvas* m_pCanvas;
    CImNav16& m_Target;
    int m_fRaw;
    int32_t m_nMode;
    bool m_fWorker;
    bool m_fNoStorage = false;
    int m_fHasSelection = 0;
    int m_nError = 0;
    gCArray<uint16_t> m_aNew;
    gCArray<uint16_t> m_aZero;
};
