/*
 * Computes a note box's tail picture, the tail's place in the pane and the pane's origin from a
 * side and a fraction t along it. The image number from TailImage goes into TailPosition, which
 * uses it to tell which half of the side the tail is in.
 */
#include "script/CNoteBoxPlacement.h"
#include <algorithm>
#include <cmath>

namespace NoteBoxPlacement {

namespace {

int32_t Round(float v) { return int32_t(std::lround(v)); }

} // namespace

int32_t TailImage(int32_t side, float t)
{
    // A NaN counts as the second half.
    const bool end = !(t < 0.5f);
    switch (side) {
    case 0: return end ? 3 : 2;
    case 1: return end ? 0 : 1;
    case 2: return end ? 7 : 6;
    default: return end ? 4 : 5;
    }
}

gCPoint TailPosition(int32_t side, float t, int32_t image, const gCRect& box, gCPoint tail, gCPoint pane)
{
    const int32_t w = box.right - box.left, h = box.bottom - box.top;
    switch (side) {
    // Second-half pictures are shifted back by their own size: with box.left 10, width 200, t 0.75
    // and a tail 20 wide, x is 10 + 150 - 5 - 20 = 135.
    case 0: return {box.left + Round(float(w) * t) - 5 - (image == 3 ? tail.x : 0), -10};
    case 1: return {-10, box.top + Round(float(h) * t) + 5 - (image == 0 ? tail.y : 0)};
    case 2: return {box.left + Round(float(w) * t) - 5 - (image == 7 ? tail.x : 0), pane.y - tail.y + 10};
    default: return {pane.x - tail.x + 10, box.top + Round(float(h) * t) - 5 - (image == 4 ? tail.y - 5 : 0)};
    }
}

gCPoint PaneOrigin(gCPoint point, int32_t side, float t, const gCRect& box, gCPoint pane)
{
    const int32_t w = box.right - box.left, h = box.bottom - box.top;
    switch (side) {
    case 0: return {point.x - (Round(float(w) * t) + 15), point.y};
    case 1: return {point.x, point.y - (Round(float(h) * t) + 15)};
    case 2: return {point.x - (Round(float(w) * t) + 15), point.y - pane.y};
    default: return {point.x - pane.x, point.y - (Round(float(h) * t) + 15)};
    }
}

gCPoint KeepOnDesktop(gCPoint origin, gCPoint frame, const gCRect& desktop)
{
    // Taking the maximum last decides for a frame larger than the desktop: 1000 wide on 0..800
    // gives -200, then 0.
    origin.x = std::max(std::min(origin.x, desktop.right - frame.x), desktop.left);
    origin.y = std::max(std::min(origin.y, desktop.bottom - frame.y), desktop.top);
    return origin;
}

} // namespace NoteBoxPlacement
