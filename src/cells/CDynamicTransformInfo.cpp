/*
 * Screens a transform record for values that cannot be applied and builds the corner mapping of
 * its two quad modes. CornerMapping checks no values itself, so IsUsable has to come first.
 */
#include "cells/CDynamicTransformInfo.h"

#include <cmath>
#include <utility>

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
    // A tiny scale can be finite and non-zero while its reciprocal is not: 1 / 1e-39 passes the
    // float range and gives infinity, so it is refused too.
    if (m_rScaleX == 0 || m_rScaleY == 0 || !std::isfinite(1 / m_rScaleX) || !std::isfinite(1 / m_rScaleY))
        return false;
    for (int i = 0; i < 4; ++i)
        if (!Finite(m_aQuad[i]) || !Finite(m_aQuad2[i]))
            return false;
    return Finite(m_rcSource) && Finite(m_rcSource2);
}

std::unique_ptr<CDistortion::CDistortionBase> CDynamicTransformInfo::CornerMapping() const
{
    gCRRect rc = m_rcSource;
    // Only the local copy is swapped: a source from 0 to 100 is mapped from 100 to 0 while the
    // quad stays put.
    if (m_fMirrorH)
        std::swap(rc.left, rc.right);
    if (m_fMirrorV)
        std::swap(rc.top, rc.bottom);
    if (m_eMode == eBilinear) {
        auto mapping = std::make_unique<CDistortion::CBilinear>();
        mapping->CreateMapping(m_aQuad, rc);
        return mapping;
    }
    if (m_eMode == ePerspective) {
        auto mapping = std::make_unique<CDistortion::CPerspective>();
        mapping->CreateMapping(m_aQuad, rc);
        return mapping;
    }
    return nullptr;
}
