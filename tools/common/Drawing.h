#pragma once
// Shapes drawn anti-aliased into a picture, for the tools that draw the
// program's cursors and icons: each shape is a test of whether a point lies
// inside it, sampled several times per pixel.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace drawing {

constexpr double kPi = 3.14159265358979323846;
// Samples per pixel along each axis.
constexpr int kSamples = 4;

struct SPoint {
    double x, y;
};

// A shape as a test of whether a point (design units) lies inside it.
using Inside = std::function<bool(double x, double y)>;
// A colour (0xAARRGGBB) that may change over the picture (design units).
using Paint = std::function<uint32_t(double x, double y)>;

inline double SegmentDistance(SPoint p, SPoint a, SPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// A stroke of the width along the points, with round ends and joins.
inline Inside Stroke(std::vector<SPoint> points, double width)
{
    return [points, width](double x, double y) {
        for (size_t i = 0; i + 1 < points.size(); ++i)
            if (SegmentDistance({x, y}, points[i], points[i + 1]) <= width / 2)
                return true;
        return points.size() == 1 && std::hypot(x - points[0].x, y - points[0].y) <= width / 2;
    };
}

// The polygon's inside (even-odd), grown by the margin.
inline Inside Polygon(std::vector<SPoint> points, double margin = 0)
{
    return [points, margin](double x, double y) {
        bool in = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const SPoint a = points[i], b = points[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                in = !in;
            if (margin > 0 && SegmentDistance({x, y}, a, b) <= margin)
                return true;
        }
        return in;
    };
}

inline Inside Disc(SPoint c, double r)
{
    return [c, r](double x, double y) { return std::hypot(x - c.x, y - c.y) <= r; };
}

inline Inside Ring(SPoint c, double r, double width)
{
    return [c, r, width](double x, double y) { return std::fabs(std::hypot(x - c.x, y - c.y) - r) <= width / 2; };
}

// The points of an arc from angle a0 to a1 (radians, y down).
inline std::vector<SPoint> Arc(SPoint c, double r, double a0, double a1)
{
    std::vector<SPoint> points;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return points;
}

// One picture being drawn: shapes laid over each other on a clear ground.
class CShapePicture {
public:
    CShapePicture(double width, double height, double scale)
        : m_rScale(scale), m_nWidth(int32_t(std::lround(width * scale))),
          m_nHeight(int32_t(std::lround(height * scale))), m_Image(m_nWidth, m_nHeight)
    {
        CImNav nav(&m_Image);
        for (int32_t y = 0; y < m_nHeight; ++y)
            std::fill(nav.Row(y), nav.Row(y) + m_nWidth, CPixel(0u));
    }

    // The shape laid over what is there in the colour, anti-aliased.
    void Fill(const Inside& inside, uint32_t colour)
    {
        Fill(inside, [colour](double, double) { return colour; });
    }
    // The same in a colour that changes over the picture, taken at each pixel's centre.
    void Fill(const Inside& inside, const Paint& paint)
    {
        CImNav nav(&m_Image);
        for (int32_t y = 0; y < m_nHeight; ++y)
            for (int32_t x = 0; x < m_nWidth; ++x) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        hits += inside((x + (sx + 0.5) / kSamples) / m_rScale, (y + (sy + 0.5) / kSamples) / m_rScale);
                if (hits)
                    nav.Row(y)[x] = Over(nav.Row(y)[x].m_nValue, paint((x + 0.5) / m_rScale, (y + 0.5) / m_rScale),
                                         double(hits) / (kSamples * kSamples));
            }
    }
    CImage& Image() { return m_Image; }

private:
    // The colour over the pixel (straight alpha) at the coverage.
    static CPixel Over(uint32_t under, uint32_t colour, double coverage)
    {
        const double a = ((colour >> 24) / 255.0) * coverage, b = (under >> 24) / 255.0;
        const double out = a + b * (1 - a);
        if (out <= 0)
            return CPixel(0u);
        uint32_t result = uint32_t(std::lround(out * 255)) << 24;
        for (int shift = 0; shift <= 16; shift += 8) {
            const double c = ((colour >> shift) & 0xFF), u = ((under >> shift) & 0xFF);
            result |= uint32_t(std::lround((c * a + u * b * (1 - a)) / out)) << shift;
        }
        return CPixel(result);
    }

    double m_rScale;
    int32_t m_nWidth, m_nHeight;
    CImage m_Image;
};

} // namespace drawing
