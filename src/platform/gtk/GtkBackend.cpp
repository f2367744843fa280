#include "platform/gtk/GtkBackend.h"
#include <csignal>
#include <glib-unix.h>

namespace platform {

GtkBackend::GtkBackend() = default;

int GtkBackend::Run(int argc, char** argv, const LaunchHandler& onLaunch) {
    std::vector<std::string> files(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Launch once the loop runs, as the desktop hands over the files to open.
    struct Launch {
        const LaunchHandler* handler;
        std::vector<std::string> files;
    } launch{&onLaunch, std::move(files)};
    g_idle_add_full(G_PRIORITY_HIGH, [](gpointer data) -> gboolean {
        auto* l = static_cast<Launch*>(data);
        (*l->handler)(l->files);
        return G_SOURCE_REMOVE;
    }, &launch, nullptr);
    auto onSignal = [](gpointer self) -> gboolean {
        static_cast<GtkBackend*>(self)->RequestQuit();
        return G_SOURCE_CONTINUE;
    };
    unsigned sigint = g_unix_signal_add(SIGINT, onSignal, this);
    unsigned sigterm = g_unix_signal_add(SIGTERM, onSignal, this);
    m_fRunning = true;
    gtk_main();
    g_source_remove(sigint);
    g_source_remove(sigterm);
    m_fRunning = false;
    return 0;
}

void GtkBackend::Quit() {
    if (m_fRunning && gtk_main_level() > 0)
        gtk_main_quit();
}

gboolean GtkBackend::OnTimer(gpointer data) {
    (*static_cast<TimerHandler*>(data))();
    return G_SOURCE_CONTINUE;
}

unsigned GtkBackend::StartTimer(unsigned intervalMs, TimerHandler tick) {
    auto* handler = new TimerHandler(std::move(tick));
    unsigned id = g_timeout_add_full(G_PRIORITY_DEFAULT, intervalMs, OnTimer, handler,
                                     [](gpointer data) { delete static_cast<TimerHandler*>(data); });
    m_aTimers[id] = handler;
    return id;
}

void GtkBackend::StopTimer(unsigned id) {
    if (m_aTimers.erase(id))
        g_source_remove(id);
}

// Modal loops of the framework run inside a timer tick; letting the main
// context run one pass keeps the window alive meanwhile.
int GtkBackend::PumpOneMouseEvent() {
    g_main_context_iteration(nullptr, FALSE);
    return 0;
}

std::unique_ptr<PlatformWindow> GtkBackend::CreateWindow(const WindowSpec& spec, WindowEvents* events) {
    return std::make_unique<GtkPlatformWindow>(spec, events);
}

int GtkBackend::Alert(const std::string& title, const std::string& message,
                      const std::vector<std::string>& buttons) {
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER, GTK_BUTTONS_NONE,
                                               "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    for (size_t i = 0; i < buttons.size(); ++i)
        gtk_dialog_add_button(GTK_DIALOG(dialog), buttons[i].c_str(), int(i));
    if (buttons.empty())
        gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", 0);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
    int answer = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    return answer < 0 ? int(buttons.size() > 1 ? 1 : 0) : answer;
}

void GtkBackend::Beep() {
    gdk_display_beep(gdk_display_get_default());
}

std::vector<PlatformBackend::Screen> GtkBackend::Screens() {
    std::vector<Screen> screens;
    GdkDisplay* display = gdk_display_get_default();
    int count = display ? gdk_display_get_n_monitors(display) : 0;
    for (int i = 0; i < count; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        GdkRectangle r;
        gdk_monitor_get_geometry(monitor, &r);
        screens.push_back({{r.x, r.y, r.x + r.width, r.y + r.height}, float(gdk_monitor_get_scale_factor(monitor))});
    }
    return screens;
}

int GtkBackend::ScreenOfWindow(const PlatformWindow* window) {
    auto* gtkWindow = dynamic_cast<const GtkPlatformWindow*>(window);
    GdkDisplay* display = gdk_display_get_default();
    if (!gtkWindow || !display)
        return -1;
    GdkWindow* gdkWindow = gtk_widget_get_window(gtkWindow->m_pWindow);
    if (!gdkWindow)
        return -1;
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gdkWindow);
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
        if (gdk_display_get_monitor(display, i) == monitor)
            return i;
    return -1;
}

std::unique_ptr<PlatformBackend> MakeGtkBackend() {
    // Files, scripts and peers exchange numbers in the C locale; GTK must not switch it.
    gtk_disable_setlocale();
    if (!gtk_init_check(nullptr, nullptr))
        return nullptr;
    return std::make_unique<GtkBackend>();
}

} // namespace platform
