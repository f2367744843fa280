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
    gCStream* pStream = &stream;
    return RLEExpandPasses(&pStream, nComponent, 1, fResize);
}

namespace {

// The size at the head of a component's stream: 0, the stream's code, or
// 16 for a side below 1 or above the largest. A narrow layer writes its
// own sides, so that it reads back (its undo, its painting file).
int ReadSize(gCStream& stream, int& w, int& h)
{
    int rc = stream.ReadInt32(w);
    if (!rc)
        rc = stream.ReadInt32(h);
    if (!rc && (w < 1 || h < 1 || w > CPaintCellMap::kMaxSide || h > CPaintCellMap::kMaxSide))
        rc = kErrFileReadWrite;
    return rc;
}

// The rest of the head: the component it must name, and the run-length
// flag. 0, the stream's code, or 16.
int ReadForm(gCStream& stream, int nComponent, bool& fRunLength)
{
    int nStored = 0, nFlag = 0;
    if (const int rc = stream.ReadInt32(nStored))
        return rc;
    if (nStored != nComponent)
        return kErrFileReadWrite;
    if (const int rc = stream.ReadInt32(nFlag))
        return rc;
    if (nFlag != 0 && nFlag != 1)
        return kErrFileReadWrite;
    fRunLength = nFlag == 1;
    return kErrNone;
}

// Passes of the map's size read together into the map.
int ExpandGroup(CPaintCellMap& map, const SPassStream* pPasses, int32_t nPasses, CThreadPool* pPool)
{
    if (nPasses == 0)
        return kErrNone;
    CLoadedForOperation loaded(map);
    if (loaded.LoadResult())
        return loaded.LoadResult();
    if (const int rc = ReadPasses(pPasses, nPasses, map, map.Bounds(), kOlder, pPool))
        return rc;
    return loaded.Finish();
}

} // namespace

// Passes of one size go together; a head of another size first ends the
// passes before it, as each pass read in turn would resize the map only when
// its turn came.
int CPaintCellMap::RLEExpandPasses(gCStream* const* pStreams, int nFirstComponent, int nCount, int fResize,
                                   CThreadPool* pPool)
{
    SPassStream aGroup[kMaxPasses];
    int32_t nGroup = 0;
    for (int i = 0; i < nCount; ++i) {
        SComponent c;
        if (!ComponentOf(kOlder, nFirstComponent + i, c) || nGroup == kMaxPasses)
            return kErrBadParam;
        gCStream& stream = *pStreams[i];
        int w = 0, h = 0;
        bool fRunLength = false;
        int rc = ReadSize(stream, w, h);
        if (!rc && (w != Width() || h != Height() || (fResize && !IsValid()))) {
            rc = fResize ? ExpandGroup(*this, aGroup, nGroup, pPool) : kErrFileReadWrite;
            nGroup = 0;
            rc = rc ? rc : SetSize(w, h);
        }
        rc = rc ? rc : ReadForm(stream, nFirstComponent + i, fRunLength);
        if (rc) {
            const int rcGroup = ExpandGroup(*this, aGroup, nGroup, pPool);
            return rcGroup ? rcGroup : rc;
        }
        aGroup[nGroup++] = SPassStream{&stream, c, fRunLength};
    }
    return ExpandGroup(*this, aGroup, nGroup, pPool);
}
