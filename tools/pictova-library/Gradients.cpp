// The gradients: each a few colour points along the ramp, written as a
// gradient file of the program's own kind by its own writer.
#include <cstdio>
#include <string>
#include <vector>

#include "LibraryFiles.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "gradients/CGradientManager.h"

namespace library {
namespace {

using Gradient = CGradientManager::CPVGradient;
using Point = CGradientManager::CPVGradientPoint;

// The colours spread evenly along the ramp; a colour of kMain or kSecondary
// follows the painter's current colours.
constexpr uint32_t kMain = 0x1000000, kSecondary = 0x2000000;

// The ramp needs at least two colours, because WriteGradient divides by the count less one.
// Entries are 0xRRGGBB or one of the two markers above. A row that leaves out the last two values
// is opaque throughout.
struct SGradient {
    const char* category;
    const char* name;
    std::vector<uint32_t> colours;
    // The opacity at the start and at the end.
    float from = 1, to = 1;
};

// Built on the first call and kept until the program ends, so the reference stays good. Category
// and name become the folder and file name, so each pair must be unique: a repeated pair would
// overwrite the earlier file.
const std::vector<SGradient>& Gradients()
{
    static const std::vector<SGradient> gradients = {
        {"Basics", "Main to Secondary Colour", {kMain, kSecondary}},
        {"Basics", "Main Colour to Clear", {kMain, kMain}, 1, 0},
        {"Basics", "Charcoal to Chalk", {0x1A1A1A, 0x7A7A7A, 0xF2F2F2}},
        {"Basics", "Rainbow", {0xE02020, 0xF08A1C, 0xF5D823, 0x3CB44B, 0x2D6FD8, 0x7B3FC4}},
        {"Basics", "Sepia", {0x2E1C0E, 0x8E6A43, 0xEEDFC4}},
        {"Basics", "Gold Leaf", {0x5C3A0A, 0xC9982F, 0xF7E39A, 0xB07E22}},
        {"Basics", "Earth Tones", {0x3B2A20, 0x7A5233, 0xA9845B, 0xD9C3A0}},
        {"Basics", "Skin Tones", {0x5A3825, 0x9C6644, 0xD8A27E, 0xF6D6C0}},
        {"Nature", "Sunrise", {0x2B1B4D, 0xC8557A, 0xF39A4A, 0xFCE8A6}},
        {"Nature", "Sunset", {0xFFD36B, 0xF2773A, 0xB8325A, 0x3A1F4F}},
        {"Nature", "Clear Sky", {0x1F4E9A, 0x5B93D8, 0xBFE0F7}},
        {"Nature", "Deep Sea", {0x021A33, 0x0B4F6C, 0x1FA2A6}},
        {"Nature", "Tropical Lagoon", {0x0E7C86, 0x3CC6C0, 0xB9F1E0}},
        {"Nature", "Forest Floor", {0x1E2E16, 0x4A6B2A, 0x9AA854}},
        {"Nature", "Spring Meadow", {0x5E9E3A, 0xA9D160, 0xF1F0A0}},
        {"Nature", "Autumn Leaves", {0x6B2A12, 0xC4501E, 0xE89B2E, 0xF3CE5E}},
        {"Nature", "Desert Sand", {0x8C5A32, 0xD1A36A, 0xF0DDB0}},
        {"Nature", "Fire", {0x240000, 0xA81400, 0xF25C05, 0xFFC53A, 0xFFF4C8}},
        {"Nature", "Ice", {0xFFFFFF, 0xCFEFFF, 0x7EC2E8, 0x2F6F9E}},
    };
    return gradients;
}

Point ColourPoint(uint32_t colour, float at)
{
    Point point;
    point.m_rPosition = at;
    // The markers set bits above the 24 of a colour, so no real colour, black included, can match
    // them. They must be caught before ToRGB, which drops those bits and would turn either one
    // into black.
    if (colour == kMain || colour == kSecondary) {
        point.m_nColourType = colour == kMain ? Point::kMainColour : Point::kSecondaryColour;
        return point;
    }
    point.m_nColourType = Point::kOwnColour;
    // Each channel is divided by 255: 0xC9982F becomes about 0.788, 0.596, 0.184.
    ToRGB(colour, point.m_aColour);
    return point;
}

int WriteGradient(const std::string& library, const SGradient& made)
{
    Gradient gradient;
    gradient.m_Name = Text(made.name);
    const size_t last = made.colours.size() - 1;
    // The loop includes last, so the final colour lands exactly at 1. Six colours sit at 0, 0.2,
    // 0.4, 0.6, 0.8 and 1; three at 0, 0.5 and 1.
    for (size_t i = 0; i <= last; ++i)
        gradient.m_aColourPoints.AddKey(ColourPoint(made.colours[i], float(i) / float(last)));
    // Opacity has its own two points, however many colours there are. With 1 and 0 over two equal
    // colours, the ramp keeps its colour and only fades out.
    for (const float at : {0.0f, 1.0f}) {
        CGradientManager::CPVAlphaPoint alpha;
        alpha.m_rPosition = at;
        alpha.m_rOpacity = at == 0 ? made.from : made.to;
        gradient.m_aAlphaPoints.AddKey(alpha);
    }
    // Called once both lists are filled, so that it covers every point the export writes.
    gradient.SetUniqueIDs();
    gCMemFile bytes;
    // The export goes to memory first, so a gradient that fails here leaves the library folder
    // untouched.
    if (const int rc = gradient.ExportToPVGrad(&bytes)) {
        std::fprintf(stderr, "pictova-library: the gradient %s was not made (%d)\n", made.name, rc);
        return rc;
    }
    const std::string file = std::string("Gradients/") + made.category + "/" + made.name + ".pvgr";
    // WriteLibraryFile prints its own message on failure, so only the code is returned.
    return WriteLibraryFile(library, file, bytes) ? kErrNone : kErrFileReadWrite;
}

} // namespace

int WriteGradients(const std::string& library)
{
    // The first error ends the run; gradients already written stay on disk.
    for (const SGradient& gradient : Gradients())
        if (const int rc = WriteGradient(library, gradient))
            return rc;
    return kErrNone;
}

} // namespace library
