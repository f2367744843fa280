#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

// The note box editor's shape, in interface units of its root container
// (W wide, H high): where its tail handle may stand along the four sides
// (0 top, 1 left, 2 bottom, 3 right), what that makes of the note's tail,
// and how wide a grip drag makes the box.
namespace BubbleEditorGeometry {

constexpr int32_t kMinWidth = 210, kMaxWidth = 700, kDefaultWidth = 320;
// The text's height, and the room the box, its margins and buttons take around it.
constexpr int32_t kMinTextHeight = 28, kMaxTextHeight = 500, kFrameHeight = 100, kHintHeight = 22;
// The root is this much wider than the text.
constexpr int32_t kTextMargin = 120;
// The tail handle's side; below this height the box has no room for a tail on its left or right.
constexpr int32_t kHandleSide = 30, kMinSideHeight = 130;
// A note whose tail cannot be told points from the bottom, three quarters along.
constexpr int32_t kDefaultSide = 2;
constexpr float kDefaultTailPosition = 0.75f;

// The handle's place for a wanted position (its top-left corner), snapped
// to the side it is near: false when the position lies inside the box or a
// side refuses it, which leaves place and side alone.
bool SnapTail(gCPoint wanted, gCPoint root, gCPoint& place, int32_t& side);
// Where the handle goes when it was dropped or the box changed: the
// bottom's right-hand end (snapped).
gCPoint RestingPlace(gCPoint root);
// The tail's place along its side, 0 at the side's start and 1 at its end,
// for a handle at place: clamped to [0, 1]; a side that is none gives the default.
float TailPosition(gCPoint place, int32_t side, gCPoint root);
// The root's width after a grip was dragged dx pixels outwards (negative: inwards).
int32_t WidthAfterGripDrag(int32_t width, int32_t dx);
// The root's height for a text of the height, with or without the waiting hint.
int32_t HeightForText(int32_t textHeight, int wait);
// The handle kept on its side after the root changed size: true when it had
// to go to the bottom (a side too short for it).
bool FollowResize(gCPoint root, gCPoint& place, int32_t& side);

} // namespace BubbleEditorGeometry
