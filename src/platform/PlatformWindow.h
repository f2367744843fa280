#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Input events as plain records: the desktop's adapter fills them, the
// framework's view translates them. Positions are view points: origin at the
// top left of the window's content, y growing downwards.

// What a pen adds to a pointer event. A missing axis (a mouse) leaves its flag false.
struct PenAxes {
    bool hasPressure = false;
    double pressure = 0;     // 0..1
    bool hasTilt = false;
    double tiltX = 0;        // -1..1 each
    double tiltY = 0;
    double rotation = 0;     // barrel rotation in degrees
    double wheel = 0;        // airbrush finger wheel, -1..1
};

enum ModifierBits : uint32_t {
    kModShift = 1,
    kModControl = 2,
    kModAlt = 4,
};

enum MouseButton : int { kButtonLeft = 1, kButtonMiddle = 2, kButtonRight = 3 };

struct ButtonEvent {
    int button = kButtonLeft;
    bool down = true;
    double x = 0, y = 0;
    uint32_t modifiers = 0;
    PenAxes pen;
};

// Motion, with the buttons held (bit 0 left, bit 1 middle, bit 2 right).
struct MotionEvent {
    double x = 0, y = 0;
    uint32_t buttons = 0;
    PenAxes pen;
};

// The framework's wheel delta counts this many units for one notch of a
// mouse wheel; a touchpad's scroll unit, which the desktop moves as far as a
// notch, arrives as as many points.
constexpr int kWheelUnitsPerNotch = 5;

// One scroll event and the scroll events that were queued right behind it,
// in order. Positive deltas scroll towards the right and the bottom of the
// content, with the user's natural-scrolling choice already applied. Precise
// deltas (touchpads) are in points, the others in wheel notches.
struct ScrollEvent {
    double x = 0, y = 0;
    bool precise = false;
    struct Delta {
        double dx = 0, dy = 0;
    };
    std::vector<Delta> deltas;
};

// A pen coming near the tablet or leaving it: the tool's hardware id in bits
// 32-47 and its serial in bits 0-31 of the unique id (0 when unknown), the
// tablet's device number, and whether the eraser end is the one near.
struct ProximityEvent {
    uint64_t uniqueId = 0;
    uint16_t deviceId = 0;
    bool eraser = false;
    bool entering = true;
};

// A key press or release. platformKey is the key as the framework's keyboard
// map knows it: the original platform's function-key codes (0xF700 and up)
// for the arrows, Home, End, the page keys, Help, F1-F20 and forward delete,
// 0x7F for BackSpace, the control characters for Escape, Return, Enter and
// Tab, the character itself for a printable key, 0 for a key without a
// character. character is the typed character (the same as platformKey when
// the key types none).
struct KeyEvent {
    bool down = true;
    uint32_t platformKey = 0;
    uint32_t character = 0;
    uint32_t modifiers = 0;
    bool keypad = false;
};

// A touchpad pinch: the change of scale and of rotation (in turns,
// anticlockwise positive) since the previous event of the same pinch.
struct GestureEvent {
    enum Phase { kBegin, kUpdate, kEnd, kCancel } phase = kBegin;
    double x = 0, y = 0;
    double magnification = 0;
    double rotation = 0;
    // How far the fingers moved together since the previous event, in view
    // points (a pinch's centre, or a swipe).
    double dx = 0, dy = 0;
};

// One item of a window's menu bar: the id a choice of it reports with the
// id of the menu that holds it (the command it runs, most often; never 0),
// its text (UTF-8) and the lower-case character that, with Ctrl (and with
// Shift and Alt too when those are set), chooses it (0: none). A separator
// has neither id nor text; a submenu's title holds its menu's id and items.
// Only a checkable item can show a tick; the others are plain items.
struct MenuBarItem {
    uint32_t command = 0;
    std::string label;
    char shortcut = 0;
    bool shift = false;
    bool alt = false;
    bool separator = false;
    bool checkable = false;
    uint32_t submenuID = 0;
    std::vector<MenuBarItem> submenu;
};

// One menu of the menu bar: its title, its id and its items, top to bottom.
struct MenuBarMenu {
    std::string title;
    std::vector<MenuBarItem> items;
    uint32_t menuID = 0;
};

// How an item of the menu bar shows: asked for each item while its menu
// opens, and for every item before a shortcut of the bar runs.
struct MenuItemState {
    bool enabled = true;
    bool ticked = false;
};

