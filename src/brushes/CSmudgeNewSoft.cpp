// The soft blend: a disc of carried paint travels along the segment in
// unit steps, picking up the paint one step behind and laying it down
// under the disc.
#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "brushes/BrushGeometry.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/CSmudgeCells.h"
#include "brushes/CSmudgeNew.h"
#include "brushes/CSmudgeSoftRow.h"
#include "tools/CToolBands.h"
#include "tools/StrokeMaths.h"

namespace {

using mixmath::Round;

// The cells of a row a band blends at a time.
constexpr int32_t kRun = 128;

// n cells of row y from column x0.
struct SDiscRun {
    int32_t x0, y, n;
};

// A stretch of a run's cells that lie side by side in one tile: run cells
// i .. end - 1, written back from pBase on, or nowhere when null.
struct SStretch {
    int32_t i, end;
    CPaintCell* pBase;
};

// The run's cells under the disc copied out a stretch at a time (a cell of
// a tile that cannot be had, or of a tile no weighted cell reaches, comes
// empty with weight 0 and writes nowhere); the number of stretches. A cell
// of weight 0 is kept as it is. Without a mask a stretch is a tile's
// stretch of the row, with one a cell (the mask decides cell by cell).
int32_t GatherDiscCells(const CSmudgeCells& cells, const SDiscRun& run, float* pWeight, CPaintCell* pCells,
                        SStretch* pStretch, int& nError, CSmudgeCells::CTileCursor& cursor)
{
    constexpr int32_t kSide = CPaintCellMap::kTileSide;
    const auto weighted = [](float w) { return w > 0; };
    for (int32_t k = 0; k < run.n; ++k)
        pWeight[k] = weighted(pWeight[k]) ? pWeight[k] : 0.0f;
    int32_t nStretches = 0;
    for (int32_t i = 0; i < run.n;) {
        const int32_t end = cells.Masked() ? i + 1 : std::min(run.n, i + kSide - ((run.x0 + i) & (kSide - 1)));
        const int32_t first = int32_t(std::find_if(pWeight + i, pWeight + end, weighted) - pWeight);
        CPaintCell* pFirst = first < end ? cells.Writable(run.x0 + first, run.y, nError, cursor) : nullptr;
        CPaintCell* pBase = pFirst ? pFirst - (first - i) : nullptr;
        if (pBase)
            std::copy(pBase, pBase + (end - i), pCells + i);
        else {
            std::fill(pCells + i, pCells + end, CPaintCell{});
            std::fill(pWeight + i, pWeight + end, 0.0f);
        }
        pStretch[nStretches++] = SStretch{i, end, pBase};
        i = end;
    }
    return nStretches;
}

// Whether the block of kBlock cells from a matches the one from b, every
// cell looked at (which lets the compiler compare several at once).
constexpr int32_t kBlock = 8;
bool SameBlock(const CPaintCell* a, const CPaintCell* b)
{
    uint32_t nDiffer = 0;
    for (int32_t k = 0; k < kBlock; ++k)
        nDiffer |= (a[k].m_nColour ^ b[k].m_nColour) | (a[k].SecondWord() ^ b[k].SecondWord());
    return nDiffer == 0;
}

// The first of n cells of a that differs from b's, or n.
int32_t FirstDiffering(const CPaintCell* a, const CPaintCell* b, int32_t n)
{
    int32_t k = 0;
    while (k + kBlock <= n && SameBlock(a + k, b + k))
        k += kBlock;
    while (k < n && a[k] == b[k])
        ++k;
    return k;
}

// The last of n cells of a that differs from b's, given that one does.
int32_t LastDiffering(const CPaintCell* a, const CPaintCell* b, int32_t n)
{
    int32_t k = n;
    while (k - kBlock >= 0 && SameBlock(a + k - kBlock, b + k - kBlock))
        k -= kBlock;
    do
        --k;
    while (a[k] == b[k]);
    return k;
}

// The blended cells of a stretch written back where they differ from the
// layer's (a cell of weight 0 blends to itself), after the transparency
// lock gives each back the alpha it had; the first and last changed run
// cells widen nFirst and nLast.
void WriteStretch(const CSmudgeCells& cells, const SStretch& stretch, CPaintCell* pCells, int32_t& nFirst,
                  int32_t& nLast)
{
    if (!stretch.pBase)
        return;
    const int32_t n = stretch.end - stretch.i;
    CPaintCell* pOut = pCells + stretch.i;
    if (cells.KeepsAlpha())
        for (int32_t k = 0; k < n; ++k)
            cells.KeepAlpha(stretch.pBase[k].Alpha(), pOut[k]);
    const int32_t first = FirstDiffering(pOut, stretch.pBase, n);
    if (first == n)
        return;
    const int32_t last = LastDiffering(pOut, stretch.pBase, n);
    std::copy(pOut + first, pOut + last + 1, stretch.pBase + first);
    nFirst = std::min(nFirst, stretch.i + first);
    nLast = std::max(nLast, stretch.i + last);
}

// The columns of row y of the disc (centre c, radius r) that may take a
// weight: none when the row lies off the disc, else the chord widened by a
// margin that float rounding of the weights' distances cannot cross.
bool DiscChord(gCRPoint c, float r, float dy, const gCRect& rc, int32_t& x0, int32_t& x1)
{
    const float dy2 = dy * dy;
    if (!(dy2 < 1))
        return false;
    const float h = r * std::sqrt(1 - dy2) + 2 + r / 256;
    const float lo = c.x - h, hi = c.x + h;
    // A chord wholly left or right of the columns (or no number) has none.
    if (!(lo < float(rc.right) && hi >= float(rc.left)))
        return false;
    x0 = std::max(rc.left, int32_t(std::floor(std::max(lo, float(rc.left)))));
    x1 = std::min(rc.right, int32_t(std::ceil(std::min(hi, float(rc.right)))) + 1);
    return x0 < x1;
}

gCRect RoundedBox(gCRPoint c, float r)
{
    return gCRect{Round(c.x - r), Round(c.y - r), Round(c.x + r), Round(c.y + r)};
}

// Whether the kBlock columns from pColumn count up from c, every one
// looked at.
bool FollowBlock(const int32_t* pColumn, int32_t c)
{
    int32_t nDiffer = 0;
    for (int32_t k = 0; k < kBlock; ++k)
        nDiffer |= pColumn[k] ^ (c + k);
    return nDiffer == 0;
}

// The layer's cells at the columns of row sy that the n cells from x0 along
// row y read: a cell whose column lies outside the layer, or that the mask
// keeps from being read at (x0 + i, y), reads nothing and gets weight 0.
// Columns that follow each other within one tile are copied at once.
void ReadSources(const CSmudgeCells& cells, int32_t x0, int32_t y, int32_t sy, const int32_t* pColumn, int32_t n,
                 CPaintCell* pSource, float* pWeight)
{
    constexpr int32_t kTileMask = CPaintCellMap::kTileSide - 1;
    CSmudgeCells::CTileCursor cursor;
    for (int32_t i = 0; i < n;) {
        const int32_t c = pColumn[i];
        const bool fInside = c >= 0 && c < cells.Width();
        if (fInside && !cells.Masked()) {
            // The columns that follow c within its tile and the layer.
            const int32_t nMax = std::min(n, i + (std::min(cells.Width(), (c | kTileMask) + 1) - c));
            int32_t end = i + 1;
            while (end + kBlock <= nMax && FollowBlock(pColumn + end, c + (end - i)))
                end += kBlock;
            while (end < nMax && pColumn[end] == c + (end - i))
                ++end;
            if (const CPaintCell* pCells = cells.Peek(c, sy))
                std::copy(pCells, pCells + (end - i), pSource + i);
            else
                std::fill(pSource + i, pSource + end, CPaintCell{});
            i = end;
            continue;
        }
        const bool fRead = fInside && cells.Readable(x0 + i, y);
        pSource[i] = fRead ? cells.Read(c, sy, cursor) : CPaintCell{};
        if (!fRead)
            pWeight[i] = 0;
        ++i;
    }
}

} // namespace

