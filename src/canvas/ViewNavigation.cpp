/*
 * Turns pointer and wheel input into new scales, pan offsets, angles and threshold answers for the
 * view. Nothing here keeps state, so the caller holds the current scale and the drag's start and
 * passes them in. Wheel zoom walks the step table through ZoomStep, while drag zoom changes the
 * scale continuously and clamps it.
 */
#include "canvas/ViewNavigation.h"
#include "canvas/CCanvas.h"
#include "platform/PlatformWindow.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace ViewNavigation {

namespace {

// The scales the zoom commands step through.
constexpr float kZoomSteps[] = {0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.1f, 0.25f, 0.5f, 0.75f,
                                1.0f,  2.0f,  3.0f,  4.0f,  5.0f,  6.0f, 7.0f, 8.0f};
// A drag that starts a loop of the move tool must cover this squared distance.
constexpr int32_t kDragStartSquared = 16;

float ClampScale(float scale)
{
    return std::clamp(scale, CCanvas::kMinScale, CCanvas::kMaxScale);
}

} // namespace

float ZoomStep(float scale, int zoomIn)
{
    if (zoomIn) {
        // Finds the first step strictly above, so a scale already on a step moves on: 1.0 gives
        // 2.0, and 0.6 gives 0.75.
        const float* step = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), scale);
        return step == std::end(kZoomSteps) ? scale : *step;
    }
    const float* step = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), scale);
    // The entry before the first step not below the scale is strictly smaller: 1.0 gives 0.75.
    return step == std::begin(kZoomSteps) ? scale : *(step - 1);
}

float DragZoomScale(float scale, int32_t dx)
{
    // At scale 2, 100 pixels right give 2.8; 250 pixels left reach 0, which the clamp lifts to the
    // minimum.
    return ClampScale(scale + float(dx) * scale * 0.004f);
}

float WheelZoomScale(float scale, int32_t notches)
{
    // Beyond the last step a further notch changes nothing.
    const int32_t steps = std::min(std::abs(notches), int32_t(std::size(kZoomSteps)));
    for (int32_t i = 0; i < steps; ++i)
        scale = ZoomStep(scale, notches < 0);
    return scale;
}

gCPoint WheelPanOffset(gCPoint delta)
{
    constexpr int32_t perUnit = kWheelPanPerNotch / platform::kWheelUnitsPerNotch;
    return gCPoint{-delta.x * perUnit, -delta.y * perUnit};
}

bool BeyondSlop(gCPoint start, gCPoint pointer, int32_t limit)
{
    return std::abs(pointer.x - start.x) > limit || std::abs(pointer.y - start.y) > limit;
}

bool BeyondDragStart(gCPoint start, gCPoint pointer)
{
    const int64_t dx = pointer.x - start.x, dy = pointer.y - start.y;
    return dx * dx + dy * dy >= kDragStartSquared;
}

float AngleToPivot(gCPoint pivot, gCPoint pointer)
{
    return std::atan2(float(pivot.y - pointer.y), float(pivot.x - pointer.x));
}

gCPoint KeepLargerAxis(gCPoint delta)
{
    if (std::abs(delta.x) <= std::abs(delta.y))
        return gCPoint{0, delta.y};
    return gCPoint{delta.x, 0};
}

} // namespace ViewNavigation
