#pragma once
// Shapes and an anti-aliased picture to lay them on, for the tools that draw
// the program's interface pictures. A shape is a test of whether a point
// (in design units) lies inside it; a picture samples each pixel 4 x 4 times
// at its scale and lays the colour over what is there by the share inside.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/Shapes.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"

namespace drawing {

using toolshapes::Disc;
using toolshapes::Inside;
using toolshapes::kPi;
using toolshapes::Polygon;
using toolshapes::SegmentDistance;
using toolshapes::SPoint;
// A colour (0xAARRGGBB) that may change over the picture (design units).
using Paint = std::function<uint32_t(double x, double y)>;

constexpr uint32_t kInk = 0xFF141414, kPaper = 0xFFFFFFFF, kGrey = 0xFF8A8A8A, kPaint = 0xFFC8462C;
// Samples per pixel along each axis.
constexpr int kSamples = 4;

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

inline Inside Ring(SPoint c, double r, double width)
{
    return [c, r, width](double x, double y) { return std::fabs(std::hypot(x - c.x, y - c.y) - r) <= width / 2; };
}

// The rectangle from (x0, y0) to (x1, y1) with corners rounded by r.
inline Inside RoundedBox(double x0, double y0, double x1, double y1, double r)
{
    return [=](double x, double y) {
        const double dx = std::max({x0 + r - x, 0.0, x - (x1 - r)}), dy = std::max({y0 + r - y, 0.0, y - (y1 - r)});
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
    };
}

// The ring of the rounded box's edge, `width` wide inside it.
inline Inside BoxOutline(double x0, double y0, double x1, double y1, double r, double width)
{
    const Inside outer = RoundedBox(x0, y0, x1, y1, r),
                 inner = RoundedBox(x0 + width, y0 + width, x1 - width, y1 - width, std::max(0.0, r - width));
    return [outer, inner](double x, double y) { return outer(x, y) && !inner(x, y); };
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

// A filled arrowhead at the tip, pointing along the angle.
inline std::vector<SPoint> Head(SPoint tip, double angle, double length, double half)
{
    const double ux = std::cos(angle), uy = std::sin(angle);
    const SPoint back{tip.x - length * ux, tip.y - length * uy};
    return {tip, {back.x - half * uy, back.y + half * ux}, {back.x + half * uy, back.y - half * ux}};
}

// One picture being drawn: layers of shapes laid over each other, on a
// transparent ground.
class CPicture {
public:
    CPicture(double width, double height, double scale)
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
                if (const double share = Coverage(inside, x, y); share > 0)
                    nav.Row(y)[x] = Over(nav.Row(y)[x].m_nValue, paint((x + 0.5) / m_rScale, (y + 0.5) / m_rScale), share);
            }
    }
    // The shape cut out of what is there: its cover taken off, anti-aliased.
    void Cut(const Inside& inside)
    {
        CImNav nav(&m_Image);
        for (int32_t y = 0; y < m_nHeight; ++y)
            for (int32_t x = 0; x < m_nWidth; ++x) {
                const double share = Coverage(inside, x, y);
                const uint32_t pixel = nav.Row(y)[x].m_nValue;
                const uint32_t alpha = uint32_t(std::lround((pixel >> 24) * (1 - share)));
                nav.Row(y)[x] = CPixel(alpha ? (alpha << 24) | (pixel & 0xFFFFFFu) : 0u);
            }
    }
    // Dark lines with a white halo.
    void Lines(const std::vector<Inside>& wide, const std::vector<Inside>& narrow)
    {
        for (const Inside& shape : wide)
            Fill(shape, kPaper);
        for (const Inside& shape : narrow)
            Fill(shape, kInk);
    }
    // White shapes inside one dark rim: the rim (the shapes grown) first, then the shapes.
    void Silhouette(const std::vector<Inside>& grown, const std::vector<Inside>& shapes, uint32_t colour = kPaper)
    {
        for (const Inside& shape : grown)
            Fill(shape, kInk);
        for (const Inside& shape : shapes)
            Fill(shape, colour);
    }
    CImage& Image() { return m_Image; }
    // The picture's coverage alone, as the 8-bit mask a tinted glyph is
    // drawn through: white where the shapes cover it all.
    std::unique_ptr<CImage8> Mask()
    {
        auto mask = std::make_unique<CImage8>(m_nWidth, m_nHeight);
        CImNav nav(&m_Image);
        CImNav8 out(mask.get());
        for (int32_t y = 0; y < m_nHeight; ++y)
            for (int32_t x = 0; x < m_nWidth; ++x)
                out.Row(y)[x] = uint8_t(nav.Row(y)[x].m_nValue >> 24);
        return mask;
    }

private:
    // The share of the pixel that lies inside the shape.
    double Coverage(const Inside& inside, int32_t x, int32_t y) const
    {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy)
            for (int sx = 0; sx < kSamples; ++sx)
                hits += inside((x + (sx + 0.5) / kSamples) / m_rScale, (y + (sy + 0.5) / kSamples) / m_rScale);
        return double(hits) / (kSamples * kSamples);
    }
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
