#pragma once
#include <cstdint>

// The framework's small geometry value types. y grows downwards; a
// rectangle's right and bottom edges lie outside it (width = right - left).
// Members are in their stored order and all start at zero. The types stay
// aggregates so that brace initialisation in member order keeps working.
//
// Rotation angles are in radians; sine and cosine come from the shared
// look-up table (see gMaths.h). A non-finite angle counts as 0.

struct gCPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct gCRPoint {
    float x = 0;
    float y = 0;
};

struct C3Point {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

struct C3RPoint {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct gCRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    // Writes the parts of a outside b into out (room for four) and returns
    // their count: 1 (a itself) when they share no area, 0 when b covers a,
    // else the top band, bottom band, left piece and right piece that exist.
    static int Difference(const gCRect& a, const gCRect& b, gCRect* out);
    // The bounding box of both; a rectangle empty in either direction (no
    // area) gives way to the other.
    static gCRect Union(const gCRect& a, const gCRect& b);
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // The source's shape placed centred in the area, scaled down keeping its
    // aspect ratio when it does not fit; never enlarged.
    static gCRect FitInside(const gCRect& source, const gCRect& area);

    // The bounds of the rectangle rotated about its centre (the integer
    // centre, halves rounded down) or about a point; the rotated offsets are
    // rounded half away from zero.
    gCRect GetBoundsRotate(float rAngle) const;
    gCRect GetBoundsRotate(float rAngle, const gCPoint& ptCentre) const;
    // The corners (left, top), (right, top), (right, bottom), (left, bottom)
    // rotated about the centre or a point, unrounded, into out[0..3].
    void Rotate(float rAngle, gCRPoint* out) const;
    void Rotate(float rAngle, const gCRPoint& ptCentre, gCRPoint* out) const;

    // Distance from the point to the edges; a point inside measures to the
    // nearer of the top and bottom edges.
    float DistanceToPoint(const gCPoint& pt) const;
};

struct gCRRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    static int Difference(const gCRRect& a, const gCRRect& b, gCRRect* out);
    static gCRRect FitInside(const gCRRect& source, const gCRRect& area);

    gCRRect GetBoundsRotate(float rAngle) const;
    gCRRect GetBoundsRotate(float rAngle, const gCRPoint& ptCentre) const;
    void Rotate(float rAngle, gCRPoint* out) const;
    void Rotate(float rAngle, const gCRPoint& ptCentre, gCRPoint* out) const;
};

// The line value (two float points) and its geometry; included last so that
// it finds the types above.
#include "base/CLine.h"
