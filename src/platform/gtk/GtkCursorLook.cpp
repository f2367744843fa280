// The desktop's cursors for the pointer's looks: the named shapes of the
// cursor theme, and the program's pictures as cursors of their own.
#include "platform/gtk/GtkBackend.h"

namespace platform {

namespace {

// The theme's names, by shape (CSS cursor names, which every GTK 3 theme knows).
const char* const kShapeNames[kCursorShapeCount] = {
    "default", "pointer", "grab", "grabbing", "crosshair", "text", "not-allowed", "wait", "ew-resize", "ns-resize",
};

// The picture as a pixbuf of its own (the desktop copies it again into the cursor).
GdkPixbuf* PixbufOf(const CursorPicture& picture) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, picture.width, picture.height);
    if (!pixbuf)
        return nullptr;
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int32_t y = 0; y < picture.height; ++y) {
        guchar* out = pixels + ptrdiff_t(y) * stride;
        const uint32_t* in = picture.pixels.data() + size_t(y) * size_t(picture.width);
        for (int32_t x = 0; x < picture.width; ++x, out += 4) {
            out[0] = guchar(in[x] >> 16);
            out[1] = guchar(in[x] >> 8);
            out[2] = guchar(in[x]);
            out[3] = guchar(in[x] >> 24);
        }
    }
    return pixbuf;
}

} // namespace

GdkCursor* GtkBackend::LookCursor(GdkDisplay* display) const {
    if (const CursorPicture* picture = CursorPictureShown()) {
        GdkPixbuf* pixbuf = PixbufOf(*picture);
        if (!pixbuf)
            return nullptr;
        GdkCursor* cursor = gdk_cursor_new_from_pixbuf(display, pixbuf, picture->hotX, picture->hotY);
        g_object_unref(pixbuf);
        return cursor;
    }
    const uint32_t shape = CursorShape();
    if (shape == kCursorArrow || shape >= kCursorShapeCount)
        return nullptr;
    return gdk_cursor_new_from_name(display, kShapeNames[shape]);
}

} // namespace platform
