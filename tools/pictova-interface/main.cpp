// pictova-interface FOLDER
// Draws the interface pictures the program ships and writes each as a PNG
// file into FOLDER (resources/images), at interface scales 1 and 2
// (<folder>/<name>-x1.png, <name>-x2.png). A glyph is a mask (8-bit grey):
// white where its shape is, tinted by the program for the lighting style;
// a picture is 32-bit with alpha. Edges are anti-aliased.
//   menubar/   the glyphs of the panel buttons on the bar over the canvas:
//              swatches, settings, layers, references, tracing, stencils,
//              and live painting's friends (image 160200)
//   overlay/   the transform overlay's handles (pictures 121000, 121001):
//              a light square at each corner and a light disc at each side,
//              in dark rims, so that they show on any paint
//   perspective/  the perspective tool's modes (image list 155215): edit a
//              point, delete one, a wall, a floor, a long line and a short
//              line towards the vanishing point
//   stencils/  the stencil library's Ruler entry (picture 124031): a ruler
//              with its marks
//   notebox/   the eight tails of a note box (image list 140130), by index:
//              0 and 1 on the left side, 2 and 3 on top, 4 and 5 on the
//              right, 6 and 7 below; each points away from the box, leaning
//              towards the end of the side it stands nearer to
// The files were made by this program; run it again after changing it and
// check the new files in.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/Drawing.h"
#include "common/PngFile.h"

