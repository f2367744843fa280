// The sticker sheets: each a row of stickers drawn as surfaces (colour,
// relief, gloss and, for metal, how metallic), cut into a sheet by the
// program's own sheet maker and written by its sheet writer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "LibraryFiles.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "common/Shading.h"
#include "common/Shapes.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "stickers/CSticker.h"
#include "stickers/CStickerSheet.h"
#include "stickers/CStickerSheetMaker.h"

namespace library {
namespace {

using toolshading::SoftStep;
using toolshading::TiledNoise;
using toolshapes::kPi;
using toolshapes::SPoint;

constexpr int32_t kCell = 128;
constexpr int kSamples = 4;

// What a point of a sticker is made of: its colour, its height above the
// paper (0 .. 1), its gloss and how metallic it is (0 .. 1).
struct SSurface {
    uint32_t rgb = 0;
    double height = 0, gloss = 0, metal = 0;
};

// A sticker as its surface at each point of its cell (x and y -1 .. 1, y
// down): false outside the sticker.
using Material = std::function<bool(double x, double y, SSurface& surface)>;

struct SSheet {
    const char* file;
    const char* title;
    std::vector<Material> stickers;
};

// The colours a and b mixed, t of b.
uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// A gentle dome over the distance from the edge (0 at the rim, 1 within).
double Dome(double inside) { return std::sqrt(std::clamp(inside, 0.0, 1.0)); }

// Noise over the cell, -0.5 .. 0.5, of cells the fraction of a sticker wide.
double Grain(double x, double y, int32_t cell)
{
    return TiledNoise(int32_t((x + 1) * kCell * 2), int32_t((y + 1) * kCell * 2), cell, kCell * 4);
}

// --- Flowers ---

// A flower of the petals around a centre: the petals' radius follows the
// angle; the centre is raised and seeded.
Material Flower(int petals, double sharpness, uint32_t petal, uint32_t tip, double centre, uint32_t middle)
{
    return [=](double x, double y, SSurface& s) {
        const double r = std::hypot(x, y), a = std::atan2(y, x);
        const double lobe = std::pow(std::fabs(std::cos(petals * a / 2)), sharpness);
        const double edge = 0.92 * (0.35 + 0.65 * lobe);
        if (r > edge)
            return false;
        if (r < centre) {
            s.rgb = Mix(middle, 0x2A1A08, 0.5 + Grain(x, y, 6));
            s.height = 0.6 + 0.4 * Dome(1 - r / centre) + 0.15 * Grain(x, y, 4);
            s.gloss = 0.15;
            return true;
        }
        const double along = (r - centre) / std::max(edge - centre, 1e-6);
        s.rgb = Mix(Mix(petal, tip, along), 0x000000, 0.18 * (1 - lobe));
        s.height = 0.35 * Dome(1 - along) + 0.1;
        s.gloss = 0.35;
        return true;
    };
}

// --- Leaves ---

// A leaf along the diagonal from stem to tip, its half width following the
// length; the midrib and the side veins darker and raised a little.
Material Leaf(double width, double lobes, uint32_t green, uint32_t vein)
{
    return [=](double x, double y, SSurface& s) {
        // Along the leaf (-1 stem .. 1 tip) and across it.
        const double u = (x - y) / std::sqrt(2.0) / 0.92, v = (x + y) / std::sqrt(2.0);
        if (u < -1 || u > 1)
            return false;
        const double t = (u + 1) / 2;
        double half = width * std::pow(std::sin(kPi * t), 0.8) * (1 - 0.25 * t);
        if (lobes > 0)
            half *= 1 + 0.3 * std::fabs(std::sin(lobes * kPi * t));
        const bool stem = std::fabs(v) < 0.025 && u < -0.8;
        if (std::fabs(v) > half && !stem)
            return false;
        const double midrib = std::fabs(v) < 0.03 ? 1 : 0;
        const double veins = SoftStep(0.85, 0.1, std::fabs(std::sin(9 * (u + 1.6 * std::fabs(v)))));
        s.rgb = Mix(Mix(green, vein, std::max(midrib, 0.6 * veins)), 0x000000, 0.15 * std::fabs(v) / std::max(half, 0.01));
        s.height = 0.25 + 0.25 * Dome(1 - std::fabs(v) / std::max(half, 0.01)) + 0.15 * midrib;
        s.gloss = 0.55;
        return true;
    };
}

// --- Stars ---

Material Star(int tips, double inner, uint32_t colour, double gloss)
{
    const std::vector<SPoint> corners = toolshapes::StarCorners({0, 0}, tips, 0.95, inner, -kPi / 2);
    return [=](double x, double y, SSurface& s) {
        if (!toolshapes::InsidePolygon(corners, x, y))
            return false;
        // Each arm is a ridge: highest along the line to its tip.
        const double a = std::atan2(y, x) + kPi / 2;
        const double ridge = std::fabs(std::cos(tips * a / 2));
        s.rgb = Mix(colour, 0xFFFFFF, 0.35 * ridge * (1 - std::hypot(x, y)));
        s.height = 0.3 + 0.5 * ridge * (1 - std::hypot(x, y));
        s.gloss = gloss;
        return true;
    };
}

Material Crescent(uint32_t colour)
{
    return [=](double x, double y, SSurface& s) {
        const double outer = std::hypot(x, y), bite = std::hypot(x - 0.38, y - 0.18);
        if (outer > 0.9 || bite < 0.7)
            return false;
        s.rgb = Mix(colour, 0x8A8570, 0.3 + 0.6 * Grain(x, y, 8));
        s.height = 0.3 + 0.4 * Dome(std::min(0.9 - outer, bite - 0.7) * 5);
        s.gloss = 0.2;
        return true;
    };
}

// --- Stones ---

// A pebble: a rounded, slightly uneven outline, domed, speckled.
Material Pebble(double sx, double sy, double turn, uint32_t stone, uint32_t speck)
{
    return [=](double x, double y, SSurface& s) {
        const double c = std::cos(turn), n = std::sin(turn);
        const double u = (c * x + n * y) / sx, v = (-n * x + c * y) / sy;
        const double a = std::atan2(v, u);
        const double edge = 1 + 0.06 * std::sin(3 * a + turn) + 0.04 * std::cos(5 * a);
        const double r = std::pow(std::pow(std::fabs(u), 2.4) + std::pow(std::fabs(v), 2.4), 1 / 2.4);
        if (r > edge)
            return false;
        const double specks = SoftStep(0.3, 0.1, Grain(x, y, 3));
        s.rgb = Mix(Mix(stone, speck, specks), 0x000000, 0.25 * r / edge);
        s.height = 0.15 + 0.85 * Dome(1 - r / edge) + 0.05 * Grain(x, y, 5);
        s.gloss = 0.3;
        return true;
    };
}

// --- Metal ---

// A coin: a raised rim, a flat field and a raised star in the middle, all
// of polished metal that mirrors the room.
Material Coin(uint32_t metal)
{
    const std::vector<SPoint> star = toolshapes::StarCorners({0, 0}, 5, 0.45, 0.2, -kPi / 2);
    return [=](double x, double y, SSurface& s) {
        const double r = std::hypot(x, y);
        if (r > 0.9)
            return false;
        const bool rim = r > 0.75, raised = rim || toolshapes::InsidePolygon(star, x, y);
        s.rgb = Mix(metal, 0x000000, raised ? 0 : 0.12);
        s.height = raised ? 0.8 : 0.5;
        s.gloss = 0.9;
        s.metal = 1;
        return true;
    };
}

// A rivet: a round domed head.
Material Rivet(uint32_t metal)
{
    return [=](double x, double y, SSurface& s) {
        const double r = std::hypot(x, y);
        if (r > 0.7)
            return false;
        s.rgb = metal;
        s.height = 0.2 + 0.8 * Dome(1 - r / 0.7);
        s.gloss = 0.85;
        s.metal = 1;
        return true;
    };
}

// A hexagonal nut with a round hole.
Material Nut(uint32_t metal)
{
    std::vector<SPoint> hexagon;
    for (int i = 0; i < 6; ++i)
        hexagon.push_back({0.88 * std::cos(kPi * i / 3), 0.88 * std::sin(kPi * i / 3)});
    return [=](double x, double y, SSurface& s) {
        const double r = std::hypot(x, y);
        if (r < 0.35 || !toolshapes::InsidePolygon(hexagon, x, y))
            return false;
        // The faces are bevelled toward the hole.
        s.rgb = Mix(metal, 0x000000, r < 0.45 ? 0.3 : 0);
        s.height = r < 0.45 ? 0.4 + (r - 0.35) * 4 : 0.8;
        s.gloss = 0.8;
        s.metal = 1;
        return true;
    };
}

const std::vector<SSheet>& Sheets()
{
    static const std::vector<SSheet> sheets = {
        {"Flowers/Garden Flowers.pvsk", "Garden Flowers",
         {Flower(12, 3, 0xFAFAF2, 0xFFFFFF, 0.22, 0xF2C21B), Flower(5, 0.6, 0xD8231E, 0xE8452B, 0.18, 0x231410),
          Flower(5, 0.9, 0x6A9BE0, 0x8DB6F0, 0.16, 0xF5D43A), Flower(20, 4, 0xF5B70F, 0xFFD340, 0.34, 0x5A3514)}},
        {"Leaves/Summer and Autumn Leaves.pvsk", "Summer and Autumn Leaves",
         {Leaf(0.42, 0, 0x4F8A2B, 0x8DBF5A), Leaf(0.16, 0, 0x7FA83C, 0xB9D37A), Leaf(0.5, 2.5, 0xD2541C, 0xF0A040),
          Leaf(0.45, 1.5, 0x2E5A1E, 0x6E9A4E)}},
        {"Stars/Night Sky.pvsk", "Night Sky",
         {Star(5, 0.4, 0xF6C83A, 0.7), Star(4, 0.18, 0xF4F8FF, 0.8), Star(6, 0.5, 0x5C8FE6, 0.6),
          Crescent(0xF2ECCF)}},
        {"Stones and Metal/Pebbles.pvsk", "Pebbles",
         {Pebble(0.9, 0.65, 0.3, 0x8C8A84, 0x5E5B56), Pebble(0.8, 0.8, 1.1, 0xC9B48E, 0x8F7A58),
          Pebble(0.92, 0.5, -0.5, 0x5E6C7A, 0x3E4650), Pebble(0.7, 0.6, 2.0, 0xEDEAE2, 0x9A958C)}},
        {"Stones and Metal/Coins and Rivets.pvsk", "Coins and Rivets",
         {Coin(0xE0B040), Coin(0xC8CCD2), Rivet(0xB86F3C), Nut(0x9AA0A8)}},
    };
    return sheets;
}

// The sheet's pictures, one per map, a cell per sticker in a row: the
// colour with the sticker's coverage as its alpha, and the height, gloss
// and metallic maps.
struct SPictures {
    explicit SPictures(int32_t count)
        : colour(count * kCell, kCell), height(count * kCell, kCell), gloss(count * kCell, kCell),
          metal(count * kCell, kCell)
    {
    }
    CImage colour;
    CImage8 height, gloss, metal;
    bool fMetal = false;
};

uint8_t Byte(double v) { return uint8_t(std::clamp(std::lround(v * 255), 0L, 255L)); }

// One pixel of a sticker: the surfaces of the samples inside it averaged.
void DrawPixel(const Material& material, int32_t column, int32_t px, int32_t py, SPictures& out)
{
    SSurface sum, one;
    double red = 0, green = 0, blue = 0;
    int hits = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
            const double x = (px + (sx + 0.5) / kSamples) / kCell * 2 - 1;
            const double y = (py + (sy + 0.5) / kSamples) / kCell * 2 - 1;
            one = SSurface{};
            if (!material(x, y, one))
                continue;
            ++hits;
            red += (one.rgb >> 16) & 0xFF;
            green += (one.rgb >> 8) & 0xFF;
            blue += one.rgb & 0xFF;
            sum.height += one.height;
            sum.gloss += one.gloss;
            sum.metal += one.metal;
        }
    const int32_t x = column * kCell + px;
    CImNav colour(&out.colour);
    CImNav8 height(&out.height), gloss(&out.gloss), metal(&out.metal);
    if (!hits) {
        colour.Row(py)[x] = CPixel(0u);
        height.Row(py)[x] = gloss.Row(py)[x] = metal.Row(py)[x] = 0;
        return;
    }
    const uint32_t alpha = uint32_t(std::lround(255.0 * hits / (kSamples * kSamples)));
    colour.Row(py)[x] = CPixel(alpha << 24 | uint32_t(std::lround(red / hits)) << 16 |
                               uint32_t(std::lround(green / hits)) << 8 | uint32_t(std::lround(blue / hits)));
    height.Row(py)[x] = Byte(sum.height / hits);
    gloss.Row(py)[x] = Byte(sum.gloss / hits);
    metal.Row(py)[x] = Byte(sum.metal / hits);
    out.fMetal = out.fMetal || sum.metal > 0;
}

// A sheet's identifier from its file name, the same at every build, so
// that stickers placed from a shipped sheet find it again.
CStickerSheetBase::SheetID IdentifierOf(const std::string& name)
{
    CStickerSheetBase::SheetID id{};
    uint64_t hash = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < id.size(); ++i) {
        for (const char c : name + char(i))
            hash = (hash ^ uint8_t(c)) * 0x100000001B3ull;
        id[i] = uint8_t(hash >> 29);
    }
    return id;
}

