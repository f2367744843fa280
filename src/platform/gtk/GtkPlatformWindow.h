#pragma once
#include "platform/PlatformWindow.h"
#include <gtk/gtk.h>

namespace platform {

// A GtkWindow whose only child is a drawing area showing the framework's back buffer.
class GtkPlatformWindow : public PlatformWindow {
public:
    GtkPlatformWindow(const WindowSpec& spec, WindowEvents* events);
    ~GtkPlatformWindow() override;
    void SetTitle(const std::string& title) override;
    void Show(bool show) override;
    bool IsVisible() const override;
    void Raise() override;
    void SetContentRect(int x, int y, int width, int height) override;
    PixelRect ContentRect() const override;
    void Present(const uint32_t* pixels, int width, int height, int stridePixels,
                 const PixelRect* rects, int rectCount, float scale) override;

private:
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
    static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
    friend class GtkBackend;
    static void OnSizeAllocate(GtkWidget* widget, GdkRectangle* allocation, gpointer self);
    void EnsureSurface(int width, int height);

    GtkWidget* m_pWindow = nullptr;
    GtkWidget* m_pArea = nullptr;
    WindowEvents* m_pEvents;
    cairo_surface_t* m_pSurface = nullptr; // premultiplied copy of the back buffer
    float m_rScale = 1.0f;
    int m_nWidth = 0, m_nHeight = 0;
};

} // namespace platform
