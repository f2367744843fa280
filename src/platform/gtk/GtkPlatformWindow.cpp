#include "platform/gtk/GtkPlatformWindow.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformStartupTrace.h"
#include "platform/PlatformTablet.h"
#include "platform/gtk/CairoPixels.h"
#include "platform/gtk/GtkEventAdapter.h"
#include "platform/gtk/GtkInputTracker.h"
#include <algorithm>
#include <cmath>
#include <gdk/gdkx.h>
#include <vector>

namespace platform {

namespace {

// The palettes alive, which hide while none of the program's windows is active.
std::vector<GtkPlatformWindow*>& Palettes() {
    static std::vector<GtkPlatformWindow*> palettes;
    return palettes;
}

// The program's windows in the order they were last active, the latest last.
std::vector<GtkPlatformWindow*>& ActivationOrder() {
    static std::vector<GtkPlatformWindow*> order;
    return order;
}

// How far the content lies from the corner the window manager places: the
// window's position is its frame's (title bar and border included), while
// pointer positions and drawing are relative to the content.
void FrameInset(GtkWidget* window, int& dx, int& dy) {
    dx = dy = 0;
    GdkWindow* gdk = gtk_widget_get_window(window);
    if (!gdk)
        return;
    int fx = 0, fy = 0, cx = 0, cy = 0;
    gtk_window_get_position(GTK_WINDOW(window), &fx, &fy);
    gdk_window_get_origin(gdk, &cx, &cy);
    dx = cx - fx;
    dy = cy - fy;
}

} // namespace

GtkPlatformWindow::GtkPlatformWindow(const WindowOptions& options, WindowEvents* events) : m_pEvents(events) {
    m_pWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(m_pWindow);
    gtk_window_set_title(GTK_WINDOW(m_pWindow), options.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(m_pWindow), options.width, options.height);
    gtk_window_move(GTK_WINDOW(m_pWindow), options.x, options.y);
    gtk_window_set_resizable(GTK_WINDOW(m_pWindow), options.resizable);
    gtk_window_set_decorated(GTK_WINDOW(m_pWindow), !options.borderless);
    m_pArea = gtk_drawing_area_new();
    gtk_widget_set_size_request(m_pArea, 8, 8);
    gtk_widget_add_events(m_pArea, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                       GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_PROXIMITY_IN_MASK |
                                       GDK_PROXIMITY_OUT_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK |
                                       GDK_TOUCHPAD_GESTURE_MASK);
    gtk_widget_set_vexpand(m_pArea, TRUE);
    m_pMenuBar = gtk_menu_bar_new();
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(box), m_pMenuBar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), m_pArea, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(m_pWindow), box);
    gtk_widget_show(box);
    static GtkTargetEntry uriList = {const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_dest_set(m_pArea, GTK_DEST_DEFAULT_ALL, &uriList, 1, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_LINK));
    m_pInputMethod = gtk_im_multicontext_new();
    ConnectSignals();
    if (options.palette)
        MakePalette(options);
    else if (options.splash)
        MakeSplash();
    gtk_widget_show(m_pArea);
}

// Kept above its owner as a utility window; with a compositor the window
// gets an alpha channel so that the widgets draw its shape, without one it
// stays opaque.
void GtkPlatformWindow::MakePalette(const WindowOptions& options) {
    m_fPalette = true;
    m_fPassThrough = options.passThrough;
    GtkWindow* window = GTK_WINDOW(m_pWindow);
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
    gtk_window_set_keep_above(window, TRUE);
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    gtk_window_set_skip_pager_hint(window, TRUE);
    gtk_window_set_focus_on_map(window, FALSE);
    if (auto* owner = dynamic_cast<const GtkPlatformWindow*>(options.owner))
        gtk_window_set_transient_for(window, GTK_WINDOW(owner->m_pWindow));
    GdkScreen* screen = gtk_widget_get_screen(m_pWindow);
    GdkVisual* rgba = gdk_screen_get_rgba_visual(screen);
    if (rgba && gdk_screen_is_composited(screen)) {
        gtk_widget_set_visual(m_pWindow, rgba);
        gtk_widget_set_app_paintable(m_pWindow, TRUE);
    }
    ApplyInputShape();
    g_signal_connect(m_pWindow, "map-event", G_CALLBACK(OnMapped), this);
    Palettes().push_back(this);
}