int CSmudgeNew::DoBlendTypeSoft(CLayerNavs* pNavs, gCRect& rect)
{
    const CSmudgeCells cells(pNavs, m_pCanvas, m_ToolMutex);
    if (cells.Result() != kErrNone)
        return cells.Result();
    const float r = DiscRadius();
    const gCRPoint P = Pos(m_ptSegEnd), Q = Pos(m_ptSmudgePrevious);
    const gCRect a = RoundedBox(P, r), b = RoundedBox(Q, r);
    rect = ClippedTo(gCRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                          std::max(a.bottom, b.bottom)},
                   cells.Width(), cells.Height());
    if (IsEmptyArea(rect))
        rect = gCRect{};
    if (const int err = ProtectArea(pNavs, rect); err != kErrNone)
        return err;
    const gCRPoint delta = Sub(P, Q);
    const float d = Length(delta);
    const int32_t n = std::max(1, Round(d));
    const gCRPoint v = d > 1e-7f ? Scale(delta, 1.0f / d) : gCRPoint{0, 0};
    m_pCells = &cells;
    int err = kErrNone;
    for (int32_t k = n - 1; k >= 0 && err == kErrNone; --k)
        err = SoftStep(pNavs, Sub(P, Scale(delta, float(k) / float(n))), v, r);
    m_pCells = nullptr;
    return err;
}

