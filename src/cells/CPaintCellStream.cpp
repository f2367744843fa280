// The older run-length form of paint cells, in painting files and saved
// layer data: one component of the whole map (or of a mask's rectangle),
// with a 16-byte header of width, height, component and run-length flag.
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "cells/CLoadedForOperation.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellRuns.h"
#include "raster/CImNav16.h"

using namespace cell_runs;

namespace {

// The stored rectangle: the mask's, else the whole map.
gCRect StoredRect(const CPaintCellMap& map, CImNav16* pMask)
{
    return pMask && pMask->m_pData ? pMask->m_rcLock : map.Bounds();
}

int64_t PlainSize(const gCRect& rc, const SComponent& c, const SForm& form)
{
    return int64_t(rc.right - rc.left) * (rc.bottom - rc.top) * c.nSize + form.nHeaderBytes;
}

} // namespace

int64_t CPaintCellMap::CalcRLESize(CImNav16* pMask, int nComponent, int& fUseRunLength)
{
    fUseRunLength = 0;
    SComponent c;
    if (!ComponentOf(kOlder, nComponent, c))
        return 0;
    const gCRect rect = StoredRect(*this, pMask);
    // A map that cannot be loaded is written plain, or rather not at all:
    // RLECompress reports why.
    CLoadedForOperation loaded(*this);
    CRowSource rows(*this, rect, c, pMask);
    if (loaded.LoadResult() || rows.Status())
        return PlainSize(rect, c, kOlder);
    return EstimateSize(rows, kOlder, c.nSize, fUseRunLength);
}

int CPaintCellMap::RLECompress(gCStream& stream, CImNav16* pMask, int nComponent, int fHaveSize, int fPlain)
{
    SComponent c;
    if (!ComponentOf(kOlder, nComponent, c))
        return kErrBadParam;
    CLoadedForOperation loaded(*this);
    if (loaded.LoadResult())
        return loaded.LoadResult();
    const gCRect rect = StoredRect(*this, pMask);
    CRowSource rows(*this, rect, c, pMask);
    if (rows.Status())
        return rows.Status();
    int fRunLength = fPlain ? 0 : 1;
    if (!fHaveSize)
        EstimateSize(rows, kOlder, c.nSize, fRunLength);
    int rc = stream.WriteInt32(rows.Width());
    if (!rc)
        rc = stream.WriteInt32(rows.Height());
    if (!rc)
        rc = stream.WriteInt32(nComponent);
    if (!rc)
        rc = stream.WriteInt32(fRunLength);
    if (!rc)
        rc = WriteRows(stream, rows, kOlder, c, fRunLength != 0);
    return rc ? rc : loaded.Finish();
}

int CPaintCellMap::RLEExpand(gCStream& stream, int nComponent, int fResize)
{
    SComponent c;
    if (!ComponentOf(kOlder, nComponent, c))
        return kErrBadParam;
    int w = 0, h = 0, nStored = 0, fRunLength = 0;
    int rc = stream.ReadInt32(w);
    if (!rc)
        rc = stream.ReadInt32(h);
    if (rc)
        return rc;
    if (w < 8 || h < 8 || w > kMaxSide || h > kMaxSide)
        return kErrFileReadWrite;
    if (fResize) {
        if ((rc = SetSize(w, h)) != kErrNone)
            return rc;
    } else if (w != Width() || h != Height()) {
        return kErrFileReadWrite;
    }
    if ((rc = stream.ReadInt32(nStored)) != kErrNone)
        return rc;
    if (nStored != nComponent)
        return kErrFileReadWrite;
    if ((rc = stream.ReadInt32(fRunLength)) != kErrNone)
        return rc;
    if (fRunLength != 0 && fRunLength != 1)
        return kErrFileReadWrite;
    CLoadedForOperation loaded(*this);
    if (loaded.LoadResult())
        return loaded.LoadResult();
    {
        CPaintCellNav nav(this, nullptr);
        rc = ReadRows(stream, nav, kOlder, c, fRunLength == 1);
    }
    return rc ? rc : loaded.Finish();
}
