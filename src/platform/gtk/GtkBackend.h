#pragma once
#include "platform/PlatformBackend.h"
#include "platform/PlatformInstance.h"
#include "platform/alsa/AlsaAudio.h"
#include "platform/gtk/GtkDesktopClipboard.h"
#include "platform/gtk/GtkPlatformWindow.h"
#include "platform/gtk/GtkPrinter.h"
#include <gtk/gtk.h>
#include <deque>
#include <map>

namespace platform {

class GtkBackend : public PlatformBackend {
public:
    GtkBackend();
    ~GtkBackend() override;
    const char* Name() const override { return "gtk"; }
    int Run(int argc, char** argv, const LaunchHandler& onLaunch) override;
    void Quit() override;
    unsigned StartTimer(unsigned intervalMs, TimerHandler tick) override;
    void StopTimer(unsigned id) override;
    int PumpOneMouseEvent() override;
    std::unique_ptr<PlatformWindow> CreateWindow(const WindowOptions& options, WindowEvents* events) override;
    int Alert(const std::string& title, const std::string& message,
              const std::vector<std::string>& buttons) override;
    void Beep() override;
    std::vector<Screen> Screens() override;
    int ScreenOfWindow(const PlatformWindow* window) override;
    bool PointerPosition(double& x, double& y) override;
    bool WarpPointer(int x, int y) override;
    int FlushKeyEvents(int maxCount) override;
    uint32_t FirstQueuedKeyPress() override;
    int TakeQueuedKeyPresses(uint32_t platformKey) override;
    bool TakeQueuedUserCancel() override;
    void HideCursor() override;
    void UnhideCursor() override;
    void SetArrowCursor() override;
    uint32_t ScreenPixelAt(int x, int y) override;
    bool IsFrontProcess() override;
    GtkDesktopClipboard& Clipboard() override { return m_Clipboard; }
    PlatformDialogs& Dialogs() override { return *m_pDialogs; }
    bool TabletPresent() override;
    void FlushMouseEvents() override;
    // Printing through the desktop's print panel.
    GtkPrinter& Printer() override { return m_Printer; }
    // The session's secret service.
    PlatformKeyring& Keyring() override { return *m_pKeyring; }
    // A GtkMenu at the point, in a loop of its own.
    PopupMenuChoice PopupMenu(PlatformWindow* window, const PopupMenuRequest& request) override;

protected:
    PlatformAudio& OwnAudio() override { return m_Audio; }

private:
    struct TimerEntry {
        GtkBackend* backend;
        TimerHandler tick;
    };
    static gboolean OnTimer(gpointer data);
    static void OnEvent(GdkEvent* event, gpointer self);
    // The buttons whose release waits among the held input or in the
    // desktop's queue.
    uint32_t ReleasesWaiting();
    static gboolean OnMenuShown(GSignalInvocationHint* hint, guint count, const GValue* values, gpointer self);
    // Puts the blank cursor (hidden) or the look (the default arrow, a named
    // shape, the picture) on every top-level window.
    void ApplyCursor();
    void CursorLookChanged() override;
    void PassHeldInput() override;
    // The desktop's cursor for the look, new (null for the default arrow).
    GdkCursor* LookCursor(GdkDisplay* display) const;
    // Hands the files of this launch to the program already running in the
    // session: true when it took them. Otherwise this program listens for
    // later launches.
    bool JoinRunningProgram(int argc, char** argv);
    static gboolean OnLaunchWaiting(gint fd, GIOCondition condition, gpointer self);
    // Opens the files of later launches, once no work and no nested loop
    // (a dialog's, a progress's) runs: files open as from the top of the loop.
    void PassLaterLaunches();
    static gboolean OnLaterLaunchRetry(gpointer self);

    std::map<unsigned, TimerEntry*> m_aTimers; // GLib source id -> handler
    GtkApplication* m_pApp = nullptr; // while Run runs
    const LaunchHandler* m_pLaunch = nullptr; // while Run runs
    // Later launches of the program in this session, and the files they
    // handed over that wait to be opened.
    InstanceChannel m_Instance;
    std::deque<std::vector<std::string>> m_aLaterLaunches;
    unsigned m_nLaterLaunchRetry = 0;
    int m_nCursorHides = 0;
    int m_nMenusShown = 0;
    // The user's input that came while work ran, to be handed on after it.
    static constexpr size_t kMaxHeldInput = 4096;
    std::deque<GdkEvent*> m_aHeldInput;
    GtkDesktopClipboard m_Clipboard;
    std::unique_ptr<PlatformDialogs> m_pDialogs;
    AlsaAudio m_Audio;
    // Printing.
    GtkPrinter m_Printer;
    std::unique_ptr<PlatformKeyring> m_pKeyring = MakeSecretServiceKeyring();
};

} // namespace platform
