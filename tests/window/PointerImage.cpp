/*
 * Opens a connection of its own to the X server for one reading, copies the cursor's picture into
 * plain memory and closes the connection again, so the result outlives both.
 */
#include "window/PointerImage.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>

bool PointerImage::Blank() const
{
    // An image without pixels counts as blank too.
    return Shown() == 0;
}

int PointerImage::Shown() const
{
    // Only the top byte decides: 0x01000000 counts, 0x00FFFFFF does not.
    return int(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0; }));
}

std::optional<PointerImage> ReadPointerImage(const std::string& display)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return std::nullopt;
    std::optional<PointerImage> image;
    int eventBase = 0, errorBase = 0;
    if (XFixesQueryExtension(connection, &eventBase, &errorBase)) {
        if (XFixesCursorImage* cursor = XFixesGetCursorImage(connection)) {
            image.emplace();
            image->width = cursor->width;
            image->height = cursor->height;
            image->hotX = cursor->xhot;
            image->hotY = cursor->yhot;
            // Xlib hands each 32-bit pixel over in an unsigned long.
            const size_t count = size_t(cursor->width) * size_t(cursor->height);
            image->pixels.reserve(count);
            for (size_t i = 0; i < count; ++i)
                image->pixels.push_back(uint32_t(cursor->pixels[i]));
            // The pixels belong to this allocation, so they must be copied before it is freed.
            XFree(cursor);
        }
    }
    // Reached with or without an image, so an opened connection is closed on either path.
    XCloseDisplay(connection);
    return image;
}
