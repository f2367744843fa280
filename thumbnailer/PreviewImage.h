#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The picture side of the thumbnailer: decoding the embedded PNG, fitting
// its size, drawing it over the background colour and writing the result.
namespace thumb {

// 8-bit pixels, four bytes a pixel (RGBA or RGB as the caller says), rows
// without padding.
struct SImage {
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint8_t> m_aPixels;
};

// A decoded picture larger than this many pixels is refused.
constexpr int64_t kMaxPixels = int64_t(1) << 26;

// Decodes a PNG into RGBA: false when the bytes are no PNG or too large.
bool DecodePng(const uint8_t* data, size_t size, SImage& image);
// Writes an RGB image as a PNG: false when it cannot be encoded.
bool EncodePng(const SImage& rgb, std::vector<uint8_t>& png);
bool EncodePngRGBA(const SImage& rgba, std::vector<uint8_t>& png);

// Shrinks width by height to fit inside maxWidth by maxHeight, keeping the
// proportions with truncating division; never enlarges, never below 1.
void FitInside(int& width, int& height, int maxWidth, int maxHeight);

// The RGBA picture scaled to width by height (an area average), drawn over
// the colour 0xAARRGGBB as an opaque fill: an RGB image.
SImage DrawOver(const SImage& picture, int width, int height, uint32_t colour);

} // namespace thumb
