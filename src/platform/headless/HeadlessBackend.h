#pragma once
#include "platform/PlatformBackend.h"
#include "platform/PlatformTablet.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessClipboard.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/HeadlessKeyring.h"
#include "platform/headless/HeadlessPrinter.h"
#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <cstdint>
#include <vector>

namespace platform {

class HeadlessBackend;

// A window that exists only in memory: it keeps a copy of everything presented.
class HeadlessWindow : public PlatformWindow {
public:
    HeadlessWindow(const WindowOptions& options, WindowEvents* events, HeadlessBackend& desktop);
    void SetTitle(const std::string& title) override { m_sTitle = title; }
    std::string Title() const override { return m_sTitle; }
    void Show(bool show) override { m_fVisible = show; }
    bool IsVisible() const override { return m_fVisible; }
    void Raise() override { ++m_nRaises; }
    void Lower() override { ++m_nLowers; }
    void RequestAttention(bool urgent) override { m_fUrgent = urgent; }
    void SetMenuBar(const std::vector<MenuBarMenu>& menus) override { m_aMenuBar = menus; }
    // For tests: the menu bar, and a choice of one of its items as the user
    // makes it (false when no item runs the command or the item is disabled).
    const std::vector<MenuBarMenu>& MenuBar() const { return m_aMenuBar; }
    bool ChooseMenuItem(uint32_t command);
    // The submenu with that id opens: its items are made anew where the
    // window's owner refills it (false when no submenu has the id).
    bool OpenSubmenu(uint32_t menuID);
    // A press of a menu item's shortcut, as the desktop's menu bar takes it:
    // the item runs when it is enabled (false when no enabled item has it).
    bool PressMenuShortcut(char key, bool shift, bool alt);
    bool Urgent() const { return m_fUrgent; }
    void Iconify(bool iconify) override { m_fIconified = iconify; }
    bool IsIconified() const { return m_fIconified; }
    void SetContentRect(int x, int y, int width, int height) override;
    PixelRect ContentRect() const override { return m_rContent; }
    PixelRect FrameRect() const override { return m_rContent; }
    // Full screen changes at once here; a desktop reports it later.
    void SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override { return m_fFullscreen; }
    void SetOpacity(float opacity) override { m_rOpacity = opacity; }
    void SetPassThrough(bool passThrough) override { m_fPassThrough = passThrough; }
    bool PassThrough() const override { return m_fPassThrough; }
    bool BeginMoveDrag() override { return false; }
    float Opacity() const override { return m_rOpacity; }
    bool OpacityShown() const override;
    bool PointerInside() const override { return m_fPointerInside; }
    void Present(const uint32_t* pixels, int width, int height, int stridePixels,
                 const PixelRect* rects, int rectCount, float scale) override;

    // For tests: what the window shows, and the way in for simulated input:
    // Events() receives the same records that a desktop's adapter sends.
    const std::vector<uint32_t>& Screen() const { return m_aScreen; }
    int ScreenWidth() const { return m_nScreenWidth; }
    int Raises() const { return m_nRaises; }
    int Lowers() const { return m_nLowers; }
    bool IsResizable() const { return m_fResizable; }
    // The options the window was made with (palette, shadow, owner).
    const WindowOptions& Options() const { return m_Options; }
    void SimulateClose() { if (m_pEvents) m_pEvents->OnPlatformClose(); }
    WindowEvents* Events() const { return m_pEvents; }
    void SetPointerInside(bool inside) { m_fPointerInside = inside; }
    // Expires with the window, so that events queued for it are dropped.
    std::weak_ptr<void> Lifetime() const { return m_pLifetime; }

    // For tests: the pointer or a pen acting on the window, handed over the
    // way the desktop's backend hands its events over (PlatformTablet.h): a
    // reading with fromPen set is a pen, which the desktop then knows; the
    // default reading is a mouse. The desktop's input record follows the
    // buttons and the pointer.
    void InjectProximity(const PenReading& pen, bool entering);
    void InjectButton(const ButtonEvent& event, const PenReading& pen = {});
    // The button as the user worked it at the time given of the desktop's
    // clock (InjectButton: now).
    void InjectButton(const ButtonEvent& event, const PenReading& pen, int64_t madeMicros);
    void InjectMotion(const MotionEvent& event, const PenReading& pen = {});
    // Text as an input method would commit it (UTF-8).
    void InjectCommit(const std::string& text);

private:
    void Track(double x, double y, const PenReading& pen);
    template <class Pick> bool ChooseEnabledItem(const Pick& pick);

