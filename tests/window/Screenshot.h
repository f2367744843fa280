#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A rectangle of the screen, in screen pixels.
struct ScreenBox {
    int x = 0, y = 0, width = 0, height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
    // The box with each side moved inwards by the amounts (outwards when negative).
    ScreenBox Inset(int left, int top, int right, int bottom) const
    {
        return {x + left, y + top, width - left - right, height - top - bottom};
    }
    bool operator==(const ScreenBox&) const = default;
};

// What the screen showed, read back from a PNG: one 0xRRGGBB word per pixel.
// Pictures of parts of the screen keep their place on it, so that a pixel
// is asked for by its screen position either way.
class Screenshot {
public:
    Screenshot() = default;
    // A picture of the box from its pixels, row by row (box.width * box.height words).
    Screenshot(const ScreenBox& box, std::vector<uint32_t> pixels) : m_Box(box), m_aPixels(std::move(pixels)) {}
    // Reads a PNG file; false when it is missing or not a PNG.
    bool Load(const std::string& path);
    // Writes the picture as a PNG (to look at after a failure).
    bool Save(const std::string& path) const;

    const ScreenBox& Box() const { return m_Box; }
    bool Empty() const { return m_aPixels.empty(); }
    // The colour at a screen position; 0 outside the picture.
    uint32_t Pixel(int x, int y) const;
    // The part inside the box (clipped to the picture).
    Screenshot Crop(const ScreenBox& box) const;
    // The smallest box holding every pixel where the two pictures differ:
    // empty when they are the same; the whole box when their boxes differ.
    ScreenBox Difference(const Screenshot& other) const;
    bool operator==(const Screenshot& other) const = default;
    // Whether the two show the same pixels, wherever on the screen they were.
    bool SamePixels(const Screenshot& other) const;
    // How many pixels of every second row and column of the box match.
    int CountWhere(const ScreenBox& box, bool (*match)(uint32_t pixel)) const;

private:
    ScreenBox m_Box;
    std::vector<uint32_t> m_aPixels;
};

// Writes a PNG of the size, its left half red and its right half blue: a
// picture whose halves a screenshot tells apart at any scale.
bool WriteHalvesPicture(const std::string& path, int width, int height);

// How far apart two colours are: the largest difference of one channel.
int ColourDistance(uint32_t a, uint32_t b);
