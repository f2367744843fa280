#pragma once
#include "base/ErrorCodes.h"
#include "brushes/BrushGeometry.h"
#include "brushes/CBlendingProfile.h"
#include "tools/CToolBase.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

// Arithmetic the cell-painting brushes share: the bells of ragged starts and
// ends, stylus effects on settings, the paper grain range along a segment,
// thin paint that only catches the grain's peaks, and noise coordinates that
// wrap instead of overflowing.
namespace brushmaths {

// exp(-0.5 (3.5 x)^2): the bell of starts, ends and dabs.
inline float Bell(float x)
{
    const float t = 3.5f * x;
    return std::exp(-0.5f * t * t);
}

// The amount through a ragged threshold: none up to lo, all from hi.
inline float Threshold(float g, float lo, float hi, float amount)
{
    if (g <= lo)
        return 0;
    return g < hi ? amount * (g - lo) / (hi - lo) : amount;
}

// A setting v under a pressure effect of amount a at pressure p; a setting
// that the pressure does not drive keeps its value.
inline float PressureEffect(float v, float a, float p)
{
    if (a <= CToolBase::kNotDriven)
        return v;
    return v * (a > 0 ? p * a : 1 + p * a);
}

// The mean pressure of the segment's two ends, clamped to 0..1.
inline float MeanPressure(const CToolBase& tool)
{
    return std::clamp((tool.m_ptSegStart.pressure + tool.m_ptSegEnd.pressure) * 0.5f, 0.0f, 1.0f);
}

// The pressure at u along the segment.
inline float PressureAt(const CToolBase& tool, float u)
{
    return tool.m_ptSegStart.pressure + (tool.m_ptSegEnd.pressure - tool.m_ptSegStart.pressure) * u;
}

// The paper grain range at ramp t (0..256) from the previous segment's
// range to this one's, and the grain value clamped into it.
struct SGrainRange {
    int32_t lo = 0;
    int32_t hi = 0;
    int32_t grain = 0;
};
// The same from the two ranges' ends.
inline SGrainRange GrainRange(uint32_t prevLo, uint32_t prevHi, uint32_t lo, uint32_t hi, uint32_t t, int grain)
{
    SGrainRange r;
    r.hi = int32_t(mixmath::Step(prevHi, hi, t));
    r.lo = int32_t(mixmath::Step(prevLo, lo, t));
    r.grain = std::clamp(grain, std::min(r.lo, r.hi), std::max(r.lo, r.hi));
    return r;
}
inline SGrainRange GrainRange(const CToolBase& tool, uint32_t t, int grain)
{
    return GrainRange(uint32_t(tool.m_aPrevPaperRange[0]), uint32_t(tool.m_aPrevPaperRange[1]),
                      uint32_t(tool.m_aPaperRange[0]), uint32_t(tool.m_aPaperRange[1]), t, grain);
}

// Alpha of paint of thickness share s (0..1) laid where the surface stands
// at ratio of the grain range: thin paint reaches only the peaks.
inline int32_t ThinPaintAlpha(int32_t alpha, float s, float ratio)
{
    const float a2 = (256 - float(alpha)) * s + float(alpha);
    return mixmath::Round(((1 - s) * ratio * a2 + s * a2) * float(alpha)) >> 8;
}

// The surface's place in the grain range, 0 at the lowest grain.
inline float GrainRatio(int32_t base, const SGrainRange& g)
{
    return float(base - g.lo) / float(std::max(1, std::max(base, g.hi) - g.lo));
}

// A setting stored as a float's bits, read as 0..1; what is no number gives 0.
inline float StoredUnit(int32_t bits)
{
    return Clamp01(std::bit_cast<float>(bits));
}

// A noise coordinate rounded from a value that may lie far outside 32 bits:
// it wraps modulo 2^32 as the noise's unsigned cells do.
inline int32_t WrapRound(double v)
{
    const double r = v > 0 ? v + 0.5 : v - 0.5;
    const double lim = 9.0e18;
    const int64_t n = int64_t(std::clamp(std::isfinite(r) ? r : 0.0, -lim, lim));
    return int32_t(uint32_t(uint64_t(n)));
}

// One row of a settings list: setting id, control type and its integers.
struct SPropertyRow {
    int32_t nId;
    int32_t nType;
    int32_t nParam1 = -1;
    int32_t nParam2 = -1;
};
// The rows into the list; nothing without a list.
inline int AddProperties(gCArray<CToolProperty*>* list, std::span<const SPropertyRow> rows)
{
    if (!list)
        return kErrNone;
    for (const SPropertyRow& row : rows)
        CToolBase::AddPropertyToList(list, row.nId, row.nType, row.nParam1, row.nParam2);
    return kErrNone;
}

} // namespace brushmaths
