// The colour swatch sets: named colours a painter keeps at hand, written as
// swatch files by the program's own writer.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "LibraryFiles.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "gradients/CPV3SwatchManager.h"

namespace library {
namespace {

// The set's name becomes its file name. Each swatch pairs a 0xRRGGBB colour, with no alpha, with
// the UTF-8 name stored beside it.
struct SSet {
    const char* name;
    std::vector<std::pair<uint32_t, const char*>> swatches;
};

// Built once, on the first call, and shared from then on. Set names must differ, since all sets
// are written to one folder and a second file of the same name would replace the first.
const std::vector<SSet>& Sets()
{
    static const std::vector<SSet> sets = {
        {"Oil Colours",
         {{0xF4F1EA, "Titanium White"}, {0xF2D230, "Lemon Yellow"}, {0xF0A81C, "Cadmium Yellow"},
          {0xD9461C, "Cadmium Red"}, {0x9E1B32, "Alizarin Crimson"}, {0x1F3A93, "Ultramarine Blue"},
          {0x0F4C6E, "Prussian Blue"}, {0x2E7D5B, "Viridian"}, {0xC0872F, "Yellow Ochre"},
          {0x8A3B1E, "Burnt Sienna"}, {0x4A2E1E, "Burnt Umber"}, {0x1C1A18, "Ivory Black"}}},
        {"Watercolours",
         {{0xF7E27A, "Gamboge"}, {0xE9833A, "Orange"}, {0xE0455A, "Rose"}, {0x8C4A9E, "Violet"},
          {0x3E7CC4, "Cobalt Blue"}, {0x2FA3B5, "Turquoise"}, {0x6BA34A, "Sap Green"}, {0x3C5A2C, "Hooker's Green"},
          {0xB8763E, "Raw Sienna"}, {0x6F5A4A, "Sepia"}, {0x5A6470, "Payne's Grey"}}},
        {"Pastels",
         {{0xFBE3E8, "Blush"}, {0xF7C6A3, "Peach"}, {0xFFF1B5, "Butter"}, {0xD4F0C0, "Mint"},
          {0xBFE3F2, "Powder Blue"}, {0xD9C8F0, "Lavender"}, {0xF5D0E6, "Pink"}, {0xE8E2D4, "Cream"}}},
        {"Greys",
         {{0x000000, "Black"}, {0x262626, "Charcoal"}, {0x4D4D4D, "Dark Grey"}, {0x808080, "Middle Grey"},
          {0xB3B3B3, "Light Grey"}, {0xD9D9D9, "Silver"}, {0xFFFFFF, "White"}}},
        {"Skin and Earth",
         {{0xF6D6C0, "Pale Skin"}, {0xE8B896, "Fair Skin"}, {0xC98E6A, "Tan"}, {0x9C6644, "Bronze"},
          {0x6B432C, "Deep Brown"}, {0x3E2A1E, "Dark Earth"}, {0x8C6A3F, "Clay"}, {0xB9A27A, "Sand"},
          {0x5C6B3A, "Moss"}}},
    };
    return sets;
}

// Turns one set into a swatch file in two stages: the swatches are gathered in table order, then
// encoded in memory and written out. An error in the first stage or in the encoding returns before
// any file is touched.
int WriteSet(const std::string& library, const SSet& set)
{
    CPV3SwatchManager::SwatchSet swatches;
    for (const auto& [colour, name] : set.swatches) {
        CPV3SwatchInfo swatch(CPV3SwatchManager::kGlobal, -1);
        // The table holds no alpha, so the top byte is filled in here: 0xF4F1EA becomes
        // 0xFFF4F1EA. Without it Black, 0x000000, would be a fully clear pixel instead of
        // 0xFF000000.
        swatch.m_Colour = CPixel(0xFF000000u | colour);
        swatch.m_Name = Text(name);
        if (const int rc = swatches.Add(swatch))
            return rc;
    }
    gCMemFile bytes;
    if (const int rc = CPV3SwatchManager::WriteSwatchFile(bytes, swatches)) {
        std::fprintf(stderr, "pictova-library: the swatches %s were not made (%d)\n", set.name, rc);
        return rc;
    }
    // The folder is the same for every set; only the last part of the path varies.
    const std::string file = std::string("Swatches/Painter's Colours/") + set.name + ".pvsw";
    return WriteLibraryFile(library, file, bytes) ? kErrNone : kErrFileReadWrite;
}

} // namespace

int WriteSwatchSets(const std::string& library)
{
    // Sets are written in table order up to the first error, whose code goes back to main, which
    // then skips the remaining parts and exits with 1.
    for (const SSet& set : Sets())
        if (const int rc = WriteSet(library, set))
            return rc;
    return kErrNone;
}

} // namespace library
