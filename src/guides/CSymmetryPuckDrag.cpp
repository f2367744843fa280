// The symmetry puck's drag arithmetic.
#include "guides/CSymmetryPuckDrag.h"
#include "base/gRound.h"
#include "documents/CPaintSymmetryManager.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Plain arithmetic for dragging the symmetry puck, without any state: the caller keeps the start
// point, the start angle and the last segment position and passes them in on each step.
constexpr double kTurn = 6.283185307179586;
}

bool CSymmetryPuckDrag::Begun(gCPoint start, gCPoint at)
{
    // A movement of exactly 4 pixels is still a click, 5 starts the drag.
    return std::abs(at.x - start.x) > kSlop || std::abs(at.y - start.y) > kSlop;
}

int32_t CSymmetryPuckDrag::ModeFor(int ctrl, int segmentKey)
{
    return ctrl ? kRotate : segmentKey ? kSegments : kMove;
}

bool CSymmetryPuckDrag::SegmentStep(int32_t type, int32_t count, int32_t from, int32_t to, int32_t& out)
{
    out = count;
    // Widened to 64 bits so that the subtraction cannot overflow.
    if (std::abs(int64_t(to) - from) < kSegmentStride)
        return false;
    const bool rotate = type == CPaintSymmetryManager::kRotate;
    // Mirror kinds drop to the even count first: 7 steps up to 8 and down to 4.
    const int32_t base = rotate ? count : (count & ~1);
    const int32_t step = rotate ? 1 : 2;
    // One step is made however far the pointer went, and true is returned even when the limits
    // hold the count where it was.
    out = std::clamp(to >= from ? base + step : base - step, CPaintSymmetryManager::kMinSegments,
                     CPaintSymmetryManager::kMaxSegments);
    return true;
}

double CSymmetryPuckDrag::PointerAngle(gCPoint pivot, gCPoint at)
{
    return std::atan2(double(pivot.y) - at.y, double(pivot.x) - at.x);
}

float CSymmetryPuckDrag::Rotation(float startRotation, double startAngle, double angle, int steps)
{
    // The sweep is not wrapped: crossing the atan2 seam shifts the result by a whole turn, which
    // is the same rotation.
    double r = double(startRotation) + (angle - startAngle) / kTurn;
    if (steps)
        r = RoundHalfAway(r * 24) / 24.0;
    return float(r);
}

gCPoint CSymmetryPuckDrag::MoveTarget(gCPoint start, gCPoint at, int shift)
{
    if (!shift)
        return at;
    if (std::abs(at.x - start.x) >= std::abs(at.y - start.y))
        return {at.x, start.y};
    return {start.x, at.y};
}

gCPoint CSymmetryPuckDrag::RoundedCentre(gCRPoint view)
{
    return {RoundHalfAway(view.x), RoundHalfAway(view.y)};
}