    HeadlessBackend& m_Desktop;
    std::string m_sTitle;
    bool m_fUrgent = false;
    std::vector<MenuBarMenu> m_aMenuBar;
    WindowEvents* m_pEvents;
    PixelRect m_rContent;
    bool m_fVisible = false;
    bool m_fResizable;
    bool m_fFullscreen = false;
    bool m_fIconified = false;
    bool m_fPointerInside = false;
    bool m_fPassThrough;
    WindowOptions m_Options;
    float m_rOpacity = 1.0f;
    int m_nRaises = 0;
    int m_nLowers = 0;
    std::vector<uint32_t> m_aScreen;
    int m_nScreenWidth = 0;
    std::shared_ptr<int> m_pLifetime = std::make_shared<int>(0);
};

class HeadlessBackend : public PlatformBackend {
public:
    const char* Name() const override { return "headless"; }
    int Run(int argc, char** argv, const LaunchHandler& onLaunch) override;
    void Quit() override { m_fQuit = true; }
    // For tests: whether Quit was called since the loop last started.
    bool QuitCalled() const { return m_fQuit; }
    unsigned StartTimer(unsigned intervalMs, TimerHandler tick) override;
    void StopTimer(unsigned id) override;
    // Hands over the oldest queued pointer event that is due, if any (see
    // QueuePointer); returns 0.
    int PumpOneMouseEvent() override;
    std::unique_ptr<PlatformWindow> CreateWindow(const WindowOptions& options, WindowEvents* events) override;
    int Alert(const std::string& title, const std::string& message,
              const std::vector<std::string>& buttons) override;
    void Beep() override { ++m_nBeeps; }
    std::vector<Screen> Screens() override { return m_aScreens; }
    int ScreenOfWindow(const PlatformWindow*) override { return m_aScreens.empty() ? -1 : 0; }
    bool PointerPosition(double& x, double& y) override;
    bool WarpPointer(int x, int y) override;
    int FlushKeyEvents(int maxCount) override;
    uint32_t FirstQueuedKeyPress() override;
    int TakeQueuedKeyPresses(uint32_t platformKey) override;
    void HideCursor() override { ++m_nCursorHides; }
    void UnhideCursor() override;
    void SetArrowCursor() override
    {
        ForgetCursorLook();
        ++m_nArrowCursors;
    }
    // No screen to read: the desktop shows nothing but what tests ask of the windows.
    uint32_t ScreenPixelAt(int, int) override { return 0; }
    bool IsFrontProcess() override { return m_fFront; }
    HeadlessClipboard& Clipboard() override { return m_Clipboard; }
    HeadlessDialogs& Dialogs() override { return m_Dialogs; }
    // A pen is known from the first pen event that a window saw until ForgetPens.
    bool TabletPresent() override { return m_fPenKnown; }
    void FlushMouseEvents() override { m_nPendingMouseEvents = 0; }

    // For tests: key events waiting in the queue, the cursor's hide depth,
    // the arrows set and whether the application is in front.
    void SetPendingKeyEvents(int count) { m_nPendingKeyEvents = count; }
    // Key presses waiting in the queue, by platform key, oldest first.
    void QueueKeyPress(uint32_t platformKey) { m_aQueuedKeyPresses.push_back(platformKey); }
    const std::vector<uint32_t>& QueuedKeyPresses() const { return m_aQueuedKeyPresses; }
    int PendingKeyEvents() const { return m_nPendingKeyEvents; }
    int CursorHides() const { return m_nCursorHides; }
    int ArrowCursors() const { return m_nArrowCursors; }
    void SetFront(bool front) { m_fFront = front; }
    // For tests: mouse events waiting in the queue; a tablet unplugged.
    void SetPendingMouseEvents(int count) { m_nPendingMouseEvents = count; }
    int PendingMouseEvents() const { return m_nPendingMouseEvents; }
    void ForgetPens() { m_fPenKnown = false; }
    void NotePen() { m_fPenKnown = true; }

    // For tests and benchmarks: pointer events that arrive on the window at a
    // time of the desktop's clock. They wait in order in the desktop's queue,
    // and each pass of the application's pump hands over at most one that is
    // due, as a desktop's event loop does; the newest sample then stands in
    // the view until the next one arrives.
    void QueueButton(HeadlessWindow* window, int64_t dueMicros, const ButtonEvent& event, const PenReading& pen = {});
    void QueueMotion(HeadlessWindow* window, int64_t dueMicros, const MotionEvent& event, const PenReading& pen = {});
    // The queued events not yet handed over.
    size_t QueuedPointerCount() const { return m_aPointerQueue.size(); }
    // For tests: where the desktop's pointer is now, already ahead of the
    // events the program has handled, as a busy program finds it; until
    // then, and after ClearPointerAhead, where those events left it.
    void PutPointerAhead(double x, double y) { m_PointerAhead = {x, y}; }
    void ClearPointerAhead() { m_PointerAhead.reset(); }