int WriteSheet(const std::string& library, const SSheet& sheet)
{
    SPictures pictures(int32_t(sheet.stickers.size()));
    for (size_t i = 0; i < sheet.stickers.size(); ++i)
        for (int32_t y = 0; y < kCell; ++y)
            for (int32_t x = 0; x < kCell; ++x)
                DrawPixel(sheet.stickers[i], int32_t(i), x, y, pictures);
    CStickerSheetMaker maker;
    maker.SetGrid(gCPoint{int32_t(sheet.stickers.size()), 1});
    int rc = maker.SetBlockImage(CSticker::kBaseColour, pictures.colour);
    rc = rc ? rc : maker.SetBlockImage(CSticker::kBaseHeight, pictures.height);
    rc = rc ? rc : maker.SetBlockImage(CSticker::kBaseGloss, pictures.gloss);
    if (pictures.fMetal)
        rc = rc ? rc : maker.SetBlockImage(CSticker::kBaseMetallic, pictures.metal);
    CStickerSheet made;
    rc = rc ? rc : maker.Convert(made);
    made.SetTitle(Text(sheet.title));
    made.SetID(IdentifierOf(sheet.file));
    gCMemFile bytes;
    rc = rc ? rc : made.SaveData(bytes, 1);
    if (rc) {
        std::fprintf(stderr, "pictova-library: the sheet %s was not made (%d)\n", sheet.file, rc);
        return rc;
    }
    return WriteLibraryFile(library, std::string("Stickers/") + sheet.file, bytes) ? kErrNone : kErrFileReadWrite;
}

} // namespace

int WriteStickerSheets(const std::string& library)
{
    for (const SSheet& sheet : Sheets())
        if (const int rc = WriteSheet(library, sheet))
            return rc;
    return kErrNone;
}

} // namespace library
