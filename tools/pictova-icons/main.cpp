// pictova-icons FOLDER
// Draws the icons the desktop shows for Pictova into FOLDER, laid out as the
// hicolor icon theme is, at the theme's usual sizes:
//   hicolor/<n>x<n>/apps/pictova.png                              the program
//   hicolor/<n>x<n>/mimetypes/application-x-pictova-painting.png  a painting file
// The program's icon is a sheet of paper on a blue board with two strokes of
// paint and the brush that laid them; the painting file's is a page with a
// turned corner holding the same strokes. Run by the build.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Drawing.h"
#include "common/PngFile.h"

namespace {

using namespace drawing;

// Every icon is designed on a square of this side and drawn at each size.
constexpr double kDesign = 256;
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

constexpr uint32_t kBoardTop = 0xFF3C6E9E, kBoardBottom = 0xFF1D3A5A, kBoardRim = 0xFF132A42;
constexpr uint32_t kPaper = 0xFFF7F1E3, kPageRim = 0xFF7D838C, kPage = 0xFFFDFDFB, kFold = 0xFFD5D8DD;
constexpr uint32_t kRed = 0xFFD8452B, kYellow = 0xFFF2B535, kTeal = 0xFF2A9D8F;
constexpr uint32_t kWood = 0xFF8A4F24, kFerrule = 0xFFB9BEC6, kFerruleRim = 0xFF5E636B, kBristles = 0xFF2E2018;

Inside RoundedRect(double x0, double y0, double x1, double y1, double r)
{
    return [=](double x, double y) {
        const double dx = std::max({x0 + r - x, 0.0, x - (x1 - r)});
        const double dy = std::max({y0 + r - y, 0.0, y - (y1 - r)});
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
    };
}

// A colour between two (0xAARRGGBB) at t in [0, 1].
uint32_t Between(uint32_t a, uint32_t b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    uint32_t result = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        result |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return result;
}

// A wave of paint from `from` to `to` that swings `swing` either side.
std::vector<SPoint> Wave(SPoint from, SPoint to, double swing)
{
    std::vector<SPoint> points;
    const int steps = 32;
    const double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps, s = swing * std::sin(t * 2 * kPi);
        points.push_back({from.x + dx * t - s * dy / length, from.y + dy * t + s * dx / length});
    }
    return points;
}

// The two strokes of paint inside the box from (x, y), `side` wide: a red
// to yellow wave over a teal arc.
void Strokes(CPicture& p, double x, double y, double side)
{
    const double k = side / 128;
    auto at = [&](double u, double v) { return SPoint{x + u * k, y + v * k}; };
    p.Fill(Stroke(Arc(at(52, 150), 64, -2.6, -1.2), 20 * k), kTeal);
    const double left = x + 12 * k, right = x + 104 * k;
    p.Fill(Stroke(Wave(at(12, 66), at(104, 44), 12 * k), 22 * k),
           [=](double px, double) { return Between(kRed, kYellow, (px - left) / (right - left)); });
}

// A round brush lying from its handle's end down to the tip of its bristles.
void Brush(CPicture& p, SPoint end, SPoint tip)
{
    const double dx = tip.x - end.x, dy = tip.y - end.y, length = std::hypot(dx, dy);
    const double ux = dx / length, uy = dy / length;
    auto along = [&](double d) { return SPoint{end.x + ux * d, end.y + uy * d}; };
    auto side = [&](SPoint c, double half) {
        return std::pair{SPoint{c.x - uy * half, c.y + ux * half}, SPoint{c.x + uy * half, c.y - ux * half}};
    };
    p.Fill(Stroke({along(0), along(length * 0.55)}, 16), kWood);
    p.Fill(Stroke({along(length * 0.55), along(length * 0.72)}, 24), kFerruleRim);
    p.Fill(Stroke({along(length * 0.55), along(length * 0.72)}, 18), kFerrule);
    const auto [a, b] = side(along(length * 0.74), 11);
    const auto [c, d] = side(along(length * 0.9), 6);
    p.Fill(Polygon({a, c, tip, d, b}), kBristles);
    const auto [e, f] = side(along(length * 0.9), 5);
    p.Fill(Polygon({e, tip, f}), kRed);
}

void ProgramIcon(CPicture& p)
{
    p.Fill(RoundedRect(14, 14, 242, 242, 46), kBoardRim);
    p.Fill(RoundedRect(20, 20, 236, 236, 40),
           [](double, double y) { return Between(kBoardTop, kBoardBottom, (y - 20) / 216); });
    p.Fill(RoundedRect(44, 44, 212, 212, 14), kPaper);
    Strokes(p, 52, 60, 148);
    Brush(p, {234, 22}, {138, 118});
}

void PaintingIcon(CPicture& p)
{
    const std::vector<SPoint> page = {{48, 16}, {172, 16}, {216, 60}, {216, 240}, {48, 240}};
    p.Fill(Polygon(page, 5), kPageRim);
    p.Fill(Polygon(page), kPage);
    p.Fill(Polygon({{172, 16}, {172, 60}, {216, 60}}, 2), kPageRim);
    p.Fill(Polygon({{172, 16}, {172, 60}, {216, 60}}), kFold);
    p.Fill(RoundedRect(68, 84, 196, 220, 8), kPaper);
    Strokes(p, 68, 84, 128);
}

struct SIcon {
    const char* context;
    const char* name;
    void (*draw)(CPicture&);
};

constexpr SIcon kIcons[] = {
    {"apps", "pictova", ProgramIcon},
    {"mimetypes", "application-x-pictova-painting", PaintingIcon},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pictova-icons FOLDER\n");
        return 2;
    }
    for (int size : kSizes)
        for (const SIcon& icon : kIcons) {
            const std::string side = std::to_string(size);
            const std::filesystem::path folder =
                std::filesystem::path(argv[1]) / "hicolor" / (side + "x" + side) / icon.context;
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            CPicture picture(kDesign, kDesign, size / kDesign);
            icon.draw(picture);
            const std::string path = folder / (std::string(icon.name) + ".png");
            if (error || !toolfiles::WritePng(picture.Image(), path)) {
                std::fprintf(stderr, "pictova-icons: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    return 0;
}