    // For tests: the desktop's screens (one 1920 x 1080 screen at first).
    void SetScreens(std::vector<Screen> screens) { m_aScreens = std::move(screens); }
    int Beeps() const { return m_nBeeps; }

    struct ShownAlert {
        std::string title, message;
        std::vector<std::string> buttons;
    };
    // For tests: the alerts shown so far, and the answers the next alerts
    // give (the default button when none is queued). An answer may run a
    // callback while the alert is "open", to test re-entry.
    const std::vector<ShownAlert>& Alerts() const { return m_aAlerts; }
    void QueueAnswer(int button, std::function<void()> whileOpen = {});

    // For tests: fires every running timer once, as if its interval had passed.
    void FireTimers();
    size_t TimerCount() const { return m_aTimers.size(); }
    HeadlessWindow* LastWindow() const { return m_pLastWindow; }
    // For tests: the desktop refuses to make windows while set.
    void SetRefuseWindows(bool refuse) { m_fRefuseWindows = refuse; }
    // For tests: a compositor draws the windows, so their opacity shows (off at first).
    void SetCompositing(bool compositing) { m_fCompositing = compositing; }
    bool Compositing() const { return m_fCompositing; }
    // Printing: recorded, and answered as the test sets (see HeadlessPrinter).
    HeadlessPrinter& Printer() override { return m_Printer; }
    // The keyring: kept in memory (see HeadlessKeyring).
    HeadlessKeyring& Keyring() override { return m_Keyring; }

    // Popup menus: none is shown; each request is kept for tests, and the
    // choice comes from the queue (none when it is empty).
    PopupMenuChoice PopupMenu(PlatformWindow* window, const PopupMenuRequest& request) override;
    const std::vector<PopupMenuRequest>& PopupMenus() const { return m_aPopupMenus; }
    // The next choice: the entry of that id, in the menu or submenu of that
    // id (any menu of the tree, the top one first, for 0).
    void QueuePopupChoice(uint32_t id, uint32_t menuID = 0) { m_aPopupChoices.push_back({menuID, id}); }
    // Touchpad gestures as a desktop's adapter reports them.
    void InjectGesture(HeadlessWindow* window, const GestureEvent& event);

protected:
    HeadlessAudio& OwnAudio() override { return m_Audio; }

private:
    struct Timer {
        unsigned id;
        unsigned intervalMs;
        int64_t dueMicros;
        TimerHandler tick;
    };
    void FireDue(int64_t nowMicros);

    struct QueuedPointer {
        HeadlessWindow* window;
        std::weak_ptr<void> lifetime;
        int64_t dueMicros;
        // When the user worked a button: when it was due, or when it was
        // queued if it was due already (a motion keeps no time of its own).
        int64_t madeMicros;
        bool isMotion;
        ButtonEvent button;
        MotionEvent motion;
        PenReading pen;
    };
    std::deque<QueuedPointer> m_aPointerQueue;

    std::vector<Timer> m_aTimers;
    unsigned m_nNextTimerId = 1;
    std::atomic<bool> m_fQuit{false};
    HeadlessWindow* m_pLastWindow = nullptr;
    std::vector<ShownAlert> m_aAlerts;
    std::vector<Screen> m_aScreens{Screen{{0, 0, 1920, 1080}, 1.0f}};
    int m_nBeeps = 0;
    std::vector<std::pair<int, std::function<void()>>> m_aAnswers;
    HeadlessClipboard m_Clipboard;
    HeadlessDialogs m_Dialogs;
    HeadlessAudio m_Audio;
    int m_nPendingKeyEvents = 0;
    std::vector<uint32_t> m_aQueuedKeyPresses;
    std::optional<std::pair<double, double>> m_PointerAhead;
    int m_nPendingMouseEvents = 0;
    bool m_fPenKnown = false;
    int m_nCursorHides = 0;
    int m_nArrowCursors = 0;
    bool m_fFront = true;
    bool m_fRefuseWindows = false;
    bool m_fCompositing = false;
    // Printing.
    HeadlessPrinter m_Printer;
    HeadlessKeyring m_Keyring;
    // The popup menus asked for and the choices waiting for them.
    std::vector<PopupMenuRequest> m_aPopupMenus;
    std::deque<PopupMenuChoice> m_aPopupChoices;
};

} // namespace platform
