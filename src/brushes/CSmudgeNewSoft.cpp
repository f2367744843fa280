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
#include "tools/CToolBands.h"
#include "tools/StrokeMaths.h"

namespace {

using mixmath::Round;

gCRect RoundedBox(gCRPoint c, float r)
{
    return gCRect{Round(c.x - r), Round(c.y - r), Round(c.x + r), Round(c.y + r)};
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
    int err = SplitBands(m_aSoftBlendThreadData, proto, clip.bottom - clip.top, 4, fThreaded);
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
    for (int32_t j = job.nFirstRow; j < job.nEndRow; ++j) {
        const int32_t y = rc.top + j;
        const int32_t sy = Round(float(y) - m_ptSoftDir.y);
        if (sy < 0 || sy >= cells.Height())
            continue;
        CPaintCell* pCarry = m_pCarryNav->Row(job.rcCarry.top + j) + job.rcCarry.left;
        for (int32_t x = rc.left; x < rc.right; ++x) {
            const int32_t sx = Round(float(x) - m_ptSoftDir.x);
            if (sx < 0 || sx >= cells.Width() || !cells.Readable(x, y))
                continue;
            const CPaintCell source = cells.Read(sx, sy);
            CPaintCell& c = pCarry[x - rc.left];
            if (IsSentinel(c))
                c = source;
            else
                profile.LerpAB(c, source, rKeep);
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
    int nError = kErrNone;
    for (int32_t j = job.nFirstRow; j < job.nEndRow; ++j) {
        const int32_t y = rc.top + j;
        const float dy = (float(y) - job.ptStep.y) * rInv;
        const CPaintCell* pCarry = m_pCarryNav->Row(job.rcCarry.top + j) + job.rcCarry.left;
        for (int32_t x = rc.left; x < rc.right; ++x) {
            const float dx = (float(x) - job.ptStep.x) * rInv;
            const float d2 = dx * dx + dy * dy;
            const CPaintCell& c = pCarry[x - rc.left];
            if (d2 >= 1 || IsSentinel(c))
                continue;
            const float w = std::min(1.0f, Gauss(d2) * s);
            if (!(w > 0))
                continue;
            CPaintCell* pCell = cells.Writable(x, y, nError);
            if (!pCell)
                continue;
            const CPaintCell old = *pCell;
            profile.LerpAB(*pCell, c, w);
            cells.KeepAlpha(old.Alpha(), *pCell);
            if (!(old == *pCell))
                ranges.Mark(x, y);
        }
    }
    ranges.Flush();
    job.nResult = nError;
}
