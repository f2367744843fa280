#include "cells/CDynamicTransformInfo.h"

#include <cmath>

namespace {

bool Finite(const gCRPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool Finite(const gCRRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

} // namespace

bool CDynamicTransformInfo::IsUsable() const
{
    const float aValues[] = {m_rRotation, m_rScaleX, m_rScaleY, m_rOffsetX, m_rOffsetY};
    for (float v : aValues)
        if (!std::isfinite(v))
            return false;
    if (m_rScaleX == 0 || m_rScaleY == 0 || !std::isfinite(1 / m_rScaleX) || !std::isfinite(1 / m_rScaleY))
        return false;
    for (int i = 0; i < 4; ++i)
        if (!Finite(m_aQuad[i]) || !Finite(m_aQuad2[i]))
            return false;
    return Finite(m_rcSource) && Finite(m_rcSource2);
}