// What a platform window reports back to the framework window that owns it.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // The user asked to close the window (title-bar button, window manager).
    virtual void OnPlatformClose() {}
    // The content area changed to width x height points.
    virtual void OnPlatformResize(int width, int height) {}
    virtual void OnPlatformButton(const ButtonEvent& event) {}
    virtual void OnPlatformMotion(const MotionEvent& event) {}
    virtual void OnPlatformScroll(const ScrollEvent& event) {}
    virtual void OnPlatformProximity(const ProximityEvent& event) {}
    virtual void OnPlatformKey(const KeyEvent& event) {}
    // Text an input method composed (dead keys, compose sequences, input
    // methods), UTF-8; the key presses that made it are not reported.
    virtual void OnPlatformCommit(const std::string& text) {}
    virtual void OnPlatformGesture(const GestureEvent& event) {}
    // Files dropped on the window, as local paths.
    virtual void OnPlatformDrop(const std::vector<std::string>& paths) {}
    virtual void OnPlatformIconify(bool iconified) {}
    // The desktop put the window into full screen or took it out.
    virtual void OnPlatformFullscreen(bool fullscreen) {}
    // The window became the active one.
    virtual void OnPlatformActivate() {}
    // An item of the window's menu bar was chosen: the id of its menu and its own.
    virtual void OnPlatformMenuCommand(uint32_t menuID, uint32_t command) {}
    // How an item of the menu bar shows now.
    virtual MenuItemState OnPlatformMenuItemState(uint32_t menuID, uint32_t command) { return {}; }
    // A submenu of the menu bar is about to open: true when its items were
    // made anew (a menu of recent files), `items` then holding them.
    virtual bool OnPlatformMenuRefill(uint32_t menuID, std::vector<MenuBarItem>& items) { return false; }
};

struct WindowOptions {
    std::string title;       // UTF-8
    int x = 0, y = 0;        // content origin in desktop points; ignored where the desktop places windows
    int width = 640, height = 480;
    bool resizable = true;
    bool borderless = false;
    // A palette: borderless, transparent where a compositor draws windows
    // (opaque elsewhere), kept above `owner` and transient for it, out of the
    // task bar, and hidden while none of the program's windows is active.
    bool palette = false;
    // A start-up splash: borderless, placed where asked, above the other
    // windows and out of the task bar.
    bool splash = false;
    bool shadow = false;
    bool passThrough = false;
    const class PlatformWindow* owner = nullptr;
};

// A top-level window whose content is a back buffer that the framework paints.
class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;
    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string Title() const = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
    virtual void Raise() = 0;
    virtual void Lower() = 0;
    // Replaces the window's menu bar (none for an empty list).
    virtual void SetMenuBar(const std::vector<MenuBarMenu>& menus) = 0;
    // Turns the menu bar and its shortcuts off (while a modal pane is up) or on.
    virtual void SetMenuBarEnabled(bool enabled) { m_fMenuBarEnabled = enabled; }
    bool MenuBarEnabled() const { return m_fMenuBarEnabled; }
    // Asks for the user's attention (the task bar marks the window) or takes the request back.
    virtual void RequestAttention(bool urgent) = 0;
    // Minimises the window to the desktop's task bar, or brings it back.
    virtual void Iconify(bool iconify) = 0;
    virtual void SetContentRect(int x, int y, int width, int height) = 0;
    virtual PixelRect ContentRect() const = 0;
    // The size the window was made with or resized to: the content with
    // the window's own bars (the menu bar), without the desktop's frame.
    virtual void WindowSize(int& width, int& height) const
    {
        const PixelRect content = ContentRect();
        width = content.right - content.left;
        height = content.bottom - content.top;
    }
    // The window with its frame (title bar included), where the desktop tells.
    virtual PixelRect FrameRect() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool IsFullscreen() const = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual float Opacity() const = 0;
    // Whether an opacity below 1 shows (a compositor draws the windows).
    virtual bool OpacityShown() const = 0;
    // Whether the pointer is over this window's content (and no other window covers it there).
    virtual bool PointerInside() const = 0;
    // Mouse events pass through the window to what lies below it.
    virtual void SetPassThrough(bool passThrough) = 0;
    virtual bool PassThrough() const = 0;
    // Where only the desktop may move windows (Wayland), starts its own move
    // of the window under the held button and returns true; false where
    // SetContentRect places the window.
    virtual bool BeginMoveDrag() = 0;
    // Copies the given rectangles of a straight-alpha 0xAARRGGBB back buffer of
    // width x height pixels to the screen; the buffer holds `scale` pixels per point.
    virtual void Present(const uint32_t* pixels, int width, int height, int stridePixels,
                         const PixelRect* rects, int rectCount, float scale) = 0;

private:
    bool m_fMenuBarEnabled = true;
};

} // namespace platform
