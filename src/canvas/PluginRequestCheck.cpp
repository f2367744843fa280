/*
 * Refuses a plug-in's pixel request whose description does not fit its own buffer.
 * CheckPluginRequest has BufferHolds vet the buffer first, then checks the planes against it and
 * the target rectangle's extent.
 */
#include "canvas/PluginRequestCheck.h"

#include "base/ErrorCodes.h"
#include "cells/CPluginSamples.h"

namespace {

// Rectangles whose sides and positions stay this far inside 32 bits, so
// that no difference or scaled bound overflows.
constexpr int64_t kMaxCoordinate = int64_t(1) << 30;

bool BufferHolds(const CPSFilterImageBuffer& b)
{
    const bool f16 = plugin_samples::Sixteen(b);
    if (b.m_nMode < CPSFilterImageBuffer::eGrey8 || b.m_nMode > CPSFilterImageBuffer::eColour16)
        return false;
    if (!b.m_pData || b.m_nBytesPerSample != (f16 ? 2 : 1) || b.m_nPlanes < 1 || b.m_nPlanes > 4)
        return false;
    if (b.m_nWidth < 0 || b.m_nHeight < 0)
        return false;
    const int64_t pixelRow = int64_t(b.m_nWidth) * b.m_nPlanes * b.m_nBytesPerSample;
    // This also turns away a negative row length, which the unsigned arithmetic below would take
    // for a huge one.
    if (int64_t(b.m_nRowBytes) < pixelRow)
        return false;
    // Has to come before m_nHeight - 1, which would wrap for height 0.
    if (b.m_nWidth == 0 || b.m_nHeight == 0)
        return true;
    // The last row needs no padding: 4 rows of 32 bytes, each with 10 pixels of 3 one-byte planes,
    // need 3 * 32 + 30 = 126 bytes.
    const uint64_t need = uint64_t(b.m_nRowBytes) * uint64_t(b.m_nHeight - 1) + uint64_t(pixelRow);
    return need <= b.m_nBytes;
}

bool Sane(int32_t lo, int32_t hi)
{
    return int64_t(lo) <= int64_t(hi) && -kMaxCoordinate <= lo && hi <= kMaxCoordinate;
}

} // namespace

int CheckPluginRequest(const CPluginFilterTargetImageData& d)
{
    if (!d.m_pBuffer || !BufferHolds(*d.m_pBuffer))
        return kErrBadParam;
    if (d.m_nFirstPlane < 0 || d.m_nLastPlane > 3 || d.m_nFirstPlane > d.m_nLastPlane)
        return kErrBadParam;
    if (plugin_samples::SamplesPerPixel(d) > d.m_pBuffer->m_nPlanes)
        return kErrBadParam;
    const gCRect& t = d.m_rcTarget;
    return Sane(t.left, t.right) && Sane(t.top, t.bottom) ? kErrNone : kErrBadParam;
}
