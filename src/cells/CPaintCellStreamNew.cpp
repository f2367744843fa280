// The newer run-length form of paint cells, between live collaboration
// peers: any rectangle of a map, then for components 0, 1, 3 and 4 a record
// {tag, int64 length, flag byte, rows} with byte run headers.
#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "cells/CLoadedForOperation.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellRuns.h"

using namespace cell_runs;

namespace {

constexpr uint32_t kComponentTag = 0xFF00308A;
// The order is part of the format: a record carries no component number, so StreamComponents and
// Unstream both match records to components by their place in this list.
constexpr int kStreamedComponents[] = {0, 1, 3, 4};

// Edges may lie on the border: for a map 256 wide, a right edge of 256 passes and 257 fails. A
// rectangle of no width or height passes too.
bool Inside(const gCRect& rc, const CPaintCellMap& map)
{
    return rc.left >= 0 && rc.top >= 0 && rc.left <= rc.right && rc.top <= rc.bottom && rc.right <= map.Width() &&
           rc.bottom <= map.Height();
}

} // namespace

int64_t CPaintCellMap::CalcRLESizeNew(const gCRect& rect, int nComponent, int& fUseRunLength)
{
    fUseRunLength = 0;
    SComponent c;
    if (!ComponentOf(kNewer, nComponent, c))
        return 0;
    CLoadedForOperation loaded(*this);
    CRowSource rows(*this, rect, c, nullptr);
    // There is no error code to return here, so the plain size with flag 0 stands in;
    // RLECompressNew meets a failed load or row source itself and returns its code.
    if (loaded.LoadResult() || rows.Status())
        return int64_t(rows.Width()) * rows.Height() * c.nSize + kNewer.nHeaderBytes;
    return EstimateSize(rows, kNewer, c.nSize, fUseRunLength);
}

int CPaintCellMap::RLECompressNew(gCStream& stream, const gCRect& rect, int nComponent, int fHaveSize, int fPlain)
{
    SComponent c;
    if (!ComponentOf(kNewer, nComponent, c))
        return kErrBadParam;
    CLoadedForOperation loaded(*this);
    if (loaded.LoadResult())
        return loaded.LoadResult();
    CRowSource rows(*this, rect, c, nullptr);
    if (rows.Status())
        return rows.Status();
    // With fHaveSize the caller's choice in fPlain stands; without it EstimateSize is handed the
    // flag to settle.
    int fRunLength = fPlain ? 0 : 1;
    if (!fHaveSize)
        EstimateSize(rows, kNewer, c.nSize, fRunLength);
    int rc = stream.WriteUint8(uint8_t(fRunLength));
    if (!rc)
        rc = WriteRows(stream, rows, kNewer, c, fRunLength != 0);
    return rc ? rc : loaded.Finish();
}

// The length goes ahead of the rows, so each component is measured first and written second. Both
// steps must agree to the byte, since Unstream refuses a record that ends anywhere else.
int CPaintCellMap::StreamComponents(gCStream& stream, const gCRect& rect)
{
    for (int nComponent : kStreamedComponents) {
        int fRunLength = 0;
        const int64_t nLength = CalcRLESizeNew(rect, nComponent, fRunLength);
        int rc = stream.WriteUint32(kComponentTag);
        if (!rc)
            rc = stream.WriteInt64(nLength);
        // The 1 keeps the form just measured from being estimated again, and the flag is turned
        // round because the last parameter asks for plain.
        if (!rc)
            rc = RLECompressNew(stream, rect, nComponent, 1, fRunLength == 0);
        if (rc)
            return rc;
    }
    return kErrNone;
}

int CPaintCellMap::Stream(gCStream& stream, gCRect* pRect)
{
    const gCRect asked = pRect ? *pRect : m_rcBounds;
    // Clipped, so that what is written is what a map of this size reads back.
    const gCRect rect{std::max(asked.left, 0), std::max(asked.top, 0), std::min(asked.right, Width()),
                      std::min(asked.bottom, Height())};
    // On a 300 x 200 map, {-10, 20, 400, 90} is clipped to {0, 20, 300, 90}. A rectangle wholly
    // outside comes out with equal or crossed edges and is refused before anything is written.
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return kErrBadParam;
    if (const int rc = stream.WriteRect(rect))
        return rc;
    return StreamComponents(stream, rect);
}

int CPaintCellMap::RLEExpandNew(gCStream& stream, const gCRect& rect, int nComponent)
{
    SComponent c;
    if (!ComponentOf(kNewer, nComponent, c) || !Inside(rect, *this))
        return kErrBadParam;
    uint8_t nFlag = 0;
    if (const int rc = stream.ReadUint8(nFlag))
        return rc;
    if (nFlag > 1)
        return kErrFileReadWrite;
    CLoadedForOperation loaded(*this);
    if (loaded.LoadResult())
        return loaded.LoadResult();
    const int rc = ReadRows(stream, *this, rect, kNewer, c, nFlag == 1);
    return rc ? rc : loaded.Finish();
}

// Each record must hold exactly its stated length: a record that ends early
// or has bytes left over is malformed.
int CPaintCellMap::Unstream(gCStream& stream, gCRect& rect)
{
    if (const int rc = stream.ReadRect(rect))
        return rc;
    if (!Inside(rect, *this))
        return kErrBadParam;
    for (int nComponent : kStreamedComponents) {
        uint32_t nTag = 0;
        if (const int rc = stream.ReadUint32(nTag))
            return rc;
        if (nTag != kComponentTag)
            continue;
        long long nLength = 0;
        if (const int rc = stream.ReadInt64(nLength))
            return rc;
        const int64_t nStart = stream.GetFilePos();
        // A record holds at least its flag byte. Comparing with the bytes left, instead of adding
        // to the position, cannot overflow on a huge length: at position 100 of 150, 50 passes and
        // 51 fails.
        if (nLength < 1 || nLength > stream.Length() - nStart)
            return kErrFileReadWrite;
        if (const int rc = RLEExpandNew(stream, rect, nComponent))
            return rc;
        if (stream.GetFilePos() != nStart + nLength)
            return kErrFileReadWrite;
    }
    return kErrNone;
}
