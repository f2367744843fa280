// The pens' and the pencil's shared pieces: settings lists, the pressure
// effect rule, the shaped ends of a stroke and the paper grain window.
#include "brushes/BrushShared.h"
#include "brushes/CBlendingProfile.h"
#include <algorithm>
#include <cmath>

namespace brushshared {

// Holds the arithmetic that the brushes have in common, as free functions that keep no state
// between calls. Settings rows go to CToolBase one by one in table order; the others turn pressure
// or a position along a segment into an amount or a grain range.
void AddPropertyRows(gCArray<CToolProperty*>* list, std::span<const SPropertyRow> rows)
{
    for (const SPropertyRow& row : rows)
        CToolBase::AddPropertyToList(list, row.nId, row.nType, row.p1, row.p2, row.p3);
}

float PressureEffect(float v, float x, float a)
{
    if (a <= CToolBase::kNotDriven)
        return v;
    // At x = 0.5, an amount of 0.5 gives a quarter of v and -0.5 gives three quarters; an amount
    // of 0 leaves v as it is.
    return a > 0 ? v * x * a : v * (1 + x * a);
}

namespace {

float Bell(float x) { return std::exp(-0.5f * x * x); }

} // namespace

float ShapedEnds(int32_t kind, float u, float v, float amount, float dabAmount)
{
    float gv = Bell((v - 0.5f) * 3.5f);
    float x = 0, lo = 0, hi = 0.3f;
    switch (kind) {
    case CToolBase::kSegStart: x = std::max(0.0f, std::min(1.0f, 1.35f - 1.5f * u) * 3.5f); break;
    case CToolBase::kSegEndCap: x = std::max(0.0f, 1.5f * u - 0.35f) * 3.5f; break;
    case CToolBase::kSegCornerFirst: x = u * 3.5f; break;
    case CToolBase::kSegCornerSecond: x = (1 - u) * 3.5f; break;
    case CToolBase::kSegSingleDab:
        x = (v - 0.5f) * 3.5f;
        gv = Bell((u - 0.5f) * 3.5f);
        lo = 0.3f;
        hi = 0.63f;
        amount = dabAmount;
        break;
    default: return amount;
    }
    const float z = Bell(x) * gv;
    if (z <= lo)
        return 0;
    // Linear ramp between the two thresholds: with lo 0 and hi 0.3, z = 0.15 gives half the
    // amount, and from 0.3 on the full amount.
    return z < hi ? amount * (z - lo) / (hi - lo) : amount;
}

void GrainWindow(const int32_t prev[2], const int32_t cur[2], float u, int32_t& lo, int32_t& hi)
{
    // The fraction becomes a whole step from 0 to 256. Negative bounds are raised to 0 below
    // because the unsigned conversion would turn them into huge values.
    const uint32_t i = uint32_t(std::clamp(mixmath::Round(256 * u), 0, 256));
    lo = int32_t(mixmath::Step(uint32_t(std::max(0, prev[0])), uint32_t(std::max(0, cur[0])), i));
    hi = int32_t(mixmath::Step(uint32_t(std::max(0, prev[1])), uint32_t(std::max(0, cur[1])), i));
}

} // namespace brushshared
