// The whole-map geometry operations: resize, quarter and half turns and the
// transform. Each builds the result in a scratch map and takes its tiles over
// in one step, so a failure before that leaves the map as it was.
#include <algorithm>

#include "base/ErrorCodes.h"
#include "cells/CDynamicTransformInfo.h"
#include "cells/CLoadedForOperation.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPaintCellTile.h"
#include "framework/SDocResize.h"

namespace {

bool SaneSize(int64_t w, int64_t h) { return w >= 0 && h >= 0 && w <= CPaintCellMap::kMaxSide && h <= CPaintCellMap::kMaxSide; }

} // namespace

int CPaintCellMap::Resize(const SDocResize* pResize)
{
    if (!pResize || !SaneSize(pResize->m_nWidth, pResize->m_nHeight))
        return kErrBadParam;
    const int32_t w = pResize->m_nWidth, h = pResize->m_nHeight;
    if (m_fValid && w == Width() && h == Height())
        return kErrNone;
    CLoadedForOperation loaded(*this);
    if (loaded.LoadResult())
        return loaded.LoadResult();
    CPaintCellMap scratch;
    if (scratch.SetSize(w, h))
        return kErrOutOfMemory;
    if (pResize->m_fScale) {
        CPaintCellNav to(&scratch, nullptr), from(this, nullptr);
        to.StretchHiQ(&from, pResize->m_nResampling == 1 ? 1 : 0);
    } else {
        const int64_t ox = pResize->m_nOffsetX, oy = pResize->m_nOffsetY;
        const int64_t nLeft = std::max<int64_t>(ox, 0), nTop = std::max<int64_t>(oy, 0);
        const int64_t nRight = std::min<int64_t>(ox + Width(), w), nBottom = std::min<int64_t>(oy + Height(), h);
        if (nLeft < nRight && nTop < nBottom) {
            const gCRect dest{int32_t(nLeft), int32_t(nTop), int32_t(nRight), int32_t(nBottom)};
            const gCRect source{int32_t(nLeft - ox), int32_t(nTop - oy), int32_t(nRight - ox), int32_t(nBottom - oy)};
            CPaintCellNav to(&scratch, &dest), from(this, &source);
            to.Blit(&from);
        }
    }
    TakeGrid(scratch);
    return loaded.Finish();
}

// Every cell of a present tile goes to its place in the scratch map; each
// band of 128 old rows is freed as soon as it is copied, so that the turn
// never holds two whole copies of the paint.
template <class FTarget>
void CPaintCellMap::TurnInto(CPaintCellMap& scratch, FTarget target)
{
    CPaintCellNav to(&scratch, nullptr);
    for (int32_t nBand = 0; nBand * kTileSide < std::max(Height(), 1); ++nBand) {
        for (int32_t nColumn = 0; nColumn < m_nColumns; ++nColumn) {
            const int32_t nSlot = nBand * m_nColumns + nColumn;
            const CPaintCellTile* pTile = PeekTile(nSlot);
            const CPaintCell* pCells = pTile ? pTile->Cells() : nullptr;
            if (!pCells)
                continue;
            const gCRect rc = SlotRect(nSlot);
            for (int32_t y = rc.top; y < std::min(rc.bottom, Height()); ++y)
                for (int32_t x = rc.left; x < std::min(rc.right, Width()); ++x) {
                    const gCPoint p = target(x, y);
                    to.SetRandomCell(p.x, p.y, &pCells[(y - rc.top) * kTileSide + (x - rc.left)]);
                }
        }
        for (int32_t nColumn = 0; nColumn < m_nColumns; ++nColumn)
            RemoveSlot(nBand * m_nColumns + nColumn);
    }
}

int CPaintCellMap::RotateDocument90(int fClockwise)
{
    CLoadedForOperation loaded(*this);
    if (loaded.LoadResult())
        return loaded.LoadResult();
    const int32_t w = Width(), h = Height();
    CPaintCellMap scratch;
    if (scratch.SetSize(h, w))
        return kErrOutOfMemory;
    if (fClockwise)
        TurnInto(scratch, [h](int32_t x, int32_t y) { return gCPoint{h - 1 - y, x}; });
    else
        TurnInto(scratch, [w](int32_t x, int32_t y) { return gCPoint{y, w - 1 - x}; });
    TakeGrid(scratch);
    return loaded.Finish();
}

int CPaintCellMap::RotateDocument180()
{
    CLoadedForOperation loaded(*this);
    if (loaded.LoadResult())
        return loaded.LoadResult();
    const int32_t w = Width(), h = Height();
    CPaintCellMap scratch;
    if (scratch.SetSize(w, h))
        return kErrOutOfMemory;
    TurnInto(scratch, [w, h](int32_t x, int32_t y) { return gCPoint{w - 1 - x, h - 1 - y}; });
    TakeGrid(scratch);
    return loaded.Finish();
}

int CPaintCellMap::Transform(const CDynamicTransformInfo& info, const gCPoint& size, CImage16* pMask)
{
    if (!info.IsUsable() || !SaneSize(size.x, size.y))
        return kErrBadParam;
    CLoadedForOperation loaded(*this);
    if (loaded.LoadResult())
        return loaded.LoadResult();
    CPaintCellMap scratch;
    if (scratch.SetSize(size.x, size.y))
        return kErrOutOfMemory;
    {
        CPaintCellNav to(&scratch, nullptr), from(this, nullptr);
        if (const int rc = to.Transform(from, info, pMask))
            return rc;
    }
    // The scratch map's grid exists already, so taking it over cannot fail.
    ZeroTransit();
    TakeGrid(scratch);
    return loaded.Finish();
}
