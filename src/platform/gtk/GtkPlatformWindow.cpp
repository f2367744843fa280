#include "platform/gtk/GtkPlatformWindow.h"
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Cairo wants premultiplied alpha; the framework's pixels are straight.
uint32_t Premultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255)
        return p;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((p >> 16) & 255) << 16) | (mul((p >> 8) & 255) << 8) | mul(p & 255);
}

} // namespace

GtkPlatformWindow::GtkPlatformWindow(const WindowSpec& spec, WindowEvents* events) : m_pEvents(events) {
    m_pWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(m_pWindow);
    gtk_window_set_title(GTK_WINDOW(m_pWindow), spec.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(m_pWindow), spec.width, spec.height);
    gtk_window_move(GTK_WINDOW(m_pWindow), spec.x, spec.y);
    gtk_window_set_resizable(GTK_WINDOW(m_pWindow), spec.resizable);
    gtk_window_set_decorated(GTK_WINDOW(m_pWindow), !spec.borderless);
    m_pArea = gtk_drawing_area_new();
    gtk_widget_set_size_request(m_pArea, 8, 8);
    gtk_container_add(GTK_CONTAINER(m_pWindow), m_pArea);
    g_signal_connect(m_pArea, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(m_pArea, "size-allocate", G_CALLBACK(OnSizeAllocate), this);
    g_signal_connect(m_pWindow, "delete-event", G_CALLBACK(OnDelete), this);
    gtk_widget_show(m_pArea);
}

GtkPlatformWindow::~GtkPlatformWindow() {
    g_signal_handlers_disconnect_by_data(m_pArea, this);
    g_signal_handlers_disconnect_by_data(m_pWindow, this);
    gtk_widget_destroy(m_pWindow);
    g_object_unref(m_pWindow);
    if (m_pSurface)
        cairo_surface_destroy(m_pSurface);
}

void GtkPlatformWindow::SetTitle(const std::string& title) {
    gtk_window_set_title(GTK_WINDOW(m_pWindow), title.c_str());
}

void GtkPlatformWindow::Show(bool show) {
    if (show)
        gtk_widget_show(m_pWindow);
    else
        gtk_widget_hide(m_pWindow);
}

bool GtkPlatformWindow::IsVisible() const {
    return gtk_widget_get_visible(m_pWindow);
}

void GtkPlatformWindow::Raise() {
    gtk_window_present(GTK_WINDOW(m_pWindow));
}

void GtkPlatformWindow::SetContentRect(int x, int y, int width, int height) {
    gtk_window_move(GTK_WINDOW(m_pWindow), x, y);
    gtk_window_resize(GTK_WINDOW(m_pWindow), std::max(width, 1), std::max(height, 1));
}

PixelRect GtkPlatformWindow::ContentRect() const {
    int x = 0, y = 0, width = 0, height = 0;
    gtk_window_get_position(GTK_WINDOW(m_pWindow), &x, &y);
    gtk_window_get_size(GTK_WINDOW(m_pWindow), &width, &height);
    return {x, y, x + width, y + height};
}

void GtkPlatformWindow::EnsureSurface(int width, int height) {
    if (m_pSurface && m_nWidth == width && m_nHeight == height)
        return;
    if (m_pSurface)
        cairo_surface_destroy(m_pSurface);
    m_pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    m_nWidth = width;
    m_nHeight = height;
}

void GtkPlatformWindow::Present(const uint32_t* pixels, int width, int height, int stridePixels,
                                const PixelRect* rects, int rectCount, float scale) {
    if (!pixels || width <= 0 || height <= 0 || scale <= 0)
        return;
    EnsureSurface(width, height);
    m_rScale = scale;
    cairo_surface_flush(m_pSurface);
    auto* dst = reinterpret_cast<uint8_t*>(cairo_image_surface_get_data(m_pSurface));
    int dstStride = cairo_image_surface_get_stride(m_pSurface);
    for (int i = 0; i < rectCount; ++i) {
        int left = std::max(rects[i].left, 0), right = std::min(rects[i].right, width);
        int top = std::max(rects[i].top, 0), bottom = std::min(rects[i].bottom, height);
        for (int y = top; y < bottom; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(dst + size_t(y) * dstStride);
            for (int x = left; x < right; ++x)
                row[x] = Premultiply(pixels[size_t(y) * stridePixels + x]);
        }
        int px = int(std::floor(left / scale)), py = int(std::floor(top / scale));
        int pw = int(std::ceil(right / scale)) - px, ph = int(std::ceil(bottom / scale)) - py;
        if (pw > 0 && ph > 0)
            gtk_widget_queue_draw_area(m_pArea, px, py, pw, ph);
    }
    cairo_surface_mark_dirty(m_pSurface);
}

gboolean GtkPlatformWindow::OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    if (!self->m_pSurface)
        return FALSE;
    cairo_save(cr);
    cairo_scale(cr, 1.0 / self->m_rScale, 1.0 / self->m_rScale);
    cairo_set_source_surface(cr, self->m_pSurface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    return TRUE;
}

gboolean GtkPlatformWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    if (self->m_pEvents)
        self->m_pEvents->OnPlatformClose();
    return TRUE; // the framework decides whether and when the window goes
}

void GtkPlatformWindow::OnSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    if (self->m_pEvents)
        self->m_pEvents->OnPlatformResize(allocation->width, allocation->height);
}

} // namespace platform
