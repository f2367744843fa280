#include "base/gCGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/gMaths.h"

namespace {

// The arithmetic that differs between the integer and the float rectangle.
int32_t Half(int32_t v) { return v / 2; }
float Half(float v) { return v * 0.5f; }

// a * b / c; the integer form truncates and gives 0 for a zero divisor
// instead of trapping on a degenerate source.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) { return c ? int32_t(int64_t(a) * b / c) : 0; }
float MulDiv(float a, float b, float c) { return a * b / c; }

template <class Rect>
int DifferenceOf(const Rect& a, const Rect& b, Rect* out)
{
    Rect cut{std::max(a.left, b.left), std::max(a.top, b.top),
             std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (cut.right <= cut.left || cut.bottom <= cut.top) {
        out[0] = a;
        return 1;
    }
    if (a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom)
        return 0;
    const auto nTopBand = b.top - a.top;
    const auto nBottomBand = a.bottom - b.bottom;
    const auto nTop = nTopBand > 0 ? b.top : a.top;
    const auto nBottom = nBottomBand > 0 ? b.bottom : a.bottom;
    const Rect pieces[4] = {{a.left, a.top, a.right, b.top},
                            {a.left, b.bottom, a.right, a.bottom},
                            {a.left, nTop, b.left, nBottom},
                            {b.right, nTop, a.right, nBottom}};
    int nCount = 0;
    for (const Rect& piece : pieces)
        if (piece.right > piece.left && piece.bottom > piece.top)
            out[nCount++] = piece;
    return nCount;
}

template <class Rect>
Rect FitInsideOf(const Rect& source, const Rect& area)
{
    const auto ws = source.right - source.left, hs = source.bottom - source.top;
    const auto wa = area.right - area.left, ha = area.bottom - area.top;
    auto w = ws, h = hs;
    if (ws > wa || hs > ha) {
        if (float(ha) / float(hs) <= float(wa) / float(ws)) {
            w = MulDiv(ws, ha, hs);
            h = ha;
        } else {
            w = wa;
            h = MulDiv(hs, wa, ws);
        }
    }
    Rect fit;
    fit.left = area.left + Half(wa - w);
    fit.top = area.top + Half(ha - h);
    fit.right = fit.left + w;
    fit.bottom = fit.top + h;
    return fit;
}

// The four corners (left, top), (right, top), (right, bottom), (left, bottom)
// rotated about (cx, cy), as offsets from the centre.
template <class Rect>
void RotatedOffsets(const Rect& rc, float rAngle, float cx, float cy, gCRPoint* out)
{
    float s, c;
    LookUpSinCos(rAngle, s, c);
    const float xs[4] = {float(rc.left), float(rc.right), float(rc.right), float(rc.left)};
    const float ys[4] = {float(rc.top), float(rc.top), float(rc.bottom), float(rc.bottom)};
    for (int i = 0; i < 4; ++i) {
        float dx = xs[i] - cx, dy = ys[i] - cy;
        out[i] = {dx * c - dy * s, dy * c + dx * s};
    }
}

template <class Rect>
void RotateCorners(const Rect& rc, float rAngle, float cx, float cy, gCRPoint* out)
{
    RotatedOffsets(rc, rAngle, cx, cy, out);
    for (int i = 0; i < 4; ++i)
        out[i] = {cx + out[i].x, cy + out[i].y};
}

// The smallest rectangle holding the four points.
template <class Rect, class Point>
Rect BoundsOf(const Point* pts)
{
    Rect bounds{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (int i = 1; i < 4; ++i) {
        bounds.left = std::min(bounds.left, pts[i].x);
        bounds.top = std::min(bounds.top, pts[i].y);
        bounds.right = std::max(bounds.right, pts[i].x);
        bounds.bottom = std::max(bounds.bottom, pts[i].y);
    }
    return bounds;
}

gCPoint IntegerCentre(const gCRect& rc)
{
    // Halves rounded down, also for negative sums.
    return {int32_t((int64_t(rc.left) + rc.right) >> 1), int32_t((int64_t(rc.top) + rc.bottom) >> 1)};
}

} // namespace

// --- gCRect ---

gCRect gCRect::Union(const gCRect& a, const gCRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return gCRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
}

int gCRect::Difference(const gCRect& a, const gCRect& b, gCRect* out)
{
    return DifferenceOf(a, b, out);
}

gCRect gCRect::FitInside(const gCRect& source, const gCRect& area)
{
    return FitInsideOf(source, area);
}

gCRect gCRect::GetBoundsRotate(float rAngle) const
{
    return GetBoundsRotate(rAngle, IntegerCentre(*this));
}

gCRect gCRect::GetBoundsRotate(float rAngle, const gCPoint& ptCentre) const
{
    gCRPoint offsets[4];
    RotatedOffsets(*this, rAngle, float(ptCentre.x), float(ptCentre.y), offsets);
    gCPoint corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = {ptCentre.x + int32_t(std::lround(offsets[i].x)),
                      ptCentre.y + int32_t(std::lround(offsets[i].y))};
    return BoundsOf<gCRect>(corners);
}

void gCRect::Rotate(float rAngle, gCRPoint* out) const
{
    gCPoint centre = IntegerCentre(*this);
    Rotate(rAngle, gCRPoint{float(centre.x), float(centre.y)}, out);
}

void gCRect::Rotate(float rAngle, const gCRPoint& ptCentre, gCRPoint* out) const
{
    RotateCorners(*this, rAngle, ptCentre.x, ptCentre.y, out);
}

float gCRect::DistanceToPoint(const gCPoint& pt) const
{
    auto dist = [](int64_t a, int64_t b) { return float(std::llabs(a - b)); };
    if (left < pt.x && pt.x < right)
        return std::min(dist(pt.y, top), dist(pt.y, bottom));
    if (top < pt.y && pt.y < bottom)
        return std::min(dist(pt.x, left), dist(pt.x, right));
    float dx = std::min(dist(pt.x, left), dist(pt.x, right));
    float dy = std::min(dist(pt.y, top), dist(pt.y, bottom));
    return std::hypot(dx, dy);
}

// --- gCRRect ---

int gCRRect::Difference(const gCRRect& a, const gCRRect& b, gCRRect* out)
{
    return DifferenceOf(a, b, out);
}

gCRRect gCRRect::FitInside(const gCRRect& source, const gCRRect& area)
{
    return FitInsideOf(source, area);
}

gCRRect gCRRect::GetBoundsRotate(float rAngle) const
{
    return GetBoundsRotate(rAngle, gCRPoint{(left + right) * 0.5f, (top + bottom) * 0.5f});
}

gCRRect gCRRect::GetBoundsRotate(float rAngle, const gCRPoint& ptCentre) const
{
    gCRPoint corners[4];
    Rotate(rAngle, ptCentre, corners);
    return BoundsOf<gCRRect>(corners);
}

void gCRRect::Rotate(float rAngle, gCRPoint* out) const
{
    Rotate(rAngle, gCRPoint{(left + right) * 0.5f, (top + bottom) * 0.5f}, out);
}

void gCRRect::Rotate(float rAngle, const gCRPoint& ptCentre, gCRPoint* out) const
{
    RotateCorners(*this, rAngle, ptCentre.x, ptCentre.y, out);
}
