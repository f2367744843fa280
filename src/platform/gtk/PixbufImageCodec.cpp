/*
 * Encodes a 32-bit clipboard image as PNG in memory. EncodePng checks the image, NewPixbuf unpacks
 * its pixels, and gdk-pixbuf writes the file format; a failure gives an empty vector.
 */
#include "platform/PlatformClipboard.h"
#include <gdk-pixbuf/gdk-pixbuf.h>

// The clipboard's image encoder: images go out to other programs as PNG.
// (Images coming in are read by the program's own image reader.)
namespace platform {

namespace {

GdkPixbuf* NewPixbuf(const ClipboardImage& image) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height);
    if (!pixbuf)
        return nullptr;
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guint8* rows = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < image.height; ++y) {
        // The row stride is gdk-pixbuf's choice and may exceed width * 4.
        guint8* p = rows + size_t(y) * stride;
        for (int x = 0; x < image.width; ++x, p += 4) {
            uint32_t v = image.pixels[size_t(y) * image.width + x];
            // The word holds alpha in its top byte, the pixbuf in its last: 0x80112233 becomes 11
            // 22 33 80.
            p[0] = guint8(v >> 16), p[1] = guint8(v >> 8), p[2] = guint8(v), p[3] = guint8(v >> 24);
        }
    }
    return pixbuf;
}

} // namespace

std::vector<uint8_t> EncodePng(const ClipboardImage& image) {
    std::vector<uint8_t> bytes;
    // NewPixbuf indexes pixels unchecked and relies on this size test.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * size_t(image.height))
        return bytes;
    GdkPixbuf* pixbuf = NewPixbuf(image);
    gchar* buffer = nullptr;
    gsize length = 0;
    if (pixbuf && gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &length, "png", nullptr, nullptr))
        bytes.assign(buffer, buffer + length);
    g_free(buffer);
    if (pixbuf)
        g_object_unref(pixbuf);
    return bytes;
}

} // namespace platform
