// The custom colour pickers: squares of colour a painter picks from, each a
// field of hues or of one family of colours, lighter toward the top.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ColourPickers.h"
#include "LibraryFiles.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "common/PngFile.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace library {
namespace {

constexpr int32_t kSide = 200;

struct SRGB {
    double r, g, b;
};

// The colour of the picker at (x, y), each 0 .. 1, y down.
using Field = std::function<SRGB(double x, double y)>;

SRGB FromHue(double hue)
{
    const auto channel = [hue](double offset) {
        const double t = std::fmod(hue + offset + 1.0, 1.0) * 6;
        return std::clamp(std::fabs(t - 3) - 1, 0.0, 1.0);
    };
    return {channel(0), channel(2.0 / 3), channel(1.0 / 3)};
}

SRGB Mix(SRGB a, SRGB b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

SRGB Of(uint32_t rgb)
{
    float c[3];
    ToRGB(rgb, c);
    return {c[0], c[1], c[2]};
}

// Lighter toward the top, darker toward the bottom, the colour itself in the middle.
SRGB Shade(SRGB colour, double y)
{
    return y < 0.5 ? Mix(SRGB{1, 1, 1}, colour, y * 2) : Mix(colour, SRGB{0, 0, 0}, (y - 0.5) * 1.6);
}

// The colours across, from left to right, each shaded from light to dark.
Field Across(std::vector<uint32_t> colours)
{
    return [colours](double x, double y) {
        const double at = std::clamp(x, 0.0, 1.0) * double(colours.size() - 1);
        const size_t i = std::min(size_t(at), colours.size() - 2);
        return Shade(Mix(Of(colours[i]), Of(colours[i + 1]), at - double(i)), y);
    };
}

const std::vector<SColourPicker>& Pickers()
{
    static const std::vector<SColourPicker> pickers = {
        {"Hues and Shades", 0},
        {"Earth Colours", 1},
        {"Skin Tones", 2},
        {"Sea and Sky", 3},
        {"Foliage", 4},
        {"Greys", 5},
    };
    return pickers;
}

Field FieldOf(int which)
{
    switch (which) {
    case 0: return [](double x, double y) { return Shade(FromHue(x), y); };
    case 1: return Across({0x6B432C, 0x8C5A32, 0xB8763E, 0xC0872F, 0x8C6A3F, 0x5C6B3A});
    case 2: return Across({0xF6D6C0, 0xE8B896, 0xC98E6A, 0x9C6644, 0x6B432C});
    case 3: return Across({0x021A33, 0x1F4E9A, 0x2FA3B5, 0x5B93D8, 0xBFE0F7});
    case 4: return Across({0x1E2E16, 0x2E5A1E, 0x4F8A2B, 0x7FA83C, 0xC4B23A});
    default: return [](double x, double) { return Mix(SRGB{1, 1, 1}, SRGB{0, 0, 0}, x); };
    }
}

uint32_t Byte(double v) { return uint32_t(std::clamp(std::lround(v * 255), 0L, 255L)); }

int WritePicker(const std::string& library, const SColourPicker& picker)
{
    CImage image(kSide, kSide);
    CImNav nav(&image);
    const Field field = FieldOf(picker.nField);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            const SRGB c = field((x + 0.5) / kSide, (y + 0.5) / kSide);
            nav.Row(y)[x] = CPixel(0xFF000000u | Byte(c.r) << 16 | Byte(c.g) << 8 | Byte(c.b));
        }
    gCMemFile bytes;
    if (!toolfiles::PngBytes(image, bytes))
        return kErrCreateObject;
    const std::string file = std::string("Colour Pickers/") + kColourPickerCategory + "/" + picker.name + ".png";
    return WriteLibraryFile(library, file, bytes) ? kErrNone : kErrFileReadWrite;
}

} // namespace

const std::vector<SColourPicker>& ColourPickers() { return Pickers(); }

int WriteColourPickers(const std::string& library)
{
    for (const SColourPicker& picker : Pickers())
        if (const int rc = WritePicker(library, picker))
            return rc;
    return kErrNone;
}

} // namespace library
