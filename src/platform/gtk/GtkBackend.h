#pragma once
#include "platform/PlatformBackend.h"
#include <gtk/gtk.h>
#include <map>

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

class GtkBackend : public PlatformBackend {
public:
    GtkBackend();
    const char* Name() const override { return "gtk"; }
    int Run(int argc, char** argv, const LaunchHandler& onLaunch) override;
    void Quit() override;
    unsigned StartTimer(unsigned intervalMs, TimerHandler tick) override;
    void StopTimer(unsigned id) override;
    int PumpOneMouseEvent() override;
    std::unique_ptr<PlatformWindow> CreateWindow(const WindowSpec& spec, WindowEvents* events) override;
    int Alert(const std::string& title, const std::string& message,
              const std::vector<std::string>& buttons) override;
    void Beep() override;
    std::vector<Screen> Screens() override;
    int ScreenOfWindow(const PlatformWindow* window) override;

private:
    static gboolean OnTimer(gpointer data);
    std::map<unsigned, TimerHandler*> m_aTimers; // GLib source id -> handler
    bool m_fRunning = false;
};

} // namespace platform
