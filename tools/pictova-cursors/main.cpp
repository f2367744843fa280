// pictova-cursors FOLDER
// Draws the cursor pictures the program ships and writes each as a 32-bit
// PNG file with alpha into FOLDER, at interface scales 1 and 2
// (<name>-x1.png, <name>-x2.png):
//   the precise, pan, rotate and zoom cursors and their large forms, the
//   move, resize, no-entry and target cursors (cursor pictures 30 to 43),
//   the tool icons (125010 to 125028) and the palette windows' cursors
//   (52 to 62).
// Every picture is a white shape with a dark rim, or dark lines with a white
// halo, so that it shows on any paint; edges are anti-aliased. The files
// under resources/images/cursors/ were made by this program; run it again
// after changing it and check the new files in. The hot spots, in interface
// units, are the positions of the cursor records in resources/system.rc.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/Drawing.h"
#include "common/PngFile.h"

namespace {

using namespace drawing;

// Turns a table of cursor designs into pictures by painting shapes over one another, so the order
// of the fills decides what shows. main walks the rows of Cursors() and hands each drawing
// function a fresh CPicture for each scale. The function collects its shapes twice, grown and
// plain, and passes both lists to Lines or Silhouette; details in ink, grey or paint go on top
// afterwards. Coordinates are in the row's own units with y running down, and most tools are laid
// out along a diagonal through Diag. The drawing functions share no state beyond the picture they
// are given.
constexpr uint32_t kInk = 0xFF141414, kPaper = 0xFFFFFFFF, kGrey = 0xFF8A8A8A, kPaint = 0xFFC8462C;

// A filled arrowhead at the tip, pointing along the angle.
std::vector<SPoint> Head(SPoint tip, double angle, double length, double half)
{
    // (ux, uy) is the pointing direction and (-uy, ux) lies square to it. With the tip at (10, 0),
    // angle 0, length 4 and half 3, the base is centred on (6, 0) and its corners are (6, 3) and
    // (6, -3).
    const double ux = std::cos(angle), uy = std::sin(angle);
    const SPoint back{tip.x - length * ux, tip.y - length * uy};
    return {tip, {back.x - half * uy, back.y + half * ux}, {back.x + half * uy, back.y - half * ux}};
}

// One cursor picture: the shapes in the cursors' two looks.
class CPicture : public CShapePicture {
public:
    using CShapePicture::CShapePicture;

