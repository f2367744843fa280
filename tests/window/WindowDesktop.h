#pragma once
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/Xvfb.h"
#include "window/DesktopConnection.h"
#include "window/Screenshot.h"

#include <chrono>
#include <string>
#include <vector>

// The desktop that the window tests of one test program share: an X server
// of their own (Xvfb, kWidth x kHeight) with a window manager (openbox) on
// it, started by the first case that asks and ended when the program ends.
// This process's DISPLAY names it, so the X tools that the cases run
// (xdotool, wmctrl) act on it; what the screen shows is read over a
// connection of the desktop's own (DesktopConnection).
class WindowDesktop {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;

    // The shared desktop; null (and the reason in Failure()) when it could
    // not start: the packages come from scripts/setup, so the case fails.
    static WindowDesktop* Shared();
    static const std::string& Failure();

    const std::string& Display() const { return m_sDisplay; }
    // Runs an X tool to its end (bounded): its exit code, its output in *output.
    int Tool(const std::vector<std::string>& args, std::string* output = nullptr) const;
    WindowDesktop(const WindowDesktop&) = delete;
    WindowDesktop& operator=(const WindowDesktop&) = delete;

    // The tests' own connection, over which they read what the screen shows.
    const DesktopConnection& Connection() const { return m_Connection; }
    // A picture of the part of the screen in the box (clipped to the
    // screen); empty when it could not be taken.
    Screenshot Shoot(const ScreenBox& box = {0, 0, kWidth, kHeight}) const { return m_Connection.Shoot(box); }

private:
    WindowDesktop() = default;
    bool Start(std::string& failure);
    bool StartWindowManager(std::string& failure);

    // Ended in the reverse order: the window manager, the server, its home.
    ScratchFolder m_Home;
    Xvfb m_Server{kWidth, kHeight};
    ChildProcess m_WindowManager;
    std::string m_sDisplay;
    // Closed before the server ends.
    DesktopConnection m_Connection;
};
