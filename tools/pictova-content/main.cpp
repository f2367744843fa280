// pictova-content FOLDER
// Draws the painting content the program ships as images and writes them
// as 8-bit grey PNG files into FOLDER:
//   paper-grain.png   the default paper grain (image resource 80): a fine,
//                     even tooth with scattered fibres, repeating without a
//                     seam, average grey, so that dry media catch on it and
//                     the lit paper shows its relief
//   environment.png   the environment map metallic paint reflects (image
//                     resource 10): a soft studio of two light boxes over a
//                     darker floor
// The files under resources/images/content/ were made by this program; run
// it again after changing it and check the new files in.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/Field.h"
#include "common/PngFile.h"
#include "raster/CImage8.h"
#include "raster/CRandom.h"

namespace {

using namespace toolfiles;

constexpr int32_t kGrainSide = 512;
constexpr int32_t kEnvironmentSide = 256;

// The paper's tooth: octaves of noise from two to thirty-two pixels, the
// finest strongest.
void AddTooth(CField& field)
{
    struct SOctave {
        int32_t cell;
        double weight;
    };
    static constexpr SOctave kOctaves[] = {{2, 0.5}, {4, 0.9}, {8, 0.5}, {16, 0.25}, {32, 0.12}};
    for (const SOctave& o : kOctaves)
        for (int32_t y = 0; y < field.Side(); ++y)
            for (int32_t x = 0; x < field.Side(); ++x)
                field.At(x, y) += o.weight * TiledNoise(x, y, o.cell, field.Side());
}

// Short, gently bending fibres in every direction, most of them raised a
// little above the tooth, some pressed into it; drawn as soft dots a
// fraction of a pixel apart, wrapping at the edges.
void AddFibres(CField& field, CRandom& random)
{
    constexpr int kFibres = 3400;
    for (int i = 0; i < kFibres; ++i) {
        double x = random.GetReal() * field.Side();
        double y = random.GetReal() * field.Side();
        double angle = random.GetReal() * 2 * kPi;
        const double length = 5 + 22 * random.GetReal() * random.GetReal();
        const double height = (random.GetReal() < 0.8 ? 1.0 : -0.7) * (0.35 + 0.4 * random.GetReal());
        const double bend = (random.GetReal() - 0.5) * 0.12;
        for (double t = 0; t < length; t += 0.35) {
            // Each fibre fades in and out at its ends.
            const double fade = std::sin(kPi * t / length);
            const int32_t cx = int32_t(std::floor(x)), cy = int32_t(std::floor(y));
            for (int32_t dy = -1; dy <= 2; ++dy)
                for (int32_t dx = -1; dx <= 2; ++dx) {
                    const double ddx = double(cx + dx) - x, ddy = double(cy + dy) - y;
                    field.At(cx + dx, cy + dy) += 0.16 * height * fade * std::exp(-(ddx * ddx + ddy * ddy) / 0.55);
                }
            x += 0.35 * std::cos(angle);
            y += 0.35 * std::sin(angle);
            angle += bend;
        }
    }
}

// A light box: 1 inside the rectangle of the centre and half sizes, falling
// off smoothly outside it.
double LightBox(double x, double y, double cx, double cy, double hx, double hy, double soft)
{
    const double inX = 1 - SoftStep(hx, soft, std::fabs(x - cx));
    const double inY = 1 - SoftStep(hy, soft, std::fabs(y - cy));
    return inX * inY;
}

// The environment map over the environment vector's x and y (-1 .. 1, y
// down): a gently lit room, darker toward the floor below the horizon, a
// large soft box above to the left and a tall strip light to the right.
// Flat paint looks at the middle, bright enough for flat metal to keep
// about its colour; tilted paint sees the boxes and the floor.
void DrawEnvironment(CField& field)
{
    const int32_t side = field.Side();
    for (int32_t j = 0; j < side; ++j)
        for (int32_t i = 0; i < side; ++i) {
            const double x = double(i) / (side - 1) * 2 - 1;
            const double y = double(j) / (side - 1) * 2 - 1;
            const double room = 0.8 - 0.1 * y - 0.12 * (x * x + y * y);
            const double floor = SoftStep(0.45, 0.3, y);
            double v = room * (1 - 0.6 * floor);
            v += 0.35 * LightBox(x, y, -0.32, -0.4, 0.24, 0.16, 0.2);
            v += 0.25 * LightBox(x, y, 0.55, -0.1, 0.07, 0.4, 0.14);
            // A faint unevenness, as a real room has.
            v += 0.05 * TiledNoise(i, j, 32, side);
            field.At(i, j) = v;
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pictova-content FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The lattice of the noise is seeded by the thread's generator.
    CNoise::m_rndRand = CRandom{0x5EED, 0x9A9E};
    CField grain(kGrainSide);
    AddTooth(grain);
    CRandom random{0x0F1B, 0x4E55};
    AddFibres(grain, random);
    grain.Soften();
    grain.Normalise(128, 38);
    CImage8 paper(kGrainSide, kGrainSide);
    ToImage(grain, 1, paper);

    CField room(kEnvironmentSide);
    DrawEnvironment(room);
    room.Soften();
    CImage8 environment(kEnvironmentSide, kEnvironmentSide);
    ToImage(room, 255, environment);

    if (!toolfiles::WritePng(paper, folder + "/paper-grain.png") ||
        !toolfiles::WritePng(environment, folder + "/environment.png")) {
        std::fprintf(stderr, "pictova-content: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
