/*
 * Converts the record to and from packed bytes and takes in outside data. Packing and unpacking
 * walk the same field list, so their order cannot drift apart. Read fills a separate record and
 * moves it over this one only at the end, so a failure leaves this one as it was.
 */
#include "tools/CNavierStokesAdjustInfo.h"
#include "base/ErrorCodes.h"
#include "tools/PackedFields.h"
#include <new>

namespace {

// The fields that the packed form holds, in order, each four bytes.
template <class TRecord, class F>
void ForEachField(TRecord& r, F f)
{
    // Eight fields of four bytes make kParamBytes; reordering them changes how records already
    // packed are read.
    f(r.m_nLayerIndex), f(r.m_nKind), f(r.m_rForce), f(r.m_rViscosity), f(r.m_nBrushMode), f(r.m_rBrushSize),
        f(r.m_nMapWidth), f(r.m_nMapHeight);
}

} // namespace

void CNavierStokesAdjustInfo::PackParams(uint8_t (&bytes)[kParamBytes]) const
{
    PackFields(bytes, [this](auto&& visit) { ForEachField(*this, visit); });
}

void CNavierStokesAdjustInfo::UnpackParams(const uint8_t (&bytes)[kParamBytes])
{
    UnpackFields(bytes, [this](auto&& visit) { ForEachField(*this, visit); });
}

bool CNavierStokesAdjustInfo::MapFits(int32_t width, int32_t height, int64_t bytes)
{
    // The product needs 64 bits: the largest sides give 80,000,000,000 bytes.
    return width >= 1 && width <= kMaxMapSide && height >= 1 && height <= kMaxMapSide &&
           bytes == int64_t(width) * height * kNodeBytes;
}

int CNavierStokesAdjustInfo::Read(const uint8_t (&params)[kParamBytes], const uint8_t* map, int64_t bytes)
{
    CNavierStokesAdjustInfo read;
    read.UnpackParams(params);
    if (!MapFits(read.m_nMapWidth, read.m_nMapHeight, bytes) || !map)
        return kErrBadParam;
    try {
        read.m_aMap.assign(map, map + bytes);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    *this = std::move(read);
    return kErrNone;
}
