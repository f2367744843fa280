#pragma once
#include <cstdint>

// How a stroke's 16-bit coverage (0..65535) in the transit tiles becomes the
// weight (0..256) with which the stroke's paint reaches a cell. The live view
// of the stroke and its merge at stroke end use this one weight, so that what
// the user sees while painting is what the layer keeps.
struct STransitSettings {
    // Scale of every weight, in (0, 1].
    float m_rStrength = 1.0f;
    // With the curve, coverage is reshaped: nothing up to the threshold, a
    // ramp up to full weight, a plateau, a fall, and the end level after it.
    bool m_fCurve = false;
    float m_rThreshold = 0;
    float m_rRamp = 0;
    float m_rPlateau = 0;
    float m_rFall = 0;
    float m_rEndLevel = 0;

    // The weight of coverage t, rounded half away from zero; 0 skips the cell.
    int32_t Weight(uint32_t nCoverage) const;

    // The clone merge's weight (0..255) of a source alpha under coverage t:
    // round(alpha x strength x t / 65535.8984375), halves away from zero.
    int32_t CloneWeight(uint32_t nAlpha, uint32_t nCoverage) const;

private:
    // The strength clamped to (0, 1]; 0 when not above 0 or not a number.
    float Strength() const;
    // The curve's level 0..1 at coverage fraction f.
    float CurveLevel(float f) const;
};
