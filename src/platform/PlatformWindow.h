#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// What a platform window reports back to the framework window that owns it.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // The user asked to close the window (title-bar button, window manager).
    virtual void OnPlatformClose() {}
    // The content area changed to width x height points.
    virtual void OnPlatformResize(int width, int height) {}
};

struct WindowSpec {
    std::string title;       // UTF-8
    int x = 0, y = 0;        // content origin in desktop points; ignored where the desktop places windows
    int width = 640, height = 480;
    bool resizable = true;
    bool borderless = false;
};

// A top-level window whose content is a back buffer that the framework paints.
class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
    virtual void Raise() = 0;
    virtual void SetContentRect(int x, int y, int width, int height) = 0;
    virtual PixelRect ContentRect() const = 0;
    // Copies the given rectangles of a straight-alpha 0xAARRGGBB back buffer of
    // width x height pixels to the screen; the buffer holds `scale` pixels per point.
    virtual void Present(const uint32_t* pixels, int width, int height, int stridePixels,
                         const PixelRect* rects, int rectCount, float scale) = 0;
};

} // namespace platform
