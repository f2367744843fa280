/*
 * Answers questions about the screens from the platform backend's list: the frame for a window or
 * a point, the union of all frames and the scale at a point. The list is fetched again for each
 * question rather than kept, so a changed arrangement is picked up by the next call. Its first
 * entry serves as the main display, which the rectangle lookups fall back on. The application's
 * root paths and the beep are passed through as well.
 */
#include "framework/DesktopRects.h"
#include "framework/CAppBase.h"
#include "framework/CMacWindow.h"
#include "platform/PlatformBackend.h"
#include <algorithm>

namespace {

using Screens = std::vector<platform::PlatformBackend::Screen>;

// Desktop coordinates already grow downwards here, so a screen frame only
// needs ordering of its edges.
gCRect Normalised(const platform::PixelRect& r) {
    return gCRect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                  std::max(r.top, r.bottom)};
}

gCRect MainDisplay(const Screens& screens) {
    return screens.empty() ? gCRect{} : Normalised(screens[0].frame);
}

// Edges count as inside, so neighbours share a border: with frames 0..1920 and 1920..3840, x =
// 1920 matches both and the earlier screen in the list wins.
bool Contains(const gCRect& r, gCPoint p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

} // namespace

void gDesktopRect(gCRect& rect, CWindowBase* window) {
    platform::PlatformBackend& backend = platform::PlatformBackend::Get();
    Screens screens = backend.Screens();
    // The cast yields null for no window or another window class; the index is then -1 and the
    // main display is used.
    auto* mac = dynamic_cast<CMacWindow*>(window ? window : CWindowBase::AppWindow());
    int index = (mac && mac->PlatformWindow()) ? backend.ScreenOfWindow(mac->PlatformWindow()) : -1;
    rect = (index >= 0 && index < int(screens.size())) ? Normalised(screens[size_t(index)].frame)
                                                       : MainDisplay(screens);
}

void gFullScreenRect(gCRect& rect, CWindowBase* window) {
    gDesktopRect(rect, window);
    rect = Normalised({rect.left, rect.top, rect.right, rect.bottom});
}

void gDesktopRectForPoint(gCRect& rect, gCPoint point, int) {
    Screens screens = platform::PlatformBackend::Get().Screens();
    for (const auto& screen : screens) {
        gCRect frame = Normalised(screen.frame);
        if (Contains(frame, point)) {
            rect = frame;
            return;
        }
    }
    rect = MainDisplay(screens);
}

void gVirtualDesktopRect(gCRect& rect) {
    Screens screens = platform::PlatformBackend::Get().Screens();
    // Starts from a real frame, since an empty rectangle would pull the point (0, 0) into the
    // union. Frames 0..1920 and -1280..0 give -1280..1920.
    rect = MainDisplay(screens);
    for (const auto& screen : screens) {
        gCRect frame = Normalised(screen.frame);
        rect = {std::min(rect.left, frame.left), std::min(rect.top, frame.top), std::max(rect.right, frame.right),
                std::max(rect.bottom, frame.bottom)};
    }
}

void gMainDisplayRect(gCRect& rect) {
    rect = MainDisplay(platform::PlatformBackend::Get().Screens());
}

float ScaleFactorForWindowAtPoint(gCPoint point) {
    // Only an application that has switched per-screen scaling off forces 1.0; without an
    // application object the screens are still asked.
    if (CAppBase::m_pApp && !CAppBase::m_pApp->PerScreenScale())
        return 1.0f;
    Screens screens = platform::PlatformBackend::Get().Screens();
    // A lone screen answers even for points outside its frame.
    if (screens.size() == 1)
        return screens[0].scale;
    for (const auto& screen : screens)
        if (Contains(Normalised(screen.frame), point))
            return screen.scale;
    return 1.0f;
}

void SystemBeep() {
    platform::PlatformBackend::Get().Beep();
}

int gGetApplicationRoot(gCString& text) {
    // Without an application object the text becomes empty and the result is still kErrNone.
    text = CAppBase::m_pApp ? CAppBase::m_pApp->ApplicationRoot() : gCString();
    return kErrNone;
}

int gGetSupportRoot(gCString& text) {
    text = CAppBase::m_pApp ? CAppBase::m_pApp->SupportRoot() : gCString();
    return kErrNone;
}
