// pictova-interface FOLDER
// Draws the interface glyphs the program ships and writes each as an 8-bit
// grey PNG file into FOLDER (resources/images), at interface scales 1 and 2
// (<folder>/<name>-x1.png, <name>-x2.png). A glyph is a mask: white where
// its shape is, tinted by the program for the lighting style; edges are
// anti-aliased.
//   menubar/   the glyphs of the panel buttons on the bar over the canvas:
//              swatches, settings, layers, references, tracing, stencils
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

struct SGlyph {
    const char* file;
    double width, height;
    std::function<void(CPicture&)> draw;
};

std::vector<SGlyph> Glyphs()
{
    return {
        {"menubar/swatches", 20, 20, Swatches},     {"menubar/settings", 20, 20, Settings},
        {"menubar/layers", 20, 20, Layers},         {"menubar/references", 20, 20, References},
        {"menubar/tracing", 20, 20, Tracing},       {"menubar/stencils", 20, 20, Stencils},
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
            const auto mask = picture.Mask();
            if (!mask || !toolfiles::WritePng(*mask, path)) {
                std::fprintf(stderr, "pictova-interface: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    return 0;
}
