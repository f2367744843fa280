#include "canvas/CMousePressure.h"
#include "canvas/CStrokeTool.h"
#include "framework/CTabletServices.h"
#include <algorithm>

namespace {

// a x k + c below a = 0.5, else min(top, (2a - 1) x m + n).
struct SCurve {
    float k, c, m, n, top;
};

SCurve CurveOf(int32_t toolType, int firstPoint)
{
    switch (toolType) {
    case CStrokeTool::kTypeOil: return {1.4f, 0.05f, 0.25f, 0.75f, 1.0f};
    case CStrokeTool::kTypePencil: return {1.8f, 0.075f, 0.274f, 0.975f, 1.224f};
    case CStrokeTool::kTypeAirbrush:
    case CStrokeTool::kTypeClone:
    case CStrokeTool::kTypeWarp: return {1.2f, 0.05f, 0.35f, 0.65f, 1.0f};
    default:
        return firstPoint ? SCurve{1.9f, 0.05f, 2.74f, 1.0f, 1.224f} : SCurve{1.96f, 0.02f, 2.74f, 1.0f, 1.224f};
    }
}

} // namespace

float MousePressure(int32_t toolType, int firstPoint, float globalWeight, float localWeight)
{
    // The weights are taken inside (0, 1), so a is finite and within (0, 1).
    const float a = CTabletServices::EffectiveWeight(globalWeight, localWeight);
    const SCurve curve = CurveOf(toolType, firstPoint);
    return a < 0.5f ? a * curve.k + curve.c : std::min(curve.top, (2.0f * a - 1.0f) * curve.m + curve.n);
}
