// pictova-presets STRINGS LIBRARY
// Writes the brush heads, tool presets and size presets the program ships
// into the library folder LIBRARY (the build's Resources/Library), with the
// program's own image and preset writers; STRINGS is the compiled English
// string table, which names the folders, the file suffixes and the tools'
// settings. Run by the build: the content is made, never checked in.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "base/gCFile.h"
#include "base/gCImageCodec.h"
#include "formats/gCImageIO.h"
#include "framework/CAppMac.h"
#include "pictova-presets/Library.h"

namespace presets {

bool MakeFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

bool RemoveFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove_all(path, error);
    return !std::filesystem::exists(path, error);
}

bool WriteBytes(const std::string& path, const unsigned char* data, long long length)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(length));
    return bool(out);
}

} // namespace presets

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pictova-presets STRINGS LIBRARY\n");
        return 2;
    }
    // The application object holds the string table the writers read.
    CApp app;
    gCString path;
    path.CopyStringUtf8(argv[1]);
    gCFile strings;
    if (strings.Open(path, kOpenReadOnly) != 0 || app.StringTable().GetFromRes(&strings) != 0) {
        std::fprintf(stderr, "pictova-presets: cannot read the strings %s\n", argv[1]);
        return 1;
    }
    // The custom brush keeps its head in its settings as a PNG.
    gCImageCodec::Install(&gCImageIO::Codec());
    const std::string library = argv[2];
    // The custom brush's presets carry brush heads, so these come first.
    return presets::WriteBrushHeads(library) && presets::WriteToolPresets(library) &&
                   presets::WriteSizePresets(library)
               ? 0
               : 1;
}
