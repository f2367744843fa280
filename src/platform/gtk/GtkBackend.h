#pragma once
#include "platform/PlatformBackend.h"
#include "platform/gtk/GtkPlatformWindow.h"
#include <gtk/gtk.h>
#include <map>

namespace platform {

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
