#pragma once
// Writing a drawn image as a PNG file, for the tools that draw the program's content.
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "formats/gCImageIO.h"
#include "raster/CImageBase.h"

#include <fstream>
#include <string>

namespace toolfiles {

// The image as the bytes of a PNG file: false when it cannot be encoded.
inline bool PngBytes(CImageBase& image, gCMemFile& bytes)
{
    gCString png;
    png.CopyString("PNG");
    return gCImageIO::WriteImage(bytes, &image, png, gCImageIO::m_sDefaultSaveParams) == 0;
}

// The image as a PNG at the path (replaced): false when it cannot be written.
inline bool WritePng(CImageBase& image, const std::string& path)
{
    gCMemFile bytes;
    if (!PngBytes(image, bytes))
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.Data()), std::streamsize(bytes.Length()));
    return bool(out);
}

} // namespace toolfiles
