#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform { class PlatformBackend; }
class CAppMac;

// Receives the launch, the files to open and the quit request from the
// platform's application loop, and owns the 10 ms timer whose tick drives
// the application's heartbeat.
class PictovaAppDelegate {
public:
    explicit PictovaAppDelegate(platform::PlatformBackend& backend);
    ~PictovaAppDelegate();

    // Runs the platform's application loop; when it returns, the application quits.
    int RunApplication(int argc, char** argv);

    void ApplicationDidFinishLaunching();
    void ApplicationOpenFiles(const std::vector<std::string>& files);
    // Launched again with no files while it runs: the main window comes
    // back from the dock, as the desktop brings a running program forward.
    void ApplicationReopen();
    // 1 lets the application terminate, 0 cancels the request.
    int ApplicationShouldTerminate();
    void ApplicationWillTerminate();
    // The session ends: the application keeps what it can and quits unasked.
    void ApplicationForceShutdown();
    void InstallEventTimer();
    void TimerFire();
    // A menu opens and the last open menu closes: the platform cursor shows
    // meanwhile, and the application counts the menus being tracked.
    void HandleMenuStartTracking();
    void HandleMenuEndTracking();

private:
    static CAppMac* App();
    void OnMenuTracking(bool began);

    platform::PlatformBackend& m_Backend;
    unsigned m_nTimer = 0;
};

// Whether the platform cursor was visible when a menu began tracking.
extern int32_t g_fCursorWasVisible;
