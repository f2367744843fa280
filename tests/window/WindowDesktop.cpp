#include "window/WindowDesktop.h"

#include "window/MachinePace.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// An X tool that runs longer than this is hung.
constexpr auto kToolLimit = 20s;
// How long the window manager may take to take over the screen.
constexpr auto kWindowManagerLimit = 20s;
constexpr int kWindowManagerAttempts = 3;

// The window manager's own configuration, as the openbox package installs it.
constexpr const char* kSystemConfig = "/etc/xdg/openbox/rc.xml";

// The system's openbox configuration without its mouse bindings that hold
// Alt (moving, resizing and lowering windows, changing desktops): those
// grab every Alt-click and Alt-drag on a window, so that the program's own
// (a clone source picked on a reference window) would never reach it.
// False when there is no configuration to start from or it cannot be written.
bool WriteConfigWithoutAltMouse(const std::string& path)
{
    std::ifstream in(kSystemConfig);
    if (!in)
        return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string open = "<mousebind button=\"", close = "</mousebind>";
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const size_t quote = text.find('"', at + open.size()), end = text.find(close, at);
        if (quote == std::string::npos || end == std::string::npos)
            return false;
        if (text.substr(at + open.size(), quote - at - open.size()).find("A-") != std::string::npos)
            text.erase(at, end + close.size() - at);
        else
            at = end;
    }
    std::ofstream out(path);
    out << text;
    return bool(out);
}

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
    if (!m_Connection.Open(m_sDisplay, kWidth, kHeight)) {
        failure = "the X server took no connection";
        return false;
    }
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
    const std::string config = m_Home / "rc.xml";
    std::vector<std::string> command{"openbox"};
    if (WriteConfigWithoutAltMouse(config))
        command.insert(command.end(), {"--config-file", config});
    if (!m_WindowManager.Start(command, options)) {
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
    return RunProgram(args, output, MachinePace::Stretch(kToolLimit));
}
