#pragma once
// Files kept with the tests: fixtures written by other programs, and what
// another program decodes from them, kept as gzip-compressed 16-bit PAM
// (the form ImageMagick writes with "-depth 16 pam:").
#include <zlib.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/SourceRoot.h"

// The path of tests/<relative> in the sources.
inline std::string TestFilePath(const std::string& relative)
{
    return std::string(PICTOVA_SOURCE_ROOT) + "/tests/" + relative;
}

// The bytes of tests/<relative>, decompressed when gzip-compressed (a plain
// file is read as it is); empty when it cannot be read.
inline std::string ReadTestFile(const std::string& relative)
{
    std::string bytes;
    gzFile f = gzopen(TestFilePath(relative).c_str(), "rb");
    if (!f)
        return bytes;
    char buffer[4096];
    for (int n = 0; (n = gzread(f, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, size_t(n));
    gzclose(f);
    return bytes;
}

// A decoded image as colour words 0xAARRGGBB, each the high byte of its
// 16-bit sample; grey gives red, green and blue alike, and an image without
// alpha is opaque. Empty when the file is not a 16-bit PAM.
struct SReferenceImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

inline SReferenceImage ReadReferencePam(const std::string& relative)
{
    SReferenceImage image;
    const std::string bytes = ReadTestFile(relative);
    const size_t end = bytes.find("ENDHDR\n");
    if (bytes.compare(0, 3, "P7\n") != 0 || end == std::string::npos)
        return image;
    std::istringstream header(bytes.substr(3, end - 3));
    int32_t depth = 0, maxval = 0;
    for (std::string key; header >> key;) {
        if (key == "WIDTH")
            header >> image.width;
        else if (key == "HEIGHT")
            header >> image.height;
        else if (key == "DEPTH")
            header >> depth;
        else if (key == "MAXVAL")
            header >> maxval;
        else
            header >> key; // the tuple type
    }
    const size_t at = end + 7, count = size_t(image.width) * size_t(image.height);
    if (maxval != 65535 || depth < 1 || depth > 4 || bytes.size() != at + count * size_t(depth) * 2)
        return SReferenceImage{};
    for (size_t i = 0; i < count; ++i) {
        const auto high = [&](int c) { return uint32_t(uint8_t(bytes[at + (i * size_t(depth) + size_t(c)) * 2])); };
        const bool grey = depth < 3, alpha = depth == 2 || depth == 4;
        const uint32_t r = high(0), g = grey ? r : high(1), b = grey ? r : high(2);
        const uint32_t a = alpha ? high(depth - 1) : 0xFF;
        image.pixels.push_back(a << 24 | r << 16 | g << 8 | b);
    }
    return image;
}