// The desktop keeps a splash where the program put it, above the others.
void GtkPlatformWindow::MakeSplash() {
    GtkWindow* window = GTK_WINDOW(m_pWindow);
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_SPLASHSCREEN);
    gtk_window_set_keep_above(window, TRUE);
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    gtk_window_set_skip_pager_hint(window, TRUE);
}

void GtkPlatformWindow::ConnectSignals() {
    g_signal_connect(m_pArea, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(m_pArea, "size-allocate", G_CALLBACK(OnSizeAllocate), this);
    g_signal_connect_after(m_pArea, "realize", G_CALLBACK(OnRealize), this);
    g_signal_connect(m_pArea, "button-press-event", G_CALLBACK(OnButton), this);
    g_signal_connect(m_pArea, "button-release-event", G_CALLBACK(OnButton), this);
    g_signal_connect(m_pArea, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(m_pArea, "scroll-event", G_CALLBACK(OnScroll), this);
    g_signal_connect(m_pArea, "proximity-in-event", G_CALLBACK(OnProximity), this);
    g_signal_connect(m_pArea, "proximity-out-event", G_CALLBACK(OnProximity), this);
    g_signal_connect(m_pArea, "enter-notify-event", G_CALLBACK(OnCrossing), this);
    g_signal_connect(m_pArea, "leave-notify-event", G_CALLBACK(OnCrossing), this);
    g_signal_connect(m_pArea, "event", G_CALLBACK(OnAnyEvent), this);
    g_signal_connect(m_pArea, "drag-data-received", G_CALLBACK(OnDropReceived), this);
    g_signal_connect_after(m_pMenuBar, "add", G_CALLBACK(OnMenuItemsChanged), this);
    g_signal_connect_after(m_pMenuBar, "remove", G_CALLBACK(OnMenuItemsChanged), this);
    g_signal_connect(m_pWindow, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(m_pWindow, "key-press-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_pWindow, "key-release-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_pWindow, "window-state-event", G_CALLBACK(OnWindowState), this);
    g_signal_connect(m_pWindow, "notify::is-active", G_CALLBACK(OnActiveChanged), this);
    g_signal_connect(m_pInputMethod, "commit", G_CALLBACK(OnCommit), this);
}

GtkPlatformWindow::~GtkPlatformWindow() {
    std::erase(Palettes(), this);
    PassKeyboardOn(true);
    ForgetOpener();
    g_signal_handlers_disconnect_by_data(m_pArea, this);
    g_signal_handlers_disconnect_by_data(m_pMenuBar, this);
    g_signal_handlers_disconnect_by_data(m_pWindow, this);
    g_signal_handlers_disconnect_by_data(m_pInputMethod, this);
    gtk_im_context_set_client_window(m_pInputMethod, nullptr);
    g_object_unref(m_pInputMethod);
    gtk_widget_destroy(m_pWindow);
    g_object_unref(m_pWindow);
    if (m_pSurface)
        cairo_surface_destroy(m_pSurface);
}

void GtkPlatformWindow::SetTitle(const std::string& title) {
    gtk_window_set_title(GTK_WINDOW(m_pWindow), title.c_str());
}

std::string GtkPlatformWindow::Title() const {
    const gchar* title = gtk_window_get_title(GTK_WINDOW(m_pWindow));
    return title ? title : "";
}

// A palette is on the screen when Show returns, so that what it presents
// next is drawn at once, also before the application loop runs (the splash).
void GtkPlatformWindow::Show(bool show) {
    m_fHiddenWhileInactive = false;
    if (show && !gtk_widget_get_visible(m_pWindow))
        RememberOpener();
    if (show && m_fPalette)
        gtk_widget_show_now(m_pWindow);
    else if (show)
        gtk_widget_show(m_pWindow);
    else
        gtk_widget_hide(m_pWindow);
    if (!show)
        PassKeyboardOn(false);
}

// The window that was active when this one came up (the pane that asked
// for it), followed until it goes away.
void GtkPlatformWindow::RememberOpener() {
    ForgetOpener();
    GtkWindow* opener = LastActive();
    if (!opener || GTK_WIDGET(opener) == m_pWindow)
        return;
    m_pOpener = GTK_WIDGET(opener);
    g_object_add_weak_pointer(G_OBJECT(m_pOpener), reinterpret_cast<gpointer*>(&m_pOpener));
}

void GtkPlatformWindow::ForgetOpener() {
    if (m_pOpener)
        g_object_remove_weak_pointer(G_OBJECT(m_pOpener), reinterpret_cast<gpointer*>(&m_pOpener));
    m_pOpener = nullptr;
}

// The window manager would hand the keyboard of a window going away to its
// owner or to whatever lies below; the window that opened it takes it
// instead, else the one that was active before it.
void GtkPlatformWindow::PassKeyboardOn(bool forget) {
    std::vector<GtkPlatformWindow*>& order = ActivationOrder();
    const bool hadKeyboard = gtk_window_is_active(GTK_WINDOW(m_pWindow)) || (!order.empty() && order.back() == this);
    if (forget)
        std::erase(order, this);
    GtkWindow* next = m_pOpener && gtk_widget_get_visible(m_pOpener) ? GTK_WINDOW(m_pOpener) : LastActive();
    if (hadKeyboard && next && GTK_WIDGET(next) != m_pWindow)
        gtk_window_present(next);
}

bool GtkPlatformWindow::IsVisible() const {
    return gtk_widget_get_visible(m_pWindow);
}

void GtkPlatformWindow::Raise() {
    gtk_window_present(GTK_WINDOW(m_pWindow));
}

void GtkPlatformWindow::Iconify(bool iconify) {
    if (iconify)
        gtk_window_iconify(GTK_WINDOW(m_pWindow));
    else
        gtk_window_deiconify(GTK_WINDOW(m_pWindow));
}

void GtkPlatformWindow::RequestAttention(bool urgent) {
    gtk_window_set_urgency_hint(GTK_WINDOW(m_pWindow), urgent ? TRUE : FALSE);
}

void GtkPlatformWindow::Lower() {
    if (GdkWindow* window = gtk_widget_get_window(m_pWindow))
        gdk_window_lower(window);
}

// The drawing area's place in the window: below the menu bar when the
// window has one. Pointer events and drawing are relative to the area.
void GtkPlatformWindow::AreaInset(int& dx, int& dy, int& extraWidth, int& extraHeight) const {
    dx = dy = extraWidth = extraHeight = 0;
    if (!gtk_widget_get_realized(m_pArea))
        return;
    GtkAllocation area;
    gtk_widget_get_allocation(m_pArea, &area);
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(m_pWindow), &width, &height);
    if (area.width <= 1 || area.height <= 1 || area.x < 0 || area.y < 0)
        return;
    dx = area.x;
    dy = area.y;
    extraWidth = std::max(width - area.width, 0);
    extraHeight = std::max(height - area.height, 0);
}

// Desktops that place windows themselves (Wayland) ignore the position.
void GtkPlatformWindow::SetContentRect(int x, int y, int width, int height) {
    int dx = 0, dy = 0, ax = 0, ay = 0, aw = 0, ah = 0;
    FrameInset(m_pWindow, dx, dy);
    AreaInset(ax, ay, aw, ah);
    gtk_window_move(GTK_WINDOW(m_pWindow), x - dx - ax, y - dy - ay);
    gtk_window_resize(GTK_WINDOW(m_pWindow), std::max(width + aw, 1), std::max(height + ah, 1));
}

PixelRect GtkPlatformWindow::ContentRect() const {
    int x = 0, y = 0, width = 0, height = 0, dx = 0, dy = 0, ax = 0, ay = 0, aw = 0, ah = 0;
    gtk_window_get_position(GTK_WINDOW(m_pWindow), &x, &y);
    FrameInset(m_pWindow, dx, dy);
    AreaInset(ax, ay, aw, ah);
    gtk_window_get_size(GTK_WINDOW(m_pWindow), &width, &height);
    x += dx + ax;
    y += dy + ay;
    return {x, y, x + width - aw, y + height - ah};
}

void GtkPlatformWindow::WindowSize(int& width, int& height) const {
    gtk_window_get_size(GTK_WINDOW(m_pWindow), &width, &height);
}

PixelRect GtkPlatformWindow::FrameRect() const {
    GdkWindow* window = gtk_widget_get_window(m_pWindow);
    if (!window)
        return ContentRect();
    GdkRectangle r;
    gdk_window_get_frame_extents(window, &r);
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

void GtkPlatformWindow::SetFullscreen(bool fullscreen) {
    m_fFullscreen = fullscreen;
    if (fullscreen)
        gtk_window_fullscreen(GTK_WINDOW(m_pWindow));
    else
        gtk_window_unfullscreen(GTK_WINDOW(m_pWindow));
}

void GtkPlatformWindow::SetOpacity(float opacity) {
    gtk_widget_set_opacity(m_pWindow, opacity);
}

float GtkPlatformWindow::Opacity() const {
    return float(gtk_widget_get_opacity(m_pWindow));
}

bool GtkPlatformWindow::OpacityShown() const {
    return gdk_screen_is_composited(gtk_widget_get_screen(m_pWindow));
}

void GtkPlatformWindow::SetPassThrough(bool passThrough) {
    m_fPassThrough = passThrough;
    ApplyInputShape();
}

// An empty input shape lets every click fall through to the window below.
// GTK sets the toplevel's shape again when it maps the window, so the
// shape is laid on after every map too.
void GtkPlatformWindow::ApplyInputShape() {
    GdkWindow* window = gtk_widget_get_window(m_pWindow);
    if (!window)
        return;
    if (!m_fPassThrough) {
        gdk_window_input_shape_combine_region(window, nullptr, 0, 0);
        return;
    }
    cairo_region_t* empty = cairo_region_create();
    gdk_window_input_shape_combine_region(window, empty, 0, 0);
    cairo_region_destroy(empty);
}

gboolean GtkPlatformWindow::OnMapped(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<GtkPlatformWindow*>(data)->ApplyInputShape();
    return FALSE;
}

// X11 places windows where the program asks; elsewhere the desktop moves
// the window itself under the held button.
bool GtkPlatformWindow::BeginMoveDrag() {
    GdkDisplay* display = gtk_widget_get_display(m_pWindow);
    if (GDK_IS_X11_DISPLAY(display))
        return false;
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    int x = 0, y = 0;
    if (pointer)
        gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(GTK_WINDOW(m_pWindow), 1, x, y, GDK_CURRENT_TIME);
    return true;
}

namespace {

// How long the program must stay without an active window before its
// palettes hide: the window manager can let go of one of our windows a
// moment before it gives the focus to another (a click on a palette), and
// hiding in that gap would take the clicked palette away under the pointer.
constexpr guint kInactiveHideMs = 250;
guint s_nHideTimer = 0;

bool AnyWindowActive() {
    bool active = false;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        active = active || gtk_window_is_active(GTK_WINDOW(w->data));
    g_list_free(windows);
    return active;
}

} // namespace

// When no window of the program is active the palettes hide, and they come
// back with the next activation; checked once the focus has settled.
void GtkPlatformWindow::FollowActivation() {
    g_idle_add(
        [](gpointer) -> gboolean {
            if (AnyWindowActive())
                ShowPalettesAgain();
            else if (s_nHideTimer == 0)
                s_nHideTimer = g_timeout_add(kInactiveHideMs, HideIfStillInactive, nullptr);
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

// Checked once the events that came meanwhile are handled: the focus the
// program got back may still wait in the queue when the time is up.
gboolean GtkPlatformWindow::HideIfStillInactive(gpointer) {
    s_nHideTimer = 0;
    g_idle_add(
        [](gpointer) -> gboolean {
            if (!AnyWindowActive())
                HidePalettes();
            return G_SOURCE_REMOVE;
        },
        nullptr);
    return G_SOURCE_REMOVE;
}

void GtkPlatformWindow::HidePalettes() {
    for (GtkPlatformWindow* palette : Palettes())
        if (gtk_widget_get_visible(palette->m_pWindow)) {
            palette->m_fHiddenWhileInactive = true;
            gtk_widget_hide(palette->m_pWindow);
        }
}

void GtkPlatformWindow::ShowPalettesAgain() {
    for (GtkPlatformWindow* palette : Palettes())
        if (palette->m_fHiddenWhileInactive) {
            palette->m_fHiddenWhileInactive = false;
            gtk_widget_show(palette->m_pWindow);
        }
}

bool GtkPlatformWindow::EnsureSurface(int width, int height) {
    if (m_pSurface && m_nWidth == width && m_nHeight == height)
        return false;
    if (m_pSurface)
        cairo_surface_destroy(m_pSurface);
    m_pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

void GtkPlatformWindow::Present(const uint32_t* pixels, int width, int height, int stridePixels,
                                const PixelRect* rects, int rectCount, float scale) {
    if (!pixels || width <= 0 || height <= 0 || scale <= 0)
        return;
    // A new surface starts blank: it takes the whole buffer, not only the
    // parts that changed, or a window resized to its content shows blank
    // until every part of it is drawn again.
    const PixelRect whole{0, 0, width, height};
    if (EnsureSurface(width, height)) {
        rects = &whole;
        rectCount = 1;
    }
    m_rScale = scale;
    cairo_surface_flush(m_pSurface);
    auto* dst = reinterpret_cast<uint8_t*>(cairo_image_surface_get_data(m_pSurface));
    int dstStride = cairo_image_surface_get_stride(m_pSurface);
    cairo_region_t* shown = cairo_region_create();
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
        if (pw > 0 && ph > 0) {
            const cairo_rectangle_int_t area{px, py, pw, ph};
            cairo_region_union_rectangle(shown, &area);
        }
    }
    cairo_surface_mark_dirty(m_pSurface);
    // The painting is in the painting's window, in a frame that shows
    // something; a palette (a progress pane while the painting opens) is no
    // sign that it is shown.
    // Marked before the area is shown: inside a pump of a long operation the
    // desktop may draw it at once.
    if (!m_fPalette && !cairo_region_is_empty(shown))
        TraceStartupPresented();
    ShowArea(shown);
    cairo_region_destroy(shown);
}

// On X11 the rows reach the screen at once: a redraw left queued waits for
// the window's next frame, up to a frame after the one before, while the
// stroke goes on. Other desktops draw on their own frames.
void GtkPlatformWindow::ShowArea(const cairo_region_t* region) {
    if (cairo_region_is_empty(region))
        return;
    gtk_widget_queue_draw_region(m_pArea, region);
    GdkWindow* window = gtk_widget_get_window(m_pArea);
    GdkDisplay* display = gtk_widget_get_display(m_pArea);
    if (!window || !gtk_widget_is_drawable(m_pArea) || !GDK_IS_X11_DISPLAY(display))
        return;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(window, FALSE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gdk_display_flush(display);
}

gboolean GtkPlatformWindow::OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    if (!self->m_pSurface)
        return FALSE;
    cairo_save(cr);
    cairo_scale(cr, 1.0 / self->m_rScale, 1.0 / self->m_rScale);
    if (self->m_fPalette)
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE); // the clear parts stay clear
    cairo_set_source_surface(cr, self->m_pSurface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    if (!self->m_fPalette)
        TraceStartupDrawn();
    return TRUE;
}

// An empty bar would show as a blank strip above the content.
// An insensitive menu bar takes neither clicks nor its items' shortcuts.
void GtkPlatformWindow::SetMenuBarEnabled(bool enabled) {
    PlatformWindow::SetMenuBarEnabled(enabled);
    gtk_widget_set_sensitive(m_pMenuBar, enabled);
}

void GtkPlatformWindow::OnMenuItemsChanged(GtkContainer* bar, GtkWidget*, gpointer) {
    GList* items = gtk_container_get_children(bar);
    gtk_widget_set_visible(GTK_WIDGET(bar), items != nullptr);
    g_list_free(items);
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

// Every pen sample counts: GDK must not merge motion events.
void GtkPlatformWindow::OnRealize(GtkWidget* widget, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    gtk_im_context_set_client_window(self->m_pInputMethod, gtk_widget_get_window(widget));
    gdk_window_set_event_compression(gtk_widget_get_window(widget), FALSE);
    gdk_window_set_event_compression(gtk_widget_get_window(gtk_widget_get_toplevel(widget)), FALSE);
}

// --- Input: each GDK event becomes a record for the framework's view.

gboolean GtkPlatformWindow::OnButton(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    bool single = event->type == GDK_BUTTON_PRESS || event->type == GDK_BUTTON_RELEASE;
    if (!self->m_pEvents || !single || event->button < 1 || event->button > 3)
        return FALSE;
    const PenReading pen = gtk_events::ReadPen(reinterpret_cast<GdkEvent*>(event));
    DeliverButton(*self->m_pEvents, gtk_events::ReadButton(event), pen);
    return TRUE;
}

gboolean GtkPlatformWindow::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    if (self->m_pEvents)
        DeliverMotion(*self->m_pEvents, gtk_events::ReadMotion(event),
                      gtk_events::ReadPen(reinterpret_cast<GdkEvent*>(event)));
    return TRUE;
}

gboolean GtkPlatformWindow::OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    if (self->m_pEvents)
        self->m_pEvents->OnPlatformScroll(gtk_events::ReadScroll(event, self->m_ScrollRest));
    return TRUE;
}

gboolean GtkPlatformWindow::OnProximity(GtkWidget*, GdkEventProximity* event, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    if (self->m_pEvents)
        DeliverProximity(*self->m_pEvents, gtk_events::ReadPen(reinterpret_cast<GdkEvent*>(event)),
                         event->type == GDK_PROXIMITY_IN);
    return TRUE;
}

gboolean GtkPlatformWindow::OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    if (event->detail != GDK_NOTIFY_INFERIOR)
        self->m_fPointerInside = event->type == GDK_ENTER_NOTIFY;
    return FALSE;
}

// Touchpad pinches and swipes have no signal of their own.
gboolean GtkPlatformWindow::OnAnyEvent(GtkWidget*, GdkEvent* event, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    if (!self->m_pEvents)
        return FALSE;
    if (event->type == GDK_TOUCHPAD_PINCH)
        self->m_pEvents->OnPlatformGesture(gtk_events::ReadPinch(&event->touchpad_pinch, self->m_rPinchScale));
    else if (event->type == GDK_TOUCHPAD_SWIPE)
        self->m_pEvents->OnPlatformGesture(gtk_events::ReadSwipe(&event->touchpad_swipe));
    else
        return FALSE;
    return TRUE;
}

// A key press the input method takes reaches the framework as a key only
// when the input method committed exactly the key's own character; the
// presses of a dead key or a compose sequence end in the text they made.
gboolean GtkPlatformWindow::OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    // The menu bar's shortcuts (all with Ctrl or Alt) come first, on the
    // items as they are now (a disabled item's shortcut runs nothing);
    // every other key is the framework's.
    if (event->type == GDK_KEY_PRESS && self->OpenMenuBarFromKeyboard(event))
        return TRUE;
    const bool withModifier = (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0;
    if (event->type == GDK_KEY_PRESS && self->m_pAccelGroup && withModifier) {
        self->ValidateMenu(self->m_pMenuBar, true);
        if (gtk_accel_groups_activate(G_OBJECT(self->m_pWindow), event->keyval, GdkModifierType(event->state)))
            return TRUE;
    }
    self->m_nKeyCharacter = gdk_keyval_to_unicode(event->keyval);
    self->m_fKeyCommittedAsIs = false;
    self->m_fInKey = true;
    const bool composing = gtk_im_context_filter_keypress(self->m_pInputMethod, event);
    self->m_fInKey = false;
    if (self->m_pEvents && (!composing || self->m_fKeyCommittedAsIs)) {
        ModifiersOfEvent modifiers(PlatformBackend::Get().Input(), KeyModifiers(*event));
        self->m_pEvents->OnPlatformKey(gtk_events::ReadKey(event));
    }
    return TRUE;
}

void GtkPlatformWindow::OnCommit(GtkIMContext*, const gchar* text, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    const bool asIs = self->m_fInKey && self->m_nKeyCharacter != 0 && g_utf8_get_char(text) == self->m_nKeyCharacter &&
                      *g_utf8_next_char(text) == 0;
    if (asIs)
        self->m_fKeyCommittedAsIs = true;
    else if (self->m_pEvents && *text)
        self->m_pEvents->OnPlatformCommit(text);
}

gboolean GtkPlatformWindow::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    if (!self->m_pEvents)
        return FALSE;
    if (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED)
        self->m_pEvents->OnPlatformIconify((event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0);
    if (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) {
        self->m_fFullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
        self->m_pEvents->OnPlatformFullscreen(self->m_fFullscreen);
    }
    return FALSE;
}

GtkWindow* GtkPlatformWindow::LastActive() {
    const std::vector<GtkPlatformWindow*>& order = ActivationOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (gtk_widget_get_visible((*it)->m_pWindow))
            return GTK_WINDOW((*it)->m_pWindow);
    return nullptr;
}

void GtkPlatformWindow::OnActiveChanged(GObject* window, GParamSpec*, gpointer data) {
    auto* self = static_cast<GtkPlatformWindow*>(data);
    if (!Palettes().empty())
        FollowActivation();
    const bool active = gtk_window_is_active(GTK_WINDOW(window));
    if (active) {
        std::erase(ActivationOrder(), self);
        ActivationOrder().push_back(self);
    }
    if (active)
        gtk_im_context_focus_in(self->m_pInputMethod);
    else
        gtk_im_context_focus_out(self->m_pInputMethod);
    if (self->m_pEvents && active)
        self->m_pEvents->OnPlatformActivate();
}

void GtkPlatformWindow::OnDropReceived(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint,
                                       guint, gpointer self) {
    auto* window = static_cast<GtkPlatformWindow*>(self);
    std::vector<std::string> paths = gtk_events::ReadDroppedFiles(data);
    if (window->m_pEvents && !paths.empty())
        window->m_pEvents->OnPlatformDrop(paths);
}

} // namespace platform
