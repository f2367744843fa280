/*
 * Sizes and samples the buffer a filter works on, and works out which part of it meets an image.
 * SetSize lays out the rows and makes the whole buffer active; SetActiveArea can then narrow that
 * rectangle, which Fits checks and SubSample takes as its origin and border. PluginUnscaledArea
 * and PluginScaledArea touch no buffer: they turn a target rectangle into a clip in the image and
 * a matching active part.
 */
#include "cells/CPluginFilterTargetImageData.h"
#include "base/ErrorCodes.h"
#include <climits>
#include <new>

#include <algorithm>

#include "base/gRound.h"

void CPSFilterImageBuffer::SetActiveArea(const gCRect& rc)
{
    m_rcActive = gCRect{std::clamp(rc.left, 0, m_nWidth), std::clamp(rc.top, 0, m_nHeight),
                        std::clamp(rc.right, 0, m_nWidth), std::clamp(rc.bottom, 0, m_nHeight)};
}

bool CPSFilterImageBuffer::Fits(int32_t nSamples) const
{
    const bool fSixteen = m_nMode == eGrey16 || m_nMode == eColour16;
    if (!m_pData || m_nBytesPerSample != (fSixteen ? 2 : 1) || nSamples < 1 || nSamples > m_nPlanes)
        return false;
    if (m_nWidth < 0 || m_nHeight < 0 || int64_t(m_nRowBytes) < int64_t(m_nWidth) * m_nPlanes * m_nBytesPerSample)
        return false;
    const gCRect& a = m_rcActive;
    return a.left >= 0 && a.top >= 0 && a.left <= a.right && a.top <= a.bottom && a.right <= m_nWidth &&
           a.bottom <= m_nHeight;
}

int CPSFilterImageBuffer::SetSize(int32_t w, int32_t h, int32_t planes, int32_t bytesPerPlane, int32_t mode)
{
    m_rcActive = gCRect{0, 0, 0, 0};
    if (w < 0 || h < 0 || planes < 1 || planes > 4 || (bytesPerPlane != 1 && bytesPerPlane != 2))
        return kErrBadParam;
    // Five pixels of three 1-byte samples take 15 bytes, padded to 16.
    const uint64_t rowBytes = (uint64_t(w) * uint64_t(planes) * uint64_t(bytesPerPlane) + 3) & ~uint64_t(3);
    // This product can wrap only if rowBytes is already above INT32_MAX, and that test alone
    // rejects the size.
    const uint64_t bytes = rowBytes * uint64_t(h);
    if (rowBytes > uint64_t(INT32_MAX) || bytes > (uint64_t(1) << 40))
        return kErrOutOfMemory;
    try {
        m_aOwned.assign(size_t(bytes), 0);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    m_pData = m_aOwned.data();
    m_nBytes = bytes;
    m_nWidth = w;
    m_nHeight = h;
    m_nPlanes = planes;
    m_nBytesPerSample = bytesPerPlane;
    m_nRowBytes = int32_t(rowBytes);
    m_nMode = mode;
    m_rcActive = gCRect{0, 0, w, h};
    return kErrNone;
}

void CPSFilterImageBuffer::Reset()
{
    *this = CPSFilterImageBuffer();
}

int32_t CPSFilterImageBuffer::SubSample(int32_t x, int32_t y) const
{
    const int32_t w = m_rcActive.right - m_rcActive.left, h = m_rcActive.bottom - m_rcActive.top;
    if (x < -65536 || y < -65536 || !m_pData)
        return 0;
    // The shift rounds towards minus infinity: x = -32768 gives ix -1 and fx 128, so the first
    // column is mixed half and half with 0.
    const int32_t ix = x >> 16, iy = y >> 16;
    if (ix >= w || iy >= h)
        return 0;
    const auto at = [&](int32_t sx, int32_t sy) -> int32_t {
        if (sx < 0 || sy < 0 || sx >= w || sy >= h)
            return 0;
        const uint8_t* p = m_pData + int64_t(m_rcActive.top + sy) * m_nRowBytes +
                           int64_t(m_rcActive.left + sx) * m_nPlanes * m_nBytesPerSample;
        return m_nBytesPerSample == 2 ? int32_t(p[0] | p[1] << 8) : int32_t(p[0]);
    };
    const auto lerp = [](int32_t a, int32_t b, int32_t f) {
        const int32_t d = (b - a) * f;
        // Rounds to nearest with an exact half going towards a, alike for rising and falling
        // pairs: 0 to 1 at f 128 gives 0, at 129 gives 1.
        return a + (d < 0 ? -((-d + 127) / 256) : (d + 127) / 256);
    };
    const int32_t fx = (x & 0xFFFF) >> 8, fy = (y & 0xFFFF) >> 8;
    const int32_t a = lerp(at(ix, iy), at(ix + 1, iy), fx), b = lerp(at(ix, iy + 1), at(ix + 1, iy + 1), fx);
    return lerp(a, b, fy);
}

namespace {

gCRect ClipTo(const gCRect& t, int32_t w, int32_t h)
{
    return gCRect{std::max(t.left, 0), std::max(t.top, 0), std::min(t.right, w), std::min(t.bottom, h)};
}

// ClipTo can give an inverted rectangle for a target wholly outside the image, so right below left
// counts as empty too.
bool IsEmpty(const gCRect& r) { return r.right <= r.left || r.bottom <= r.top; }

int32_t Nearest(double v) { return RoundToInt(float(v)); }

} // namespace

bool PluginUnscaledArea(const gCRect& t, int32_t bw, int32_t bh, int32_t w, int32_t h, gCRect& clip, gCRect& active)
{
    clip = ClipTo(t, w, h);
    // Across, a target from -10 to 90 with a 100-wide buffer and an 80-wide image gives clip 0 to
    // 80 and active 10 to 90.
    active = gCRect{clip.left - t.left, clip.top - t.top, bw - (t.right - clip.right), bh - (t.bottom - clip.bottom)};
    return !IsEmpty(active) && !IsEmpty(clip);
}

bool PluginScaledArea(const gCRect& t, int32_t bw, int32_t bh, int32_t w, int32_t h, gCRect& clip, gCRect& active)
{
    clip = ClipTo(t, w, h);
    const double sx = double(bw) / (t.right - t.left), sy = double(bh) / (t.bottom - t.top);
    // The same target with a 50-wide buffer has sx 0.5, so active runs from 5 to 45.
    active = gCRect{t.left < 0 ? Nearest(-t.left * sx) : 0, t.top < 0 ? Nearest(-t.top * sy) : 0,
                    t.right > w ? Nearest(bw - sx * (t.right - w)) : bw,
                    t.bottom > h ? Nearest(bh - sy * (t.bottom - h)) : bh};
    return !IsEmpty(clip) && !IsEmpty(active);
}
