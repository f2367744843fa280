#pragma once
// What the X server shows as the pointer, read through its XFixes
// extension (screenshots never hold the pointer, and xdotool cannot tell it).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PointerImage {
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
    // One 0xAARRGGBB word per pixel (premultiplied, as the server keeps it).
    std::vector<uint32_t> pixels;

    // Whether the pointer shows nothing: every pixel fully transparent.
    bool Blank() const;
    // The pixels that show (alpha above zero).
    int Shown() const;
};

// The pointer's picture on the X server named `display`; none when the
// server cannot be reached or lacks the extension.
std::optional<PointerImage> ReadPointerImage(const std::string& display);
