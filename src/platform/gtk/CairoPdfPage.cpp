/*
 * Turns straight-alpha pixels into PDF bytes in memory: EncodePdf checks the image,
 * NewImageSurface copies it premultiplied into a cairo surface, and cairo passes the document
 * piece by piece to Append, which grows the returned vector.
 */
#include "platform/PlatformClipboard.h"
#include "platform/gtk/CairoPixels.h"
#include <cairo-pdf.h>
#include <cairo.h>
#include <cstring>

// The clipboard's PDF form of an image: one page of the image's size, one
// point per pixel, with the image drawn on it at full resolution.
namespace platform {

namespace {

// The caller destroys the surface; cairo reports failure through an error surface, not a null
// pointer, hence the status test.
cairo_surface_t* NewImageSurface(const ClipboardImage& image) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        // Cairo's stride is in bytes and may include padding; the source rows are packed.
        auto* row = reinterpret_cast<uint32_t*>(rows + size_t(y) * size_t(stride));
        const uint32_t* from = image.pixels.data() + size_t(y) * size_t(image.width);
        for (int x = 0; x < image.width; ++x)
            row[x] = Premultiply(from[x]);
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::vector<uint8_t> EncodePdf(const ClipboardImage& image) {
    std::vector<uint8_t> bytes;
    // The copy reads width * height pixels, so a 3 x 2 image must hold exactly 6.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * size_t(image.height))
        return bytes;
    cairo_surface_t* picture = NewImageSurface(image);
    if (!picture)
        return bytes;
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(&Append, &bytes, image.width, image.height);
    cairo_t* cr = cairo_create(pdf);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Finishing sends what is still pending through Append, so the status is read only afterwards.
    cairo_surface_finish(pdf);
    const bool finished = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    cairo_surface_destroy(picture);
    // A failure part way can leave a partial document in `bytes`; the caller gets an empty vector
    // instead.
    if (!drawn || !finished)
        bytes.clear();
    return bytes;
}

} // namespace platform
