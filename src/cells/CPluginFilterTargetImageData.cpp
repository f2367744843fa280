#include "cells/CPluginFilterTargetImageData.h"

#include <algorithm>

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
