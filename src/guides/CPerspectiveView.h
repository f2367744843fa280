#pragma once
#include "base/gCGeometry.h"
#include "cells/CCanvasViewHost.h"
#include "guides/CPerspectiveSet.h"
#include <cstdint>

// A perspective set seen through the canvas's view: conversions between
// normalised canvas coordinates, canvas pixels and view (widget)
// coordinates, each wall's mapping onto its unit square, and which wall a
// view point lies in.
class CPerspectiveView {
public:
    using CPerspWall = CPerspectiveSet::CPerspWall;
    // Nothing lies inside a wall beyond this depth.
    static constexpr float kDepthLimit = 50.0f;

    CPerspectiveView(const SCanvasView& view, gCPoint canvasSize) : m_View(view), m_ptSize(canvasSize) {}

    gCPoint CanvasSize() const { return m_ptSize; }
    double Zoom() const { return m_View.m_rScale; }
    float Rotation() const { return m_View.m_rRotation; }
    gCRPoint NormalToCanvas(gCRPoint p) const;
    gCRPoint CanvasToNormal(gCRPoint p) const;
    gCRPoint CanvasToView(gCRPoint p) const;
    gCRPoint ViewToCanvas(gCRPoint p) const;
    gCRPoint ToView(gCRPoint normal) const { return CanvasToView(NormalToCanvas(normal)); }
    gCRPoint ToNormal(gCRPoint view) const { return CanvasToNormal(ViewToCanvas(view)); }

    // Rebuilds every wall's mapping: A, C, D, B onto the unit square, depth
    // 1 at 0.1 + 0.7 x projection of the way to the point.
    void CalculateProjectionMatix(CPerspectiveSet& set) const;
    // The view position of the vanishing point that holds walls of index vp.
    gCRPoint PointView(const CPerspectiveSet& set, int32_t vp) const { return ToView(set.m_aPoints[size_t(vp)].ptLocation); }

    // The line across the wall where its extent cuts it, with its depth;
    // false (and the line (V, V)) when the wall reaches its point.
    bool WallExtentLine(const CPerspWall& wall, gCRPoint V, CLine& line, float& depth) const;
    bool IsPointInWall(const CPerspWall& wall, gCRPoint pt, gCRPoint V) const;
    // The wall holding the point with the smallest depth: 0, or 2 without one
    // (vp and wall then -1).
    int GetHitWall(const CPerspectiveSet& set, gCRPoint pt, int32_t& vp, int32_t& wall) const;

    // How much the active wall (or the wall under the point) has shrunk at
    // the view point against its base line; 1.0 outside every wall.
    float GetAffineScaleAtPoint(const CPerspectiveSet& set, gCRPoint viewPt) const;
    // The quad (canvas pixels) laid onto the active wall at the origin,
    // scaled by 1 / max(height, base line length): false, and the quad as it
    // was, when the origin lies outside the wall or the result would fold.
    bool ProjectQuad(const CPerspectiveSet& set, gCRPoint (&quad)[4], gCRPoint origin, float height) const;

private:
    SCanvasView m_View;
    gCPoint m_ptSize;
};
