#pragma once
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
    // 1 lets the application terminate, 0 cancels the request.
    int ApplicationShouldTerminate();
    void ApplicationWillTerminate();
    void InstallEventTimer();
    void TimerFire();

private:
    static CAppMac* App();

    platform::PlatformBackend& m_Backend;
    unsigned m_nTimer = 0;
};
