#pragma once
// Shapes as tests of whether a point lies inside them, for the tools that
// draw the program's pictures: a picture is drawn by asking each shape about
// several points of every pixel.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace toolshapes {

constexpr double kPi = 3.14159265358979323846;

struct SPoint {
    double x, y;
};

// A shape as a test of whether a point (design units) lies inside it.
using Inside = std::function<bool(double x, double y)>;

inline double SegmentDistance(SPoint p, SPoint a, SPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Whether the point lies inside the polygon (even-odd).
inline bool InsidePolygon(const std::vector<SPoint>& points, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const SPoint a = points[i], b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// The polygon's inside (even-odd), grown by the margin.
inline Inside Polygon(std::vector<SPoint> points, double margin = 0)
{
    return [points, margin](double x, double y) {
        if (InsidePolygon(points, x, y))
            return true;
        for (size_t i = 0, j = points.size() - 1; margin > 0 && i < points.size(); j = i++)
            if (SegmentDistance({x, y}, points[i], points[j]) <= margin)
                return true;
        return false;
    };
}

inline Inside Disc(SPoint c, double r)
{
    return [c, r](double x, double y) { return std::hypot(x - c.x, y - c.y) <= r; };
}

// The corners of a star of the points, its tips at the outer radius and its
// notches at the inner one, the first tip at the angle (radians, y down).
inline std::vector<SPoint> StarCorners(SPoint c, int tips, double outer, double inner, double angle)
{
    std::vector<SPoint> corners;
    for (int i = 0; i < 2 * tips; ++i) {
        const double a = angle + kPi * i / tips, r = i % 2 ? inner : outer;
        corners.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return corners;
}

} // namespace toolshapes
