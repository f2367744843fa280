// pictova-library RESOURCES LIBRARY
// Draws and writes the default library the program ships, with the
// program's own writers, into the folder LIBRARY (the library's folder
// inside the built RESOURCES, whose compiled English strings give the
// files' header texts):
//   Stickers/<category>/<sheet>.pvsk   sticker sheets: flowers, leaves,
//                                      stars, stones and metal
//   Gradients/<category>/<name>.pvgr   gradients
//   Swatches/<category>/<name>.pvsw    colour swatch sets
//   Colour Pickers/<category>/<name>.png  custom colour pickers
//   Toolboxes/Starter Toolbox.pvtb     a toolbox holding the pickers
// Run by the build; the same program gives the same files every time.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "LibraryFiles.h"
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "base/gCImageCodec.h"
#include "formats/gCImageIO.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CNoise.h"
#include "raster/CRandom.h"

namespace library {

bool WriteLibraryFile(const std::string& library, const std::string& relative, gCMemFile& bytes)
{
    const std::filesystem::path path = std::filesystem::path(library) / relative;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.Data()), std::streamsize(bytes.Length()));
    if (!out)
        std::fprintf(stderr, "pictova-library: cannot write %s\n", path.c_str());
    return bool(out);
}

gCString Text(const char* utf8)
{
    gCString text;
    (void)text.CopyStringUtf8(utf8);
    return text;
}

void ToRGB(uint32_t rgb, float out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = float((rgb >> (16 - 8 * i)) & 0xFF) / 255.0f;
}

} // namespace library

namespace {

// The compiled English strings: the header texts the writers ask for.
bool LoadStrings(CHFMApp& app, const std::string& resources)
{
    gCFRef ref(library::Text((resources + "/Languages/EN/strings.tsf").c_str()));
    gCFile file;
    return file.Open(&ref, kOpenReadOnly) == kErrNone && app.StringTable().AppendFromRes(&file, 1) == kErrNone;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pictova-library RESOURCES LIBRARY\n");
        return 2;
    }
    platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
    gCImageCodec::Install(&gCImageIO::Codec());
    CHFMApp app;
    if (!LoadStrings(app, argv[1])) {
        std::fprintf(stderr, "pictova-library: cannot read the strings of %s\n", argv[1]);
        return 1;
    }
    const std::string folder = argv[2];
    // The lattice of the stickers' noise is seeded by the thread's generator.
    CNoise::m_rndRand = CRandom{0x57C4, 0x1B2A};
    for (int (*part)(const std::string&) :
         {&library::WriteStickerSheets, &library::WriteGradients, &library::WriteSwatchSets,
          &library::WriteColourPickers, &library::WriteStarterToolbox})
        if (part(folder) != kErrNone)
            return 1;
    return 0;
}
