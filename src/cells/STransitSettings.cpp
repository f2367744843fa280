/*
 * Maps a stroke's coverage to whole-number weights. Weight goes through the curve or a straight
 * scale, CloneWeight through a source alpha, and both multiply by the checked strength.
 */
#include "cells/STransitSettings.h"

#include <cmath>

float STransitSettings::CurveLevel(float f) const
{
    if (f <= m_rThreshold)
        return 0;
    // Each part takes a share of what the parts before it left: threshold 0.2 and ramp 0.5 end the
    // ramp at 0.6, and plateau 0.5 then ends at 0.8.
    const float rRamp = (1 - m_rThreshold) * m_rRamp;
    const float rRampEnd = m_rThreshold + rRamp;
    // A ramp of width 0 never gets here, so the division is by a positive width; the fall below
    // works the same way.
    if (f < rRampEnd)
        return (f - m_rThreshold) / rRamp;
    const float rPlateauEnd = rRampEnd + (1 - rRampEnd) * m_rPlateau;
    if (f < rPlateauEnd)
        return 1;
    const float rFall = (1 - rPlateauEnd) * m_rFall;
    if (f < rPlateauEnd + rFall)
        return 1 - (1 - m_rEndLevel) * (f - rPlateauEnd) / rFall;
    return m_rEndLevel;
}

float STransitSettings::Strength() const
{
    // Settings come from scripts and peers: a strength outside (0, 1] or not a
    // number gives no paint rather than an undefined conversion.
    if (!(m_rStrength > 0))
        return 0;
    return m_rStrength < 1 ? m_rStrength : 1.0f;
}

int32_t STransitSettings::CloneWeight(uint32_t nAlpha, uint32_t nCoverage) const
{
    return int32_t(std::lround(double(nAlpha) * Strength() * nCoverage / 65535.8984375));
}

int32_t STransitSettings::Weight(uint32_t nCoverage) const
{
    const float rStrength = Strength();
    if (rStrength == 0)
        return 0;
    // Full coverage gives exactly 256 on the straight path: 65535 / 255.99609375.
    const float rLevel = m_fCurve ? CurveLevel(float(nCoverage) / 65535.0f) * 256.0f : float(nCoverage) / 255.99609375f;
    const float rWeight = rLevel * rStrength;
    if (!(rWeight > 0))
        return 0;
    return int32_t(std::lround(rWeight < 256 ? rWeight : 256.0f));
}
