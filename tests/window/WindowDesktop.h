#pragma once
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/Xvfb.h"
#include "window/Screenshot.h"

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

// The desktop that the window tests of one test program share: an X server
// of their own (Xvfb, kWidth x kHeight) with a window manager (openbox) on
// it, started by the first case that asks and ended when the program ends.
// This process's DISPLAY names it, so the X tools that the cases run
// (xdotool, wmctrl) act on it; the screen is read over a connection of the
// desktop's own, which takes milliseconds where a tool that writes a PNG
// of it takes most of a core between the polls of a wait.
struct _XDisplay;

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
    ~WindowDesktop();
    WindowDesktop(const WindowDesktop&) = delete;
    WindowDesktop& operator=(const WindowDesktop&) = delete;

    // A picture of the part of the screen in the box (clipped to the
    // screen); empty when it could not be taken.
    Screenshot Shoot(const ScreenBox& box = {0, 0, kWidth, kHeight}) const;

    // Where the pointer is, and the client window under it (the window a
    // program made, inside the window manager's frame; 0 over none).
    struct Pointer {
        int x = -1, y = -1;
        unsigned long window = 0;
    };
    Pointer PointerNow() const;

private:
    WindowDesktop() = default;
    bool Start(std::string& failure);
    bool StartWindowManager(std::string& failure);

    // Ended in the reverse order: the window manager, the server, its home.
    ScratchFolder m_Home;
    Xvfb m_Server{kWidth, kHeight};
    ChildProcess m_WindowManager;
    std::string m_sDisplay;
    // The connection that reads the screen, closed before the server ends;
    // cases of two programs may read it from their own threads.
    _XDisplay* m_pConnection = nullptr;
    mutable std::mutex m_ConnectionLock;
};