namespace {

using namespace drawing;

constexpr uint32_t kMask = 0xFFFFFFFF;

// --- The bar's panel glyphs, 20 units square ---

// Four colour chips in a square, each a rounded box.
void Swatches(CPicture& p)
{
    for (const double x : {2.5, 11.0})
        for (const double y : {2.5, 11.0})
            p.Fill(RoundedBox(x, y, x + 6.5, y + 6.5, 1.6), kMask);
}

// Three sliders, each a rail with its knob at a different place.
void Settings(CPicture& p)
{
    const double knobs[] = {13, 6, 11};
    for (int i = 0; i < 3; ++i) {
        const double y = 4.5 + 5.5 * i;
        p.Fill(Stroke({{2.5, y}, {17.5, y}}, 1.4), kMask);
        p.Fill(Disc({knobs[i], y}, 2.4), kMask);
    }
}

// Three sheets stacked one over another, seen from the side at an angle.
void Layers(CPicture& p)
{
    const auto sheet = [](double y) {
        return std::vector<SPoint>{{10, y - 4.2}, {18, y}, {10, y + 4.2}, {2, y}};
    };
    // Each sheet over the one below, with a gap round it.
    p.Fill(Polygon(sheet(14.5)), kMask);
    for (const double y : {10.0, 5.5}) {
        p.Cut(Polygon(sheet(y), 1.2));
        p.Fill(Polygon(sheet(y)), kMask);
    }
}

// A framed picture: hills under a sun.
void References(CPicture& p)
{
    p.Fill(BoxOutline(2, 3.5, 18, 16.5, 1.5, 1.6), kMask);
    p.Fill(Polygon({{3.5, 15}, {8, 9}, {11, 12.5}, {13.5, 10}, {16.5, 15}}), kMask);
    p.Fill(Disc({13.5, 7}, 1.7), kMask);
}

// A pencil tracing the dashed outline of a shape under a sheet.
void Tracing(CPicture& p)
{
    const std::vector<SPoint> loop = Arc({8.5, 11}, 6, 0, 2 * kPi);
    for (size_t i = 0; i + 1 < loop.size(); i += 2)
        p.Fill(Stroke({loop[i], loop[i + 1]}, 1.4), kMask);
    p.Fill(Polygon({{10.5, 10}, {17, 3.5}, {19, 5.5}, {12.5, 12}, {9.5, 13}}), kMask);
}

// A set square with the triangle cut out of its middle.
void Stencils(CPicture& p)
{
    const Inside outer = Polygon({{2.5, 17.5}, {2.5, 2.5}, {17.5, 17.5}});
    const Inside inner = Polygon({{6, 14.2}, {6, 10.2}, {10, 14.2}});
    p.Fill([outer, inner](double x, double y) { return outer(x, y) && !inner(x, y); }, kMask);
    for (const double t : {6.0, 9.0, 12.0})
        p.Cut(Stroke({{2.5, t}, {4.5, t}}, 0.9));
}

// --- The perspective tool's modes, 20 units square ---

// A guide point: a ring with a dot.
void GuidePoint(CPicture& p, SPoint c)
{
    p.Fill(Ring(c, 3.2, 1.4), kMask);
    p.Fill(Disc(c, 1.1), kMask);
}

// A point with an arrow pointer over it, as it is dragged.
void EditPoint(CPicture& p)
{
    GuidePoint(p, {6.5, 6.5});
    p.Fill(Polygon({{9, 9}, {18, 13.5}, {14, 14.5}, {17.5, 18.5}, {15.5, 19.5}, {12.5, 15.5}, {10, 18.5}}), kMask);
}

// A point struck through.
void DeletePoint(CPicture& p)
{
    GuidePoint(p, {10, 10});
    p.Fill(Stroke({{3.5, 3.5}, {16.5, 16.5}}, 1.6), kMask);
    p.Fill(Stroke({{16.5, 3.5}, {3.5, 16.5}}, 1.6), kMask);
}

// A wall seen at an angle: its near edge tall, its far edge short.
void Wall(CPicture& p)
{
    p.Fill(Polygon({{3, 2.5}, {16.5, 6.5}, {16.5, 13.5}, {3, 17.5}}, 0), kMask);
    p.Cut(Polygon({{5, 5.3}, {14.5, 8.1}, {14.5, 11.9}, {5, 14.7}}));
    p.Fill(Stroke({{3, 10}, {16.5, 10}}, 1.2), kMask);
}

// A floor seen at an angle: its near edge wide, its far edge narrow.
void Floor(CPicture& p)
{
    p.Fill(Polygon({{6.5, 4}, {13.5, 4}, {18.5, 16.5}, {1.5, 16.5}}), kMask);
    p.Cut(Polygon({{8, 6}, {12, 6}, {15.6, 14.6}, {4.4, 14.6}}));
    p.Fill(Stroke({{10, 4}, {10, 16.5}}, 1.2), kMask);
}

// A line running to the vanishing point on the horizon, long or short.
void VanishingLine(CPicture& p, double from)
{
    const SPoint vanish{16.5, 5};
    p.Fill(Stroke({{1.5, 5}, {18.5, 5}}, 0.9), kMask);
    p.Fill(Disc(vanish, 1.8), kMask);
    const SPoint start{2.5 + (vanish.x - 2.5) * from, 17.5 + (vanish.y - 17.5) * from};
    const SPoint end{2.5 + (vanish.x - 2.5) * (from + 0.45), 17.5 + (vanish.y - 17.5) * (from + 0.45)};
    p.Fill(Stroke({start, from > 0 ? end : SPoint{vanish.x - 1.6, vanish.y + 1.4}}, 1.8), kMask);
}

// --- The stencil library's ruler, 56 units square ---

// A ruler lying across: a bar with its marks cut into its upper edge, every
// fifth one longer.
void Ruler(CPicture& p)
{
    p.Fill(RoundedBox(2, 19, 54, 37, 2.5), kMask);
    for (int i = 0; i <= 20; ++i) {
        const double x = 6 + 2.2 * i, length = i % 5 == 0 ? 9 : 5;
        p.Cut(Stroke({{x, 18}, {x, 19 + length}}, 0.9));
    }
}

// --- The transform overlay's handles, 11 units square ---

void CornerHandle(CPicture& p)
{
    p.Silhouette({RoundedBox(0.5, 0.5, 10.5, 10.5, 1.5)}, {RoundedBox(1.7, 1.7, 9.3, 9.3, 0.8)}, 0xFFF4F4F4);
}

void SideHandle(CPicture& p)
{
    p.Silhouette({Disc({5.5, 5.5}, 5)}, {Disc({5.5, 5.5}, 3.8)}, 0xFFF4F4F4);
}

// --- The note box's tails, 20 units square ---

constexpr uint32_t kNoteFill = 0xFFFFFDE8, kNoteRim = 0xFF8C8C8C;

// A tail on the box's top edge leaning left, its tip at the picture's top
// edge 5 in from the left and its base across the box's rim 15 down, seen
// turned: mirrored across (x), up and down (y), or with x and y swapped.
void Tail(CPicture& p, bool mirrorX, bool mirrorY, bool swap)
{
    const auto place = [=](double x, double y) {
        x = mirrorX ? 20 - x : x;
        y = mirrorY ? 20 - y : y;
        return swap ? SPoint{y, x} : SPoint{x, y};
    };
    const SPoint tip = place(5, 0.6), left = place(6, 16.5), right = place(17, 16.5);
    p.Fill(Polygon({tip, right, left}), kNoteFill);
    p.Fill(Stroke({left, tip, right}, 1.1), kNoteRim);
    // The base lies over the box's rim, so that box and tail are one shape.
    p.Fill(Polygon({place(6.6, 14.4), place(15, 14.4), place(15.6, 17.2), place(6.6, 17.2)}), kNoteFill);
}

struct SGlyph {
    const char* file;
    double width, height;
    std::function<void(CPicture&)> draw;
    // A mask, or a picture in colour.
    bool mask = true;
};

// Two friends, one behind the other: a head over rounded shoulders cut off
// straight at the feet, and a gap cut round the one in front.
struct SPerson {
    double x, headY, headRadius, shouldersY, bodyRadius, feetY;
};

Inside Person(const SPerson& p, double grow)
{
    return [p, grow](double x, double y) {
        return std::hypot(x - p.x, y - p.headY) <= p.headRadius + grow ||
               (y <= p.feetY + grow && std::hypot(x - p.x, y - (p.shouldersY + p.bodyRadius)) <= p.bodyRadius + grow);
    };
}

void Friends(CPicture& p)
{
    const Inside front = Person({7.6, 7.8, 3.2, 12.4, 5.9, 17.5}, 0), around = Person({7.6, 7.8, 3.2, 12.4, 5.9, 17.5}, 1.2);
    const Inside behind = Person({13.4, 5.4, 2.7, 9.6, 5.2, 15.0}, 0);
    p.Fill([=](double x, double y) { return front(x, y) || (behind(x, y) && !around(x, y)); }, kMask);
}

std::vector<SGlyph> Glyphs()
{
    return {
        {"menubar/swatches", 20, 20, Swatches},     {"menubar/settings", 20, 20, Settings},
        {"menubar/layers", 20, 20, Layers},         {"menubar/references", 20, 20, References},
        {"menubar/tracing", 20, 20, Tracing},       {"menubar/stencils", 20, 20, Stencils},
        {"menubar/friends", 20, 20, Friends},
        {"perspective/edit", 20, 20, EditPoint},    {"perspective/delete", 20, 20, DeletePoint},
        {"perspective/wall", 20, 20, Wall},         {"perspective/floor", 20, 20, Floor},
        {"perspective/long-line", 20, 20, [](CPicture& p) { VanishingLine(p, 0); }},
        {"perspective/short-line", 20, 20, [](CPicture& p) { VanishingLine(p, 0.1); }},
        {"stencils/ruler", 56, 56, Ruler},
        {"overlay/corner", 11, 11, CornerHandle, false}, {"overlay/side", 11, 11, SideHandle, false},
        {"notebox/tail-0", 20, 20, [](CPicture& p) { Tail(p, true, false, true); }, false},
        {"notebox/tail-1", 20, 20, [](CPicture& p) { Tail(p, false, false, true); }, false},
        {"notebox/tail-2", 20, 20, [](CPicture& p) { Tail(p, false, false, false); }, false},
        {"notebox/tail-3", 20, 20, [](CPicture& p) { Tail(p, true, false, false); }, false},
        {"notebox/tail-4", 20, 20, [](CPicture& p) { Tail(p, true, true, true); }, false},
        {"notebox/tail-5", 20, 20, [](CPicture& p) { Tail(p, false, true, true); }, false},
        {"notebox/tail-6", 20, 20, [](CPicture& p) { Tail(p, false, true, false); }, false},
        {"notebox/tail-7", 20, 20, [](CPicture& p) { Tail(p, true, true, false); }, false},
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pictova-interface FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const SGlyph& glyph : Glyphs())
        for (int scale = 1; scale <= 2; ++scale) {
            CPicture picture(glyph.width, glyph.height, scale);
            glyph.draw(picture);
            const std::string path = folder + "/" + glyph.file + "-x" + std::to_string(scale) + ".png";
            const auto mask = glyph.mask ? picture.Mask() : nullptr;
            if (!(glyph.mask ? mask && toolfiles::WritePng(*mask, path) : toolfiles::WritePng(picture.Image(), path))) {
                std::fprintf(stderr, "pictova-interface: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    return 0;
}
