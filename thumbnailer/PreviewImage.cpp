/*
 * Takes PNG bytes to RGBA pixels, finds a reduced size, averages the pixels over a background
 * colour and packs the result as PNG again. The functions share no state. SImage does not record
 * its bytes per pixel, so order matters: the four-byte pixels from DecodePng suit DrawOver, and
 * its three-byte result suits EncodePng.
 */
#include "PreviewImage.h"
#include <algorithm>
#include <png.h>

namespace thumb {

namespace {

bool EncodeAs(const SImage& image, png_uint_32 format, int channels, std::vector<uint8_t>& png) {
    png_image info = {};
    info.version = PNG_IMAGE_VERSION;
    info.width = png_uint_32(image.m_nWidth);
    info.height = png_uint_32(image.m_nHeight);
    info.format = format;
    const png_int_32 stride = image.m_nWidth * channels;
    png_alloc_size_t size = 0;
    // A first pass without a buffer only measures: this libpng macro takes info itself, not its
    // address, and stores the byte count in size.
    if (!png_image_write_get_memory_size(info, size, 0, image.m_aPixels.data(), stride, nullptr))
        return false;
    png.resize(size);
    if (!png_image_write_to_memory(&info, png.data(), &size, 0, image.m_aPixels.data(), stride, nullptr))
        return false;
    png.resize(size);
    return true;
}

// The source span [first, last) that output index i of count covers.
void Span(int i, int count, int sourceCount, int& first, int& last) {
    // Reducing 5 source pixels to 2 gives [0, 2) and [2, 5), without gap or overlap. When count
    // exceeds sourceCount a span could come out empty, so last is kept at least one past first,
    // and DrawOver never divides by zero.
    first = int(int64_t(i) * sourceCount / count);
    last = std::max(first + 1, int(int64_t(i + 1) * sourceCount / count));
}

} // namespace

bool DecodePng(const uint8_t* data, size_t size, SImage& image) {
    png_image info = {};
    info.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&info, data, size))
        return false;
    // Checked before the pixels are allocated: at four bytes each, kMaxPixels already means 256
    // MiB.
    if (info.width == 0 || info.height == 0 || int64_t(info.width) * info.height > kMaxPixels) {
        png_image_free(&info);
        return false;
    }
    info.format = PNG_FORMAT_RGBA;
    image.m_nWidth = int(info.width);
    image.m_nHeight = int(info.height);
    image.m_aPixels.assign(PNG_IMAGE_SIZE(info), 0);
    if (!png_image_finish_read(&info, nullptr, image.m_aPixels.data(), 0, nullptr)) {
        png_image_free(&info);
        return false;
    }
    return true;
}

bool EncodePng(const SImage& rgb, std::vector<uint8_t>& png) {
    return EncodeAs(rgb, PNG_FORMAT_RGB, 3, png);
}

bool EncodePngRGBA(const SImage& rgba, std::vector<uint8_t>& png) {
    return EncodeAs(rgba, PNG_FORMAT_RGBA, 4, png);
}

void FitInside(int& width, int& height, int maxWidth, int maxHeight) {
    int64_t w = width;
    int64_t h = height;
    if (w > maxWidth) {
        // The height is scaled before w is overwritten, as it needs the old width. For 1200 by
        // 2000 inside 600 by 800, this step gives 600 by 1000 and the next 480 by 800.
        h = h * maxWidth / w;
        w = maxWidth;
    }
    if (h > maxHeight) {
        w = w * maxHeight / h;
        h = maxHeight;
    }
    width = int(std::max<int64_t>(w, 1));
    height = int(std::max<int64_t>(h, 1));
}

// Each output pixel is the average of the source pixels it covers, taken
// with their alpha over the colour: (sum of c*a + bg*(255*n - sum of a)) / (255*n).
SImage DrawOver(const SImage& picture, int width, int height, uint32_t colour) {
    SImage out;
    out.m_nWidth = width;
    out.m_nHeight = height;
    out.m_aPixels.resize(size_t(width) * size_t(height) * 3);
    const uint64_t background[3] = {colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF};
    // The column spans are the same for every row, so they are worked out once, as left and right
    // pairs.
    std::vector<int> columns(size_t(width) * 2);
    for (int x = 0; x < width; ++x)
        Span(x, width, picture.m_nWidth, columns[size_t(x) * 2], columns[size_t(x) * 2 + 1]);
    uint8_t* target = out.m_aPixels.data();
    for (int y = 0; y < height; ++y) {
        int top = 0, bottom = 0;
        Span(y, height, picture.m_nHeight, top, bottom);
        for (int x = 0; x < width; ++x, target += 3) {
            const int left = columns[size_t(x) * 2], right = columns[size_t(x) * 2 + 1];
            uint64_t sum[3] = {}, alpha = 0;
            for (int sy = top; sy < bottom; ++sy) {
                const uint8_t* p = picture.m_aPixels.data() + (size_t(sy) * size_t(picture.m_nWidth) + size_t(left)) * 4;
                for (int sx = left; sx < right; ++sx, p += 4) {
                    for (int c = 0; c < 3; ++c)
                        sum[c] += uint64_t(p[c]) * p[3];
                    alpha += p[3];
                }
            }
            const uint64_t full = 255 * uint64_t(right - left) * uint64_t(bottom - top);
            // Adding full / 2 rounds to nearest. One pixel of value 200 and alpha 128 over 255
            // gives (25600 + 32385 + 127) / 255 = 227.
            for (int c = 0; c < 3; ++c)
                target[c] = uint8_t((sum[c] + background[c] * (full - alpha) + full / 2) / full);
        }
    }
    return out;
}

} // namespace thumb
