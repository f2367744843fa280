#pragma once
// Writing a drawn image as a PNG file, for the tools that draw the program's content.
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "formats/gCImageIO.h"
#include "raster/CImageBase.h"

#include <fstream>
#include <string>

namespace toolfiles {

// The image as a PNG at the path (replaced): false when it cannot be written.
inline bool WritePng(CImageBase& image, const std::string& path)
{
    gCMemFile bytes;
    gCString png;
    png.CopyString("PNG");
    if (gCImageIO::WriteImage(bytes, &image, png, gCImageIO::m_sDefaultSaveParams) != 0)
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.Data()), std::streamsize(bytes.Length()));
    return bool(out);
}

} // namespace toolfiles
