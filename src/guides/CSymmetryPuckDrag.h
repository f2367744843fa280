#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

// What a drag of the symmetry puck does, apart from the pointer and the
// widgets: when it begins, which mode the keys choose and the value each
// step of the pointer gives. The pane drives it from its button.
class CSymmetryPuckDrag {
public:
    enum EMode : int32_t { kMove = 0, kRotate = 1, kSegments = 2 };
    // A drag begins once the pointer is more than this far from the press
    // on either axis; the segment count steps every this many pixels sideways.
    static constexpr int32_t kSlop = 4, kSegmentStride = 11;

    static bool Begun(gCPoint start, gCPoint at);
    // Ctrl turns the axes, else the segment modifier changes their number, else the centre moves.
    static int32_t ModeFor(int ctrl, int segmentKey);
    // The segment count after the pointer went from x `from` to `to`: one a
    // step for "Rotate", two for the mirror kinds (counted from the even
    // count they paint), kept to 2..24. False (count unchanged) while the
    // pointer moved less than a stride sideways.
    static bool SegmentStep(int32_t type, int32_t count, int32_t from, int32_t to, int32_t& out);
    // The pointer's angle about the pivot, radians (pivot minus pointer).
    static double PointerAngle(gCPoint pivot, gCPoint at);
    // The axes' rotation (turns): the start rotation turned by the angle
    // swept since the drag began; with steps, in whole 24ths of a turn.
    static float Rotation(float startRotation, double startAngle, double angle, int steps);
    // Where the centre goes for the pointer: with Shift, only along the axis
    // of the larger movement from the start.
    static gCPoint MoveTarget(gCPoint start, gCPoint at, int shift);
    // The puck's centre, rounded half away from zero, for a view position.
    static gCPoint RoundedCentre(gCRPoint view);
};
