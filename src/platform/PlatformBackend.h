#pragma once
#include "platform/PlatformAudio.h"
#include "platform/PlatformClipboard.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformCursor.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformInput.h"
#include "platform/PlatformKeyring.h"
#include "platform/PlatformPrint.h"
#include "platform/PlatformPopupMenu.h"
#include "platform/PlatformWindow.h"
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Everything the program needs of the desktop: the application loop, its
// repeating timers, windows, alerts, screens, pointer and keys, the
// clipboard, the file choosers, the tablet, the clock and the sound device.
// `gtk` drives a real desktop; `headless` serves tests and machines without
// a display, and lets tests put in the events, answers, time and sound they need.
class PlatformBackend {
public:
    using LaunchHandler = std::function<void(const std::vector<std::string>& files)>;
    using TimerHandler = std::function<void()>;

    virtual ~PlatformBackend() = default;
    virtual const char* Name() const = 0;

    // Runs the application loop: calls onLaunch once (with the files named on
    // the command line) as soon as the loop runs, and returns when Quit is
    // called. On a desktop, a later launch of the program in the same session
    // hands its files over to this one, which calls onLaunch with them again,
    // or, when it names none, the reopen handler (the later launch's Run
    // returns 0 at once, starting nothing).
    virtual int Run(int argc, char** argv, const LaunchHandler& onLaunch) = 0;
    virtual void Quit() = 0;

    // The desktop or the user asks the application to quit (main window
    // closed, session ending, SIGTERM): the handler decides, true quits.
    using QuitRequestHandler = std::function<bool()>;
    void SetQuitRequestHandler(QuitRequestHandler handler) { m_QuitRequest = std::move(handler); }
    void RequestQuit() {
        if (!m_QuitRequest || m_QuitRequest())
            Quit();
    }

    // The program is launched again with no files while it runs (its menu
    // entry chosen again): the handler brings it forward.
    using ReopenHandler = std::function<void()>;
    void SetReopenHandler(ReopenHandler handler) { m_Reopen = std::move(handler); }
    void Reopen() {
        if (m_Reopen)
            m_Reopen();
    }

    // The session ends (SIGTERM, SIGHUP, caught on the application loop and
    // handed to HandleSignal, where SIGINT asks to quit): the shutdown handler
    // keeps what it can and the application quits without asking. Only the
    // first request after SetShutdownHandler runs it; later ones, also those
    // that arrive while it runs, only end the loop. Tests deliver signals here.
    using ShutdownHandler = std::function<void()>;
    void SetShutdownHandler(ShutdownHandler handler);
    void RequestShutdown();
    void HandleSignal(int signo);

    // A repeating timer on the application loop; returns its id (> 0).
    virtual unsigned StartTimer(unsigned intervalMs, TimerHandler tick) = 0;
    virtual void StopTimer(unsigned id) = 0;

    // Dispatches at most one pending mouse-up or mouse-drag event; 0 when there was none.
    virtual int PumpOneMouseEvent() = 0;

    virtual std::unique_ptr<PlatformWindow> CreateWindow(const WindowOptions& options, WindowEvents* events) = 0;

    // A modal alert with the message shown as it stands (never read as a
    // format). Returns the index of the chosen button; buttons[0] is the default.
    virtual int Alert(const std::string& title, const std::string& message,
                      const std::vector<std::string>& buttons) = 0;
    virtual void Beep() = 0;

    // The screens in the desktop's order, in desktop points with y growing
    // downwards, and the screen that shows a window (-1 when unknown).
    struct Screen {
        PixelRect frame;
        float scale = 1.0f;
    };
    virtual std::vector<Screen> Screens() = 0;
    virtual int ScreenOfWindow(const PlatformWindow* window) = 0;

    // Where the pointer is, in desktop points; false when unknown.
    virtual bool PointerPosition(double& x, double& y) = 0;
    // Moves the pointer to a desktop point; false where the desktop forbids it.
    virtual bool WarpPointer(int x, int y) = 0;
    // Discards pending key presses and releases, at most maxCount; returns how many.
    virtual int FlushKeyEvents(int maxCount) = 0;
    // Key presses still waiting to be handled, by their platform key (the
    // character, or 0xF700 and up for function keys): the first one's key
    // (0 when none waits), and the removal of those of one key, returning
    // how many were removed. Repeating keys that act on the whole view use
    // them to catch up with the keyboard in one step.
    virtual uint32_t FirstQueuedKeyPress() = 0;
    virtual int TakeQueuedKeyPresses(uint32_t platformKey) = 0;
    // Whether the user asked to stop the work under way: a press of Escape
    // (or Ctrl+period) waiting to be handled, or held back while the work
    // runs. The presses found are taken, so that they do nothing more.
    virtual bool TakeQueuedUserCancel() { return TakeQueuedKeyPresses(0x1B) > 0; }
    // The pointer is invisible over the application's windows while the hides
    // outnumber the unhides.
    virtual void HideCursor() = 0;
    virtual void UnhideCursor() = 0;
    // The arrow becomes the pointer's look (a shape or picture is dropped).
    virtual void SetArrowCursor() = 0;
    // The pointer's look while it shows: one of the desktop's shapes, or a
    // picture of the program's (null: the arrow), which the backend holds
    // until another look replaces it. The shape is kCursorPicture while a
    // picture is the look.
    void SetCursorShape(uint32_t shape);
    void SetCursorPicture(std::shared_ptr<const CursorPicture> picture);
    uint32_t CursorShape() const { return m_pCursorPicture ? uint32_t(kCursorPicture) : m_nCursorShape; }
    const CursorPicture* CursorPictureShown() const { return m_pCursorPicture.get(); }
    // The colour shown at a desktop point as 0xFF000000 | RGB; 0 when it cannot be read.
    virtual uint32_t ScreenPixelAt(int x, int y) = 0;
    // Whether one of the application's windows has the keyboard focus.
    virtual bool IsFrontProcess() = 0;
    virtual PlatformClipboard& Clipboard() = 0;
    // The open, save and folder choosers.
    virtual PlatformDialogs& Dialogs() = 0;

