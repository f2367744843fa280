#pragma once
#include <cstdint>

#include "base/gCGeometry.h"

struct CPixel;
class CImage;
class CImNav;
class CImNav8;
class CWidget;

// A straight line: a plain value of two end points, and the home of the
// static line operations (geometry and antialiased drawing). The value and
// the geometry belong to the foundation; the drawing operations belong to
// the raster images (CLineDraw.cpp) and link only where those are linked.
//
// The geometry helpers answer "no result" with kNoAnswer in every coordinate
// of the result; callers compare against it.
struct CLine {
    gCRPoint m_ptStart;
    gCRPoint m_ptEnd;

    static constexpr float kNoAnswer = -10000000.0f;

    // --- Geometry ---------------------------------------------------------

    // The crossing of segments a1-a2 and b1-b2; parallel or collinear
    // segments have none.
    static gCRPoint LineSegmentIntersection(gCRPoint a1, gCRPoint a2, gCRPoint b1, gCRPoint b2);
    // The crossing of the infinite lines through a1, a2 and b1, b2.
    static gCRPoint LineIntersection(gCRPoint a1, gCRPoint a2, gCRPoint b1, gCRPoint b2);
    // The x at which segment a-b (or the infinite line through a and b)
    // reaches y; none for a horizontal line or a y outside the segment.
    static float YIntersection(gCRPoint a, gCRPoint b, float y);
    static float YIntersectionExtrapolate(gCRPoint a, gCRPoint b, float y);
    // Distances of p from the infinite line through a and b: signed,
    // squared and absolute. A degenerate line (a = b) measures to a.
    static float DistanceToLine(gCRPoint a, gCRPoint b, gCRPoint p);
    static float DistanceToLineSq(gCRPoint a, gCRPoint b, gCRPoint p);
    static float DistanceToLineAbs(gCRPoint a, gCRPoint b, gCRPoint p);
    // The same for the segment a-b: beyond an end, the distance to the
    // nearer end. The signed form has the opposite sign of DistanceToLine.
    static float DistanceToLineSegment(gCRPoint a, gCRPoint b, gCRPoint p);
    static float DistanceToLineSegmentSq(gCRPoint a, gCRPoint b, gCRPoint p);
    static float DistanceToLineSegmentAbs(gCRPoint a, gCRPoint b, gCRPoint p);
    // The foot of the perpendicular from p onto the line through a and b.
    static gCRPoint PointOnLinePerpendicular(gCRPoint a, gCRPoint b, gCRPoint p);

    // --- Drawing ------------------------------------------------------------
    // One-pixel antialiased lines with sub-pixel end points; pixel (x, y) is
    // column x, row y of the navigator. A line of length 0 draws nothing.

    // Clips the segment in place to the rectangle (right and bottom
    // exclusive): 0 when some of it lies inside, 2 when none does.
    static int Clip(float& x1, float& y1, float& x2, float& y2, const gCRect& rc);

    // The colour line through a navigator over rc of the image, coordinates
    // relative to rc's top-left corner.
    static void Line(float x1, float y1, float x2, float y2, CPixel px, const gCRect& rc, CImage* pImage);
    // Clips to -1..width, -1..height (edge pixels keep the partial coverage
    // of lines ending just outside) and draws with LineRaw.
    static void Line(float x1, float y1, float x2, float y2, CPixel px, CImNav* pNav);
    // Draws through the calling thread's CPixel::m_pBlend255Proc at the
    // colour's alpha; end points are not clipped, each pixel write is
    // bounds-tested.
    static void LineRaw(float x1, float y1, float x2, float y2, CPixel px, CImNav* pNav);
    // Coverage lines into 8-bit masks; rValue 1 is full coverage (values
    // are clamped to 0..1). The plain form unites coverages, the Max form
    // keeps the larger one.
    static void Line(float x1, float y1, float x2, float y2, float rValue, CImNav8* pNav);
    static void LineRaw(float x1, float y1, float x2, float y2, float rValue, CImNav8* pNav);
    static void LineMax(float x1, float y1, float x2, float y2, float rValue, CImNav8* pNav);
    static void LineRawMax(float x1, float y1, float x2, float y2, float rValue, CImNav8* pNav);
    // The colour line composited over transparent pixels, clipped to the
    // navigator (0..width-1): LineRaw through CPixel::AlphaBlend255Proc,
    // whatever the thread's blend procedures are.
    static void AlphaLine(float x1, float y1, float x2, float y2, CPixel px, CImNav* pNav);
    // Eight-pixel dashes alternating between the two colours (the second
    // first), composited into the image within rc.
    static void DashedLine(CPixel pxFirst, CPixel pxSecond, gCRPoint pt1, gCRPoint pt2, const gCRect& rc,
                           CImage* pImage);

    // --- Invalidation (the widgets' part, CLineInvalidate.cpp) ---------------
    // Invalidates the widget where a line of the width covers it, in strips
    // along the line that advance at most 20 pixels across it; with redraw
    // the widget redraws afterwards, also when nothing was invalidated.
    static void InvalidateLine(gCRPoint pt1, gCRPoint pt2, float rWidth, CWidget* pWidget, int fRedraw);
};
