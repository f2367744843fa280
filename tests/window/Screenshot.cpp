/*
 * Moves pictures between PNG files and packed pixel words through libpng's simplified interface,
 * and cuts, compares and counts them. Pixel turns a screen position into an index for Crop,
 * Difference and CountWhere, so these work in screen coordinates, while SamePixels compares the
 * stored words and ignores the position.
 */
#include "window/Screenshot.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>

bool Screenshot::Load(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // A loaded picture is placed at the screen's origin. Box and pixels change only after the
    // whole file was read, so a failed load keeps the old picture.
    m_Box = {0, 0, int(image.width), int(image.height)};
    m_aPixels.resize(size_t(image.width) * image.height);
    for (size_t i = 0; i < m_aPixels.size(); ++i)
        m_aPixels[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    return true;
}

namespace {

bool WriteRGB(const std::string& path, int width, int height, const std::vector<uint8_t>& bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

} // namespace

bool WriteHalvesPicture(const std::string& path, int width, int height)
{
    std::vector<uint8_t> rgb;
    // With an odd width the middle column is blue: for width 5, columns 0 and 1 are red and 2 to 4
    // blue.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb.insert(rgb.end(), x < width / 2 ? std::initializer_list<uint8_t>{255, 0, 0}
                                                : std::initializer_list<uint8_t>{0, 0, 255});
    return WriteRGB(path, width, height, rgb);
}

bool Screenshot::Save(const std::string& path) const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(m_aPixels.size() * 3);
    for (uint32_t pixel : m_aPixels)
        bytes.insert(bytes.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
    // An empty picture writes no file and returns false.
    return !Empty() && WriteRGB(path, m_Box.width, m_Box.height, bytes);
}

uint32_t Screenshot::Pixel(int x, int y) const
{
    if (!m_Box.Contains(x, y))
        return 0;
    // Rows are stored one after another from the box's own corner: in a box at 100,50 that is 20
    // wide, position 103,52 is index 2 * 20 + 3 = 43.
    return m_aPixels[size_t(y - m_Box.y) * size_t(m_Box.width) + size_t(x - m_Box.x)];
}

Screenshot Screenshot::Crop(const ScreenBox& box) const
{
    Screenshot part;
    const int left = std::max(box.x, m_Box.x), top = std::max(box.y, m_Box.y);
    const int right = std::min(box.x + box.width, m_Box.x + m_Box.width);
    const int bottom = std::min(box.y + box.height, m_Box.y + m_Box.height);
    // Without an overlap the result stays empty, box included.
    if (right <= left || bottom <= top)
        return part;
    part.m_Box = {left, top, right - left, bottom - top};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            part.m_aPixels.push_back(Pixel(x, y));
    return part;
}

ScreenBox Screenshot::Difference(const Screenshot& other) const
{
    if (!(m_Box == other.m_Box))
        return m_Box;
    // The bounds start inside out, so the first differing pixel sets all four; if none differs,
    // right stays at or below left and the result is an empty box.
    int left = m_Box.x + m_Box.width, top = m_Box.y + m_Box.height, right = m_Box.x, bottom = m_Box.y;
    for (int y = m_Box.y; y < m_Box.y + m_Box.height; ++y)
        for (int x = m_Box.x; x < m_Box.x + m_Box.width; ++x)
            if (Pixel(x, y) != other.Pixel(x, y)) {
                left = std::min(left, x);
                // Right and bottom are exclusive, so a single differing pixel at 5,7 gives a box
                // at 5,7 of size 1 by 1.
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    return right > left ? ScreenBox{left, top, right - left, bottom - top} : ScreenBox{};
}

bool Screenshot::SamePixels(const Screenshot& other) const
{
    return m_Box.width == other.m_Box.width && m_Box.height == other.m_Box.height && m_aPixels == other.m_aPixels;
}

int ColourDistance(uint32_t a, uint32_t b)
{
    int distance = 0;
    // For 0x102030 and 0x10A020 the channels differ by 16, 128 and 0, so the distance is 128.
    for (int shift : {0, 8, 16})
        distance = std::max(distance, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return distance;
}

// A 5 by 5 box is tested at 9 positions. Those outside the picture reach match as 0, so a match
// that accepts black counts them too.
int Screenshot::CountWhere(const ScreenBox& box, bool (*match)(uint32_t pixel)) const
{
    int found = 0;
    for (int y = box.y; y < box.y + box.height; y += 2)
        for (int x = box.x; x < box.x + box.width; x += 2)
            found += match(Pixel(x, y)) ? 1 : 0;
    return found;
}