    // Dark lines with a white halo.
    void Lines(const std::vector<Inside>& wide, const std::vector<Inside>& narrow)
    {
        // All the halos go down before any dark line; done shape by shape, the halo of a later
        // line would cut into an earlier one where they meet.
        for (const Inside& shape : wide)
            Fill(shape, kPaper);
        for (const Inside& shape : narrow)
            Fill(shape, kInk);
    }
    // White shapes inside one dark rim: the rim (the shapes grown) first, then the shapes.
    void Silhouette(const std::vector<Inside>& grown, const std::vector<Inside>& shapes, uint32_t colour = kPaper)
    {
        // Filling all the grown shapes first lets the plain ones cover the rim wherever two parts
        // overlap, so the parts read as one body with a single outline.
        for (const Inside& shape : grown)
            Fill(shape, kInk);
        for (const Inside& shape : shapes)
            Fill(shape, colour);
    }
};

// --- The pictures ---

void Crosshair(CPicture& p, double c, double arm, double gap, double width)
{
    // c counts whole pixels at scale 1, and the half moves to the middle of that pixel. For c = 8
    // and width 1 a line covers exactly 8 to 9, which keeps it sharp; an arm of 8.5 then runs from
    // 0 to 17, the full picture.
    const double e = c + 0.5;
    const std::vector<std::vector<SPoint>> arms = {{{e, e - arm}, {e, e - gap}}, {{e, e + gap}, {e, e + arm}},
                                                   {{e - arm, e}, {e - gap, e}}, {{e + gap, e}, {e + arm, e}}};
    std::vector<Inside> wide, narrow;
    for (const auto& a : arms) {
        // Two units more in width make a halo of one unit on either side; the centre dot gets the
        // same by adding 1 to its radius.
        wide.push_back(Stroke(a, width + 2));
        narrow.push_back(Stroke(a, width));
    }
    wide.push_back(Disc({e, e}, width / 2 + 1));
    narrow.push_back(Disc({e, e}, width / 2));
    p.Lines(wide, narrow);
}

// An open hand seen from the palm, fingers up; k scales the design.
void Hand(CPicture& p, double k)
{
    // Scales the points only. Widths and rims below are multiplied by k on their own, and a length
    // added without k would look wrong in the large form.
    const auto s = [k](double x, double y) { return SPoint{x * k, y * k}; };
    const std::vector<SPoint> palm = {s(6, 12), s(17, 12), s(18, 17), s(15, 22), s(8, 22), s(5, 17)};
    const std::vector<std::pair<std::vector<SPoint>, double>> fingers = {{{s(7.5, 13), s(7, 5)}, 2.6 * k},   {{s(10.5, 12), s(10.5, 3)}, 2.6 * k},
                                          {{s(13.5, 12), s(13.8, 4)}, 2.6 * k}, {{s(16.3, 13), s(17, 7)}, 2.4 * k},
                                          {{s(6, 17), s(3, 13)}, 2.6 * k}};
    std::vector<Inside> grown{Polygon(palm, 1.0 * k)}, shapes{Polygon(palm)};
    for (const auto& [points, width] : fingers) {
        // A stroke grows on both sides, so 2 * k in width matches the k by which the palm is
        // grown.
        grown.push_back(Stroke(points, width + 2 * k));
        shapes.push_back(Stroke(points, width));
    }
    p.Silhouette(grown, shapes);
}

// A circular arrow around the centre.
void Rotate(CPicture& p, double k)
{
    const SPoint c{12 * k, 12 * k};
    const double r = 7.5 * k;
    const auto arc = Arc(c, r, -0.35 * kPi, 1.2 * kPi);
    // The arc's starting angle is repeated here, and the head's 0.15 * kPi is that angle plus a
    // quarter turn, which is tangent to the circle. Change the three together. For k = 1 this
    // point is about (15.4, 5.3), and the head's tip is then shifted to (17.6, 6.5).
    const SPoint tip{c.x + r * std::cos(-0.35 * kPi), c.y + r * std::sin(-0.35 * kPi)};
    const auto head = Head({tip.x + 2.2 * k, tip.y + 1.2 * k}, 0.15 * kPi, 5 * k, 3.6 * k);
    p.Silhouette({Stroke(arc, 4.6 * k), Polygon(head, 1.0 * k)}, {Stroke(arc, 2.6 * k), Polygon(head)});
}

// A magnifier whose lens centre is the hot spot, with a plus in the lens.
void Zoom(CPicture& p, double k)
{
    const SPoint c{9.5 * k, 9.5 * k};
    p.Silhouette({Disc(c, 7.6 * k), Stroke({{14.5 * k, 14.5 * k}, {21 * k, 21 * k}}, 5.2 * k)},
                 {Disc(c, 6.4 * k), Stroke({{14.5 * k, 14.5 * k}, {21 * k, 21 * k}}, 3.2 * k)});
    // The ring and the plus must follow the silhouette, whose white lens would otherwise cover
    // them.
    p.Fill(Ring(c, 5.4 * k, 1.4 * k), kInk);
    p.Fill(Stroke({{c.x - 3 * k, c.y}, {c.x + 3 * k, c.y}}, 1.3 * k), kInk);
    p.Fill(Stroke({{c.x, c.y - 3 * k}, {c.x, c.y + 3 * k}}, 1.3 * k), kInk);
}

// A double arrow through the centre at the angle, half length l.
void DoubleArrow(CPicture& p, SPoint c, double angle, double l)
{
    const double ux = std::cos(angle), uy = std::sin(angle);
    // The ends are the tips of the heads, so the picture needs room for the rim beyond them. With
    // the centre at 11.5 and l = 10 they lie at 1.5 and 21.5 in a width of 23.
    const SPoint a{c.x - l * ux, c.y - l * uy}, b{c.x + l * ux, c.y + l * uy};
    // The head at a is turned by half a circle so that both point outwards.
    const auto headA = Head(a, angle + kPi, 4.5, 3.6), headB = Head(b, angle, 4.5, 3.6);
    p.Silhouette({Stroke({a, b}, 4.4), Polygon(headA, 1), Polygon(headB, 1)},
                 {Stroke({a, b}, 2.4), Polygon(headA), Polygon(headB)});
}

// Four arrows from one centre, a quarter turn apart. They are gathered into one silhouette because
// drawing them one by one would lay the rim of each later arm across the white middle.
void Move(CPicture& p, SPoint c, double l)
{
    std::vector<Inside> grown, shapes;
    for (int i = 0; i < 4; ++i) {
        const double a = i * kPi / 2, ux = std::cos(a), uy = std::sin(a);
        const SPoint tip{c.x + l * ux, c.y + l * uy};
        const auto head = Head(tip, a, 4.2, 3.4);
        grown.push_back(Stroke({c, tip}, 4.4));
        grown.push_back(Polygon(head, 1));
        shapes.push_back(Stroke({c, tip}, 2.4));
        shapes.push_back(Polygon(head));
    }
    p.Silhouette(grown, shapes);
}

void NoEntry(CPicture& p)
{
    const SPoint c{10.5, 10.5};
    // The bar's ends lie about 7.07 from the centre, on the middle line of the ring of radius 7,
    // so the white of bar and ring joins. The grown widths are 5 against 3, one unit of rim on
    // either side.
    p.Silhouette({Ring(c, 7, 5), Stroke({{5.5, 15.5}, {15.5, 5.5}}, 5)}, {Ring(c, 7, 3), Stroke({{5.5, 15.5}, {15.5, 5.5}}, 3)});
}

void Target(CPicture& p)
{
    Crosshair(p, 10, 10, 2, 1.2);
    // Drawn over the crosshair, so the ring's white band interrupts the arms where it crosses
    // them, leaving 0.7 of white on either side of the dark circle.
    p.Fill(Ring({10.5, 10.5}, 6, 2.6), kPaper);
    p.Fill(Ring({10.5, 10.5}, 6, 1.2), kInk);
}

// --- Tool icons: drawn along the diagonal, the tip at the lower left ---

// A point along the diagonal from the tip (2, 22) toward (22, 2): t along it, s across it.
SPoint Diag(double t, double s)
{
    // The sine and cosine of 45 degrees, which keep t and s in true picture units. A step in t
    // goes right and up, a positive s right and down: Diag(10, 0) is about (9.07, 14.93).
    const double r = std::sqrt(0.5);
    return SPoint{2 + t * r + s * r, 22 - t * r + s * r};
}

// Keeps the order given, so the (t, s) pairs must go round the outline in turn.
std::vector<SPoint> DiagPoly(std::initializer_list<std::pair<double, double>> ts)
{
    std::vector<SPoint> points;
    for (const auto& [t, s] : ts)
        points.push_back(Diag(t, s));
    return points;
}

// A stroke of the tool's shape.
struct SStroke {
    std::vector<SPoint> points;
    // The width of the white part; ToolShapes adds the rim.
    double width;
};

// Takes plain shapes and derives the rims itself. Parts that belong to one tool should go into one
// call, since a second call would paint its rim over the first. Either list may be empty.
void ToolShapes(CPicture& p, const std::vector<std::vector<SPoint>>& polygons, const std::vector<SStroke>& strokes)
{
    std::vector<Inside> grown, shapes;
    for (const auto& poly : polygons) {
        grown.push_back(Polygon(poly, 1));
        shapes.push_back(Polygon(poly));
    }
    for (const SStroke& s : strokes) {
        grown.push_back(Stroke(s.points, s.width + 2));
        shapes.push_back(Stroke(s.points, s.width));
    }
    p.Silhouette(grown, shapes);
}

void Brush(CPicture& p, bool pressed, bool round)
{
    // Handle, ferrule, head; pressed, the head bends and leaves paint.
    const double bend = pressed ? 2.2 : 0;
    // bend shifts the head sideways but leaves its points at t = 12 alone, so it stays joined to
    // the ferrule. For the round head pressed, the tip moves from s = 0 to 2.2 * 1.6 = 3.52 and
    // the sides at t = 7 from -2.4 and 2.4 to -0.2 and 4.6.
    ToolShapes(p,
               {DiagPoly({{12, -1.9}, {15, -1.9}, {15, 1.9}, {12, 1.9}}),
                round ? DiagPoly({{12, -2.2}, {7, -2.4 + bend}, {0.5, bend * 1.6}, {7, 2.4 + bend}, {12, 2.2}})
                      : DiagPoly({{12, -2.4}, {2, -3.2 + bend}, {0.5, bend}, {2, 3.2 + bend}, {12, 2.4}})},
               {{{Diag(15, 0), Diag(27, 0)}, 2.6}});
    p.Fill(Polygon(DiagPoly({{11.5, -1.6}, {12.5, -1.6}, {12.5, 1.6}, {11.5, 1.6}})), kGrey);
    if (pressed)
        p.Fill(Disc(Diag(-0.5, 4.5), 1.6), kPaint);
}

void Stick(CPicture& p, double width, double tipLength, bool band)
{
    ToolShapes(p, {DiagPoly({{tipLength, -width / 2}, {24, -width / 2}, {24, width / 2}, {tipLength, width / 2}, {0.3, 0}})},
               {});
    if (band)
        p.Fill(Polygon(DiagPoly({{11, -width / 2}, {17, -width / 2}, {17, width / 2}, {11, width / 2}})), kGrey);
}

void Pencil(CPicture& p)
{
    Stick(p, 4.4, 6, false);
    // The cone grows from 0 at t = 0.3 to 2.2 at t = 6, which is about 0.81 at t = 2.4, so a lead
    // of half width 0.8 just fills it without touching the rim.
    p.Fill(Polygon(DiagPoly({{0.4, 0}, {2.4, -0.8}, {2.4, 0.8}})), kInk);
    p.Fill(Stroke({Diag(6, 0), Diag(24, 0)}, 0.9), kGrey);
}

void InkPen(CPicture& p)
{
    ToolShapes(p, {DiagPoly({{0.3, 0}, {6, -3.2}, {10, -2.4}, {10, 2.4}, {6, 3.2}})}, {{{Diag(10, 0), Diag(25, 0)}, 3.2}});
    // The slit of the nib, ending in the round hole at t = 6.5.
    p.Fill(Stroke({Diag(1.5, 0), Diag(6, 0)}, 0.8), kInk);
    p.Fill(Disc(Diag(6.5, 0), 0.9), kInk);
}

void Knife(CPicture& p)
{
    ToolShapes(p, {DiagPoly({{0.3, 0.5}, {4, -2.6}, {11, -2.2}, {12, -0.4}, {11, 1.4}})},
               {{{Diag(12, -0.4), Diag(15, 0.5)}, 1.2}, {{Diag(15, 0.5), Diag(25, 0.5)}, 3.2}});
}

void Tube(CPicture& p)
{
    ToolShapes(p, {DiagPoly({{3.5, -1.8}, {6, -1.8}, {6, 1.8}, {3.5, 1.8}}), DiagPoly({{6, -2.4}, {8, -4.5}, {22, -4.8}, {22, 4.8}, {8, 4.5}, {6, 2.4}})},
               {{{Diag(0.8, 0), Diag(3.5, 0)}, 2.2}});
    // The body reaches about 4.6 to either side here, so the label spans it from rim to rim.
    p.Fill(Polygon(DiagPoly({{12, -4.6}, {16, -4.6}, {16, 4.6}, {12, 4.6}})), kPaint);
}

void Airbrush(CPicture& p)
{
    ToolShapes(p, {DiagPoly({{5, -2.6}, {18, -2.6}, {18, 2.6}, {5, 2.6}, {3, 0}})},
               {{{Diag(12, 2.6), Diag(12, 6)}, 2.4}, {{Diag(18, 0), Diag(24, 0)}, 2.0}});
    // The spray dots are in plain picture coordinates, not along the diagonal.
    for (const SPoint d : {SPoint{2.5, 20.5}, SPoint{4.5, 22.5}, SPoint{1.5, 17.5}})
        p.Fill(Disc(d, 0.9), kInk);
}

void Glitter(CPicture& p)
{
    const auto star = [](SPoint c, double r) {
        std::vector<SPoint> points;
        for (int i = 0; i < 8; ++i) {
            // Alternating the full radius with 0.35 of it makes a star of four points: for r = 5.5
            // the inner corners lie at 1.925.
            const double a = i * kPi / 4, q = i % 2 ? r * 0.35 : r;
            points.push_back({c.x + q * std::cos(a), c.y + q * std::sin(a)});
        }
        return points;
    };
    ToolShapes(p, {star({6, 17}, 5.5), star({15, 9}, 4.5), star({19, 18}, 3.2)}, {});
}

void Eraser(CPicture& p)
{
    ToolShapes(p, {DiagPoly({{0.5, -4}, {18, -4}, {18, 4}, {0.5, 4}})}, {});
    p.Fill(Polygon(DiagPoly({{0.5, -4}, {6, -4}, {6, 4}, {0.5, 4}})), kGrey);
}

void Gloop(CPicture& p)
{
    ToolShapes(p, {}, {{{Diag(9, 0), Diag(24, 0)}, 3.0}, {{Diag(2.5, 0), Diag(9, 0)}, 6.0}});
    p.Fill(Disc(Diag(1, 2), 2.2), kPaint);
    p.Fill(Stroke({Diag(1, 2), Diag(-1.5, 3.5)}, 1.6), kPaint);
}

void Sticker(CPicture& p)
{
    ToolShapes(p, {{{3, 8}, {15, 8}, {20, 13}, {20, 21}, {3, 21}}}, {});
    // The turned corner is the missing one, (20, 8), mirrored across the cut from (15, 8) to (20,
    // 13), which puts it at (15, 13).
    p.Fill(Polygon({{15, 8}, {15, 13}, {20, 13}}), kGrey);
    p.Fill(Disc({10, 15}, 3), kPaint);
}

// Shares its name with the picture's own method; p.Fill in here calls that method, not this
// function.
void Fill(CPicture& p)
{
    ToolShapes(p, {{{9, 4}, {19, 11}, {13, 20}, {3, 13}}}, {});
    p.Fill(Polygon({{4.5, 12.5}, {13, 19}, {8, 19.5}, {4, 16}}), kPaint);
    p.Fill(Stroke({{3, 14}, {2.2, 21}}, 2), kPaint);
}

void Sampler(CPicture& p)
{
    ToolShapes(p, {DiagPoly({{0.3, 0}, {2, -1.2}, {12, -1.6}, {12, 1.6}, {2, 1.2}})},
               {{{Diag(12, 0), Diag(16, 0)}, 4.6}, {{Diag(16, 0), Diag(24, 0)}, 3.2}});
    // Narrower than the tube, so a white wall shows beside the paint: at t = 6 the tube reaches
    // 1.36 to either side, the paint 0.9.
    p.Fill(Polygon(DiagPoly({{1, -0.6}, {6, -0.9}, {6, 0.9}, {1, 0.6}})), kPaint);
}

void Clone(CPicture& p)
{
    ToolShapes(p, {{{2, 17}, {18, 17}, {18, 21}, {2, 21}}, {{6, 13}, {14, 13}, {14, 17}, {6, 17}}},
               {{{{10, 5}, {10, 13}}, 3.4}});
    // The knob is filled by hand after the silhouette, which gives it a rim all the way round,
    // also where it meets the handle; inside ToolShapes the two would merge.
    p.Fill(Disc({10, 4.5}, 3.2), kInk);
    p.Fill(Disc({10, 4.5}, 2.2), kPaper);
}

struct SCursor {
    // The file name without the scale suffix and extension.
    const char* file;
    double width, height;
    // Called once for each scale, so it must draw the same design each time and depend on nothing
    // left from an earlier call.
    std::function<void(CPicture&)> draw;
};

std::vector<SCursor> Cursors()
{
    return {
        {"move", 21, 21, [](CPicture& p) { Move(p, {10.5, 10.5}, 9); }},
        {"resize-horizontal", 23, 13, [](CPicture& p) { DoubleArrow(p, {11.5, 6.5}, 0, 10); }},
        {"resize-vertical", 13, 23, [](CPicture& p) { DoubleArrow(p, {6.5, 11.5}, kPi / 2, 10); }},
        {"resize-diagonal", 19, 19, [](CPicture& p) { DoubleArrow(p, {9.5, 9.5}, kPi / 4, 8.5); }},
        {"resize-antidiagonal", 19, 19, [](CPicture& p) { DoubleArrow(p, {9.5, 9.5}, -kPi / 4, 8.5); }},
        {"precise", 17, 17, [](CPicture& p) { Crosshair(p, 8, 8.5, 2, 1.0); }},
        {"pan", 22, 24, [](CPicture& p) { Hand(p, 1.0); }},
        {"pan-large", 33, 36, [](CPicture& p) { Hand(p, 1.5); }},
        {"rotate-large", 36, 36, [](CPicture& p) { Rotate(p, 1.5); }},
        {"zoom-large", 35, 35, [](CPicture& p) { Zoom(p, 1.5); }},
        {"no-entry", 21, 21, NoEntry},
        {"rotate", 24, 24, [](CPicture& p) { Rotate(p, 1.0); }},
        {"precise-large", 25, 25, [](CPicture& p) { Crosshair(p, 12, 12.5, 3, 1.6); }},
        {"zoom", 23, 23, [](CPicture& p) { Zoom(p, 1.0); }},
        {"target", 21, 21, Target},
        {"tool-oil", 24, 24, [](CPicture& p) { Brush(p, false, false); }},
        {"tool-chalk", 24, 24, [](CPicture& p) { Stick(p, 5.4, 1.5, false); }},
        {"tool-crayon", 24, 24, [](CPicture& p) { Stick(p, 4.6, 5, true); }},
        {"tool-pen", 24, 24, [](CPicture& p) { Stick(p, 3.8, 4, true); }},
        {"tool-airbrush", 24, 24, Airbrush},
        {"tool-ink-pen", 24, 24, InkPen},
        {"tool-knife", 24, 24, Knife},
        {"tool-pencil", 24, 24, Pencil},
        {"tool-tube", 24, 24, Tube},
        {"tool-watercolour", 24, 24, [](CPicture& p) { Brush(p, false, true); }},
        {"tool-glitter", 24, 24, Glitter},
        {"tool-eraser", 24, 24, Eraser},
        {"tool-gloop", 24, 24, Gloop},
        {"tool-sticker", 24, 24, Sticker},
        {"tool-fill", 24, 24, Fill},
        {"tool-sampler", 24, 24, Sampler},
        {"tool-watercolour-pressed", 24, 24, [](CPicture& p) { Brush(p, true, true); }},
        {"tool-oil-pressed", 24, 24, [](CPicture& p) { Brush(p, true, false); }},
        {"tool-clone", 24, 24, Clone},
    };
}


} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pictova-cursors FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const SCursor& cursor : Cursors())
        for (int scale = 1; scale <= 2; ++scale) {
            // The design is drawn anew at each scale instead of enlarging the first picture, so
            // the edges of the second are worked out at its own resolution.
            CPicture picture(cursor.width, cursor.height, scale);
            cursor.draw(picture);
            const std::string path = folder + "/" + cursor.file + "-x" + std::to_string(scale) + ".png";
            // The first failure ends the run with 1, and pictures written before it stay in the
            // folder; a wrong number of arguments gives 2. FOLDER is not created here.
            if (!toolfiles::WritePng(picture.Image(), path)) {
                std::fprintf(stderr, "pictova-cursors: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    return 0;
}
