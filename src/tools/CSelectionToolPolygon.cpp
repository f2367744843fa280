// The polygon: 16 x 16 samples per pixel by the even-odd rule, on worker
// bands of whole rows.
//
// A sample at x + i/16 is inside when an odd number of its sub-row's sorted
// crossings lie at or left of it, that is between crossings 2k and 2k + 1
// (or beyond a last unpaired one). Each such span covers the samples
// ceil(16 a) .. ceil(16 b) - 1 of the row, so the count per pixel comes from
// partial counts at the span's two ends and a run of full pixels between,
// exactly the count the samples one by one would give.
#include "tools/CSelectionTool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "base/CLine.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPoolBands.h"
#include "raster/CImNav16.h"
#include "tools/CSelectionRowWriter.h"
#include "tools/CToolBands.h"

namespace {

constexpr int kSubRows = 16;
// Polygon bands have at least this many rows, and fewer rows stay one band.
constexpr int32_t kMinBandRows = 12;

// Whether the crossing of the edge that starts on the sub-row at point j
// counts: only when the outline touches the sub-row there and turns back,
// else the edge that ends at the point has counted it already.
bool CountsAtStart(const gCRPoint* p, int32_t d, int32_t j, float ys)
{
    int32_t nBefore = -1, nAfter = -1;
    for (int32_t k = 1; k < d && nBefore < 0; ++k)
        if (const int32_t i = (j - k + d) % d; p[i].y != ys)
            nBefore = i;
    for (int32_t k = 1; k < d && nAfter < 0; ++k)
        if (const int32_t i = (j + k) % d; p[i].y != ys)
            nAfter = i;
    if (nBefore < 0 || nAfter < 0)
        return false;
    return (p[nBefore].y < ys) == (p[nAfter].y < ys);
}

// The sub-row's crossings into c, sorted: their number.
int32_t SubRowCrossings(const gCRPoint* p, int32_t d, float ys, float* c)
{
    int32_t n = 0;
    for (int32_t j = 0; j + 1 < d; ++j) {
        const float x = CLine::YIntersection(p[j], p[j + 1], ys);
        if (x == CLine::kNoAnswer || (p[j].y == ys && !CountsAtStart(p, d, j, ys)))
            continue;
        c[n++] = x;
    }
    std::sort(c, c + n);
    return n;
}

// The samples of [a, b) into the counts: pAcc per pixel, pFull the steps of
// runs of whole pixels (+16 where one starts, -16 where it ends).
void AddSpan(float a, float b, int32_t nWidth, int32_t* pAcc, int32_t* pFull)
{
    const float rLast = 16.0f * float(nWidth);
    const int32_t j0 = int32_t(std::clamp(std::ceil(16.0f * a), 0.0f, rLast));
    const int32_t j1 = int32_t(std::clamp(std::ceil(16.0f * b), 0.0f, rLast));
    if (j1 <= j0)
        return;
    const int32_t x0 = j0 >> 4, x1 = j1 >> 4;
    if (x0 == x1) {
        pAcc[x0] += j1 - j0;
        return;
    }
    pAcc[x0] += 16 - (j0 & 15);
    pFull[x0 + 1] += 16;
    pFull[x1] -= 16;
    pAcc[x1] += j1 & 15;
}

} // namespace

int CSelectionTool::PolyChunk(SThreadData& band)
{
    const int32_t d = band.pPoints->GetSize();
    const gCRPoint* p = band.pPoints->GetData();
    CSelectionRowWriter& writer = *band.pWriter;
    const int32_t nWidth = band.pTarget->m_nWidth;
    int32_t* pAcc = band.pCounts;
    int32_t* pFull = band.pCounts + nWidth + 1;
    int32_t aCount[kSubRows];
    for (int32_t y = band.nFirstRow; y < band.nEndRow; ++y) {
        bool fAny = false;
        for (int k = 0; k < kSubRows; ++k) {
            aCount[k] = SubRowCrossings(p, d, float(y) + float(k) / kSubRows, band.pCrossings + k * d);
            fAny |= aCount[k] >= 2;
        }
        if (!fAny) {
            writer.PutEmpty(y);
            continue;
        }
        std::fill(pAcc, pAcc + 2 * (nWidth + 1), 0);
        for (int k = 0; k < kSubRows; ++k) {
            const float* c = band.pCrossings + k * d;
            for (int32_t i = 0; aCount[k] >= 2 && i < aCount[k]; i += 2)
                AddSpan(c[i], i + 1 < aCount[k] ? c[i + 1] : std::numeric_limits<float>::infinity(), nWidth, pAcc, pFull);
        }
        int32_t nRun = 0;
        for (int32_t x = 0; x < nWidth; ++x) {
            nRun += pFull[x];
            band.pRow[x] = uint16_t(((uint32_t(nRun + pAcc[x]) * 65535u) + 128u) >> 8);
        }
        writer.Put(y, band.pRow);
    }
    return writer.Error();
}

