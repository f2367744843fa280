// A window of the desktop backend on a real X server: what the framework
// presents must reach the screen. GTK starts once per process, so this is
// the one test of this program that opens a display.
#include "platform/PlatformBackend.h"
#include "platform/gtk/GtkEventQueue.h"
#include "platform/gtk/GtkPlatformWindow.h"
#include "support/Xvfb.h"
#include <gtest/gtest.h>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs what the main context has ready, boundedly.
void PumpPending() {
    for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

uint32_t PixelAt(GdkWindow* window, int x, int y) {
    GdkPixbuf* pixel = window ? gdk_pixbuf_get_from_window(window, x, y, 1, 1) : nullptr;
    if (!pixel)
        return 0;
    const guint8* p = gdk_pixbuf_read_pixels(pixel);
    uint32_t colour = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    g_object_unref(pixel);
    return colour;
}

// Counts the pointer motions that reach the window.
struct MotionCount : platform::WindowEvents {
    void OnPlatformMotion(const platform::MotionEvent&) override { ++count; }
    int count = 0;
};

TEST(RealWindow, PresentedBufferReachesTheScreenAndQueuedKeysCanBeTaken) {
    Xvfb server;
    ASSERT_TRUE(server.WaitReady()) << "no X server (Xvfb, installed by scripts/setup)";
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    auto backend = platform::MakeGtkBackend();
    ASSERT_NE(backend, nullptr);

    platform::WindowOptions options;
    options.title = "Real";
    options.width = 200;
    options.height = 100;
    MotionCount motions;
    auto window = backend->CreateWindow(options, &motions);
    ASSERT_NE(window, nullptr);
    window->Show(true);
    const uint32_t colour = 0xFF3366CC;
    std::vector<uint32_t> pixels(200 * 100, colour);
    platform::PixelRect all{0, 0, 200, 100};
    window->Present(pixels.data(), 200, 100, 200, &all, 1, 1.0f);

    auto* gtkWindow = dynamic_cast<platform::GtkPlatformWindow*>(window.get());
    ASSERT_NE(gtkWindow, nullptr);
    uint32_t shown = 0;
    for (int i = 0; i < 500 && shown != colour; ++i) {
        PumpPending();
        GdkWindow* native = gtkWindow->NativeWindow();
        if (native && gdk_window_is_viewable(native))
            shown = PixelAt(native, 100, 50);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(shown, colour);

    // Pointer motion from the X server reaches the window, also a lone one
    // with nothing queued behind it. The first move brings the pointer in
    // (with crossing events); the second moves it within the window only.
    const platform::PixelRect content = window->ContentRect();
    const int x = (content.left + content.right) / 2, y = (content.top + content.bottom) / 2;
    for (int dx : {0, 10}) {
        const int before = motions.count;
        PumpPending();
        ASSERT_TRUE(backend->WarpPointer(x + dx, y));
        for (int i = 0; i < 100 && motions.count == before; ++i) {
            PumpPending();
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_GT(motions.count, before) << "a move of " << dx;
    }

    // Key presses waiting in the queue can be looked at and taken by key.
    GdkDisplay* display = gdk_display_get_default();
    for (guint keyval : {guint(GDK_KEY_F13), guint(GDK_KEY_a), guint(GDK_KEY_F13)}) {
        GdkEvent* press = gdk_event_new(GDK_KEY_PRESS);
        press->key.window = GDK_WINDOW(g_object_ref(gtkWindow->NativeWindow()));
        press->key.keyval = keyval;
        gdk_display_put_event(display, press);
        gdk_event_free(press);
    }
    const uint32_t f13 = 0xF704 + 12;
    EXPECT_EQ(backend->FirstQueuedKeyPress(), f13);
    EXPECT_EQ(backend->TakeQueuedKeyPresses(f13), 2);
    EXPECT_EQ(backend->FirstQueuedKeyPress(), uint32_t('a'));
    EXPECT_EQ(backend->TakeQueuedKeyPresses(f13), 0);
    backend->FlushKeyEvents(10);

    // Events the queue is taken apart for keep their order, also the newest
    // motion, which GDK holds back until something follows it: a drag's
    // release must not come before its last moves.
    const auto put = [&](GdkEventType type, double x) {
        GdkEvent* event = gdk_event_new(type);
        event->any.window = GDK_WINDOW(g_object_ref(gtkWindow->NativeWindow()));
        if (type == GDK_MOTION_NOTIFY)
            event->motion.x = x;
        else
            event->button.x = x, event->button.button = 1;
        gdk_display_put_event(display, event);
        gdk_event_free(event);
    };
    put(GDK_BUTTON_RELEASE, 1);
    put(GDK_MOTION_NOTIFY, 2);
    EXPECT_EQ(platform::DropQueuedEvents([](const GdkEvent*) { return false; }, INT_MAX), 0);
    put(GDK_BUTTON_PRESS, 3);
    std::vector<double> order;
    while (GdkEvent* event = gdk_display_get_event(display)) {
        if (event->type == GDK_MOTION_NOTIFY)
            order.push_back(event->motion.x);
        else if (event->type == GDK_BUTTON_PRESS || event->type == GDK_BUTTON_RELEASE)
            order.push_back(event->button.x);
        gdk_event_free(event);
    }
    EXPECT_EQ(order, (std::vector<double>{1, 2, 3}));

    // A tick that outlasts its interval still leaves the loop room for
    // GTK's painting, which runs below the timers' priority.
    int ticks = 0, paints = 0;
    const unsigned timer = backend->StartTimer(1, [&] {
        ++ticks;
        std::this_thread::sleep_for(5ms);
    });
    const auto runUntilTicks = [&](int n) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (ticks < n && std::chrono::steady_clock::now() < end)
            g_main_context_iteration(nullptr, TRUE);
    };
    runUntilTicks(1);
    g_idle_add_full(GDK_PRIORITY_REDRAW, [](gpointer count) -> gboolean {
        ++*static_cast<int*>(count);
        return G_SOURCE_CONTINUE;
    }, &paints, nullptr);
    runUntilTicks(6);
    backend->StopTimer(timer);
    while (g_idle_remove_by_data(&paints)) {
    }
    EXPECT_EQ(ticks, 6);
    EXPECT_GE(paints, 4) << "painting ran between so many of five slow ticks";
    window.reset();
    PumpPending();
    gdk_display_close(gdk_display_get_default());
}

} // namespace
