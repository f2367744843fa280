/* The pen of the stroke latency script: presses at a point of a window,
 * drags right at a steady speed with one motion event every period, then
 * releases, and meanwhile notes every change of the window's contents that
 * the X server reports. Prints one line per event and one per change, with
 * times in microseconds of the monotonic clock:
 *   event <i> <time> <x>
 *   drawn <time> <left> <right>
 * Usage: pen_probe WINDOW X Y LENGTH STEP PERIOD_US */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long long Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

/* Notes the changes waiting, then waits for more until the deadline. */
static void Watch(Display* display, int damageEvent, Damage damage, long long until)
{
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damageEvent + XDamageNotify)
                continue;
            const XDamageNotifyEvent* notify = (const XDamageNotifyEvent*)&event;
            printf("drawn %lld %d %d\n", Now(), notify->area.x, notify->area.x + notify->area.width);
        }
        const long long left = until - Now();
        if (left <= 0)
            return;
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, (int)((left + 999) / 1000));
    }
}

int main(int argc, char** argv)
{
    if (argc != 7) {
        fprintf(stderr, "usage: pen_probe WINDOW X Y LENGTH STEP PERIOD_US\n");
        return 2;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const int x0 = atoi(argv[2]), y = atoi(argv[3]), length = atoi(argv[4]), step = atoi(argv[5]);
    const long long period = atoll(argv[6]);
    if (step <= 0 || length <= 0 || period <= 0)
        return 2;
    Display* display = XOpenDisplay(NULL);
    if (!display)
        return 1;
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError))
        return 1;
    const Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    XTestFakeMotionEvent(display, -1, x0, y, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XFlush(display);
    long long due = Now() + period;
    Watch(display, damageEvent, damage, due);
    for (int i = 1; i * step <= length; ++i) {
        XTestFakeMotionEvent(display, -1, x0 + i * step, y, 0);
        XFlush(display);
        printf("event %d %lld %d\n", i, Now(), x0 + i * step);
        due += period;
        Watch(display, damageEvent, damage, due);
    }
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
    Watch(display, damageEvent, damage, Now() + 300000);
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return 0;
}
