// The size presets: paper sizes at print resolution, screen sizes in
// pixels and photo prints, each written by the program's own size preset
// writer.
#include "pictova-presets/Library.h"

#include <cstdio>

#include "app/AppStrings.h"
#include "base/gCMemFile.h"
#include "collections/CPV3SizePreset.h"

namespace presets {
namespace {

// The units of a size preset.
enum EUnits : int32_t { kPixels = 0, kInches = 1, kMillimetres = 2, kCentimetres = 3 };
// The size entry's pages: the unit page, the pixel page.
constexpr int32_t kUnitPage = 0, kPixelPage = 1;
// The library's size preset folder (its second part is the folder's own
// name) and the presets' file suffix.
constexpr uint32_t kStrFolder = 226, kStrSuffix = 214;

struct SSize {
    const char* category;
    const char* name;
    float width, height;
    EUnits units;
    float resolution;
};

constexpr SSize kSizes[] = {
    {"Paper", "A5 Portrait", 148, 210, kMillimetres, 300},
    {"Paper", "A4 Portrait", 210, 297, kMillimetres, 300},
    {"Paper", "A4 Landscape", 297, 210, kMillimetres, 300},
    {"Paper", "A3 Portrait", 297, 420, kMillimetres, 300},
    {"Paper", "Letter Portrait", 8.5f, 11, kInches, 300},
    {"Photo", "6 x 4 Print", 6, 4, kInches, 300},
    {"Photo", "7 x 5 Print", 7, 5, kInches, 300},
    {"Photo", "10 x 8 Print", 10, 8, kInches, 300},
    {"Photo", "Square Print 20 cm", 20, 20, kCentimetres, 300},
    {"Screen", "HD 1920 x 1080", 1920, 1080, kPixels, 72},
    {"Screen", "4K 3840 x 2160", 3840, 2160, kPixels, 72},
    {"Screen", "Phone Wallpaper", 1080, 1920, kPixels, 72},
    {"Screen", "Square 2048", 2048, 2048, kPixels, 72},
};

} // namespace

bool WriteSizePresets(const std::string& library)
{
    const std::string suffix = AppString(kStrSuffix).Utf8(), kind = AppString(kStrFolder, 1).Utf8();
    if (!RemoveFolder(library + "/" + kind))
        return false;
    for (const SSize& size : kSizes) {
        CPV3SizePreset preset;
        preset.m_rWidth = size.width;
        preset.m_rHeight = size.height;
        preset.m_nUnits = size.units;
        preset.m_rResolution = size.resolution;
        preset.m_nSizingType = size.units == kPixels ? kPixelPage : kUnitPage;
        gCMemFile bytes;
        const std::string folder = library + "/" + kind + "/" + size.category;
        if (preset.WritePreset(bytes) != 0 || !MakeFolder(folder) ||
            !WriteBytes(folder + "/" + size.name + suffix, bytes.Data(), bytes.Length())) {
            std::fprintf(stderr, "pictova-presets: cannot write the size preset %s\n", size.name);
            return false;
        }
    }
    return true;
}

} // namespace presets
