/*
 * Works out the main window's size, place and flags and the first painting's size, by arithmetic
 * alone with no state kept between calls. FitToScreen treats the two directions separately through
 * FitSpan. Its fUsePosition answer has the same sense as the flag WindowFlags takes, where false
 * leaves the placing to the framework.
 */
#include "app/CAppWindowGeometry.h"
#include <algorithm>
#include <cmath>

namespace AppWindowGeometry {

int Nearest(double v) {
    return int(std::round(v));
}

gCPoint StartSize(gCPoint stored, const gCRect& mainScreen) {
    if (stored.x >= 100 && stored.y >= 100)
        return stored;
    const int width = mainScreen.right - mainScreen.left, height = mainScreen.bottom - mainScreen.top;
    // One small side is enough for the 90% rule: 1920 by 1024 gives 1728 by 922, while 1920 by
    // 1080 gives 1280 by 1024.
    if (width <= 1280 || height <= 1024)
        return gCPoint{Nearest(0.9 * width), Nearest(0.9 * height)};
    return gCPoint{1280, 1024};
}

gCPoint LimitSize(gCPoint size) {
    return gCPoint{std::clamp(size.x, kMinWidth, kMaxSide), std::clamp(size.y, kMinHeight, kMaxSide)};
}

// The shift rounds down below zero too: position -5 with size 3 gives -7 >> 1 = -4, where a
// division by 2 would give -3.
gCPoint CentreOf(gCPoint position, gCPoint size) {
    // Arithmetic shifts, as the rectangle's centre has always been taken.
    return gCPoint{(position.x + position.x + size.x) >> 1, (position.y + position.y + size.y) >> 1};
}

namespace {

// One direction: [lo, hi) onto [screenLo, screenHi).
void FitSpan(int32_t& lo, int32_t& hi, int32_t screenLo, int32_t screenHi) {
    // Shortening comes first, so that the shifts below can bring both ends inside. On a screen
    // from 0 to 1000, 200 to 1500 becomes 200 to 1200 and then 0 to 1000.
    if (screenHi - screenLo < hi - lo)
        hi = lo + (screenHi - screenLo);
    if (hi > screenHi) {
        const int32_t excess = hi - screenHi;
        lo -= excess;
        hi -= excess;
    }
    if (lo < screenLo) {
        const int32_t shortfall = screenLo - lo;
        lo += shortfall;
        hi += shortfall;
    }
}

} // namespace

SFitted FitToScreen(gCPoint position, gCPoint size, bool fPositionStored, const gCRect& screen) {
    SFitted fitted;
    gCRect& r = fitted.rect;
    r = gCRect{position.x, position.y, position.x + size.x, position.y + size.y};
    FitSpan(r.left, r.right, screen.left, screen.right);
    FitSpan(r.top, r.bottom, screen.top, screen.bottom);
    // Reached with an empty size or an empty screen; fUsePosition stays false, so the default
    // rectangle's corner is not taken as a place.
    if (r.right <= r.left || r.bottom <= r.top) {
        r = gCRect{0, 0, 1024, 768};
        return fitted;
    }
    const bool overlaps = r.left <= screen.right && r.right >= screen.left && r.top <= screen.bottom &&
                          r.bottom >= screen.top;
    fitted.fUsePosition = fPositionStored && overlaps;
    return fitted;
}

int WindowFlags(bool fFullScreen, bool fUsePosition) {
    int flags = kFlagTitled;
    if (fFullScreen)
        flags |= kFlagFullScreen;
    if (!fUsePosition)
        flags |= kFlagPlaceX | kFlagPlaceY;
    return flags;
}

gCPoint FirstPaintingSize(float scale, gCPoint window, bool fFullScreen, const gCRect& screen, int traySides,
                          int topRoom) {
    gCPoint size;
    if (fFullScreen) {
        size = gCPoint{std::max(100, screen.right - screen.left), std::max(100, screen.bottom - screen.top)};
    } else {
        size = gCPoint{std::max(100, int(scale * float(window.x))), std::max(100, int(scale * float(window.y)))};
    }
    size.y -= Nearest(scale * kTitleHeight) + Nearest(scale * float(topRoom));
    // Each tray side is rounded before it is multiplied: at scale 1.5 one takes 352.5, rounded to
    // 353, and two take 706.
    size.x -= traySides * Nearest(scale * kTraySideWidth);
    return size;
}

} // namespace AppWindowGeometry