void CSelectionTool::ChunkThreadEntry(CSelectionTool* pTool, SThreadData* pBand)
{
    pBand->nError = pTool->PolyChunk(*pBand);
    if (pBand->pWriter->HasSelection())
        std::atomic_ref<int32_t>(*pBand->pResult).store(1, std::memory_order_relaxed);
}

// Every band's storage is had before any band writes, so a shape that
// cannot have it fails whole with nothing written.
int CSelectionTool::SetPolygonSelection(const gCArray<gCRPoint>& outline, CImNav16& target, int raw,
                                        int& hasSelection)
{
    hasSelection = 0;
    const int32_t d = outline.GetSize();
    if (d == 0)
        return kErrNone;
    const std::vector<CRenderBands::SBand> bands = SplitToolRows(
        0, target.m_nHeight, CAppBase::m_nProcessorCount, CAppBase::m_fMultiThreadEnabled != 0, kMinBandRows, kMinBandRows);
    const int32_t nBands = int32_t(bands.size());
    const int32_t nWidth = target.m_nWidth;
    gCArray<float> aCrossings;
    gCArray<int32_t> aCounts;
    gCArray<uint16_t> aRows;
    if (int64_t(nBands) * kSubRows * d > INT32_MAX || int64_t(nBands) * 2 * (int64_t(nWidth) + 1) > INT32_MAX)
        return kErrOutOfMemory;
    if (int rc = m_aThreadJobs.SetSize(nBands))
        return rc;
    if (aCrossings.SetSize(int(int64_t(nBands) * kSubRows * d)) != kErrNone ||
        aCounts.SetSize(int(int64_t(nBands) * 2 * (nWidth + 1))) != kErrNone ||
        aRows.SetSize(int(int64_t(nBands) * nWidth)) != kErrNone)
        return kErrOutOfMemory;
    int32_t nResult = 0;
    std::vector<std::unique_ptr<CSelectionRowWriter>> writers;
    for (int32_t i = 0; i < nBands; ++i) {
        writers.push_back(std::make_unique<CSelectionRowWriter>(m_pCanvas, target, raw, m_nAdditionMode, nBands > 1));
        if (int rc = writers.back()->Error())
            return rc;
        SThreadData& job = m_aThreadJobs.GetData()[i];
        job = SThreadData{&nResult, bands[size_t(i)].m_nFirst, bands[size_t(i)].m_nLast + 1, &outline, &target, raw,
                          writers.back().get(), aCrossings.GetData() + int64_t(i) * kSubRows * d,
                          aCounts.GetData() + int64_t(i) * 2 * (nWidth + 1), aRows.GetData() + int64_t(i) * nWidth, 0};
    }
    if (nBands == 1) {
        ChunkThreadEntry(this, m_aThreadJobs.GetData());
    } else {
        const auto run = [](void* pUser, int32_t nBand) {
            auto* pTool = static_cast<CSelectionTool*>(pUser);
            ChunkThreadEntry(pTool, pTool->m_aThreadJobs.GetData() + nBand);
        };
        CThreadPoolBands::ForThisThread().Run(nBands, run, this);
    }
    hasSelection = nResult;
    for (int32_t i = 0; i < nBands; ++i)
        if (const int rc = m_aThreadJobs.GetData()[i].nError)
            return rc;
    return kErrNone;
}
