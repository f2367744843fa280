#pragma once
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

// Encodes small PNG files for tests through libpng's simplified writer.
// format is a PNG_FORMAT_* value; pixels hold the rows without gaps (for a
// colour-mapped format, one index per pixel and the RGBA colour map).
inline std::string MakePng(uint32_t format, uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels,
                           const std::vector<uint8_t>& colourMap = {})
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    image.colormap_entries = uint32_t(colourMap.size() / 4);
    png_alloc_size_t size = 0;
    const void* map = colourMap.empty() ? nullptr : colourMap.data();
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, map))
        return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, map))
        return {};
    out.resize(size);
    return out;
}

// The CRC of a PNG chunk's type and data.
inline uint32_t PngCrc(const uint8_t* p, size_t n)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The file with its IHDR width and height replaced, CRC made right again.
inline std::string WithPngSize(std::string png, uint32_t width, uint32_t height)
{
    auto put = [&png](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(v >> (24 - 8 * i));
    };
    // Signature (8), IHDR length (4), "IHDR" at 12, width at 16, height at 20, CRC at 29.
    put(16, width);
    put(20, height);
    put(29, PngCrc(reinterpret_cast<const uint8_t*>(png.data()) + 12, 17));
    return png;
}

// A chunk: big-endian length, type, data, CRC (lengthOverride stands in
// the length field when given, whatever the data).
inline std::string PngChunk(const char* type, const std::string& data, int64_t lengthOverride = -1)
{
    const uint32_t length = lengthOverride < 0 ? uint32_t(data.size()) : uint32_t(lengthOverride);
    std::string chunk;
    for (int i = 0; i < 4; ++i)
        chunk.push_back(char(length >> (24 - 8 * i)));
    const std::string body = std::string(type, 4) + data;
    const uint32_t crc = PngCrc(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    chunk += body;
    for (int i = 0; i < 4; ++i)
        chunk.push_back(char(crc >> (24 - 8 * i)));
    return chunk;
}

// The file with a chunk inserted right after its header chunk.
inline std::string WithChunkAfterHeader(std::string png, const std::string& chunk)
{
    // Signature (8) and the IHDR chunk (25).
    return png.insert(33, chunk);
}

// Big-endian 16-bit values, as a tRNS colour key holds them.
inline std::string PngWords(std::initializer_list<uint16_t> words)
{
    std::string out;
    for (uint16_t w : words) {
        out.push_back(char(w >> 8));
        out.push_back(char(w & 0xFF));
    }
    return out;
}
