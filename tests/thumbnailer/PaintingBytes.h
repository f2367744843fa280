#pragma once
#include "thumbnailer/PreviewImage.h"
#include <cstdint>
#include <string>
#include <vector>

// Small painting files written byte by byte, as the thumbnailer reads them.
struct SBlockBytes {
    uint32_t tag;
    std::vector<uint8_t> payload;
    // The length stored in the head; the payload's own when 0 and not forced.
    uint64_t storedLength = 0;
    bool forceLength = false;
};

inline void PutLittleEndian(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

inline std::vector<uint8_t> PaintingBytes(const std::string& version, const std::vector<SBlockBytes>& blocks) {
    const std::string header = "Corvane Studio Project file. ";
    std::vector<uint8_t> out(header.begin(), header.end());
    PutLittleEndian(out, 0, 2);
    out.insert(out.end(), version.begin(), version.end());
    PutLittleEndian(out, 0, 2);
    PutLittleEndian(out, 7, 4);
    for (const SBlockBytes& block : blocks) {
        PutLittleEndian(out, block.tag, 4);
        const bool stored = block.forceLength || block.storedLength;
        PutLittleEndian(out, stored ? block.storedLength : block.payload.size(), 8);
        out.insert(out.end(), block.payload.begin(), block.payload.end());
    }
    return out;
}

// An RGBA PNG of one colour (bytes R, G, B, A).
inline std::vector<uint8_t> SolidPng(int width, int height, const uint8_t rgba[4]) {
    thumb::SImage image;
    image.m_nWidth = width;
    image.m_nHeight = height;
    for (int i = 0; i < width * height; ++i)
        image.m_aPixels.insert(image.m_aPixels.end(), rgba, rgba + 4);
    std::vector<uint8_t> png;
    thumb::EncodePngRGBA(image, png);
    return png;
}

constexpr uint32_t kTagBackground = 0xFF003007;
constexpr uint32_t kTagThumbnailV1 = 0xFF00300B;
constexpr uint32_t kTagThumbnailV2 = 0xFF003081;
constexpr uint32_t kTagLargePreview = 0xFF003B00;
constexpr uint32_t kTagOther = 0xFF001000;
