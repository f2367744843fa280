#include "platform/gtk/GtkBackend.h"
#include "platform/gtk/GtkDialogs.h"
#include "platform/gtk/GtkEventQueue.h"
#include "platform/gtk/GtkInputTracker.h"
#include "platform/gtk/GtkKeyTables.h"
#include <climits>
#include <csignal>
#include <cstdlib>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <utility>

namespace platform {

// Every desktop event passes the input record before GTK dispatches it, and
// every menu that opens or closes is seen, whoever made it.
GtkBackend::GtkBackend() : m_pDialogs(MakeGtkDialogs()) {
    gdk_event_handler_set(OnEvent, this, nullptr);
    PassMotionAtOnce();
    g_type_class_ref(GTK_TYPE_MENU);
    for (const char* signal : {"show", "hide"})
        g_signal_add_emission_hook(g_signal_lookup(signal, GTK_TYPE_WIDGET), 0, OnMenuShown, this, nullptr);
}

GtkBackend::~GtkBackend() {
    for (GdkEvent* event : m_aHeldInput)
        gdk_event_free(event);
}

void GtkBackend::OnEvent(GdkEvent* event, gpointer data) {
    auto* self = static_cast<GtkBackend*>(data);
    if (IsQueueMarker(event))
        return;
    if (self->UserInputHeld() && IsUserInput(event)) {
        if (self->m_aHeldInput.size() < kMaxHeldInput)
            self->m_aHeldInput.push_back(gdk_event_copy(event));
        return;
    }
    TrackInputEvent(event, self->Input(), [self] { return self->ReleasesWaiting(); });
    gtk_main_do_event(event);
}

uint32_t GtkBackend::ReleasesWaiting() {
    uint32_t released = 0;
    for (const GdkEvent* event : m_aHeldInput)
        released |= ReleasedButton(event);
    DropQueuedEvents([&released](const GdkEvent* event) {
        released |= ReleasedButton(event);
        return false;
    }, INT_MAX);
    return released;
}

void GtkBackend::PassHeldInput() {
    PutInFront(m_aHeldInput);
}

// Menus open inside one another; the tracking runs from the first to the last.
gboolean GtkBackend::OnMenuShown(GSignalInvocationHint* hint, guint count, const GValue* values, gpointer data) {
    auto* self = static_cast<GtkBackend*>(data);
    GObject* widget = count > 0 ? static_cast<GObject*>(g_value_get_object(&values[0])) : nullptr;
    if (!widget || !GTK_IS_MENU(widget))
        return TRUE;
    bool shown = hint->signal_id == g_signal_lookup("show", GTK_TYPE_WIDGET);
    if (shown && self->m_nMenusShown++ == 0)
        self->NotifyMenuTracking(true);
    else if (!shown && self->m_nMenusShown > 0 && --self->m_nMenusShown == 0)
        self->NotifyMenuTracking(false);
    return TRUE;
}

namespace {

using LaunchHandler = PlatformBackend::LaunchHandler;

// Our windows are plain GtkWindows, unknown to the application: a hold keeps it running.
void OnStartup(GApplication* app, gpointer) {
    g_application_hold(app);
}

void OnActivate(GApplication*, gpointer data) {
    (*static_cast<const LaunchHandler*>(data))({});
}

// Files without a local path cannot be opened by the document layer.
void OnOpen(GApplication*, GFile** gfiles, gint count, const gchar*, gpointer data) {
    std::vector<std::string> files;
    for (gint i = 0; i < count; ++i) {
        if (gchar* path = g_file_get_path(gfiles[i])) {
            files.emplace_back(path);
            g_free(path);
        }
    }
    (*static_cast<const LaunchHandler*>(data))(files);
}

} // namespace

// The desktop hands the files to open over through "open", a bare start through "activate".
int GtkBackend::Run(int argc, char** argv, const LaunchHandler& onLaunch) {
    if (JoinRunningProgram(argc, argv))
        return 0;
    auto* launch = const_cast<LaunchHandler*>(&onLaunch);
    m_pLaunch = &onLaunch;
    const unsigned launches = m_Instance.Fd() >= 0 ? g_unix_fd_add(m_Instance.Fd(), G_IO_IN, OnLaunchWaiting, this) : 0;
    m_pApp = gtk_application_new("org.pictova.Pictova",
                                 GApplicationFlags(G_APPLICATION_HANDLES_OPEN | G_APPLICATION_NON_UNIQUE));
    g_signal_connect(m_pApp, "startup", G_CALLBACK(OnStartup), nullptr);
    g_signal_connect(m_pApp, "activate", G_CALLBACK(OnActivate), launch);
    g_signal_connect(m_pApp, "open", G_CALLBACK(OnOpen), launch);
    struct CaughtSignal {
        GtkBackend* self;
        int signo;
        unsigned source;
    };
    CaughtSignal caught[] = {{this, SIGINT, 0}, {this, SIGTERM, 0}, {this, SIGHUP, 0}};
    auto onSignal = [](gpointer data) -> gboolean {
        auto* signal = static_cast<CaughtSignal*>(data);
        signal->self->HandleSignal(signal->signo);
        return G_SOURCE_CONTINUE;
    };
    for (CaughtSignal& signal : caught)
        signal.source = g_unix_signal_add(signal.signo, onSignal, &signal);
    int status = g_application_run(G_APPLICATION(m_pApp), argc, argv);
    for (const CaughtSignal& signal : caught)
        g_source_remove(signal.source);
    if (launches)
        g_source_remove(launches);
    if (m_nLaterLaunchRetry)
        g_source_remove(std::exchange(m_nLaterLaunchRetry, 0));
    m_Instance.Stop();
    m_aLaterLaunches.clear();
    m_pLaunch = nullptr;
    g_object_unref(m_pApp);
    m_pApp = nullptr;
    return status;
}

void GtkBackend::Quit() {
    if (m_pApp)
        g_application_quit(G_APPLICATION(m_pApp));
}

// Timers keep still while a menu is open, as the menu runs a loop of its own there.
gboolean GtkBackend::OnTimer(gpointer data) {
    auto* entry = static_cast<TimerEntry*>(data);
    if (entry->backend->m_nMenusShown == 0)
        entry->tick();
    return G_SOURCE_CONTINUE;
}

namespace {

// A timer whose next tick is counted from the end of the last one. A plain
// GLib timeout counts from before its handler ran, so a tick that takes
// longer than the interval is due again at once and the timer keeps the
// loop busy: nothing of lower priority (GTK's painting of dialogs) ran.
struct SpacedTimer {
    GSource source;
    gint64 intervalUs;
};

gboolean DispatchSpaced(GSource* source, GSourceFunc callback, gpointer data) {
    const gboolean again = callback(data);
    if (again)
        g_source_set_ready_time(source, g_get_monotonic_time() + reinterpret_cast<SpacedTimer*>(source)->intervalUs);
    return again;
}

GSourceFuncs g_SpacedTimerFuncs = {nullptr, nullptr, DispatchSpaced, nullptr, nullptr, nullptr};

} // namespace

unsigned GtkBackend::StartTimer(unsigned intervalMs, TimerHandler tick) {
    auto* entry = new TimerEntry{this, std::move(tick)};
    GSource* source = g_source_new(&g_SpacedTimerFuncs, sizeof(SpacedTimer));
    reinterpret_cast<SpacedTimer*>(source)->intervalUs = gint64(intervalMs) * 1000;
    g_source_set_callback(source, OnTimer, entry, [](gpointer data) { delete static_cast<TimerEntry*>(data); });
    g_source_set_ready_time(source, g_get_monotonic_time() + gint64(intervalMs) * 1000);
    const unsigned id = g_source_attach(source, nullptr);
    g_source_unref(source);
    m_aTimers[id] = entry;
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

std::unique_ptr<PlatformWindow> GtkBackend::CreateWindow(const WindowOptions& options, WindowEvents* events) {
    return std::make_unique<GtkPlatformWindow>(options, events);
}

int GtkBackend::Alert(const std::string& title, const std::string& message,
                      const std::vector<std::string>& buttons) {
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER, GTK_BUTTONS_NONE,
                                               "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    // The message can be selected and copied (a fault's file and line, say).
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
    GList* children = gtk_container_get_children(GTK_CONTAINER(area));
    for (GList* child = children; child; child = child->next)
        if (GTK_IS_LABEL(child->data))
            gtk_label_set_selectable(GTK_LABEL(child->data), TRUE);
    g_list_free(children);
    for (size_t i = 0; i < buttons.size(); ++i)
        gtk_dialog_add_button(GTK_DIALOG(dialog), buttons[i].c_str(), int(i));
    if (buttons.empty())
        gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", 0);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
    const int holds = LiftInputHolds();
    int answer = gtk_dialog_run(GTK_DIALOG(dialog));
    RestoreInputHolds(holds);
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

namespace {

GdkDevice* Pointer() {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

bool OnX11() {
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display);
}

} // namespace

// Only X11 tells where the pointer is outside the windows; elsewhere the
// last position that an event of ours carried stands.
bool GtkBackend::PointerPosition(double& x, double& y) {
    GdkDevice* pointer = Pointer();
    if (pointer && OnX11()) {
        gdk_device_get_position_double(pointer, nullptr, &x, &y);
        return true;
    }
    x = Input().PointerX();
    y = Input().PointerY();
    return true;
}

bool GtkBackend::WarpPointer(int x, int y) {
    GdkDevice* pointer = Pointer();
    if (!pointer || !OnX11())
        return false;
    gdk_device_warp(pointer, gdk_display_get_default_screen(gdk_display_get_default()), x, y);
    Input().SetPointer(x, y);
    return true;
}

int GtkBackend::FlushKeyEvents(int maxCount) {
    return DropQueuedEvents(IsKeyEvent, maxCount);
}

namespace {

uint32_t PressedKey(const GdkEvent* event) {
    return event->type == GDK_KEY_PRESS ? KeyvalToPlatformKey(event->key.keyval) : 0;
}

} // namespace

uint32_t GtkBackend::FirstQueuedKeyPress() {
    uint32_t first = 0;
    DropQueuedEvents([&first](const GdkEvent* event) {
        if (!first)
            first = PressedKey(event);
        return false;
    }, INT_MAX);
    return first;
}

int GtkBackend::TakeQueuedKeyPresses(uint32_t platformKey) {
    if (!platformKey)
        return 0;
    return DropQueuedEvents([platformKey](const GdkEvent* event) { return PressedKey(event) == platformKey; },
                            INT_MAX);
}

namespace {

// Escape, or Ctrl with the period key: the desktop's way to stop work.
bool IsCancelPress(const GdkEvent* event) {
    if (event->type != GDK_KEY_PRESS)
        return false;
    const guint key = event->key.keyval;
    return key == GDK_KEY_Escape ||
           ((event->key.state & GDK_CONTROL_MASK) && (key == GDK_KEY_period || key == GDK_KEY_KP_Decimal));
}

} // namespace

// A press may wait in two places: among the input held back while work
// runs, and in the desktop's queue, not yet dispatched.
bool GtkBackend::TakeQueuedUserCancel() {
    bool found = false;
    for (auto it = m_aHeldInput.begin(); it != m_aHeldInput.end();) {
        if (IsCancelPress(*it)) {
            gdk_event_free(*it);
            it = m_aHeldInput.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    return DropQueuedEvents(IsCancelPress, INT_MAX) > 0 || found;
}

// The buttons follow what is dropped, so that a release dropped does not
// leave its button held.
void GtkBackend::FlushMouseEvents() {
    DropQueuedEvents([this](const GdkEvent* event) {
        if (!IsMouseEvent(event))
            return false;
        TrackInputEvent(event, Input());
        return true;
    }, INT_MAX);
}

void GtkBackend::HideCursor() {
    if (m_nCursorHides++ == 0)
        ApplyCursor();
}

void GtkBackend::UnhideCursor() {
    if (m_nCursorHides > 0 && --m_nCursorHides == 0)
        ApplyCursor();
}

void GtkBackend::SetArrowCursor() {
    ForgetCursorLook();
    if (m_nCursorHides == 0)
        ApplyCursor();
}

void GtkBackend::CursorLookChanged() {
    if (m_nCursorHides == 0)
        ApplyCursor();
}

void GtkBackend::ApplyCursor() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return;
    GdkCursor* cursor = m_nCursorHides > 0 ? gdk_cursor_new_for_display(display, GDK_BLANK_CURSOR) : LookCursor(display);
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
        if (GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(item->data)))
            gdk_window_set_cursor(window, cursor);
    g_list_free(windows);
    if (cursor)
        g_object_unref(cursor);
}

// Only X11 lets a program read the screen.
uint32_t GtkBackend::ScreenPixelAt(int x, int y) {
    if (!OnX11())
        return 0;
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* pixel = root ? gdk_pixbuf_get_from_window(root, x, y, 1, 1) : nullptr;
    if (!pixel)
        return 0;
    const guint8* p = gdk_pixbuf_read_pixels(pixel);
    uint32_t colour = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    g_object_unref(pixel);
    return colour;
}

namespace {

bool IsPenSource(GdkDevice* device) {
    GdkInputSource source = gdk_device_get_source(device);
    return source == GDK_SOURCE_PEN || source == GDK_SOURCE_ERASER;
}

} // namespace

bool GtkBackend::TabletPresent() {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    if (!seat)
        return false;
    if (gdk_seat_get_capabilities(seat) & GDK_SEAT_CAPABILITY_TABLET_STYLUS)
        return true;
    GList* devices = gdk_seat_get_slaves(seat, GDK_SEAT_CAPABILITY_ALL_POINTING);
    bool found = false;
    for (GList* item = devices; item && !found; item = item->next)
        found = IsPenSource(GDK_DEVICE(item->data));
    g_list_free(devices);
    return found;
}

bool GtkBackend::IsFrontProcess() {
    GList* windows = gtk_window_list_toplevels();
    bool front = false;
    for (GList* item = windows; item && !front; item = item->next)
        front = gtk_window_is_active(GTK_WINDOW(item->data));
    g_list_free(windows);
    return front;
}

namespace {

// Our windows show their back buffers through cairo image surfaces and never
// draw with OpenGL, yet GDK loads the desktop's GL driver while it opens the
// display, only to choose visuals for GL; that is the largest part of
// opening it. GDK reads GDK_GL once, there: it is set for that moment alone
// (unless the user set it), so that programs we start do not inherit it.
// Only the main thread runs this early.
bool OpenDisplayWithoutGL() {
    const bool userChose = std::getenv("GDK_GL") != nullptr;
    if (!userChose)
        setenv("GDK_GL", "disable", 1);
    const bool opened = gtk_init_check(nullptr, nullptr);
    if (!userChose)
        unsetenv("GDK_GL");
    return opened;
}

} // namespace

std::unique_ptr<PlatformBackend> MakeGtkBackend() {
    // Files, scripts and peers exchange numbers in the C locale; GTK must not switch it.
    gtk_disable_setlocale();
    // Palettes, tooltips and drags place windows in desktop coordinates,
    // which only X11 gives: under XWayland the X11 backend is taken.
    const char* display = std::getenv("DISPLAY");
    if (display && *display && !std::getenv("GDK_BACKEND"))
        gdk_set_allowed_backends("x11");
    if (!OpenDisplayWithoutGL())
        return nullptr;
    return std::make_unique<GtkBackend>();
}

} // namespace platform
