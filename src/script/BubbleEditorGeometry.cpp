/*
 * Works out where the tail handle may stand around the note box and how large the root becomes.
 * SnapTail picks a side and a place from a wanted position, FollowResize keeps that place valid
 * after a size change, and TailPosition turns it into a fraction of the side. The functions hold
 * no state; the caller keeps place and side and passes them back in.
 */
#include "script/BubbleEditorGeometry.h"
#include <algorithm>

namespace BubbleEditorGeometry {

namespace {

// How far in from the root's edges the handle runs along a side, and where it stands across it.
constexpr int32_t kEdgeBand = 50, kAlongEnd = 80, kAcrossNear = 10, kAcrossFar = 40;

int32_t Along(int32_t value, int32_t length)
{
    // The lower bound is applied last and wins on short sides: a length of 320 allows 50..240,
    // while a length of 100 always gives 50.
    return std::max(kEdgeBand, std::min(value, length - kAlongEnd));
}

} // namespace

bool SnapTail(gCPoint wanted, gCPoint root, gCPoint& place, int32_t& side)
{
    const int32_t x = wanted.x, y = wanted.y, w = root.x, h = root.y;
    const bool alongHeight = y > kEdgeBand && y < h - kEdgeBand;
    const bool alongWidth = x > kEdgeBand && x < w - kEdgeBand;
    int32_t snapped;
    // Left and right are tested first, so a corner falls to them and is refused, as alongHeight is
    // false there.
    if (x < kEdgeBand || x > w - kEdgeBand) {
        if (!alongHeight || h < kMinSideHeight)
            return false;
        snapped = x < kEdgeBand ? 1 : 3;
    } else if (y < kEdgeBand) {
        if (!alongWidth)
            return false;
        snapped = 0;
    } else if (y > h - kEdgeBand) {
        if (!alongWidth)
            return false;
        snapped = 2;
    } else {
        return false;
    }
    switch (snapped) {
    case 0: place = {Along(x, w), kAcrossNear}; break;
    case 2: place = {Along(x, w), h - kAcrossFar}; break;
    case 1: place = {kAcrossNear, Along(y, h)}; break;
    default: place = {w - kAcrossFar, Along(y, h)}; break;
    }
    side = snapped;
    return true;
}

gCPoint RestingPlace(gCPoint root)
{
    return {root.x - kAlongEnd, root.y - 25};
}

float TailPosition(gCPoint place, int32_t side, gCPoint root)
{
    const bool vertical = side == 1 || side == 3;
    if (side < 0 || side > 3)
        return kDefaultTailPosition;
    // The handle's middle is measured, not its corner: at x = 240 on a root 320 wide this gives
    // (255 - 50) / 220, about 0.93.
    const int32_t centre = (vertical ? place.y : place.x) + kHandleSide / 2;
    const int32_t length = (vertical ? root.y : root.x) - 2 * kEdgeBand;
    if (length <= 0)
        return kDefaultTailPosition;
    return std::clamp(float(centre - kEdgeBand) / float(length), 0.0f, 1.0f);
}

int32_t WidthAfterGripDrag(int32_t width, int32_t dx)
{
    // The drag counts twice: 320 dragged 10 outwards becomes 340.
    return std::clamp(width + 2 * dx, kMinWidth, kMaxWidth);
}

int32_t HeightForText(int32_t textHeight, int wait)
{
    return std::clamp(textHeight, kMinTextHeight, kMaxTextHeight) + kFrameHeight + (wait ? kHintHeight : 0);
}

bool FollowResize(gCPoint root, gCPoint& place, int32_t& side)
{
    // A left or right side that has become too short hands the handle to the bottom.
    if ((side == 1 || side == 3) && root.y < kMinSideHeight) {
        (void)SnapTail(RestingPlace(root), root, place, side);
        return true;
    }
    // Top and left handles keep a fixed distance across the side; bottom and right ones must be
    // moved with the far edge.
    switch (side) {
    case 0: place.x = Along(place.x, root.x); break;
    case 2: place = {Along(place.x, root.x), root.y - kAcrossFar}; break;
    case 1: place.y = Along(place.y, root.y); break;
    case 3: place = {root.x - kAcrossFar, Along(place.y, root.y)}; break;
    default: break;
    }
    return false;
}

} // namespace BubbleEditorGeometry
