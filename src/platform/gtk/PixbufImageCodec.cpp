#include "platform/PlatformClipboard.h"
#include <gdk-pixbuf/gdk-pixbuf.h>

// The clipboard's image codec: the desktop's image loaders read every format
// that other programs offer, and write PNG.
namespace platform {

namespace {

bool WithinLimits(int width, int height) {
    return width > 0 && height > 0 && width <= kClipboardMaxSide && height <= kClipboardMaxSide &&
           int64_t(width) * height <= kClipboardMaxPixels;
}

// A size of 0 x 0 makes the loaders stop before they allocate the image.
void RefuseLargeImage(GdkPixbufLoader* loader, int width, int height, gpointer refused) {
    if (WithinLimits(width, height))
        return;
    *static_cast<bool*>(refused) = true;
    gdk_pixbuf_loader_set_size(loader, 0, 0);
}

void CopyFromPixbuf(GdkPixbuf* pixbuf, ClipboardImage& image) {
    GdkPixbuf* rgba = gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);
    int width = gdk_pixbuf_get_width(rgba), height = gdk_pixbuf_get_height(rgba);
    int stride = gdk_pixbuf_get_rowstride(rgba);
    const guint8* rows = gdk_pixbuf_read_pixels(rgba);
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const guint8* p = rows + size_t(y) * stride;
        for (int x = 0; x < width; ++x, p += 4)
            image.pixels[size_t(y) * width + x] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    g_object_unref(rgba);
}

GdkPixbuf* NewPixbuf(const ClipboardImage& image) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height);
    if (!pixbuf)
        return nullptr;
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guint8* rows = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < image.height; ++y) {
        guint8* p = rows + size_t(y) * stride;
        for (int x = 0; x < image.width; ++x, p += 4) {
            uint32_t v = image.pixels[size_t(y) * image.width + x];
            p[0] = guint8(v >> 16), p[1] = guint8(v >> 8), p[2] = guint8(v), p[3] = guint8(v >> 24);
        }
    }
    return pixbuf;
}

} // namespace

int DecodeImage(const uint8_t* data, size_t size, ClipboardImage& image) {
    if (!data || size == 0 || size > kClipboardMaxEncodedBytes)
        return 2;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    bool refused = false;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(RefuseLargeImage), &refused);
    bool written = gdk_pixbuf_loader_write(loader, data, size, nullptr);
    bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    int result = 2;
    if (written && closed && !refused && pixbuf && WithinLimits(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf))) {
        CopyFromPixbuf(pixbuf, image);
        result = 0;
    }
    g_object_unref(loader);
    return result;
}

std::vector<uint8_t> EncodePng(const ClipboardImage& image) {
    std::vector<uint8_t> bytes;
    if (!WithinLimits(image.width, image.height) || image.pixels.size() != size_t(image.width) * size_t(image.height))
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