int CSmudgeNew::SoftStep(CLayerNavs* pNavs, gCRPoint ptStep, gCRPoint ptDir, float rRadius)
{
    const gCRect box{Round(ptStep.x - rRadius) - 1, Round(ptStep.y - rRadius) - 1, Round(ptStep.x + rRadius) + 1,
                     Round(ptStep.y + rRadius) + 1};
    const int32_t nWidth = box.right - box.left, nHeight = box.bottom - box.top;
    bool fFill = m_fResetCarryTile != 0;
    if (m_CarryTile.Width() < nWidth || m_CarryTile.Height() < nHeight) {
        if (const int err = m_CarryTile.SetSize(nWidth, nHeight); err != kErrNone)
            return err;
        fFill = true;
    }
    CPaintCellMap::CPaintCellTileNav carry(&m_CarryTile);
    if (!carry.m_pData)
        return kErrOutOfMemory;
    if (fFill) {
        const gCRect part{0, 0, nWidth, nHeight};
        CPaintCellMap::CPaintCellTileNav fill(&m_CarryTile, &part);
        fill.Fill(SentinelCell());
    }
    m_fResetCarryTile = 0;
    const gCRect clip = ClippedTo(box, m_pCells->Width(), m_pCells->Height());
    if (IsEmptyArea(clip))
        return kErrNone;
    m_ptSoftDir = ptDir;
    m_pCarryNav = &carry;
    SSoftBlendThreadData proto;
    proto.pNavs = pNavs;
    proto.rcCanvas = clip;
    proto.rcCarry = gCRect{clip.left - box.left, clip.top - box.top, clip.right - box.left, clip.bottom - box.top};
    proto.ptStep = ptStep;
    proto.rRadius = rRadius;
    bool fThreaded = false;
    int err = SplitBands(m_aSoftBlendThreadData, proto, clip.bottom - clip.top, clip.right - clip.left, 4, fThreaded);
    if (err == kErrNone) {
        RunBandEntries(m_aSoftBlendThreadData, m_aSoftBlendThreadData.GetSize(),
                       [this](auto& job) { SoftBlendAccumChunk(job); }, !fThreaded);
        RunBandEntries(m_aSoftBlendThreadData, m_aSoftBlendThreadData.GetSize(),
                       [this](auto& job) { SoftBlendApplyChunk(job); }, !fThreaded);
        err = BandResult(m_aSoftBlendThreadData);
    }
    m_pCarryNav = nullptr;
    return err;
}

