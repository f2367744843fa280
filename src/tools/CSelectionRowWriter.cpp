/*
 * Turns rows of 16-bit coverage into rows of the target image, stored as given in raw mode or
 * merged with the masking values already there. When merging, Combine works out the whole result
 * in a scratch row, and StoreChanged then copies back just the pixels that differ. The scratch
 * row, the selection flag and the first error carry over from row to row, so one writer must not
 * be used by two threads at once.
 */
#include "tools/CSelectionRowWriter.h"

#include <algorithm>

#include "canvas/CCanvas.h"
#include "raster/CImNav16.h"
#include "tools/CSelectionTool.h"

CSelectionRowWriter::CSelectionRowWriter(CCanvas* pCanvas, CImNav16& target, int raw, int32_t mode, bool fWorker)
    : m_pCanvas(pCanvas), m_Target(target), m_fRaw(raw), m_nMode(mode), m_fWorker(fWorker)
{
    const int32_t nWidth = std::max(target.m_nWidth, 0);
    if (m_aNew.SetSize(nWidth) != kErrNone || m_aZero.SetSize(nWidth) != kErrNone)
        m_fNoStorage = true, m_nError = kErrOutOfMemory;
    else
        std::fill(m_aZero.GetData(), m_aZero.GetData() + nWidth, uint16_t(0));
}

void CSelectionRowWriter::Put(int32_t y, const uint16_t* pCoverage)
{
    if (m_fNoStorage)
        return;
    uint16_t* pRow = m_Target.Row(y);
    if (m_fRaw) {
        std::copy(pCoverage, pCoverage + m_Target.m_nWidth, pRow);
        return;
    }
    Combine(pRow, pCoverage);
    StoreChanged(y, pRow);
}

void CSelectionRowWriter::PutEmpty(int32_t y)
{
    Put(y, m_aZero.GetData());
}

// The new values of the row into m_aNew; the mode is chosen once per row.
void CSelectionRowWriter::Combine(uint16_t* pRow, const uint16_t* pCoverage)
{
    uint16_t* pNew = m_aNew.GetData();
    const auto each = [&](auto combine) {
        uint32_t fSelected = 0;
        for (int32_t x = 0; x < m_Target.m_nWidth; ++x) {
            // For example, an old value of 0xFF2A gives e = 0; coverage 0x8000 gives n = 128, so
            // replace stores (255 - 128) << 8 with the low byte kept, 0x7F2A.
            const uint32_t nOld = pRow[x];
            const uint32_t c = combine(uint32_t(pCoverage[x] >> 8), 255 - (nOld >> 8));
            fSelected |= c != 255;
            pNew[x] = uint16_t(((255 - c) << 8) | (nOld & 0xFF));
        }
        m_fHasSelection |= int(fSelected);
    };
    switch (m_nMode) {
    // Replace ignores the existing coverage, so it gets its own loop without a mode test per
    // pixel.
    case CSelectionTool::kReplace: each([](uint32_t n, uint32_t) { return n; }); break;
    default: each([mode = m_nMode](uint32_t n, uint32_t e) { return uint32_t(CSelectionTool::CombineCoverage(mode, n, e)); }); break;
    }
}

// Each run of pixels whose value changes is protected, then written.
void CSelectionRowWriter::StoreChanged(int32_t y, uint16_t* pRow)
{
    const int32_t nWidth = m_Target.m_nWidth;
    const int32_t nLeft = m_Target.m_rcLock.left;
    const int32_t nTop = m_Target.m_rcLock.top;
    const uint16_t* pNew = m_aNew.GetData();
    int32_t x = 0;
    while (x < nWidth) {
        if (pRow[x] == pNew[x]) {
            ++x;
            continue;
        }
        // nEnd is exclusive: if pixels 3 to 5 differ and 6 does not, the protected columns are
        // 3..6.
        int32_t nEnd = x + 1;
        while (nEnd < nWidth && pRow[nEnd] != pNew[nEnd])
            ++nEnd;
        // Protection has to come before the copy, while the target still holds the old pixels. An
        // error is remembered but does not stop the write.
        if (m_pCanvas) {
            const gCRect area{nLeft + x, nTop + y, nLeft + nEnd, nTop + y + 1};
            const int rc = m_fWorker ? m_pCanvas->ProtectAreaSafe(nullptr, area) : m_pCanvas->ProtectArea(nullptr, area);
            if (rc != kErrNone && m_nError == kErrNone)
                m_nError = rc;
        }
        std::copy(pNew + x, pNew + nEnd, pRow + x);
        x = nEnd;
    }
}
