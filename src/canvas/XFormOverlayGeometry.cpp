/*
 * Maps a transform record to its outline, finds the part under a point and computes the record
 * that a drag or pinch produces. A drag is captured once by BeginDrag, and DragTo then derives
 * each result from that unchanged start, so rounding does not build up between pointer moves. A
 * pinch differs: PinchTo updates its SPinch with the pan, so the same object must be passed from
 * call to call. Scaling and turning hold the pin still by keeping pivot plus offset constant while
 * the corners are carried along.
 */
#include "canvas/XFormOverlayGeometry.h"

#include <algorithm>
#include <cmath>

#include "base/CLine.h"
#include "base/gMaths.h"
#include "base/gRound.h"

namespace xformgeometry {

namespace {

constexpr float kTwoPi = 6.2831855f;
// Squared view distance from the outline, at zoom 1, that still turns.
constexpr float kNearSq = 576.0f;

gCRPoint Add(gCRPoint a, gCRPoint b) { return {a.x + b.x, a.y + b.y}; }
gCRPoint Sub(gCRPoint a, gCRPoint b) { return {a.x - b.x, a.y - b.y}; }

// With y pointing down, a positive angle turns clockwise: a quarter turn takes (1, 0) to (0, 1).
gCRPoint Turn(gCRPoint v, float turns)
{
    const float a = turns * kTwoPi, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.y * c + v.x * s};
}

float Wrapped(float turns)
{
    // fmod keeps the sign, so -0.25 becomes 0.75. A tiny negative value can round up to exactly 1
    // after the addition; the last line maps it to 0 to keep the result below 1.
    float r = std::fmod(turns, 1.0f);
    if (r < 0)
        r += 1.0f;
    return r >= 1.0f ? 0.0f : r;
}

float Kept(float scale) { return std::clamp(scale, kMinScale, kMaxScale); }

// The point lies within a handle's box about the centre, the box turned by
// the turns (its sides square, so a further quarter turn changes nothing).
bool InBox(gCRPoint point, gCRPoint centre, float turns)
{
    // The distance is rounded to whole pixels before it is turned back into the box's axes:
    // unturned, 10.4 pixels still hit and 10.6 miss.
    const gCRPoint d{float(RoundToInt(point.x - centre.x)), float(RoundToInt(point.y - centre.y))};
    const gCRPoint local = Turn(d, -turns);
    return std::fabs(local.x) <= kHandleHalf && std::fabs(local.y) <= kHandleHalf;
}

gCRPoint Mid(gCRPoint a, gCRPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// A move keeps only its larger component.
gCRPoint Axis(gCRPoint d) { return std::fabs(d.x) > std::fabs(d.y) ? gCRPoint{d.x, 0} : gCRPoint{0, d.y}; }

bool Convex(const gCRPoint c[4])
{
    for (int k = 0; k < 4; ++k) {
        const gCRPoint& p = c[(k + 3) % 4];
        const gCRPoint& q = c[k];
        const gCRPoint& n = c[(k + 1) % 4];
        // The cross product of the two edges at each corner must exceed 1 in the corners' winding
        // order, which refuses folded, mirrored and nearly flat shapes. The negated comparison
        // refuses NaN too.
        if (!((n.y - q.y) * (q.x - p.x) - (n.x - q.x) * (q.y - p.y) > 1))
            return false;
    }
    return true;
}

bool DragFreeCorner(const SDrag& drag, gCRPoint d, bool shift, CXFormParams& out)
{
    // Corner components are the even numbers 0 to 6, so halving gives the corner's index.
    const int i = drag.nComponent / 2;
    gCRPoint c[4];
    std::copy(drag.start.m_aCorners, drag.start.m_aCorners + 4, c);
    if (shift) {
        d = Axis(d);
        // The opposite corner follows the drag and the two neighbours go the other way: moving
        // corner 0 by (5, 0) moves corner 2 by 5 and corners 1 and 3 by -5.
        c[(i + 2) % 4] = Add(c[(i + 2) % 4], d);
        c[(i + 1) % 4] = Sub(c[(i + 1) % 4], d);
        c[(i + 3) % 4] = Sub(c[(i + 3) % 4], d);
    }
    c[i] = Add(c[i], d);
    if (!Convex(c))
        return false;
    std::copy(c, c + 4, out.m_aCorners);
    return true;
}

// The record scaled by the handle about the pin.
void DragScale(const SDrag& drag, gCRPoint point, CXFormParams& out)
{
    const CXFormParams& s = drag.start;
    // DragTo lets only a positive start length through, so this division is defined.
    const float f = std::hypot(drag.ptPin.x - point.x, drag.ptPin.y - point.y) / drag.rStartLength;
    const bool sides = s.m_nFlags & CXFormParams::kFlagSides;
    const bool yOnly = sides && (drag.nComponent == kTop || drag.nComponent == kBottom);
    const bool xOnly = sides && (drag.nComponent == kLeft || drag.nComponent == kRight);
    // With kFlagSides, a side handle scales one axis; corner handles, and handles without that
    // flag, scale both by the same factor.
    out.m_rScaleX = xOnly || !yOnly ? Kept(f * s.m_rScaleX) : s.m_rScaleX;
    out.m_rScaleY = yOnly || !xOnly ? Kept(f * s.m_rScaleY) : s.m_rScaleY;
    // Taken after the limits, so pivot and corners follow the scale really applied: from 40 with f
    // = 2 the scale stops at 50 and the ratio is 1.25.
    const gCRPoint ratio{out.m_rScaleX / s.m_rScaleX, out.m_rScaleY / s.m_rScaleY};
    out.m_ptPivot = {s.m_ptPivot.x * ratio.x, s.m_ptPivot.y * ratio.y};
    // The offset takes up the pivot's change, so their sum, and with it the pin, stays put.
    out.m_ptOffset = Sub(Add(s.m_ptPivot, s.m_ptOffset), out.m_ptPivot);
    for (int k = 0; k < 4; ++k) {
        // The corner is turned back to the object's own axes, scaled there and turned forward
        // again; scaling along the canvas axes would skew a rotated object.
        const gCRPoint v = Turn(Sub(s.m_aCorners[k], drag.ptPin), -s.m_rRotation);
        out.m_aCorners[k] = Add(drag.ptPin, Turn({v.x * ratio.x, v.y * ratio.y}, s.m_rRotation));
    }
}

void DragTurn(const SDrag& drag, gCRPoint point, bool shift, CXFormParams& out)
{
    const CXFormParams& s = drag.start;
    const float a = std::atan2(drag.ptPin.y - point.y, drag.ptPin.x - point.x);
    float r = Wrapped((a - drag.rStartAngle) / kTwoPi + s.m_rRotation);
    // Snaps to steps of 15 degrees. A value of 0.99 rounds to 24/24, which has to be wrapped to 0
    // again.
    if (shift)
        r = Wrapped(float(RoundToInt(r * 24)) / 24);
    out.m_rRotation = r;
    // Wrapping can put this a whole turn off, which changes no position: 0.9 to 0.1 gives -0.8,
    // the same turn as 0.2.
    const float by = r - s.m_rRotation;
    for (int k = 0; k < 4; ++k)
        out.m_aCorners[k] = TurnAbout(s.m_aCorners[k], drag.ptPin, by);
    if (drag.fFreeCorners)
        return;
    // The offset minus ptPinRel is the negated pivot, so turning both by the same amount leaves
    // their sum unchanged.
    out.m_ptOffset = Add(drag.ptPinRel, Turn(Sub(s.m_ptOffset, drag.ptPinRel), by));
    out.m_ptPivot = Turn(s.m_ptPivot, by);
}

} // namespace

gCRPoint TurnAbout(gCRPoint point, gCRPoint centre, float turns)
{
    return Add(centre, Turn(Sub(point, centre), turns));
}

void Corners(const CXFormParams& p, float perspective, gCRPoint out[4])
{
    if (p.m_nFlags & CXFormParams::kFlagCorners) {
        std::copy(p.m_aCorners, p.m_aCorners + 4, out);
        return;
    }
    const gCRRect& b = p.m_rcBounds;
    const gCRPoint c{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    const gCRPoint at[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    for (int k = 0; k < 4; ++k) {
        const gCRPoint v{(at[k].x - c.x) * p.m_rScaleX * perspective, (at[k].y - c.y) * p.m_rScaleY * perspective};
        out[k] = Add(Add(Turn(v, p.m_rRotation), p.m_ptOffset), c);
    }
}

gCRPoint Pin(const CXFormParams& p)
{
    const gCRRect& b = p.m_rcBounds;
    return {(b.left + b.right) / 2 + p.m_ptPivot.x + p.m_ptOffset.x,
            (b.top + b.bottom) / 2 + p.m_ptPivot.y + p.m_ptOffset.y};
}

int32_t HitComponent(const SOutline& o, gCRPoint point)
{
    const gCRPoint* c = o.aCorners;
    // Handles are tested before the inside because their boxes reach into the shape; where boxes
    // overlap, the first one tested wins.
    for (int k = 0; k < 4; ++k)
        if (InBox(point, c[k], o.rTurns))
            return 2 * k;
    if ((o.nFlags & CXFormParams::kFlagSides) && !o.fFreeCorners)
        for (int k = 0; k < 4; ++k)
            if (InBox(point, Mid(c[k], c[(k + 1) % 4]), o.rTurns))
                return 2 * k + 1;
    if (PointInTriangle(point, c[0], c[1], c[2]) || PointInTriangle(point, c[0], c[2], c[3]))
        return kInside;
    float nearest = CLine::DistanceToLineSegmentSq(c[0], c[1], point);
    for (int k = 1; k < 4; ++k)
        nearest = std::min(nearest, CLine::DistanceToLineSegmentSq(c[k], c[(k + 1) % 4], point));
    // The squared reach is divided by the zoom, so the distance shrinks with its square root: 24
    // pixels at zoom 1, 12 at zoom 4.
    return o.rZoom > 0 && nearest <= kNearSq / o.rZoom ? int32_t(kNear) : int32_t(kNone);
}

int32_t CursorFor(const SOutline& o, int32_t component)
{
    static constexpr int32_t kHandleCursors[8] = {32, 30, 33, 31, 32, 30, 33, 31};
    if (component >= kTopLeft && component <= kLeft) {
        // Rounds the rotation to eighths; the second remainder brings negative ones into 0 to 7.
        // After a quarter turn n is 2, so the top-left handle shows the cursor of an unturned
        // top-right one.
        const int32_t n = ((RoundToInt(o.rTurns * 8) % 8) + 8) % 8;
        return kHandleCursors[(n + component) % 8];
    }
    if (component == kInside)
        return 35;
    if (component == kNear && (o.nFlags & CXFormParams::kFlagRotate))
        return 40;
    return 41;
}

SDrag BeginDrag(const CXFormParams& start, int32_t component, gCRPoint press, bool freeCorners)
{
    SDrag drag;
    drag.start = start;
    drag.nComponent = component;
    drag.ptStart = press;
    drag.ptPinRel = Add(start.m_ptPivot, start.m_ptOffset);
    drag.ptPin = Pin(start);
    drag.rStartAngle = std::atan2(drag.ptPin.y - press.y, drag.ptPin.x - press.x);
    drag.rStartLength = std::hypot(drag.ptPin.x - press.x, drag.ptPin.y - press.y);
    drag.fFreeCorners = freeCorners;
    return drag;
}

bool DragTo(const SDrag& drag, gCRPoint point, bool shift, CXFormParams& out)
{
    const CXFormParams& s = drag.start;
    // The output is overwritten even when the result is false; it then holds the start record.
    out = s;
    const int32_t c = drag.nComponent;
    const int32_t flags = s.m_nFlags;
    gCRPoint d = Sub(point, drag.ptStart);
    if (c >= kTopLeft && c <= kLeft) {
        if (drag.fFreeCorners)
            return c % 2 == 0 && DragFreeCorner(drag, d, shift, out);
        if (!(flags & CXFormParams::kFlagScale) || !(drag.rStartLength > 0))
            return false;
        DragScale(drag, point, out);
        return true;
    }
    if (c == kNear && (flags & CXFormParams::kFlagRotate)) {
        DragTurn(drag, point, shift, out);
        return true;
    }
    if (c == kInside && (flags & CXFormParams::kFlagMove)) {
        if (shift)
            d = Axis(d);
        out.m_ptOffset = Add(s.m_ptOffset, d);
        for (int k = 0; k < 4; ++k)
            out.m_aCorners[k] = Add(s.m_aCorners[k], d);
        return true;
    }
    return false;
}

SPinch BeginPinch(const CXFormParams& start, gCRPoint pan)
{
    return SPinch{start, Add(start.m_ptPivot, start.m_ptOffset), pan};
}

bool PinchTo(SPinch& pinch, float magnification, float turns, gCRPoint pan, bool freeCorners,
             const CXFormParams& now, CXFormParams& out)
{
    CXFormParams& s = pinch.start;
    const int32_t flags = s.m_nFlags;
    // The pan is applied as the difference from the last call and moves the stored start, whereas
    // magnification and turns are measured from the pinch's beginning and applied to that start
    // afresh.
    if ((pan.x != pinch.ptPan.x || pan.y != pinch.ptPan.y) && (flags & CXFormParams::kFlagMove)) {
        const gCRPoint d = Sub(pan, pinch.ptPan);
        pinch.ptPinRel = Add(pinch.ptPinRel, d);
        s.m_ptOffset = Add(s.m_ptOffset, d);
        for (gCRPoint& c : s.m_aCorners)
            c = Add(c, d);
    }
    pinch.ptPan = pan;
    // Fields not set below keep their current values rather than those at the pinch's start.
    out = now;
    out.m_ptOffset = s.m_ptOffset;
    std::copy(s.m_aCorners, s.m_aCorners + 4, out.m_aCorners);
    if (!freeCorners) {
        out.m_rScaleX = s.m_rScaleX, out.m_rScaleY = s.m_rScaleY, out.m_rRotation = s.m_rRotation;
        if ((flags & CXFormParams::kFlagScale) && std::isfinite(magnification)) {
            out.m_rScaleX = Kept(s.m_rScaleX * magnification);
            out.m_rScaleY = Kept(s.m_rScaleY * magnification);
        }
        if ((flags & CXFormParams::kFlagRotate) && std::isfinite(turns))
            out.m_rRotation = Wrapped(s.m_rRotation - turns);
        const gCRPoint ratio{out.m_rScaleX / s.m_rScaleX, out.m_rScaleY / s.m_rScaleY};
        const float by = out.m_rRotation - s.m_rRotation;
        out.m_ptPivot = Turn({s.m_ptPivot.x * ratio.x, s.m_ptPivot.y * ratio.y}, by);
        out.m_ptOffset = Sub(pinch.ptPinRel, out.m_ptPivot);
        const gCRRect& b = s.m_rcBounds;
        const gCRPoint pin = Add({(b.left + b.right) / 2, (b.top + b.bottom) / 2}, pinch.ptPinRel);
        for (int k = 0; k < 4; ++k) {
            // Undoes the start's rotation but reapplies the new one, so scale and turn happen in
            // one pass.
            const gCRPoint v = Turn(Sub(s.m_aCorners[k], pin), -s.m_rRotation);
            out.m_aCorners[k] = Add(pin, Turn({v.x * ratio.x, v.y * ratio.y}, out.m_rRotation));
        }
    }
    const auto same = [](gCRPoint a, gCRPoint b) { return a.x == b.x && a.y == b.y; };
    // The corners need no comparison of their own for a pan, since it shifts the offset by the
    // same amount.
    return out.m_rScaleX != now.m_rScaleX || out.m_rScaleY != now.m_rScaleY || out.m_rRotation != now.m_rRotation ||
           !same(out.m_ptOffset, now.m_ptOffset) || !same(out.m_ptPivot, now.m_ptPivot);
}

} // namespace xformgeometry
