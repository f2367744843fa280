#include "cells/CPluginFilterTargetImageData.h"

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

namespace {

gCRect ClipTo(const gCRect& t, int32_t w, int32_t h)
{
    return gCRect{std::max(t.left, 0), std::max(t.top, 0), std::min(t.right, w), std::min(t.bottom, h)};
}

bool IsEmpty(const gCRect& r) { return r.right <= r.left || r.bottom <= r.top; }

int32_t Nearest(double v) { return RoundToInt(float(v)); }

} // namespace

bool PluginUnscaledArea(const gCRect& t, int32_t bw, int32_t bh, int32_t w, int32_t h, gCRect& clip, gCRect& active)
{
    clip = ClipTo(t, w, h);
    active = gCRect{clip.left - t.left, clip.top - t.top, bw - (t.right - clip.right), bh - (t.bottom - clip.bottom)};
    return !IsEmpty(active) && !IsEmpty(clip);
}

bool PluginScaledArea(const gCRect& t, int32_t bw, int32_t bh, int32_t w, int32_t h, gCRect& clip, gCRect& active)
{
    clip = ClipTo(t, w, h);
    const double sx = double(bw) / (t.right - t.left), sy = double(bh) / (t.bottom - t.top);
    active = gCRect{t.left < 0 ? Nearest(-t.left * sx) : 0, t.top < 0 ? Nearest(-t.top * sy) : 0,
                    t.right > w ? Nearest(bw - sx * (t.right - w)) : bw,
                    t.bottom > h ? Nearest(bh - sy * (t.bottom - h)) : bh};
    return !IsEmpty(clip) && !IsEmpty(active);
}
