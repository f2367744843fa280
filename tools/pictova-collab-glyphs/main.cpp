// pictova-collab-glyphs FOLDER
// Draws the glyph of the tray bar's friends button (image 160200: two
// people, one behind the other) as an 8-bit grey mask, white the glyph on
// black, 20 units square at interface scales 1 and 2 (friends-x1.png,
// friends-x2.png), anti-aliased. The files of these names under
// resources/images/menubar/ were made by this program; run it again after
// changing it and check the new files in.
#include <cmath>
#include <cstdio>
#include <string>

#include "common/PngFile.h"
#include "raster/CImage8.h"

namespace {

constexpr double kSide = 20;
// Samples per pixel along each axis.
constexpr int kSamples = 4;

struct SPerson {
    double x, headY, headRadius, shouldersY, bodyRadius, feetY;
};

// A head over rounded shoulders cut off straight at the feet.
bool InPerson(const SPerson& p, double x, double y, double grow)
{
    if (std::hypot(x - p.x, y - p.headY) <= p.headRadius + grow)
        return true;
    return y <= p.feetY + grow && std::hypot(x - p.x, y - (p.shouldersY + p.bodyRadius)) <= p.bodyRadius + grow;
}

// The friend in front, and the one behind it with a gap cut around the first.
bool InGlyph(double x, double y)
{
    constexpr SPerson front{7.6, 7.8, 3.2, 12.4, 5.9, 17.5};
    constexpr SPerson behind{13.4, 5.4, 2.7, 9.6, 5.2, 15.0};
    constexpr double kGap = 1.2;
    return InPerson(front, x, y, 0) || (InPerson(behind, x, y, 0) && !InPerson(front, x, y, kGap));
}

bool WriteGlyph(const std::string& path, int scale)
{
    const int32_t side = int32_t(kSide) * scale;
    CImage8 image(side, side);
    void* bits = nullptr;
    if (image.Lock(bits) || !bits)
        return false;
    auto* rows = static_cast<uint8_t*>(bits);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    inside += InGlyph((x + (sx + 0.5) / kSamples) / scale, (y + (sy + 0.5) / kSamples) / scale);
            rows[size_t(y) * size_t(image.RowBytes()) + size_t(x)] =
                uint8_t(std::lround(255.0 * inside / (kSamples * kSamples)));
        }
    return toolfiles::WritePng(image, path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pictova-collab-glyphs FOLDER\n");
        return 2;
    }
    for (int scale : {1, 2}) {
        const std::string path = std::string(argv[1]) + "/friends-x" + std::to_string(scale) + ".png";
        if (!WriteGlyph(path, scale)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
