#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "canvas/CXFormOverlayManager.h"

// The transform overlay's geometry, free of widgets: the outline of a
// parameter record, which part of it lies under a point, the cursor there,
// and what a drag of that part does to the record. Canvas pixels for the
// object, view pixels (the overlay's host) for hit tests; turns for angles.
namespace xformgeometry {

using CXFormParams = CXFormOverlayManager::CXFormParams;

// Parts of the outline a point can hit.
enum EComponent : int32_t {
    kNone = -1,
    kTopLeft = 0, kTop = 1, kTopRight = 2, kRight = 3, kBottomRight = 4, kBottom = 5, kBottomLeft = 6, kLeft = 7,
    kInside = 9,
    kNear = 10,
};

constexpr float kMinScale = 0.02f, kMaxScale = 50.0f;
// Half a handle's box without a handle image, view pixels.
constexpr float kHandleHalf = 10.0f;

// Turns of a point about a centre by turns (clockwise on screen).
gCRPoint TurnAbout(gCRPoint point, gCRPoint centre, float turns);
// The record's four corners in canvas pixels (top-left, top-right,
// bottom-right, bottom-left): the free corners in corner mode, else the
// bounds scaled (with the perspective factor) and turned about their centre
// and moved by the offset.
void Corners(const CXFormParams& p, float perspective, gCRPoint out[4]);
// The pin in canvas pixels: bounds centre plus pivot plus offset.
gCRPoint Pin(const CXFormParams& p);

// What the overlay shows in view pixels and how it may be handled.
struct SOutline {
    gCRPoint aCorners[4];
    float rTurns = 0;       // the object's rotation plus the view's
    float rZoom = 1;        // the view's zoom
    int32_t nFlags = 0;
    bool fFreeCorners = false; // corner mode without a perspective transform
};
// Which part of the outline lies under the view point.
int32_t HitComponent(const SOutline& outline, gCRPoint point);
// The cursor id shown over a part.
int32_t CursorFor(const SOutline& outline, int32_t component);

// A drag from its press: the record then, the part hit, where the press
// was and the pin, canvas pixels.
struct SDrag {
    CXFormParams start;
    int32_t nComponent = kNone;
    gCRPoint ptStart;
    gCRPoint ptPin;
    gCRPoint ptPinRel;     // pivot plus offset
    float rStartAngle = 0; // radians, from the point toward the pin
    float rStartLength = 0;
    bool fFreeCorners = false;
};
SDrag BeginDrag(const CXFormParams& start, int32_t component, gCRPoint press, bool freeCorners);
// The record the drag gives with the pointer at point (canvas pixels);
// shift keeps a move to one axis, snaps turns to 24ths and, in corner
// mode, moves the opposite corner with the one dragged. False when the drag
// changes nothing (a part it cannot move, a corner that would fold).
bool DragTo(const SDrag& drag, gCRPoint point, bool shift, CXFormParams& out);

// A touchpad pinch from its start: the record then, the pin relative to
// the bounds' centre (pivot plus offset) and the fingers' pan so far in
// canvas pixels. The pan moves the pin and the record it started from.
struct SPinch {
    CXFormParams start;
    gCRPoint ptPinRel;
    gCRPoint ptPan;
};
SPinch BeginPinch(const CXFormParams& start, gCRPoint pan);
// The record with the fingers at the magnification and turns since the
// start and the pan (canvas pixels): scaled within the drags' limits and
// turned about the pin, which stays put; each only as the flags allow (free
// corners only move). False when nothing changed from `now`.
bool PinchTo(SPinch& pinch, float magnification, float turns, gCRPoint pan, bool freeCorners,
             const CXFormParams& now, CXFormParams& out);

} // namespace xformgeometry
