#include "window/WindowDesktop.h"

#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// An X tool that runs longer than this is hung.
constexpr auto kToolLimit = 20s;
// How long the window manager may take to take over the screen.
constexpr auto kWindowManagerLimit = 20s;
constexpr int kWindowManagerAttempts = 3;

std::string& FailureText()
{
    static std::string text;
    return text;
}

} // namespace

WindowDesktop* WindowDesktop::Shared()
{
    static std::unique_ptr<WindowDesktop> desktop = [] {
        std::unique_ptr<WindowDesktop> made(new WindowDesktop);
        if (!made->Start(FailureText()))
            made.reset();
        return made;
    }();
    return desktop.get();
}

const std::string& WindowDesktop::Failure()
{
    Shared();
    return FailureText();
}

bool WindowDesktop::Start(std::string& failure)
{
    if (!m_Server.WaitReady()) {
        failure = "the X server did not start (Xvfb, installed by scripts/setup)";
        return false;
    }
    m_sDisplay = m_Server.Display();
    setenv("DISPLAY", m_sDisplay.c_str(), 1);
    // A window manager that quits at once (it lost a race for the screen
    // while the machine was busy) is started again.
    for (int attempt = 0; attempt < kWindowManagerAttempts; ++attempt)
        if (StartWindowManager(failure))
            return true;
    return false;
}

bool WindowDesktop::StartWindowManager(std::string& failure)
{
    ChildProcess::Options options;
    options.environment = ChangedEnvironment({"XDG_", "WAYLAND_DISPLAY="}, {"HOME=" + m_Home.Path()});
    options.folder = m_Home.Path();
    options.outputPath = m_Home / "openbox.log";
    if (!m_WindowManager.Start({"openbox"}, options)) {
        failure = "the window manager did not start (openbox, installed by scripts/setup)";
        return false;
    }
    // The window manager is there once it answers for the screen.
    const auto end = std::chrono::steady_clock::now() + kWindowManagerLimit;
    while (Tool({"wmctrl", "-m"}) != 0) {
        if (!m_WindowManager.Running() || std::chrono::steady_clock::now() >= end) {
            failure = "the window manager (openbox) did not take over the screen";
            m_WindowManager.Stop();
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

int WindowDesktop::Tool(const std::vector<std::string>& args, std::string* output) const
{
    return RunProgram(args, output, kToolLimit);
}

Screenshot WindowDesktop::Shoot() const
{
    const std::string path = m_Home / "screen.png";
    Screenshot shot;
    if (Tool({"import", "-silent", "-window", "root", path}) != 0 || !shot.Load(path))
        return Screenshot();
    return shot;
}
