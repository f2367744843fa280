/*
 * Prints a picture through GTK's print operation, or exports it when the placement names a path.
 * Print turns the pixels into a cairo surface, puts it in a job on its own stack and runs the
 * operation. The begin-print handler then computes the layout and the page count, and draw-page
 * uses that layout to draw a page. Both handlers reach the job through a raw pointer, so job and
 * surface must outlast the run. An applied print leaves its settings, and the page set-up dialog
 * its result, for the next print.
 */
#include "platform/gtk/GtkPrinter.h"
#include "platform/gtk/CairoPixels.h"
#include <cstring>

namespace platform {

namespace {

// The picture as an image surface in cairo's premultiplied form; grey
// pictures become opaque grey. Null when the surface cannot be made.
cairo_surface_t* PictureSurface(const PrintPicture& picture)
{
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0)
        return nullptr;
    // Rows may be padded but not shorter than their pixels: a colour row 100 pixels wide needs at
    // least 400 bytes, a grey one 100.
    const int minRowBytes = picture.grey ? picture.width : picture.width * 4;
    if (picture.rowBytes < minRowBytes)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    // Cairo reports failure through the status of the surface object, not by a null pointer.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo wants a flush before its pixels are written directly and mark_dirty afterwards, or it
    // may go on using stale cached contents.
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* from = picture.pixels + size_t(y) * size_t(picture.rowBytes);
        auto* to = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < picture.width; ++x) {
            if (picture.grey) {
                // The multiplication copies the grey byte into all three colour channels: 0x80
                // gives 0xFF808080.
                to[x] = 0xFF000000u | uint32_t(from[x]) * 0x010101u;
            } else {
                uint32_t p;
                std::memcpy(&p, from + size_t(x) * 4, 4);
                to[x] = Premultiply(p);
            }
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

struct SJob {
    const PrintPicture* picture;
    const PrintPlacement* placement;
    cairo_surface_t* surface;
    PrintLayout layout;
};

void OnBeginPrint(GtkPrintOperation* operation, GtkPrintContext* context, gpointer data)
{
    auto* job = static_cast<SJob*>(data);
    // The layout waits until now because the paper can still change in the print dialog.
    job->layout = ComputePrintLayout(*job->picture, *job->placement, gtk_print_context_get_width(context),
                                     gtk_print_context_get_height(context));
    gtk_print_operation_set_n_pages(operation, job->layout.PageCount());
}

void OnDrawPage(GtkPrintOperation*, GtkPrintContext* context, gint page, gpointer data)
{
    auto* job = static_cast<SJob*>(data);
    double x = 0, y = 0;
    job->layout.PictureOrigin(page, x, y);
    cairo_t* cr = gtk_print_context_get_cairo_context(context);
    cairo_save(cr);
    // Translating before scaling keeps the origin in page units: at scale 0.5 an x of 36 stays 36
    // points, not 18.
    cairo_translate(cr, x, y);
    cairo_scale(cr, job->placement->scale, job->placement->scale);
    cairo_rectangle(cr, 0, 0, job->picture->width, job->picture->height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, job->surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace

GtkPrinter::~GtkPrinter()
{
    if (m_pPageSetup)
        g_object_unref(m_pPageSetup);
    if (m_pSettings)
        g_object_unref(m_pSettings);
}

GtkPageSetup* GtkPrinter::NewPageSetup(bool landscape) const
{
    // Works on a copy, so that turning the page leaves the kept set-up as it was. The caller owns
    // the result.
    GtkPageSetup* setup = m_pPageSetup ? gtk_page_setup_copy(m_pPageSetup) : gtk_page_setup_new();
    gtk_page_setup_set_orientation(setup, landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
    return setup;
}

void GtkPrinter::KeepSettings(GtkPrintSettings* settings)
{
    if (!settings)
        return;
    // The new reference is taken first: if the same object comes back, releasing the old one first
    // could destroy it.
    g_object_ref(settings);
    if (m_pSettings)
        g_object_unref(m_pSettings);
    m_pSettings = settings;
}

PlatformPrinter::EResult GtkPrinter::Print(const PrintPicture& picture, const PrintPlacement& placement)
{
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(placement.scale > 0))
        return EResult::kFailed;
    SJob job{&picture, &placement, PictureSurface(picture), {}};
    if (!job.surface)
        return EResult::kFailed;
    GtkPrintOperation* operation = gtk_print_operation_new();
    GtkPageSetup* setup = NewPageSetup(placement.landscape);
    gtk_print_operation_set_default_page_setup(operation, setup);
    g_object_unref(setup);
    if (m_pSettings)
        gtk_print_operation_set_print_settings(operation, m_pSettings);
    gtk_print_operation_set_unit(operation, GTK_UNIT_POINTS);
    gtk_print_operation_set_job_name(operation, "Pictova");
    g_signal_connect(operation, "begin-print", G_CALLBACK(OnBeginPrint), &job);
    g_signal_connect(operation, "draw-page", G_CALLBACK(OnDrawPage), &job);
    GtkPrintOperationAction action = GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG;
    if (!placement.exportPath.empty()) {
        gtk_print_operation_set_export_filename(operation, placement.exportPath.c_str());
        action = GTK_PRINT_OPERATION_ACTION_EXPORT;
    }
    GError* error = nullptr;
    const GtkPrintOperationResult result = gtk_print_operation_run(operation, action, nullptr, &error);
    if (error)
        g_error_free(error);
    // The operation owns the settings it returns, so they must be kept before the operation is
    // released below.
    if (result == GTK_PRINT_OPERATION_RESULT_APPLY)
        KeepSettings(gtk_print_operation_get_print_settings(operation));
    g_object_unref(operation);
    cairo_surface_destroy(job.surface);
    switch (result) {
    case GTK_PRINT_OPERATION_RESULT_ERROR: return EResult::kFailed;
    case GTK_PRINT_OPERATION_RESULT_CANCEL: return EResult::kCancelled;
    default: return EResult::kPrinted;
    }
}

PlatformPrinter::EResult GtkPrinter::PageSetup()
{
    GtkPageSetup* chosen = gtk_print_run_page_setup_dialog(nullptr, m_pPageSetup, m_pSettings);
    if (!chosen)
        return EResult::kFailed;
    // The dialog's result comes with a reference of its own, even after a cancel, so the old one
    // can be released and the new one stored as it is.
    if (m_pPageSetup)
        g_object_unref(m_pPageSetup);
    m_pPageSetup = chosen;
    return EResult::kPrinted;
}

} // namespace platform