void CSmudgeNew::SoftBlendAccumChunk(SSoftBlendThreadData& job)
{
    const CSmudgeCells& cells = *m_pCells;
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    const float rKeep = 1.0f - m_rSegSoftAmount;
    const gCRect& rc = job.rcCanvas;
    CPaintCell aSource[kRun];
    float aWeight[kRun];
    int32_t aColumn[kRun];
    for (int32_t j = job.nFirstRow; j < job.nEndRow; ++j) {
        const int32_t y = rc.top + j;
        const int32_t sy = Round(float(y) - m_ptSoftDir.y);
        if (sy < 0 || sy >= cells.Height())
            continue;
        CPaintCell* pCarry = m_pCarryNav->Row(job.rcCarry.top + j) + job.rcCarry.left;
        for (int32_t x0 = rc.left; x0 < rc.right; x0 += kRun) {
            const int32_t n = std::min(kRun, rc.right - x0);
            CPaintCell* pRun = pCarry + (x0 - rc.left);
            // An empty carry cell takes the source whole, a readable one
            // moves toward it, an unreadable one stays.
            SoftSourceRow(pRun, SSoftSourceRow{x0, cells.Width(), m_ptSoftDir.x, rKeep}, n, aColumn, aWeight);
            ReadSources(cells, x0, y, sy, aColumn, n, aSource, aWeight);
            profile.LerpABRow(pRun, aSource, aWeight, n);
        }
    }
}

void CSmudgeNew::SoftBlendApplyChunk(SSoftBlendThreadData& job)
{
    const CSmudgeCells& cells = *m_pCells;
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    const float s = MeanLoading() * 80.0f / m_rLastPixelSize * 150.0f / 255.0f;
    const float rInv = 1.0f / job.rRadius;
    const gCRect& rc = job.rcCanvas;
    CSmudgeCells::CRanges ranges(cells, rc.top + job.nFirstRow, rc.top + job.nEndRow);
    CSmudgeCells::CTileCursor cursor;
    CPaintCell aCells[kRun];
    SStretch aStretch[kRun];
    float aWeight[kRun];
    int nError = kErrNone;
    for (int32_t j = job.nFirstRow; j < job.nEndRow; ++j) {
        const int32_t y = rc.top + j;
        const float dy = (float(y) - job.ptStep.y) * rInv;
        // Cells off the disc take weight 0, which leaves them as they are.
        int32_t xFirst = 0, xEnd = 0;
        if (!DiscChord(job.ptStep, job.rRadius, dy, rc, xFirst, xEnd))
            continue;
        const CPaintCell* pCarry = m_pCarryNav->Row(job.rcCarry.top + j) + job.rcCarry.left;
        for (int32_t x0 = xFirst; x0 < xEnd; x0 += kRun) {
            const int32_t n = std::min(kRun, xEnd - x0);
            const CPaintCell* pRun = pCarry + (x0 - rc.left);
            // The disc's cells under carried paint, copied out, blended
            // together, and written back where the blend changed them.
            SoftDiscWeights(pRun, SSoftDiscRow{x0, job.ptStep.x, rInv, dy, s}, n, aWeight);
            const int32_t nStretches =
                GatherDiscCells(cells, SDiscRun{x0, y, n}, aWeight, aCells, aStretch, nError, cursor);
            profile.LerpABRow(aCells, pRun, aWeight, n);
            int32_t nFirst = n, nLast = -1;
            for (int32_t k = 0; k < nStretches; ++k)
                WriteStretch(cells, aStretch[k], aCells, nFirst, nLast);
            // The run's changed span widens the row's as its every cell would.
            if (nLast >= 0) {
                ranges.Mark(x0 + nFirst, y);
                ranges.Mark(x0 + nLast, y);
            }
        }
    }
    ranges.Flush();
    job.nResult = nError;
}