    // Whether the desktop knows a pen or an eraser.
    virtual bool TabletPresent() = 0;
    // Drops the mouse events (motion, button presses and releases) waiting in
    // the desktop's queue; every other event keeps its place.
    virtual void FlushMouseEvents() = 0;
    // The buttons, modifiers and keys held and where the pointer is, as this
    // backend last saw them. Main thread only.
    InputState& Input() { return m_Input; }

    // While work runs (a painting read or written, a filter applied) the
    // loop is still pumped to draw its progress; the user's input (pointer,
    // keys, wheel) then waits and is handed on in its order once the last
    // hold ends, so that no command runs inside the work (closing or saving
    // a painting half read). Holds nest; main thread only.
    void HoldUserInput(bool hold);
    bool UserInputHeld() const { return m_nInputHolds > 0; }
    // A question asked inside the work (a damaged painting's alert) takes
    // the user's answer: the holds are lifted while it is asked.
    int LiftInputHolds() { return std::exchange(m_nInputHolds, 0); }
    void RestoreInputHolds(int holds) { m_nInputHolds = holds; }

    // The clock (any thread may read it) and the sound device. A test puts
    // its own in place; null restores the backend's own. The caller keeps
    // ownership; the sound device is replaced on the main thread with no
    // stream open.
    PlatformClock& Clock() const;
    void UseClock(PlatformClock* clock) { m_pClock.store(clock, std::memory_order_release); }
    PlatformAudio& Audio() { return m_pAudio ? *m_pAudio : OwnAudio(); }
    void UseAudio(PlatformAudio* audio) { m_pAudio = audio; }

    // Menus: the handler hears true when the first menu opens and false when
    // the last one closes.
    using MenuTrackingHandler = std::function<void(bool began)>;
    void SetMenuTrackingHandler(MenuTrackingHandler handler) { m_MenuTracking = std::move(handler); }
    void NotifyMenuTracking(bool began) {
        if (m_MenuTracking)
            m_MenuTracking(began);
    }

    // Printing: the desktop's print panel and page set-up.
    virtual PlatformPrinter& Printer() = 0;
    // The keyring that keeps the user's passwords.
    virtual PlatformKeyring& Keyring() = 0;
    // Popup menus: shows the menu over the window and waits until the user
    // chooses an item or dismisses the menu; the chosen item (0, 0 for none).
    virtual PopupMenuChoice PopupMenu(PlatformWindow* window, const PopupMenuRequest& request) = 0;

    // The backend of this process: the one chosen at start or set by Select.
    // Before either, a headless one, so that tools and code that runs before
    // main never open a display by asking the time.
    static PlatformBackend& Get();
    // The choice at start: gtk when a display is present and PICTOVA_BACKEND
    // is not "headless", else headless.
    static PlatformBackend& Choose();
    static void Select(std::unique_ptr<PlatformBackend> backend);

protected:
    // The sound device of the desktop.
    virtual PlatformAudio& OwnAudio() = 0;
    // The look changed: a desktop shows it where the pointer is not hidden.
    virtual void CursorLookChanged() {}
    // The last hold on the user's input ended: what waited is handed on.
    virtual void PassHeldInput() {}
    // Back to the arrow, without telling the desktop.
    void ForgetCursorLook();

private:
    QuitRequestHandler m_QuitRequest;
    ReopenHandler m_Reopen;
    ShutdownHandler m_Shutdown;
    bool m_fShutdownBegun = false;
    MenuTrackingHandler m_MenuTracking;
    InputState m_Input;
    int m_nInputHolds = 0;
    std::atomic<PlatformClock*> m_pClock{nullptr};
    PlatformAudio* m_pAudio = nullptr;
    uint32_t m_nCursorShape = kCursorArrow;
    std::shared_ptr<const CursorPicture> m_pCursorPicture;
};

std::unique_ptr<PlatformBackend> MakeHeadlessBackend();
// Null when GTK cannot open a display.
std::unique_ptr<PlatformBackend> MakeGtkBackend();

} // namespace platform
