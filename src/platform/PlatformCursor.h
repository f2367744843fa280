#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// The shapes of the desktop's own pointer that the program asks for by
// number. A number without a shape of its own shows the arrow.
enum ECursorShape : uint32_t {
    kCursorArrow = 0,
    kCursorPointingHand = 1,
    kCursorOpenHand = 2,
    kCursorClosedHand = 3,
    kCursorCrosshair = 4,
    kCursorText = 5,
    kCursorNotAllowed = 6,
    kCursorWait = 7,
    kCursorResizeLeftRight = 8,
    kCursorResizeUpDown = 9,
    kCursorShapeCount,
    // The shape a backend reports while it shows a picture of the program's.
    kCursorPicture = 0xFFFFFFFFu,
};

// A picture the pointer shows: straight-alpha 0xAARRGGBB pixels, row after
// row, and the point of it that lies under the pointer. The backend keeps its
// own reference while the picture shows.
struct CursorPicture {
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotX = 0;
    int32_t hotY = 0;
    std::vector<uint32_t> pixels;

    // A picture of that size whose pixels and hot spot are in range.
    bool Valid() const
    {
        return width > 0 && height > 0 && pixels.size() == size_t(width) * size_t(height) && hotX >= 0 &&
               hotY >= 0 && hotX < width && hotY < height;
    }
};

} // namespace platform
