// The brush heads: round tips, bristle tips, textured tips and shapes, each
// drawn into a square 8-bit mask whose 255 is full paint and 0 none, its
// shape filling the square so that the brush's size is the tip's size.
#include "pictova-presets/Library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/AppStrings.h"
#include "common/Field.h"
#include "common/PngFile.h"
#include "raster/CImage8.h"
#include "raster/CRandom.h"

namespace presets {
namespace {

using toolfiles::kPi;
using toolfiles::SoftStep;
using toolfiles::TiledNoise;

// The library's brush head folder; its second part is the folder's own name.
constexpr uint32_t kStrFolder = 150174;
constexpr int32_t kSide = 256;
// Samples per pixel along each axis, for clean edges.
constexpr int kSamples = 3;

// A tip as its paint (0 .. 1) at a point of the square -1 .. 1, y down.
using Tip = std::function<double(double x, double y)>;

double Radius(double x, double y)
{
    return std::hypot(x, y);
}

// 1 inside the edge, 0 outside, over a pixel's width.
double Inside(double distanceOut)
{
    return 1 - SoftStep(0, 2.0 / kSide, distanceOut);
}

// --- Round tips ---

double HardRound(double x, double y)
{
    return Inside(Radius(x, y) - 0.92);
}

double SoftRound(double x, double y)
{
    const double r = Radius(x, y) / 0.42;
    return std::exp(-0.5 * r * r) * Inside(Radius(x, y) - 0.98);
}

double FeatheredRound(double x, double y)
{
    return 1 - SoftStep(0.65, 0.6, Radius(x, y));
}

double Ring(double x, double y)
{
    const double r = Radius(x, y);
    return Inside(r - 0.92) * (1 - Inside(r - 0.62));
}

// --- Bristle tips: many fine hairs, each a line of its own strength ---

struct SHair {
    double x0, y0, x1, y1, width, strength;
};

double Hairs(const std::vector<SHair>& hairs, double x, double y)
{
    double paint = 0;
    for (const SHair& h : hairs) {
        const double dx = h.x1 - h.x0, dy = h.y1 - h.y0, len2 = dx * dx + dy * dy;
        const double t = std::clamp(((x - h.x0) * dx + (y - h.y0) * dy) / len2, 0.0, 1.0);
        const double d = std::hypot(x - h.x0 - t * dx, y - h.y0 - t * dy);
        paint = std::max(paint, h.strength * Inside(d - h.width / 2));
    }
    return paint;
}

// Upright hairs across a flat brush, some shorter, some fainter.
std::vector<SHair> FlatHairs(int count, double gapShare, uint32_t seed)
{
    CRandom random{seed, 0x0B1E};
    std::vector<SHair> hairs;
    for (int i = 0; i < count; ++i) {
        const double x = -0.9 + 1.8 * (i + 0.5) / count + (random.GetReal() - 0.5) * 0.02;
        if (random.GetReal() < gapShare)
            continue;
        const double top = -0.9 + 0.25 * random.GetReal(), bottom = 0.9 - 0.25 * random.GetReal();
        const double lean = (random.GetReal() - 0.5) * 0.08;
        hairs.push_back({x, top, x + lean, bottom, 0.018 + 0.02 * random.GetReal(), 0.55 + 0.45 * random.GetReal()});
    }
    return hairs;
}

// Hairs spreading from a point at the foot of the square to an arc near its
// top, as a fan brush's.
std::vector<SHair> FanHairs(int count, uint32_t seed)
{
    CRandom random{seed, 0xFA17};
    std::vector<SHair> hairs;
    for (int i = 0; i < count; ++i) {
        const double angle = -kPi / 2 + (double(i) / (count - 1) - 0.5) * 1.5 + (random.GetReal() - 0.5) * 0.03;
        const double inner = 0.35 + 0.3 * random.GetReal(), outer = 1.75 + 0.1 * random.GetReal();
        hairs.push_back({std::cos(angle) * inner, 0.95 + std::sin(angle) * inner, std::cos(angle) * outer,
                         0.95 + std::sin(angle) * outer, 0.02 + 0.015 * random.GetReal(),
                         0.6 + 0.4 * random.GetReal()});
    }
    return hairs;
}

// Hair tips seen end on: small dots packed in a circle.
double RoundBristle(double x, double y)
{
    static const std::vector<std::pair<double, double>> tips = [] {
        CRandom random{0x7195, 0x80B1};
        std::vector<std::pair<double, double>> made;
        for (int i = 0; i < 260; ++i) {
            const double r = 0.86 * std::sqrt(random.GetReal()), a = 2 * kPi * random.GetReal();
            made.emplace_back(r * std::cos(a), r * std::sin(a));
        }
        return made;
    }();
    double paint = 0;
    for (const auto& [tx, ty] : tips)
        paint = std::max(paint, Inside(std::hypot(x - tx, y - ty) - 0.055));
    return paint;
}

// --- Textured tips ---

// The project's noise at a point of the square, -0.5 .. 0.5.
double Noise(double x, double y, int32_t cell)
{
    return TiledNoise(int32_t((x + 1) * kSide / 2), int32_t((y + 1) * kSide / 2), cell, kSide);
}

double Sponge(double x, double y)
{
    const double holes = Noise(x, y, 16) + 0.6 * Noise(x, y, 8) + 0.3 * Noise(x, y, 4);
    return SoftStep(-0.05, 0.12, holes) * (1 - SoftStep(0.8, 0.25, Radius(x, y)));
}

double Chalk(double x, double y)
{
    const double tooth = Noise(x, y, 2) + 0.7 * Noise(x, y, 4);
    return std::clamp(0.55 + 1.6 * tooth, 0.0, 1.0) * (1 - SoftStep(0.82, 0.2, Radius(x, y)));
}

// Round drops of many sizes, thickest in the middle.
double Spatter(double x, double y)
{
    struct SDrop {
        double x, y, r;
    };
    static const std::vector<SDrop> drops = [] {
        CRandom random{0x5A77, 0xE7E2};
        std::vector<SDrop> made;
        for (int i = 0; i < 90; ++i) {
            const double r = 0.9 * std::pow(random.GetReal(), 0.7), a = 2 * kPi * random.GetReal();
            made.push_back({r * std::cos(a), r * std::sin(a), 0.015 + 0.09 * std::pow(random.GetReal(), 3)});
        }
        return made;
    }();
    double paint = 0;
    for (const SDrop& d : drops)
        paint = std::max(paint, Inside(std::hypot(x - d.x, y - d.y) - d.r));
    return paint;
}

// Dots on a jittered grid, each a little softer than a drop.
double Stipple(double x, double y)
{
    constexpr int kCells = 9;
    double paint = 0;
    const int cx = int(std::floor((x + 1) / 2 * kCells)), cy = int(std::floor((y + 1) / 2 * kCells));
    for (int j = cy - 1; j <= cy + 1; ++j)
        for (int i = cx - 1; i <= cx + 1; ++i) {
            CRandom random{uint32_t(0x3000 + j * 31 + i), 0x57E9};
            const double px = -1 + (i + 0.3 + 0.4 * random.GetReal()) * 2 / kCells;
            const double py = -1 + (j + 0.3 + 0.4 * random.GetReal()) * 2 / kCells;
            if (std::hypot(px, py) > 0.9)
                continue;
            const double r = 0.04 + 0.03 * random.GetReal();
            paint = std::max(paint, 1 - SoftStep(r, 0.03, std::hypot(x - px, y - py)));
        }
    return paint;
}

// --- Shapes ---

// Inside a polygon given by its corners (even-odd), with a clean edge.
double Polygon(const std::vector<std::pair<double, double>>& corners, double x, double y)
{
    bool in = false;
    double nearest = 1e9;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const auto [xi, yi] = corners[i];
        const auto [xj, yj] = corners[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            in = !in;
        const double dx = xj - xi, dy = yj - yi;
        const double t = std::clamp(((x - xi) * dx + (y - yi) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(x - xi - t * dx, y - yi - t * dy));
    }
    return Inside(in ? -nearest : nearest);
}

std::vector<std::pair<double, double>> StarCorners(int points, double outer, double inner)
{
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 ? inner : outer, a = -kPi / 2 + kPi * i / points;
        corners.emplace_back(r * std::cos(a), r * std::sin(a) + 0.06);
    }
    return corners;
}

double Star(double x, double y)
{
    static const auto corners = StarCorners(5, 0.95, 0.4);
    return Polygon(corners, x, y);
}

double Square(double x, double y)
{
    return Inside(std::max(std::fabs(x), std::fabs(y)) - 0.85);
}

double Triangle(double x, double y)
{
    return Polygon({{0, -0.9}, {0.92, 0.72}, {-0.92, 0.72}}, x, y);
}

// Two arcs meeting in points at the top and bottom, leaning a little.
double Leaf(double x, double y)
{
    const double c = std::cos(0.6), s = std::sin(0.6);
    const double u = c * x - s * y, v = s * x + c * y;
    const double halfWidth = 0.5 * (1 - v * v / 0.9);
    return halfWidth > 0 ? Inside(std::fabs(u) - halfWidth) : 0;
}

// The classic heart curve, (x² + y² − 1)³ ≤ x² y³, scaled into the square.
double Heart(double x, double y)
{
    const double u = x / 0.78, v = -(y - 0.08) / 0.78;
    const double a = u * u + v * v - 1;
    return a * a * a - u * u * v * v * v <= 0 ? 1 : 0;
}

double Crescent(double x, double y)
{
    return Inside(Radius(x, y) - 0.88) * (1 - Inside(Radius(x - 0.38, y - 0.22) - 0.7));
}

struct SHead {
    const char* category;
    const char* name;
    Tip tip;
};

const std::vector<SHead>& Heads()
{
    static const std::vector<SHair> flat = FlatHairs(46, 0.05, 0xF1A7), dry = FlatHairs(34, 0.35, 0xD12E),
                                    fan = FanHairs(38, 0xFA55);
    static const std::vector<SHead> heads = {
        {"Round", "Hard Round", &HardRound},
        {"Round", "Soft Round", &SoftRound},
        {"Round", "Feathered Round", &FeatheredRound},
        {"Round", "Ring", &Ring},
        {"Bristle", "Flat Bristle", [](double x, double y) { return Hairs(flat, x, y); }},
        {"Bristle", "Dry Bristle", [](double x, double y) { return Hairs(dry, x, y); }},
        {"Bristle", "Fan Bristle", [](double x, double y) { return Hairs(fan, x, y); }},
        {"Bristle", "Round Bristle", &RoundBristle},
        {"Texture", "Sponge", &Sponge},
        {"Texture", "Chalk", &Chalk},
        {"Texture", "Spatter", &Spatter},
        {"Texture", "Stipple", &Stipple},
        {"Shapes", "Star", &Star},
        {"Shapes", "Square", &Square},
        {"Shapes", "Triangle", &Triangle},
        {"Shapes", "Leaf", &Leaf},
        {"Shapes", "Heart", &Heart},
        {"Shapes", "Crescent", &Crescent},
    };
    return heads;
}

// The tip sampled over each pixel into the mask.
void Draw(const Tip& tip, CImage8& mask)
{
    CImNav8 nav(&mask);
    for (int32_t py = 0; py < kSide; ++py)
        for (int32_t px = 0; px < kSide; ++px) {
            double sum = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = (px + (sx + 0.5) / kSamples) / kSide * 2 - 1;
                    const double y = (py + (sy + 0.5) / kSamples) / kSide * 2 - 1;
                    sum += std::clamp(tip(x, y), 0.0, 1.0);
                }
            nav.Row(py)[px] = uint8_t(std::lround(255 * sum / (kSamples * kSamples)));
        }
}

} // namespace

bool WriteBrushHeads(const std::string& library)
{
    // The noise's lattice is seeded by the thread's generator.
    CNoise::m_rndRand = CRandom{0xB0A5, 0x4EAD};
    const std::string kind = AppString(kStrFolder, 1).Utf8();
    if (!RemoveFolder(library + "/" + kind))
        return false;
    for (const SHead& head : Heads()) {
        const std::string folder = library + "/" + kind + "/" + head.category;
        CImage8 mask(kSide, kSide);
        Draw(head.tip, mask);
        if (!MakeFolder(folder) || !toolfiles::WritePng(mask, folder + "/" + head.name + ".png")) {
            std::fprintf(stderr, "pictova-presets: cannot write the brush head %s into %s\n", head.name,
                         folder.c_str());
            return false;
        }
    }
    return true;
}

} // namespace presets
